/// Holds the scripts against the bosses, achievements and endings for which the game's code relies on them.

#include "core/battle/pawns/pawn_flags.h"
#include "core/data/game_constants.h"
#include "core/import/content/content_builder.h"
#include "core/import/content/script_checks.h"
#include "core/import/error_text.h"
#include "core/import/sheets/level_data_importer.h"

#include <set>

namespace veyrun {

namespace {

// Reads the finished tables of the builder through references, so loading must be complete and the
// builder must outlive it. The checks do not use each other's results, and their order does not
// matter.
class StoryValidator {
public:
    explicit StoryValidator(ContentBuilder& builder)
        : _source(builder.Source), _ids(builder.Ids), _data(builder.Data) {}

    void Run() {
        CheckEnjuDefends();
        CheckEntombingBoss();
        for (const LevelData& level : _data.Levels.Data)
            CheckBossParts(level);
        CheckSongs();
        CheckTinker();
        CheckTalentScore();
    }

private:
    using ActionKind = ScriptAction::ActionType;

    // Keeps the script beside the arguments because these can be indices into that script's value
    // definitions. Both are references into the database.
    struct Statement {
        const Script& In;
        const ScriptAction::ActionArguments& Args;
    };

    // Counts guarded actions too, so a statement found here may run but need not.
    static void Collect(const Script& script, ActionKind kind, std::vector<Statement>& found) {
        for (const ScriptAction* action : AllActions(script)) {
            if (action->Type == kind) found.push_back({script, action->Args});
        }
    }

    /// The statements of one kind in the keywords that these units start with.
    std::vector<Statement> StatementsOf(const std::vector<PawnCardId>& units, ActionKind kind) const {
        // A unit listed twice yields its statements twice. Callers gather them in sets, combine
        // flags or ask whether there are any, so repeats do no harm.
        std::vector<Statement> found;
        for (const PawnCardId unit : units) {
            for (const KeywordId keyword : _data.Units().Get(unit).Keywords) {
                for (const auto& slot : _data.Keywords.Get(keyword).Triggers.Slots)
                    Collect(slot.Script, kind, found);
            }
        }
        return found;
    }

    /// At the base difficulty.
    static std::vector<PawnCardId> UnitsOf(const LevelData& level) {
        const std::vector<LeveledCardId> slots = level.ResolveSlots({});
        std::vector<PawnCardId> units;
        for (const UnitReference& reference : AllUnitReferences(level)) {
            // A reference names its card directly or points to a slot of the level, which is
            // resolved first. Cards that are not units are passed over.
            const LeveledCardId entry = reference.IsSlot ? slots.at(reference.SlotIdx) : reference.LeveledCardId;
            if (const auto unit = entry.Card.AsUnit()) units.push_back(*unit);
        }
        return units;
    }

    std::vector<LevelId> BossesOf(WorldId world) const {
        std::vector<LevelId> levels;
        // The weights are keyed by position in BossLevels, not by level id, hence the second
        // lookup.
        for (const int position : _data.Worlds.Get(world).Part1.BossLevelWeights.Values)
            levels.push_back(_data.Worlds.BossLevels[position]);
        return levels;
    }

    /// Its leader, the second phase, arrives only when both parts of the first have fallen.
    bool HasTwoPhases(const LevelData& level) const {
        // The last entry is the final chapter, which LoadRunSettings adds after the others. A
        // level counts when it is a boss of that chapter's default world and at least one of its
        // variants has no enemy hero.
        return Contains(BossesOf(_data.Worlds.WorldsForChapters.back().Default), _ids.Levels[level.StringId]) &&
               !std::ranges::all_of(level.Variants, &LevelData::Variant::HasEnemyHero);
    }

    void CheckEnjuDefends() {
        const PawnCardId enju = _ids.Units["fc_enju"];
        // Starts from the flags on the card and adds those that SetFlag may grant through its
        // keywords. Nothing is taken away, so either source is enough.
        PawnFlags flags = PawnFlags(_data.Units().Get(enju).InitialFlags);
        for (const Statement& grant : StatementsOf({enju}, ActionKind::SetFlag))
            flags |= PawnFlagsUtils::FromSerialized(grant.Args.Arg1, grant.Args.Arg2);
        if (!HasAny(flags, PawnFlags::Defender))
            _source.Record("units", "fc_enju").Report("his achievement needs him to defend, by a flag or a keyword");
    }

    void CheckEntombingBoss() {
        constexpr std::string_view Prefix = "lv_boss_amber";
        // Any id with this beginning will do. When there is none, no record can carry the report,
        // so it goes straight to the error text.
        if (std::ranges::none_of(_ids.Levels.AllIds, [&](const std::string& id) { return id.starts_with(Prefix); }))
            Fail(_source.Errors, "levels.toml:1: {}: the game needs a level whose id begins so", Prefix);
    }

    void CheckBossParts(const LevelData& level) {
        std::set<int> parts;
        for (const Statement& registration : StatementsOf(UnitsOf(level), ActionKind::Builtin_Shama_Spawn)) {
            const IntValueDefinition& part = registration.In.ValueDefinitions.IntValues[registration.Args.Arg1];
            // An index that is not constant is known only when the script runs, so the level is
            // left unjudged.
            if (part.Type != IntValueDefinition::Kind::Constant) return;
            parts.insert(part.Arg0);
        }
        // The set must be exactly 0 and 1: a lone 0 fails, and so does an additional 2. A level
        // that registers no parts passes unless it has two phases.
        if ((HasTwoPhases(level) || !parts.empty()) && parts != std::set{0, 1})
            _source.Record("levels", level.StringId)
                .Report("its units must register the boss's first two body parts (indices 0 and 1)");
    }

    /// In a game that has a song at all, the true ending needs it to work on whichever bosses a run meets.
    void CheckSongs() {
        std::vector<Statement> songs;
        for (const SpellEffect& effect : _data.SpellEffects.Data)
            Collect(effect.Script, ActionKind::Builtin_Sing, songs);
        // Without a spell that sings, no boss needs to respond, and the remaining checks are
        // skipped.
        if (songs.empty()) return;

        for (const WorldsForChapter& chapter : _data.Worlds.WorldsForChapters) {
            std::vector<LevelId> bosses = BossesOf(chapter.Default);
            // A run may lead through either world, so the bosses of both have to pass.
            if (chapter.HasAlternativeWorld) Append(bosses, BossesOf(chapter.Alternative));
            for (const LevelId boss : bosses)
                CheckSong(_data.Levels.Get(boss));
        }
    }

    void CheckSong(const LevelData& level) {
        // The units placed in a two-phase level belong to its first phase. The leader who must
        // hear the song is taken from the references instead.
        const auto units = HasTwoPhases(level) ? std::vector{_data.References.ShamaPhase2} : UnitsOf(level);
        if (StatementsOf(units, ActionKind::MarkBossSing).empty())
            _source.Record("levels", level.StringId).Report("its boss needs a keyword that calls mark_boss_sing");
    }

    /// Every run command of the database.
    std::vector<RoguelikeCommand> AllRunCommands() const {
        std::vector<RoguelikeCommand> commands;
        // Takes the commands of every block, including those behind conditions.
        const auto addScript = [&](const Script& script) {
            for (const ScriptActionBlock& block : script.ActionBlocks)
                Append(commands, block.RoguelikeCommands);
        };
        for (const LevelData& level : _data.Levels.Data) {
            // Pointers let both lists share one loop without copying them.
            for (const auto* objectives : {&level.MainObjectives, &level.SideObjectives}) {
                for (const LevelObjectiveBinding& objective : *objectives)
                    Append(commands, objective.Rewards);
            }
        }
        for (const EventData& event : _data.Events.Data) {
            for (const EventChoice& choice : event.Choices)
                Append(commands, choice.Effects);
        }
        for (const SpellEffect& effect : _data.SpellEffects.Data)
            addScript(effect.Script);
        for (const KeywordData& keyword : _data.Keywords.Data) {
            for (const auto& slot : keyword.Triggers.Slots)
                addScript(slot.Script);
        }
        return commands;
    }

    void CheckTinker() {
        constexpr int PlacesNeeded = 4;
        std::set<int> places;
        for (const RoguelikeCommand& command : AllRunCommands()) {
            // Places are told apart by the first argument, so calls for 0, 1, 1 and 2 count as
            // three places and fall short of the four needed.
            if (command.Type == RoguelikeCommand::Kind::MarkTinkerSaved) places.insert(command.IntArguments.Arg0);
        }
        if (Count(places) >= PlacesNeeded) return;
        _source.Record("counters", "achiev_tinker_saved")
            .Report("mark_tinker_saved must be called for {} places, not {}", PlacesNeeded, places.size());
    }

    /// The last guide cannot help to unlock himself.
    void CheckTalentScore() {
        constexpr int ForVictoriesWithAGuide = 4;
        // Adds up the highest score a player can have before the last guide is unlocked, leaving
        // out that guide's achievements and victories. With 30 achievements, 3 per guide, 6 guides
        // and no extra score, that would be 30 - 3 + 4 * 5 = 47.
        const int best = _data.LocalSettings.AdditionalTalentScore + _data.Achievements.Count() -
                         Achievement::AchievementsPerGuide +
                         ForVictoriesWithAGuide * (Count(_data.Guides.VuzoAltGuides) - 1);
        if (best >= Config::Achievements::PathfinderUnlockRequirement) return;
        // No single record is at fault, so the report is attached to the first achievement.
        _source.Records("achievements")
            .front()
            .Report("a talent score of {} must be within reach, not only {}",
                    Config::Achievements::PathfinderUnlockRequirement, best);
    }

    // Not const, unlike the other two, because errors are written into it.
    ContentSource& _source;
    const IdAllocator& _ids;
    const StaticData& _data;
};

} // namespace

void ContentBuilder::ValidateStory() {
    StoryValidator(*this).Run();
}

} // namespace veyrun
