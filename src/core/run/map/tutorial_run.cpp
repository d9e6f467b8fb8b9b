#include "core/run/map/tutorial_run.h"

#include "core/data/static_data.h"
#include "core/run/map/chapter_layout.h"

namespace veyrun::TutorialRun {

RoguelikeMap GenerateMap() {
    using enum MapNodeType;
    using namespace MapGenerator;
    constexpr int NodeCount = 8;
    const MapGenConfig::LayoutParams& layout = MapGenConfig::Load().Layout;
    const SpecificReferences& references = SpecificReferences::Load();
    // Set as it stands: seeding would step it once.
    Random rng = Random::FromState(0x1D3D80DF);
    Chapter chapter = GenerateNodePositions(layout, std::vector(NodeCount, 1), rng);
    GenerateEdges(chapter, 1, rng);
    RelaxEdges(chapter, layout, rng);
    auto& at = chapter.Nodes.Position;
    at[6].y = (at[5].y + at[7].y) / 2;
    // After every draw of the layout, so that the seeds stay fixed only while the layout draws as many.
    DrawNodeSeeds(chapter, rng);

    chapter.Nodes.Type = {BattleStandard, Encounter,      Encounter,      GuideUnlock,
                          Event,          BattleStandard, BattleStandard, Boss};
    // Every index is set, so that entering a node never draws a level or an event.
    chapter.Nodes.ConfigIdx = {0, 1, 2, 3, 0, 4, 5, 6};
    chapter.Battles.LevelData = references.TutorialLevels;
    chapter.Battles.LevelType.assign(references.TutorialLevels.size(), BattleType::Standard);
    chapter.EventConfigs = references.TutorialEvents;
    chapter.World = references.TutorialWorld;
    return {.ChapterSeeds = {0}, .CurrentChapter = std::move(chapter), .CurrentChapterIdx = 0};
}

} // namespace veyrun::TutorialRun
