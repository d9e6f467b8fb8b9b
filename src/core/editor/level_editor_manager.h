#pragma once

#include "core/editor/tools_manager.h"

namespace veyrun {
class BattleContext;
struct SpawnersData;
} // namespace veyrun

namespace veyrun::LevelEditor {

/// The level editor without its screen: the level, its tools, and the edits that have rules to keep. An edit of a hex
/// that it cannot apply to does nothing. The views read all of this afresh every frame.
class LevelEditorManager {
public:
    static constexpr std::string_view LevelNamePrefix = "ed_";
    static constexpr std::string_view TestLevelId = "le_test";

    /// With a new, empty level.
    LevelEditorManager();
    LevelEditorManager(const LevelEditorManager&) = delete;
    LevelEditorManager& operator=(const LevelEditorManager&) = delete;

    LevelStruct Level = LevelStruct::Empty();
    ToolsManager Tools{*this};
    /// The player's hero in test play.
    const PawnCardId HeroId;
    /// The fog comes after a variant's last spawner turn.
    bool SilentFog = false;

    void LoadLevel(const LevelData& level);
    /// Logs an error for an id that no level has.
    bool LoadLevelById(std::string_view levelId);
    bool LoadLevelByName(std::string_view name) {
        return LoadLevelById(std::string(LevelNamePrefix) + std::string(name));
    }
    /// Writes the mod "ed_<name>", and warns of whatever will keep the game from loading it.
    bool SaveLevelByName(std::string_view name) const;

    /// Enters the level in the database as `TestLevelId` and puts a stand-in in place of the player's profile, until
    /// the battle's scene is left. Logs why and yields null when the level cannot be played.
    std::shared_ptr<BattleContext> PrepareTestBattle() const;

    /// With `selectedVariant` only that one can be drawn. The variants' spawner sequences are added to `spawners`.
    LevelData ToLevelData(std::string id, SpawnersData& spawners, std::optional<int> selectedVariant = {}) const;

    int CurrentVariantIndex() const { return _curVar; }
    LevelStruct::Variant& CurrentVariant() { return Level.Variants[size_t(_curVar)]; }
    void SetVariant(int idx);
    void NextVariant() { SetVariant(_curVar + 1); }
    void PreviousVariant() { SetVariant(_curVar - 1); }
    void AddVariant();
    /// The last one stays.
    void RemoveVariant(int idx);

    void AddHex(HexCoords coords);
    /// What is placed on the hex stays, in case it comes back.
    void RemoveHex(HexCoords coords);
    void AddShape(HexCoords coords, PlayerId side);
    void PlaceHero(HexCoords coords);
    /// Units need the board under them; special hexes do not.
    void AddToPlacement(LevelStruct::Variant& variant, const Tool& placedTool, BitBoard hexes);
    bool AddSpawner(HexCoords coords);
    /// Switching either on makes the whole board its area.
    void SetLumiAuto(bool on);
    void SetShrinesAuto(bool on);

    void AddTurn();
    /// The later turns move up.
    void RemoveTurn(int turn);

private:
    void DeselectPlacedTool();

    int _curVar = 0;
};

} // namespace veyrun::LevelEditor
