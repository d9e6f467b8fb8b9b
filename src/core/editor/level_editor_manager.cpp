/*
 * Carries out the edits of the level that have rules to keep, so that tools and views need not
 * know them. The level has one board and one hero shared by its variants, while units, special
 * hexes, spawners and turns belong to a variant, mostly the one at `_curVar`. That index must name
 * an existing variant at all times, so changes to the list of variants end by correcting it.
 * Beginning or loading a level also takes a new fingerprint, against which later work is compared.
 */
#include "core/editor/level_editor_manager.h"

#include "base/log.h"
#include "core/data/static_data.h"

namespace veyrun::LevelEditor {

// Members are initialised in the order of their declaration, so `Level` and `Tools` are ready when
// the fingerprint is taken. Keep `_savedFingerprint` declared after them.
LevelEditorManager::LevelEditorManager() : _savedFingerprint(Fingerprint()) {}

void LevelEditorManager::CreateNewLevel() {
    Tools.SelectTool(nullptr);
    // The hero is read from the old level before the assignment replaces it.
    Level = LevelStruct::Empty(Level.HeroId, Level.HeroToolId);
    _curVar = 0;
    _savedFingerprint = Fingerprint();
    _savedId.clear();
}

void LevelEditorManager::LoadLevel(const LevelData& level) {
    Level = LevelStruct::ExtractFrom(level);
    Tools.LoadLevel(level);
    // Clamps the index to the new level: with index 2 shown and only two variants loaded, it
    // becomes 1. The fingerprint comes after this, once level and tools are in place.
    SetVariant(_curVar);
    _savedFingerprint = Fingerprint();
    _savedId.clear();
}

bool LevelEditorManager::LoadLevelById(std::string_view levelId) {
    // An empty id is not looked up, but ends in the same error as an unknown one.
    const auto level = levelId.empty() ? std::nullopt : StaticData::Load().Levels.TryFindById(levelId);
    if (level)
        LoadLevel(level->Get());
    else
        LogError("Level by id {} not found", levelId);
    return level.has_value();
}

// A placed tool edits its placement in the variant shown, so it is let go when that changes. Tools
// that are their own parent stay selected.
void LevelEditorManager::DeselectPlacedTool() {
    if (Tools.CurrentTool() && !Tools.CurrentTool()->SelfParent()) Tools.SelectTool(nullptr);
}

void LevelEditorManager::SetVariant(int idx) {
    // Clamping lets `NextVariant` and `PreviousVariant` step past either end without effect. It
    // needs at least one variant, which `RemoveVariant` preserves.
    idx = std::clamp(idx, 0, Count(Level.Variants) - 1);
    if (std::exchange(_curVar, idx) != idx) DeselectPlacedTool();
}

void LevelEditorManager::AddVariant() {
    if (Count(Level.Variants) == MaxVariants) return;
    Level.Variants.emplace_back();
    SetVariant(Count(Level.Variants) - 1);
}

void LevelEditorManager::RemoveVariant(int idx) {
    if (Level.Variants.size() == 1 || !IsValidIndex(Level.Variants, idx)) return;
    Level.Variants.erase(Level.Variants.begin() + idx);
    _curVar = std::min(_curVar, Count(Level.Variants) - 1);
    // Done even if the index is unchanged, because it may now name another variant: after removing
    // 1 of 0, 1 and 2, index 1 shows the former 2.
    DeselectPlacedTool();
}

void LevelEditorManager::AddHex(HexCoords coords) {
    if (!BitBoard::Valid[coords] || Level.Board[coords]) return;
    Level.Board.Set(coords);
    if (Level.IsLumiAuto) Level.LumiArea.Set(coords);
}

void LevelEditorManager::RemoveHex(HexCoords coords) {
    const BitBoard hex(coords);
    Level.Board.Clear(hex);
    Level.LumiArea.Clear(hex);
    // The board is shared, so the shaping goes from all variants, not just the one shown.
    for (LevelStruct::Variant& variant : Level.Variants) {
        variant.PlayerShapedHexes.Clear(hex);
        variant.EnemyShapedHexes.Clear(hex);
    }
}

void LevelEditorManager::AddShape(HexCoords coords, PlayerId side) {
    if (!Level.Board[coords]) return;
    // A hex is shaped for one side at most, so the other side gives it up first.
    CurrentVariant().ShapedFor(side == PlayerId::One ? PlayerId::Two : PlayerId::One).Clear(coords);
    CurrentVariant().ShapedFor(side).Set(coords);
}

void LevelEditorManager::PlaceHero(HexCoords coords, CardId heroId, int toolId) {
    if (!BitBoard::Valid[coords] || !Level.Board[coords]) return;
    if (CurrentVariant().PlayerHeroPosition == coords && Level.HeroToolId != NoTool) return;
    Level.HeroId = heroId;
    Level.HeroToolId = toolId;
    CurrentVariant().PlayerHeroPosition = coords;
}

void LevelEditorManager::AddToPlacement(LevelStruct::Variant& variant, const Tool& placedTool, BitBoard hexes) {
    const bool isUnit = placedTool.Kind == ToolKind::PlacedUnit;
    hexes = hexes & (isUnit ? Level.Board : BitBoard::Valid);
    if (hexes.IsEmpty()) return;
    (isUnit ? variant.UnitsOf(Tools.UnitOf(placedTool.Id).Owner) : variant.SpecialHexes)[placedTool.Id].Set(hexes);
}

bool LevelEditorManager::AddSpawner(HexCoords coords) {
    // Spawners are numbered by their place in this list, hence no duplicates and new ones at the
    // end.
    std::vector<HexCoords>& spawners = CurrentVariant().Spawners;
    if (Count(spawners) == SpawnersLimit || Contains(spawners, coords)) return false;
    spawners.push_back(coords);
    return true;
}

void LevelEditorManager::SetLumiAuto(bool on) {
    // The area is filled only on the change from off to on; a repeated call leaves it as it is.
    if (on && !Level.IsLumiAuto) Level.LumiArea = Level.Board;
    Level.IsLumiAuto = on;
}

void LevelEditorManager::SetShrinesAuto(bool on) {
    if (on && !Level.IsShrinesAuto)
        for (LevelStruct::Variant& variant : Level.Variants)
            variant.ShrinePositions = Level.Board;
    Level.IsShrinesAuto = on;
}

void LevelEditorManager::AddTurn() {
    CurrentVariant().Turns = std::min(CurrentVariant().Turns + 1, TurnsLimit);
}

void LevelEditorManager::RemoveTurn(int turn) {
    LevelStruct::Variant& variant = CurrentVariant();
    if (turn < 0 || turn >= variant.Turns) return;
    for (auto& turns : variant.SpawnerSequence)
        *std::shift_left(turns.begin() + turn, turns.end(), 1) = {};
    --variant.Turns;
}

} // namespace veyrun::LevelEditor
