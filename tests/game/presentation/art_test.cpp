/*
 * Loads the game's shipped assets and checks them against the data records, the audio mapping and
 * what a battle needs of its models. Shipped picks the catalog blocks whose file lies under
 * assets/, and the tests walk that list, the records of StaticData or the names found in the code.
 * The last test also adds events of its own to the catalog, then plays each score through a mixing
 * Audio and measures how loud it gets.
 */
#include <gtest/gtest.h>

#include "core/data/static_data.h"
#include "engine/assets/textures.h"
#include "engine/audio/score.h"
#include "engine/render/staging/timed_scene.h"
#include "engine/render/world/effect.h"
#include "game/presentation/pictures.h"
#include "game/presentation/stage/battle_skin.h"
#include "support/engine/listening.h"
#include "support/game/game_driver.h"
#include "support/game/missing_assets.h"

namespace veyrun {
namespace {

using namespace engine;

/// The blocks of the game's own files, without those that tests have added.
std::vector<const AssetBlock*> Shipped(std::string_view kind) {
    // Blocks that a test adds under another file name, such as test.txt below, fail the prefix
    // check, so tests run in the same process don't disturb each other's lists.
    std::vector<const AssetBlock*> blocks;
    for (const std::string& name : AssetCatalog::Names(kind))
        if (const AssetBlock* block = AssetCatalog::Find(kind, name); block->Header.File.starts_with("assets/"))
            blocks.push_back(block);
    return blocks;
}

// The lambda gets a null pointer only so that its Asset parameter can be deduced. The comma fold
// calls it once for each type, in the order given, and a failed block doesn't stop the others.
template <class... Assets>
void ExpectAllToLoad() {
    const auto load = []<class Asset>(Asset*) {
        for (const AssetBlock* block : Shipped(Asset::Kind))
            EXPECT_TRUE(FindAsset<Asset>(block->Name())) << block->Name();
    };
    (load(static_cast<Assets*>(nullptr)), ...);
}

TEST(Art, EveryAssetLoads) {
    ExpectAllToLoad<Model, Effect, Backdrop, BattleSkin, TimedScene, Score>();
}

TEST(Art, EverythingThatARecordOrTheCodeNamesExists) {
    const ShippedGameData shipped;
    EXPECT_EQ(FindMissingAssets(StaticData::Load()), std::set<std::string>());
}

TEST(Art, EverySoundThatTheCodePostsIsMapped) {
    const std::set<std::string> posted = NamesInCode("(?:Play|Stop|Pause|Resume)_\\w+");
    // Without this floor, a search that found no names would leave the loop below empty and the
    // test would pass.
    EXPECT_GT(posted.size(), 50u);
    const Audio audio;
    for (const std::string& event : posted)
        EXPECT_TRUE(audio.IsMapped(event)) << event;
}

TEST(Art, EverySpellIsHeardAsItLands) {
    const ShippedGameData shipped;
    const Audio audio;
    for (const SpellEffect& spell : StaticData::Load().SpellEffects.Data) {
        // A spell may name no effect for its target, and then there is nothing to hear.
        if (spell.TargetPawnFX.empty()) continue;
        const auto effect = LoadAsset<Effect>(spell.TargetPawnFX);
        // Sounds[0] is read on the next line, so a wrong count has to end the test here.
        ASSERT_EQ(effect->Sounds.size(), 1u) << spell.TargetPawnFX;
        EXPECT_TRUE(audio.IsMapped(effect->Sounds[0])) << effect->Sounds[0];
    }
}

TEST(Art, EveryWorldHasFiveMapLayersAndAThumbnail) {
    RegisterGamePictures();
    for (const AssetBlock* world : Shipped(BattleSkin::Kind)) {
        // Goes by way of two assets: the world's skin names the backdrop, and the backdrop holds
        // the layers.
        EXPECT_EQ(LoadAsset<Backdrop>(LoadAsset<BattleSkin>(world->Name())->Backdrop)->Layers.size(), 5u)
            << world->Name();
        EXPECT_TRUE(FindTexture(fmt::format("thumbnail:{}", world->Name())));
    }
}

TEST(Art, FiguresKeepToTheirTriangleBudgetAndLandTheirBlows) {
    for (const AssetBlock* block : Shipped(Model::Kind)) {
        const auto model = LoadAsset<Model>(block->Name());
        const bool giant = model->Radius > 3.5f;
        // Three facet entries count as one triangle, so 4500 entries just meet the limit of 1500.
        // A radius of exactly 3.5 still gets the smaller budget.
        EXPECT_LE(model->Facets.Count() / 3, giant ? 5000 : 1500) << block->Name();
        for (const char* name : {"attack", "counter"})
            if (const Clip* clip = model->FindClip(name)) {
                // A model may lack either clip, but one that it has must carry exactly one such
                // event: none would never land the blow, and two would land it twice.
                EXPECT_EQ(std::ranges::count(clip->Events, "Hitted", &Clip::Event::Name), 1) << block->Name();
            }
    }
}

TEST(Art, EveryUnitHasTheClipsThatABattleWaitsOn) {
    const GameDriver game;
    for (const PawnCardData& unit : StaticData::Load().Items.Cards.Units.Data) {
        const auto model = FindAsset<Model>(unit.PrefabRef);
        ASSERT_TRUE(model) << unit.PrefabRef;
        for (const char* clip : {"summon", "idle", "idle1", "idle2", "walk", "attack", "counter", "hit", "backstab",
                                 "cast", "release", "phase_out", "hidden", "phase_in"})
            EXPECT_TRUE(model->FindClip(clip)) << unit.PrefabRef << " lacks " << clip;
    }
}

TEST(Art, EveryScoreIsHeardAndNoneClips) {
    // Above this the mix's limiter begins to bend the peaks.
    constexpr float Headroom = 0.75f;
    // Gives each score an event of its own: a block named dusk adds the line "  Try_dusk dusk".
    // The events are posted by score->Name further down, so that has to equal the block's name.
    std::string events = "events test_every_score\n";
    for (const AssetBlock* block : Shipped(Score::Kind))
        events += fmt::format("  Try_{0} {0}\n", block->Name());
    AssetCatalog::Add("test.txt", events);

    Audio audio;
    ASSERT_TRUE(audio.StartMixing());
    audio.SetState("Hero", "Lady");
    audio.SetState("Intensity", "Intensity03");
    for (const AssetBlock* block : Shipped(Score::Kind)) {
        const auto score = LoadAsset<Score>(block->Name());
        audio.PostEvent(fmt::format("Try_{}", score->Name));
        // Listens a little past the score's length, so that the peak is taken over all of it.
        const Loudness heard = Listen(audio, score->Length + 0.2f);

        EXPECT_GT(heard.Peak, 0.02f) << score->Name;
        EXPECT_LT(heard.Peak, Headroom) << score->Name;
        EXPECT_TRUE(!score->Loops || score->Length >= 45) << score->Name;
        audio.StopMusic();
        // Lets the stopped score die away, so that its tail doesn't count towards the next one's
        // peak. The body is empty because Listen itself moves the sound on; after 20 turns of 0.25
        // the loop gives up waiting.
        for (int wait = 0; wait < 20 && Listen(audio, 0.25f).Peak > 0.005f; ++wait) {
        }
    }
}

} // namespace
} // namespace veyrun
