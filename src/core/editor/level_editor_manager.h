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
    /// The fog comes after a variant's last spawner turn.
    bool SilentFog = false;

    /// A new level, with the same hero.
    void CreateNewLevel();
    /// Keeps the tools that outlive a load, and the variant shown if the level has it.
    void LoadLevel(const LevelData& level);
    /// Logs an error for an id that no level has.
    bool LoadLevelById(std::string_view levelId);
    bool LoadLevelByName(std::string_view name) {
        return LoadLevelById(std::string(LevelNamePrefix) + std::string(name));
    }
    /// Writes the mod "ed_<name>", in lower case, and warns of whatever will keep the game from loading it. The level
    /// takes that name.
    bool SaveLevelByName(std::string_view name);
    /// The id that a save under this name gives: the console reads lower case only.
    static std::string IdFor(std::string_view name);
    /// Whether a mod of that name is there to be overwritten.
    static bool IsSaved(std::string_view name);
    /// The id of the mod that this level was last saved as, while it is being edited; empty before.
    const std::string& SavedId() const { return _savedId; }
    /// Whether the level differs from what was last loaded, saved or begun.
    bool HasUnsavedWork() const;

    /// Enters the level in the database as `TestLevelId` and puts a stand-in in place of the player's profile, until
    /// the battle's scene is left. Logs why and yields null when the level cannot be played.
    std::shared_ptr<BattleContext> PrepareTestBattle();

    /// With `selectedVariant` only that one can be drawn. The variants' spawner sequences are added to `spawners`.
    /// Whether crystals exist follows from the lumi area, which the edited level keeps too.
    LevelData ToLevelData(std::string id, SpawnersData& spawners, std::optional<int> selectedVariant = {});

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
    void PlaceHero(HexCoords coords, CardId heroId, int toolId);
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
    LevelData BuildLevelData(std::string id, SpawnersData& spawners, std::optional<int> selectedVariant = {}) const;
    /// All that a save writes, and the spawner plans, which it cannot.
    std::string Fingerprint() const;

    int _curVar = 0;
    std::string _savedFingerprint;
    std::string _savedId;
};

} // namespace veyrun::LevelEditor
