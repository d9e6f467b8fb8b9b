/*
 * Gathers asset names from string literals in the game's sources and from fields of the static
 * database, then reports those that nothing can resolve. All names go into one set, so a name used
 * in many places is looked up and reported once. Exists is then asked about each name and the
 * accepted ones are erased, which leaves the result. The source scan also works alone, with a
 * pattern of the caller's.
 */
#include "support/game/missing_assets.h"

#include <regex>

#include "base/files.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/data/static_data.h"
#include "engine/assets/textures.h"
#include "engine/audio/audio.h"
#include "engine/render/world/effect.h"
#include "game/presentation/pictures.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {
namespace {

using namespace engine;

// A set that takes many texts in one call. Duplicates collapse, and the sorted order keeps a
// report stable between runs.
class Names : public std::set<std::string> {
public:
    template <class... Texts>
    void Add(const Texts&... texts) {
        (emplace(texts), ...);
    }

    // The fields are pointers to members whose values can build a string. Two records with three
    // fields make two calls of Add with three texts each, so at most six new names.
    template <class Records, class... Fields>
    void AddFields(const Records& records, Fields... fields) {
        for (const auto& record : records)
            Add(record.*fields...);
    }
};

void AddRecords(Names& names, const StaticData& data) {
    using Unit = PawnCardData;
    names.AddFields(data.Items.Cards.Units.Data, &Unit::PrefabRef, &Unit::Image, &Unit::BaseOverride, &Unit::Aura,
                    &Unit::RangedProjectile, &Unit::OnDeathSfx, &Unit::OnAttackSfx, &Unit::OnHitSfx, &Unit::OnSummonSfx,
                    &Unit::OnPhaseInSfx, &Unit::OnPhaseOutSfx);
    names.AddFields(data.Items.Cards.Spells.Data, &SpellCardData::Image);
    names.AddFields(data.Items.HeroSkills.Data, &SkillData::Icon);
    names.AddFields(data.Items.UpgradeOrbs.Data, &UpgradeOrb::Sprite);
    names.AddFields(data.Items.Enhancements.Data, &Enhancement::Image);
    names.AddFields(data.Keywords.Data, &KeywordData::Icon, &KeywordData::StatusIcon, &KeywordData::AuraPersistent);
    names.AddFields(data.EnviroRules.Data, &EnviroRule::Image);
    names.AddFields(data.SpecialHexes.Data, &SpecialHexData::Prefab, &SpecialHexData::ReplacementHexPrefab);
    names.AddFields(data.SpellEffects.Data, &SpellEffect::Projectile, &SpellEffect::TargetPawnFX);
    names.AddFields(data.DelayedEffects.Data, &DelayedEffect::Prefab, &DelayedEffect::SpawnVFX,
                    &DelayedEffect::OnSpawnVFX);
    names.AddFields(data.Events.Data, &EventData::Image);
    names.AddFields(data.Guides.Data, &GuideRecord::PreviewImage, &GuideRecord::UnlockJingle);
    names.AddFields(data.Achievements.Data, &Achievement::FinishedIcon);
    names.AddFields(data.Talents.Data, &TalentData::Icon);
    names.AddFields(data.Difficulty.Data, &DifficultyData::Icon);
    names.AddFields(data.Glossary.Abilities, &GlossaryData::AbilityEntry::Icon);
    names.AddFields(data.Glossary.Mechanics, &GlossaryData::MechanicEntry::Thumbnail,
                    &GlossaryData::MechanicEntry::VideoClip);
    names.AddFields(data.VFX.FieldVFX, &PawnVFX::Address);
    names.AddFields(data.Dialogues.Actors.Actors, &DialogueActorsSetup::Actor::Portrait);
    // The background's names sit in a nested struct, which a pointer to a member of
    // WorldDefinition cannot reach, so worlds are added by hand.
    for (const WorldDefinition& world : data.Worlds.Data) {
        const MapBackgroundSet& map = world.Background;
        names.Add(world.Skin, world.Thumbnail, world.Music, map.Background, map.Clouds, map.FirstPlane, map.AOrbs,
                  map.BOrbs);
    }
}

void AddSprites(Names& names, const SpriteRefs& sprites) {
    for (const auto* hero : {&sprites.LadySprites, &sprites.VuzoSprites})
        names.Add(hero->BeginRunScreen, hero->RefugeScreen, hero->ContinueRunScreen, hero->BattleVictoryScreen,
                  hero->BattleDefeatScreen);
    const auto& status = sprites.StatusIcons;
    names.Add(status.Regen, status.Poison, status.Strength, status.Weakness, status.Shield, status.Exposed,
              status.Fatigue);
    names.Add(sprites.Factions.Neutral, sprites.Factions.Wilds, sprites.Factions.Forest, sprites.Factions.Sands);
    names.Add(sprites.ShapedFields.Wilds, sprites.ShapedFields.Forest, sprites.ShapedFields.Sands);
    names.Add(sprites.InventoryItems.Lumi, sprites.CostIcon.CostBackgroundNoOrb, sprites.CostIcon.CostBackgroundOrb,
              sprites.SpawnerSpawnVFX, sprites.SpawnerDestroyVFX, sprites.DefenderConnectionVFX,
              sprites.UnknownCardImage, sprites.UnlockableCardImage, sprites.SwampBossFlyoverPrefab);
}

// An empty name counts as existing, because an unfilled field asks for nothing. A name does not
// carry the kind of the field it came from, so one hit in any of these places is enough.
bool Exists(const std::string& name, const Audio& audio) {
    return name.empty() || audio.IsMapped(name) || FindTexture(name) || FindAsset<Model>(name) ||
           FindAsset<Effect>(name) || FindAsset<BattleSkin>(name);
}

} // namespace

std::set<std::string> NamesInCode(const std::string& pattern) {
    const std::regex wanted(pattern);
    // Made canonical first, so that parent_path drops a real folder name and not a trailing dot or
    // a link.
    const auto sources = std::filesystem::canonical(AssetsFolder()).parent_path() / "src";
    std::set<std::string> names;
    for (const char* extension : {".h", ".cpp"}) {
        for (const auto& path : ListFiles(sources, extension)) {
            const std::string text = ReadFile(path).value_or("");
            for (const std::string_view line : Split(text, '\n')) {
                // Cutting at the first // drops comments. Splitting at the quotes then puts quoted
                // text at the odd positions: for Load("icon:a", "b") these are 1 and 3, holding
                // icon:a and b. The whole piece must match the pattern.
                const auto pieces = Split(line.substr(0, line.find("//")), '"');
                for (size_t i = 1; i < pieces.size(); i += 2)
                    if (std::regex_match(pieces[i].begin(), pieces[i].end(), wanted)) names.emplace(pieces[i]);
            }
        }
    }
    return names;
}

std::set<std::string> FindMissingAssets(const StaticData& data) {
    RegisterGamePictures();
    Names names;
    // A name must end in a word character, so a beginning that code completes later, such as
    // icon:ui/, is passed over, while icon:ui/gold is taken.
    names.merge(NamesInCode(R"((model|effect|world|scene|icon|picture|figure|portrait|backdrop|thumbnail):[\w/-]*\w)"));
    AddRecords(names, data);
    AddSprites(names, data.Sprites);
    const Audio audio;
    std::erase_if(names, [&audio](const std::string& name) { return Exists(name, audio); });
    return names;
}

} // namespace veyrun
