// The ways out of the editor: a level definition, a test battle and a mod.

#include "base/log.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/editor/level_data_exporter.h"
#include "core/editor/level_editor_manager.h"
#include "core/import/error_text.h"
#include "core/import/sheets/level_check.h"
#include "core/save/player_profile.h"

namespace veyrun::LevelEditor {
namespace {

constexpr float FullWeight = 100;
constexpr std::uint32_t TestSeed = 48457569;
constexpr std::string_view TestInventory = "Inventory_C1_boss_Aya";

class VariantConverter {
public:
    VariantConverter(const LevelEditorManager& editor, SpawnersData& spawners)
        : _editor(editor), _unitTools(editor.Tools.UnitTools()), _spawners(spawners) {}

    LevelData::Variant Convert(const LevelStruct::Variant& source) const {
        LevelData::Variant variant;
        variant.PlayerHeroPosition = source.PlayerHeroPosition;
        variant.PlayerUnits = Units(source.PlayerUnits);
        variant.EnemyUnits = Units(source.EnemyUnits);
        variant.NeutralUnits = Units(source.NeutralUnits);
        variant.PlayerShapedHexes = source.PlayerShapedHexes.ToCoordsList();
        variant.EnemyShapedHexes = source.EnemyShapedHexes.ToCoordsList();
        for (const auto& [toolId, hexes] : source.SpecialHexes)
            if (!hexes.IsEmpty())
                variant.SpecialHexes.push_back({_editor.Tools.SpecialHexOf(toolId).Chances, {hexes.ToCoordsList()}});
        if (_editor.Level.ShrineObjectType.Weights.IsValid())
            variant.ShrinePositions = OnBoard(source.ShrinePositions & ~BitBoard(source.Spawners));
        if (source.EnemyHero) {
            variant.HasEnemyHero = true;
            variant.EnemyHero = *source.EnemyHero;
            if (const auto slot = SlotOf(source.EnemyHeroToolId)) variant.EnemyHero.Pawn = *slot;
        }
        variant.Spawners = source.Spawners;
        variant.SpawnerSequences = variant.SpawnerSequencesExpert = {_spawners.Add("", GenerateSequences(source))};
        variant.SpawnerSequenceWeights = {FullWeight};
        return variant;
    }

private:
    RandomArea OnBoard(BitBoard hexes) const { return {(hexes & _editor.Level.Board).ToCoordsList()}; }

    std::optional<UnitReference> SlotOf(int unitToolId) const {
        const auto tool = std::ranges::find(_unitTools, unitToolId, &Tool::Id);
        if (tool == _unitTools.end()) return std::nullopt;
        UnitReference slot = UnitReference::Slot(int(tool - _unitTools.begin()));
        slot.LeveledCardId = (*tool)->Slots[0].Card;
        return slot;
    }

    std::vector<InitialUnitPosition> Units(const Placements& placements) const {
        std::vector<InitialUnitPosition> units;
        for (const auto& [toolId, hexes] : placements)
            if (RandomArea area = OnBoard(hexes); area.IsValid())
                units.push_back({*SlotOf(_editor.Tools.UnitOf(toolId).Id), std::move(area)});
        return units;
    }

    SpawnerSequences GenerateSequences(const LevelStruct::Variant& source) const {
        SpawnerSequences plan{.FogSpawn = _editor.SilentFog ? source.Turns : NoSpawnerFog, .Spawners = {}};
        for (size_t spawner = 0; spawner < source.Spawners.size(); ++spawner) {
            auto& events = plan.Spawners.emplace_back().SpawnerEvents;
            events.emplace_back();
            for (const SpawnerCell& cell : source.SpawnerSequence[spawner])
                events.push_back({SlotOf(cell.ToolId).value_or(UnitReference()), cell.Count});
        }
        return plan;
    }

    const LevelEditorManager& _editor;
    std::vector<UnitTool*> _unitTools;
    SpawnersData& _spawners;
};

/// What is wrong with the variants that can be drawn, a line for each fault.
std::string FindFaults(LevelData level, const StaticData& data) {
    std::vector<LevelData::Variant> drawn;
    for (const int v : level.VariantWeights.Values)
        drawn.push_back(level.Variants[size_t(v)]);
    level.Variants = std::move(drawn);

    std::string faults;
    const BitBoard board(level.Layout);
    const auto any = [&](auto fault) { return std::ranges::any_of(level.Variants, fault); };
    if (any([&](auto& variant) { return !board[variant.PlayerHeroPosition]; }))
        Fail(faults, "the hero is not on the board");
    if (any([&](auto& variant) { return BitBoard(variant.EnemyHero.Position.Fields).Compare(~board); }))
        Fail(faults, "the enemy hero is not on the board");
    if (any([&](auto& variant) { return variant.Spawners.size() != level.Variants.front().Spawners.size(); }))
        Fail(faults, "the variants differ in their number of spawners");
    CheckLevelIsPlayable(level, data, faults);
    return faults;
}

Inventory TestDeck(PawnCardId hero) {
    const InventoryConfig* preset = StaticData::Load().TryFindInventoryPreset(TestInventory);
    if (!preset) LogError("Inventory {} not found", TestInventory);
    Inventory inventory = preset ? preset->ToInventory().first : Inventory::CreateEmpty();
    inventory.Hero = StaticData::Load().References.Heroes.Lady;
    inventory.HeroCard = hero;
    return inventory;
}

} // namespace

LevelData LevelEditorManager::ToLevelData(std::string id, SpawnersData& spawners,
                                          std::optional<int> selectedVariant) const {
    LevelData level;
    level.StringId = std::move(id);
    level.Layout = Level.Board.ToCoordsList();
    level.CenterOffset = Level.CenterOffset;
    const VariantConverter converter(*this, spawners);
    for (int v = 0; v < Count(Level.Variants); ++v) {
        level.Variants.push_back(converter.Convert(Level.Variants[size_t(v)]));
        if (v == selectedVariant.value_or(v)) level.VariantWeights.Add(v, FullWeight);
    }
    for (const UnitTool* tool : Tools.UnitTools()) {
        level.UnitSlotsBasic.push_back(tool->Slots[0]);
        level.UnitSlotsHollow.push_back(tool->Slots[1]);
        level.UnitSlotsHollowPlus.push_back(tool->Slots[2]);
        level.UnitSlotsElite.push_back(tool->Slots[3]);
    }
    level.ProgressRequired = 1;
    level.AIGoals = {{.Type = AIGoal::Kind::KillUnit, .Weight = FullWeight}};
    level.MainObjectives.emplace_back();
    level.EnvRuleOverride = Level.EnviroRuleIds;
    level.LumiArea = {Level.LumiArea.ToCoordsList()};
    level.LumiObjectCount = RandomIntWithWeights(Level.LumiWeights);
    level.LumiObjectCountDeadlyEnvironment = RandomIntWithWeights(std::span(Level.LumiWeights).subspan(1));
    level.LumiObjectType = Level.LumiObjectType;
    // A new level gives no number of crystals a weight, and nothing can be drawn from that.
    level.LumiObjectType.Exists = level.LumiArea.IsValid() && level.LumiObjectCount.MaxPossibleValue() > 0;
    level.ShrineType = Level.ShrineObjectType;
    return level;
}

bool LevelEditorManager::SaveLevelByName(std::string_view name) const {
    if (name.empty()) {
        LogError("The level needs a name");
        return false;
    }
    StaticData data = StaticData::Load();
    const LevelData level = ToLevelData(std::string(LevelNamePrefix) + std::string(name), data.Spawners);
    if (!LevelDataExporter::Export({&level, 1}, level.StringId, data.Spawners)) return false;
    if (const std::string faults = FindFaults(level, data); !faults.empty())
        LogWarning("Saved, but the level cannot be played yet: {}", faults);
    return true;
}

std::shared_ptr<BattleContext> LevelEditorManager::PrepareTestBattle() const {
    StaticData data = StaticData::Load();
    LevelData level = ToLevelData(std::string(TestLevelId), data.Spawners, _curVar);
    if (const std::string faults = FindFaults(level, data); !faults.empty()) {
        LogError("The level cannot be played yet: {}", faults);
        return nullptr;
    }
    Localization::RegisterTerm(fmt::format("Objectives/loc_{}", TestLevelId),
                               "<victory><obj_+:-+(kill_enemies)>Defeat all enemies.</obj>");
    const LevelId id = data.Levels.TryFindById(TestLevelId).value_or(LevelId(Count(data.Levels.Data)));
    data.Levels.Data.resize(std::max(data.Levels.Data.size(), size_t(id.Idx) + 1));
    data.Levels.Data[size_t(id.Idx)] = std::move(level);
    StaticData::Install(std::move(data));

    PlayerProfile::SetStandIn(PlayerProfile::CreateDefault());
    auto context = BattleContext::CreateEditorContext(
        BattleDescriptor::Create(TestDeck(HeroId), {}, id, TestSeed, BattleType::Standard, {}));
    if (!context) PlayerProfile::SetStandIn(std::nullopt);
    return context;
}

} // namespace veyrun::LevelEditor
