// The ways out of the editor: a level definition, a test battle and a mod.

#include "base/log.h"
#include "base/strings.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/editor/level_data_exporter.h"
#include "core/editor/level_editor_manager.h"
#include "core/import/error_text.h"
#include "core/import/sheets/level_check.h"
#include "core/mods/mod_loader.h"
#include "core/save/player_profile.h"

namespace veyrun::LevelEditor {
namespace {

// Variants that can be drawn all get this same weight, so none is favoured.
constexpr float FullWeight = 100;
// Fixed, so that repeated tests of a level start from the same seed.
constexpr std::uint32_t TestSeed = 48457569;
constexpr std::string_view TestInventory = "Inventory_C1_boss_Aya";

// Turns the editor's variants into those of a level definition, replacing tool ids with unit
// slots. A slot's number is the tool's position in `UnitTools()`, and `BuildLevelData` writes the
// slot lists in that same order, so the tools must not change between the two. It keeps references
// to the editor and the spawner table, and both must outlive it.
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
        // Shrine positions without a chance of any shrine would make a level that no battle can set up.
        if (_editor.Level.ShrineObjectType.Weights.IsValid())
            variant.ShrinePositions = OnBoard(source.ShrinePositions & ~BitBoard(source.Spawners));
        // A hero that came from a unit slot gets its slot number anew, since the tool's position
        // may differ from the loaded one. With no matching tool, as for `NoTool`, the carried pawn
        // stays as it is.
        if (source.EnemyHero) {
            variant.HasEnemyHero = true;
            variant.EnemyHero = *source.EnemyHero;
            if (const auto slot = SlotOf(source.EnemyHeroToolId)) variant.EnemyHero.Pawn = *slot;
        }
        variant.Spawners = source.Spawners;
        // Each conversion adds one entry to the shared spawner table. Normal and expert battles
        // both use it, and as the single choice it is the one drawn.
        variant.SpawnerSequences = variant.SpawnerSequencesExpert = {_spawners.Add("", GenerateSequences(source))};
        variant.SpawnerSequenceWeights = {FullWeight};
        return variant;
    }

private:
    // Erasing a hex of the board leaves what stood on it, in case the hex comes back; a battle must not get it.
    RandomArea OnBoard(BitBoard hexes) const { return {(hexes & _editor.Level.Board).ToCoordsList()}; }

    // The third unit tool gives slot 2. The card of the tool's first slot entry is filled in as
    // well, beside the slot number. An id that is not among the unit tools, such as `NoTool`,
    // gives nothing.
    std::optional<UnitReference> SlotOf(int unitToolId) const {
        const auto tool = std::ranges::find(_unitTools, unitToolId, &Tool::Id);
        if (tool == _unitTools.end()) return std::nullopt;
        UnitReference slot = UnitReference::Slot(int(tool - _unitTools.begin()));
        slot.LeveledCardId = (*tool)->Slots[0].Card;
        return slot;
    }

    // A unit with no hex left on the board is left out. The slot is dereferenced without a check,
    // so the tool that `UnitOf` returns must be in the list of unit tools.
    std::vector<InitialUnitPosition> Units(const Placements& placements) const {
        std::vector<InitialUnitPosition> units;
        for (const auto& [toolId, hexes] : placements)
            if (RandomArea area = OnBoard(hexes); area.IsValid())
                units.push_back({*SlotOf(_editor.Tools.UnitOf(toolId).Id), std::move(area)});
        return units;
    }

    // Makes one sequence per placed spawner, so a variant may have no more spawners than
    // `SpawnerSequence` has rows. A cell without a unit tool becomes an event with an empty unit
    // reference, which keeps later turns in their places. The fog turn is written only while
    // `SilentFog` is on.
    SpawnerSequences GenerateSequences(const LevelStruct::Variant& source) const {
        SpawnerSequences plan{.FogSpawn = _editor.SilentFog ? source.Turns : NoSpawnerFog, .Spawners = {}};
        for (size_t spawner = 0; spawner < source.Spawners.size(); ++spawner) {
            auto& events = plan.Spawners.emplace_back().SpawnerEvents;
            // An empty event goes first, so the editor's turn column 0 lands at index 1 and the 13
            // columns make 14 events.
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

/// What is wrong with the variants that can be drawn, a line for each fault, with the variant that has it.
/// With `heroOffBoard` false, a hero placed on no hex of the board is not counted as a fault.
std::string FindFaults(const LevelData& level, const StaticData& data, bool heroOffBoard = true) {
    std::string faults;
    const BitBoard board(level.Layout);
    // Runs over the variants that have a weight, so a test of one selected variant is not held up
    // by faults in the others.
    for (const int v : level.VariantWeights.Values) {
        // The check gets a copy in which this variant is the only one, so that whatever it reports
        // can be put down to this variant.
        LevelData drawn = level;
        const LevelData::Variant& variant = level.Variants[size_t(v)];
        drawn.Variants = {variant};
        drawn.VariantWeights = {FullWeight};
        std::string found;
        if (heroOffBoard && !board[variant.PlayerHeroPosition]) Fail(found, "the hero is not on the board");
        if (BitBoard(variant.EnemyHero.Position.Fields).Compare(~board))
            Fail(found, "the enemy hero is not on the board");
        // The first variant that can be drawn sets the number of spawners for the rest. When only
        // one can be drawn, it is compared with itself and passes.
        const int first = level.VariantWeights.Values.front();
        if (variant.Spawners.size() != level.Variants[size_t(first)].Spawners.size())
            Fail(found, "it has another number of spawners than variant {}", first + 1);
        CheckLevelIsPlayable(drawn, data, found);
        // The check may add several lines to `found`; each gets its own variant label, counted
        // from 1 as the designer sees it.
        for (const std::string_view line : Split(found, '\n'))
            if (!IsBlank(line)) Fail(faults, "variant {}: {}", v + 1, line);
    }
    return faults;
}

/// A level's texts are saved as they were typed; a blank one keeps the editor's own.
std::string QuotedText(std::string_view text, std::string_view fallback) {
    // Inner double quotes become single ones and line breaks become spaces, so that the text stays
    // one line within the quotes added below.
    std::string plain = ReplaceAll(ReplaceAll(Trim(text), "\"", "'"), "\n", " ");
    return plain.empty() ? std::string(fallback) : "\"" + plain + "\"";
}

// A missing preset is logged and an empty inventory takes its place. The preset's own hero card is
// then replaced by the level's hero.
Inventory TestDeck(CardId hero) {
    const InventoryConfig* preset = StaticData::Load().TryFindInventoryPreset(TestInventory);
    if (!preset) LogError("Inventory {} not found", TestInventory);
    Inventory inventory = preset ? preset->ToInventory().first : Inventory::CreateEmpty();
    if (!hero.IsUnit()) LogError("Invalid hero id: {}", hero.Idx());
    inventory.Hero = StaticData::Load().References.Heroes.Lady;
    inventory.HeroCard = hero.AsUnit().value_or(PawnCardId());
    return inventory;
}

} // namespace

// Builds the level and also stores in the editor whether it has crystals. `BuildLevelData` works
// that flag out afresh each time and never reads the stored one, so this write does not alter the
// fingerprint.
LevelData LevelEditorManager::ToLevelData(std::string id, SpawnersData& spawners, std::optional<int> selectedVariant) {
    LevelData level = BuildLevelData(std::move(id), spawners, selectedVariant);
    Level.LumiObjectType.Exists = level.LumiObjectType.Exists;
    return level;
}

// Const, so that `Fingerprint` can call it without touching the edited level. New spawner
// sequences go into `spawners`, and the level refers to them there, so it must be used together
// with that table.
LevelData LevelEditorManager::BuildLevelData(std::string id, SpawnersData& spawners,
                                             std::optional<int> selectedVariant) const {
    LevelData level;
    level.StringId = std::move(id);
    level.NameLocId = QuotedText(Level.DisplayName, "LevelName");
    level.DescriptionLocId = QuotedText(Level.Description, "LevelDescription");
    level.Layout = Level.Board.ToCoordsList();
    level.CenterOffset = Level.CenterOffset;
    const VariantConverter converter(*this, spawners);
    for (int v = 0; v < Count(Level.Variants); ++v) {
        level.Variants.push_back(converter.Convert(Level.Variants[size_t(v)]));
        // Every variant is converted, but only the selected one gets a weight, so indices stay as
        // in the editor. With variant 2 selected of four, the weights hold just 2; with none
        // selected, `value_or(v)` equals `v` each time and all four are listed.
        if (v == selectedVariant.value_or(v)) level.VariantWeights.Add(v, FullWeight);
    }
    // One entry per tool in each list, in the order that gave the units their slot numbers;
    // skipping a tool here would shift the units after it.
    for (const UnitTool* tool : Tools.UnitTools()) {
        level.UnitSlotsBasic.push_back(tool->Slots[0]);
        level.UnitSlotsHollow.push_back(tool->Slots[1]);
        level.UnitSlotsHollowPlus.push_back(tool->Slots[2]);
        level.UnitSlotsElite.push_back(tool->Slots[3]);
    }
    level.ProgressRequired = 1;
    level.AIGoals = {{.Type = AIGoal::Kind::KillUnit, .Weight = FullWeight}};
    // A default binding is the objective that `ExtractFrom` recognises on loading; the side
    // objective below works the same way.
    level.MainObjectives.emplace_back();
    if (Level.SideObjective >= 0) level.SideObjectives.emplace_back();
    level.EnvRuleOverride = Level.EnviroRuleIds;
    level.LumiArea = {Level.LumiArea.ToCoordsList()};
    level.LumiObjectCount = RandomIntWithWeights(Level.LumiWeights);
    // Drops the weight of zero crystals and moves the others down by one. With weights 10, 20 and
    // 30 for 0, 1 and 2 crystals, this one gives 20 to 0 and 30 to 1.
    level.LumiObjectCountDeadlyEnvironment = RandomIntWithWeights(std::span(Level.LumiWeights).subspan(1));
    level.LumiObjectType = Level.LumiObjectType;
    // A new level gives no number of crystals a weight, and nothing can be drawn from that.
    level.LumiObjectType.Exists = level.LumiArea.IsValid() && level.LumiObjectCount.MaxPossibleValue() > 0;
    level.ShrineType = Level.ShrineObjectType;
    return level;
}

// Names that differ only in case or outer blanks share an id, and so the same mod folder.
std::string LevelEditorManager::IdFor(std::string_view name) {
    return std::string(LevelNamePrefix) + ToLower(Trim(name));
}

bool LevelEditorManager::IsSaved(std::string_view name) {
    std::error_code ignored;
    // With the error code, a failed file lookup counts as not saved instead of throwing.
    return !IsBlank(name) && std::filesystem::exists(ModLoader::ModsRootPath() / IdFor(name) / "mod.txt", ignored);
}

bool LevelEditorManager::SaveLevelByName(std::string_view name) {
    if (IsBlank(name)) {
        LogError("The level needs a name");
        return false;
    }
    // A working copy: the sequences added for the export do not reach the data that the game has
    // loaded.
    StaticData data = StaticData::Load();
    const LevelData level = ToLevelData(IdFor(name), data.Spawners);
    // On failure the name, saved id and fingerprint stay as they were, so the work still counts as
    // unsaved.
    if (!LevelDataExporter::Export({&level, 1}, level.StringId, data.Spawners)) return false;
    // Must come before the fingerprint, which is built with the id made from this name. In the
    // other order, saving under a new name would leave the level looking changed at once.
    Level.Name = level.StringId.substr(LevelNamePrefix.size());
    _savedFingerprint = Fingerprint();
    _savedId = level.StringId;
    // Faults do not stop a save, so that a half-finished level can be kept; they only produce a
    // warning.
    if (const std::string faults = FindFaults(level, data); !faults.empty())
        LogWarning("Saved, but the level cannot be played yet:\n{}", faults);
    return true;
}

bool LevelEditorManager::HasUnsavedWork() const {
    return Fingerprint() != _savedFingerprint;
}

// Describes the edited state as text, to be compared with the text from the last save. An empty
// spawner table is used so that loaded sequences have no influence.
std::string LevelEditorManager::Fingerprint() const {
    SpawnersData spawners;
    const LevelData level = BuildLevelData(IdFor(Level.Name), spawners);
    std::string text = LevelDataExporter::SheetText({&level, 1}, spawners);
    for (const LevelStruct::Variant& variant : Level.Variants) {
        // The level data lacks the turn count while the fog is off, and the cells of spawners that
        // are not placed. They are added here so that editing them counts as a change.
        text += fmt::format("\n{}", variant.Turns);
        for (const auto& turns : variant.SpawnerSequence)
            for (const SpawnerCell& cell : turns)
                text += fmt::format(" {}:{}", cell.ToolId, cell.Count);
    }
    // The level data shows only whether there is a side objective, and nothing of the main
    // objective's position, so both are added as numbers.
    return text + fmt::format("\n{} {} {}", SilentFog, Level.SideObjective, Level.MainObjective);
}

// A level whose hero was never placed is still tested: the hero finds no hex and the battle is lost at its start,
// which shows the designer what is missing. A level that the game would refuse from any mod is not: the battle's
// set-up takes those checks for granted. A hero that is no unit is only logged, as the test deck then has a stand-in.
std::shared_ptr<BattleContext> LevelEditorManager::PrepareTestBattle() {
    StaticData data = StaticData::Load();
    LevelData level = ToLevelData(std::string(TestLevelId), data.Spawners, _curVar);
    // Done before any shared data is replaced, so a refused level leaves the installed tables and
    // the profile alone.
    if (const std::string faults = FindFaults(level, data, false); !faults.empty()) {
        LogError("The level cannot be played yet: {}", faults);
        return nullptr;
    }
    Localization::RegisterTerm(fmt::format("Objectives/loc_{}", TestLevelId),
                               "<victory><obj_+:-+(kill_enemies)>Defeat all enemies.</obj>");
    // The first test takes the index just past the end: with 40 levels, id 40 and a table of 41.
    // Later tests find that record by its id and overwrite it, so the table does not grow with
    // each test.
    const LevelId id = data.Levels.TryFindById(TestLevelId).value_or(LevelId(Count(data.Levels.Data)));
    data.Levels.Data.resize(std::max(data.Levels.Data.size(), size_t(id.Idx) + 1));
    data.Levels.Data[size_t(id.Idx)] = std::move(level);
    // Must precede the descriptor: `id` is a bare index, and in the tables installed until now it
    // may point past the last level.
    StaticData::Install(std::move(data));

    PlayerProfile::SetStandIn(PlayerProfile::CreateDefault());
    auto context = BattleContext::CreateEditorContext(
        BattleDescriptor::Create(TestDeck(Level.HeroId), {}, id, TestSeed, BattleType::Standard, {}));
    if (!context) PlayerProfile::SetStandIn(std::nullopt);
    return context;
}

} // namespace veyrun::LevelEditor
