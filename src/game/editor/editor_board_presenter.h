#pragma once

#include "core/editor/level_editor_manager.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/theme.h"

namespace veyrun {
class BoardCamera;
class FieldPresenter;
} // namespace veyrun

namespace veyrun::LevelEditor {

/// Shows the current variant, and turns the pointer's presses and drags over it into strokes. A placement is shown by
/// one figure, which stays on its hex for as long as it may and otherwise takes the first free one.
class EditorBoardPresenter final : public Stage {
public:
    explicit EditorBoardPresenter(LevelEditorManager& editor);

    glm::vec2 HexToCanvas(HexCoords coords) const;
    /// Where the figure of a placed tool stands, if it has found room.
    std::optional<HexCoords> ShownAt(int toolId) const;
    BitBoard Outlined() const { return _outlined; }
    /// The board hex under the pointer, if any.
    std::optional<HexCoords> HoveredHex() const;
    /// The camera opens again, as on a new level.
    void LoadLevel() { FitCamera(true); }

private:
    /// Something that stands on a hex. It is made anew when its look or its place changes.
    struct Piece {
        HexCoords Coords;
        std::string Model;
        std::optional<PlayerId> Side;

        bool operator==(const Piece&) const = default;
    };
    /// By tool id; the hero and the spawners have keys below zero.
    using Pieces = std::map<int, Piece>;

    void Update() override;
    void HandlePointer();
    BitBoard ShownHexes() const;
    void FitCamera(bool fall);
    void ShowFields();
    Pieces WantedPieces() const;
    void Provide(Pieces& wanted, const Placements& placements, BitBoard taken) const;
    Piece PieceOf(int toolId, HexCoords coords) const;
    void ShowPieces(const Pieces& wanted);
    Node& AddView(const Piece& piece);

    LevelEditorManager& _editor;
    BoardCamera& _boardCamera;
    std::vector<FieldPresenter*> _fields;
    Pieces _pieces;
    std::map<int, Node*> _views;
    BitBoard _outlined;
    /// The centre offset that the camera was last fitted with.
    glm::vec2 _fitted{};
};

} // namespace veyrun::LevelEditor
