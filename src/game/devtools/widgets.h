#pragma once

#include "base/log.h"
#include "game/ui/controls/mirel_button.h"

/// Odds and ends to drop into a scene or a function while hunting a fault. The game itself uses none of them.
namespace veyrun {

class BattleState;

/// Logs when its node is created and whenever that is disabled.
class LifetimeTracker final : public Component {
    void OnCreate() override { LogInfo("{} created", Owner().Name); }
    void OnDisable() override { LogInfo("{} disabled", Owner().Name); }
};

class PawnDevButton final : public MirelButton {
public:
    PawnDevButton();

    void SetName(std::string_view name) { Caption().SetPlainText(name); }
    /// Adds to the actions set before.
    void SetClickAction(std::function<void()> action) { _actions.push_back(std::move(action)); }

private:
    std::vector<std::function<void()>> _actions;
};

/// Shows a keyword's localization id as it is.
class KeywordsDevDetails final : public Label {
public:
    KeywordsDevDetails() : Label(theme::Text) {}

    void SetName(std::string_view localizationId) { SetPlainText(localizationId); }
};

/// Makes the button that it is added to save the current run.
class TempSaveButton final : public Component {
    void Start() override;
};

/// Watches the pointer over a hex's widget.
class FieldTest final : public Component {
public:
    bool CursorInside() const { return _cursorInside; }
    /// The first corner lies at -30 degrees; the result is in the plane of x and y.
    static glm::vec3 GetHexCorner(glm::vec3 center, float size, int corner);

private:
    void OnCreate() override;

    bool _cursorInside = false;
};

/// Assertions: those with a condition speak up when it is false.
namespace CardDebug {
[[noreturn]] void Error(const std::string& error);
void Error(bool condition, const std::string& error);
void Warning(std::string_view warning);
void Warning(bool condition, std::string_view warning);
void Log(std::string_view log);
void Log(bool condition, std::string_view log);
} // namespace CardDebug

/// Logs too noisy to leave on; all are off.
namespace VerboseLog {
enum class Kind { None, BattleRandAccess };
inline constexpr Kind ActiveLogs = Kind::None;

constexpr bool Active(Kind kind) {
    return kind != Kind::None && kind == ActiveLogs;
}
inline void BattleRandAccess(const BattleState& /*state*/) {}
} // namespace VerboseLog

} // namespace veyrun
