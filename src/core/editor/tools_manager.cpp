/*
 * Keeps the level editor's tools by id, hands strokes to the selected one, and rebuilds the tools
 * when a saved level is loaded. A root tool is its own `Parent`, and a placed tool points to the
 * root that it was made from. Variants name tools by id, in their placements and spawner cells, so
 * a tool has to leave the variants before it is erased here. `LoadLevel` drops the removable
 * tools, then passes units through `UnitLoader` and special hexes through `SpecialHexLoader`,
 * which find or make the tool for each.
 */
#include "core/editor/tools_manager.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "core/editor/level_editor_manager.h"

#include <set>

namespace veyrun::LevelEditor {
namespace {

/// Gives each unit that a level names a tool. One placed tool serves the same unit of the same side in all variants.
class UnitLoader {
public:
    // The slot tools are made first and in slot order, since `UnitTools` must return slot k at
    // place k. The Basic list sets their number; where another list is shorter, its entry is an
    // empty `CardSlot`.
    UnitLoader(LevelEditorManager& editor, const LevelData& level) : _editor(editor) {
        for (size_t k = 0; k < level.UnitSlotsBasic.size(); ++k) {
            const auto at = [k](const auto& slots) { return k < slots.size() ? slots[k] : LevelData::CardSlot(); };
            const UnitSlots slots{at(level.UnitSlotsBasic), at(level.UnitSlotsHollow), at(level.UnitSlotsHollowPlus),
                                  at(level.UnitSlotsElite)};
            _slotTools.push_back(&editor.Tools.AddUnitTool(slots, PlayerId::Two));
        }
    }

    // A slot number outside the list throws from `at`, a negative one too, as the cast makes it
    // huge. A card gets one tool for each level, made when it is first named.
    UnitTool& ToolFor(const UnitReference& unit) {
        if (unit.IsSlot) return *_slotTools.at(size_t(unit.SlotIdx));
        UnitTool*& tool = _cardTools[{unit.LeveledCardId.Card, unit.LeveledCardId.Level}];
        if (!tool) tool = &_editor.Tools.AddUnitTool({{{unit.LeveledCardId, true}}}, PlayerId::Two);
        return *tool;
    }

    // Placed tools are shared between variants but not within one. With two units of a root in the
    // first variant and three in the second, the first makes A and B, and the second takes A and B
    // again and makes C.
    void Place(LevelStruct::Variant& variant, const InitialUnitPosition& unit, PlayerId owner) {
        UnitTool& root = OwnedBy(ToolFor(unit.Pawn), owner);
        std::vector<PlacedTool*>& placed = _placedTools[root.Id];
        const auto unused =
            std::ranges::find_if(placed, [&](const Tool* tool) { return !variant.FindPlacement(tool->Id); });
        const Tool& tool = unused != placed.end() ? **unused : *placed.emplace_back(&_editor.Tools.AddPlacedTool(root));
        _editor.AddToPlacement(variant, tool, BitBoard(unit.Position.Fields));
    }

private:
    /// The first side to use a tool takes it; any other gets a copy.
    UnitTool& OwnedBy(UnitTool& tool, PlayerId owner) {
        // `insert` succeeds only for the first user, whose side becomes the owner. If player Two
        // takes tool 7 and Neutral then needs it, Neutral gets a copy kept under {7, Neutral}, and
        // later Neutral units get that same copy.
        if (_taken.insert(tool.Id).second) tool.Owner = owner;
        if (tool.Owner == owner) return tool;
        UnitTool*& copy = _copies[{tool.Id, owner}];
        if (!copy) copy = &_editor.Tools.AddUnitTool(tool.Slots, owner);
        return *copy;
    }

    LevelEditorManager& _editor;
    std::vector<UnitTool*> _slotTools;
    std::map<std::pair<CardId, int>, UnitTool*> _cardTools;
    std::set<int> _taken;
    std::map<std::pair<int, PlayerId>, UnitTool*> _copies;
    std::map<int, std::vector<PlacedTool*>> _placedTools;
};

bool SameChances(const SpecialHexChances& a, const SpecialHexChances& b) {
    return a.Object == b.Object && a.Weights.Values == b.Weights.Values && a.Weights.Weights == b.Weights.Weights;
}

/// One tool for each choice of special hexes, and one placed tool for as many placements of it as a variant has, so
/// that a level's variants share their tools as they did when it was made.
struct SpecialHexLoader {
    ToolsManager& Tools;
    std::vector<std::pair<SpecialHexTool*, std::vector<PlacedTool*>>> Known;

    // The caller must enter the placement in the variant before it asks again: until then the tool
    // still counts as unused, and a second hex with the same chances would get it too.
    const PlacedTool& PlacedFor(LevelStruct::Variant& variant, const SpecialHexChances& chances) {
        auto known =
            std::ranges::find_if(Known, [&](const auto& entry) { return SameChances(entry.first->Chances, chances); });
        // `insert` may move the entries, so `known` is taken anew from its result.
        if (known == Known.end()) known = Known.insert(Known.end(), {&Tools.AddSpecialHexTool(chances), {}});
        std::vector<PlacedTool*>& placed = known->second;
        const auto unused =
            std::ranges::find_if(placed, [&](const Tool* tool) { return !variant.FindPlacement(tool->Id); });
        return unused != placed.end() ? **unused : *placed.emplace_back(&Tools.AddPlacedTool(*known->first));
    }
};

/// A sequence's first entry is the round before play, which the grid does not have.
void LoadSpawnerPlan(LevelStruct::Variant& variant, const SpawnerSequences& plan, UnitLoader& units) {
    for (int spawner = 0; spawner < std::min(Count(plan.Spawners), SpawnersLimit); ++spawner) {
        const auto& events = plan.Spawners[spawner].SpawnerEvents;
        // Six events give five turns, and turn t reads event t + 1, which stays within the list.
        // An empty list gives -1, which is clamped to 0.
        variant.Turns = std::clamp(Count(events) - 1, 0, TurnsLimit);
        for (int turn = 0; turn < variant.Turns; ++turn)
            if (const auto& event = events[turn + 1]; event.Count != 0)
                variant.SpawnerSequence[spawner][turn] = {units.ToolFor(event.Pawn).Id, event.Count};
    }
}

} // namespace

// Writes to `editor.Level`, which must therefore be constructed before this object.
ToolsManager::ToolsManager(LevelEditorManager& editor) : _editor(editor) {
    for (auto& tool : MakeFixedTools(editor))
        Register(std::move(tool));
    HeroTool& hero = Hero();
    hero.HeroId = StaticData::Load().Cards().TryFindById("fh_lady").value_or(CardId());
    _editor.Level.HeroId = hero.HeroId;
    _editor.Level.HeroToolId = hero.Id;
}

HeroTool& ToolsManager::Hero() const {
    for (Tool* tool : All())
        if (auto* hero = dynamic_cast<HeroTool*>(tool)) return *hero;
    throw std::logic_error("The editor has no hero tool");
}

template <class T>
T& ToolsManager::Register(std::unique_ptr<T> tool) {
    // The reference outlives the move, because only the pointer changes hands and the tool stays
    // where it is. Ids only rise, so walking the map by key gives the order of making.
    T& added = *tool;
    added.Id = _nextId++;
    _tools.emplace(added.Id, std::move(tool));
    return added;
}

std::vector<Tool*> ToolsManager::All() const {
    std::vector<Tool*> all;
    for (const auto& [id, tool] : _tools)
        all.push_back(tool.get());
    return all;
}

std::vector<UnitTool*> ToolsManager::UnitTools() const {
    std::vector<UnitTool*> units;
    for (Tool* tool : All())
        if (auto* unit = dynamic_cast<UnitTool*>(tool)) units.push_back(unit);
    return units;
}

void ToolsManager::SelectTool(Tool* tool) {
    // The old tool is written to, so it must still exist: deselect a tool before erasing it.
    // Setting it aside first also lets the current tool be selected again and end as `Selected`.
    if (_current) _current->Status = ToolStatus::SetAside;
    _current = tool;
    if (_current) _current->Status = ToolStatus::Selected;
}

void ToolsManager::SelectTool(ToolKind kind) {
    const std::vector<Tool*> all = All();
    const auto first = std::ranges::find(all, kind, &Tool::Kind);
    SelectTool(first == all.end() ? nullptr : *first);
}

bool ToolsManager::StartUsing(HexCoords coords) {
    if (!_current) return false;
    _current->Status = ToolStatus::InUse;
    _current->OnStartUsing(coords);
    return true;
}

// Without a stroke begun by `StartUsing` the status is not `InUse`, and the call does nothing.
void ToolsManager::Use(HexCoords coords) {
    if (_current && _current->Status == ToolStatus::InUse) _current->OnUse(coords);
}

void ToolsManager::StopUsing() {
    if (!_current || _current->Status != ToolStatus::InUse) return;
    _current->Status = ToolStatus::Selected;
    _current->OnStopUsing();
}

UnitTool& ToolsManager::AddUnitTool(const UnitSlots& slots, PlayerId owner) {
    return Register(std::make_unique<UnitTool>(_editor, slots, owner));
}

SpecialHexTool& ToolsManager::AddSpecialHexTool(SpecialHexChances chances) {
    return Register(std::make_unique<SpecialHexTool>(_editor, std::move(chances)));
}

PlacedTool& ToolsManager::AddPlacedTool(RootTool& parent) {
    return Register(std::make_unique<PlacedTool>(_editor, parent));
}

void ToolsManager::ApplyEditedUnitTool(int toolId, const UnitSlots& slots, PlayerId owner) {
    UnitTool& edited = UnitOf(toolId);
    edited.Slots = slots;
    // Placements are filed by side, so the former owner is needed to find them once `Owner` has
    // changed.
    const PlayerId former = std::exchange(edited.Owner, owner);
    for (const Tool* tool : All()) {
        if (tool->Parent != &edited) continue;
        // `extract` gives an empty handle where a variant lacks the tool, and that variant is left
        // as it is.
        for (LevelStruct::Variant& variant : _editor.Level.Variants)
            if (auto placement = variant.UnitsOf(former).extract(tool->Id))
                variant.UnitsOf(owner).insert(std::move(placement));
    }
}

void ToolsManager::DuplicateCurrent() {
    // A whole kind of unit or special hex is never copied, only one placement of it. The refusal says so as a rule of
    // the editor: worded as work still to come, it sent level makers looking for a copy that will not exist.
    if (dynamic_cast<RootTool*>(_current))
        return LogError("A whole unit or special-hex tool is not duplicated: duplicate one of its placements");
    if (!_current || _current->SelfParent()) return;
    PlacedTool& copy = AddPlacedTool(dynamic_cast<RootTool&>(*_current->Parent));
    _editor.AddToPlacement(_editor.CurrentVariant(), copy, _current->Range().value_or(BitBoard()));
    SelectTool(&copy);
}

void ToolsManager::RemoveCurrent() {
    if (!_current || _current->Indestructible()) return;
    // Both are read before deselecting, which clears `_current`.
    const int id = _current->Id;
    const bool isRoot = _current->SelfParent();
    SelectTool(nullptr);
    if (isRoot) return RemoveRoot(id);
    _editor.CurrentVariant().RemovePlacement(id);
    if (std::ranges::none_of(_editor.Level.Variants, [id](auto& variant) { return variant.FindPlacement(id); }))
        _tools.erase(id);
}

void ToolsManager::RemoveRoot(int toolId) {
    // The root is its own parent and so belongs to its family. The ids are gathered before
    // anything is erased, because the `Parent` of a placed tool would dangle once the root is
    // gone.
    std::vector<int> family;
    for (const Tool* tool : All())
        if (tool->Parent->Id == toolId) family.push_back(tool->Id);
    for (LevelStruct::Variant& variant : _editor.Level.Variants) {
        for (const int id : family)
            variant.RemovePlacement(id);
        // `LoadSpawnerPlan` puts the id of the unit tool itself in a cell, so cells are compared
        // with the root alone.
        for (auto& turns : variant.SpawnerSequence)
            for (SpawnerCell& cell : turns)
                if (cell.ToolId == toolId) cell = {};
    }
    for (const int id : family)
        _tools.erase(id);
}

void ToolsManager::LoadLevel(const LevelData& level) {
    SelectTool(nullptr);
    // The hero tool has to be indestructible, or `Hero` below would throw.
    std::erase_if(_tools, [](const auto& entry) { return !entry.second->Indestructible(); });

    _editor.Level.HeroId = Hero().HeroId;
    _editor.Level.HeroToolId = Hero().Id;

    UnitLoader units(_editor, level);
    auto& variants = _editor.Level.Variants;
    const size_t count = std::min(variants.size(), level.Variants.size());
    for (size_t v = 0; v < count; ++v) {
        const LevelData::Variant& source = level.Variants[v];
        // Enemy units come first, so when a variant is the first to use a tool for several sides,
        // the enemy keeps the original and the others get copies.
        for (const auto& [placed, owner] : {std::pair{&source.EnemyUnits, PlayerId::Two},
                                            {&source.NeutralUnits, PlayerId::Neutral},
                                            {&source.PlayerUnits, PlayerId::One}})
            for (const InitialUnitPosition& unit : *placed)
                units.Place(variants[v], unit, owner);
    }
    SpecialHexLoader specialHexes{*this};
    for (size_t v = 0; v < count; ++v) {
        const LevelData::Variant& source = level.Variants[v];
        LevelStruct::Variant& variant = variants[v];
        if (!source.SpawnerSequences.empty()) LoadSpawnerPlan(variant, source.SpawnerSequences.front().Get(), units);
        for (const SpecialHexPlacement& hex : source.SpecialHexes)
            _editor.AddToPlacement(variant, specialHexes.PlacedFor(variant, hex.Chances), BitBoard(hex.Coords.Fields));
        // The hero's slot is replaced by the slot's Basic card, while `EnemyHeroToolId` keeps the
        // link to the slot's tool.
        if (variant.EnemyHero && variant.EnemyHero->Pawn.IsSlot) {
            const UnitTool& tool = units.ToolFor(variant.EnemyHero->Pawn);
            variant.EnemyHeroToolId = tool.Id;
            variant.EnemyHero->Pawn = UnitReference(tool.Slots[0].Card);
        }
    }
}

} // namespace veyrun::LevelEditor
