#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// Reports of play decisions and the feedback form's messages. They have no endpoint: nothing leaves the machine.
namespace veyrun::Telemetry {

/// "log"
struct BattleLog {
    std::string Log;
    bool Victory = false;
    std::string BattleDuration;
};

/// "RewardChoice"
struct RewardChoice {
    std::string Offered, Selected, BattleTime;
};

/// "EventChoice"
struct EventChoice {
    std::string Event, Selected;
};

/// "CardUpgrade"
struct SpellUpgrade {
    std::string Offered, Selected;
};

/// "WorldSelected"
struct WorldSelected {
    int SelectedWorld = -1;
    int DefaultWorldItemKind = -1;
    int AlternativeWorldItemKind = -1;
    std::string DefaultWorld, AlternativeWorld;
    std::string DefaultWorldItemAward, DefaultWorldEnhAward, AlternativeWorldItemAward, AlternativeWorldEnhAward;
};

/// "feedback"
struct Feedback {
    std::string Who, Subject, Text, Type, Opinion;
    std::optional<std::string> BattleLog;
};

using Record = std::variant<BattleLog, RewardChoice, EventChoice, SpellUpgrade, WorldSelected, Feedback>;

/// The envelope in which a record would travel.
struct TelemetryWrapper {
    std::string Version, Timestamp, PlayerId, SessionId, RunId, SessionTime, IsDemo;
    Record Body;
};

void Send(std::string_view name, const Record& body);

void MarkBattleStart();

/// Seconds of real time since `MarkBattleStart`, as the records carry them.
std::string BattleSeconds();

} // namespace veyrun::Telemetry
