#pragma once

/// A set of kinds of trigger, small enough to be kept on every pawn and copied with it.

#include <bitset>
#include <cstddef>

namespace veyrun {

/// Kinds of trigger by their number in `ScriptTrigger::Kind`. A number outside the enum is never held.
class TriggerKinds {
public:
    static constexpr std::size_t Count = 67;

    void Add(std::size_t kind) {
        if (kind < Count) _kinds.set(kind);
    }
    /// Asked of every pawn at every event, so the bound is tested once: `bitset::test` would test it again.
    bool Has(std::size_t kind) const { return kind < Count && _kinds[kind]; }

    TriggerKinds& operator|=(const TriggerKinds& other) {
        _kinds |= other._kinds;
        return *this;
    }
    friend TriggerKinds operator|(TriggerKinds a, const TriggerKinds& b) { return a |= b; }
    /// Whether a kind is in both.
    bool Meets(const TriggerKinds& other) const { return (_kinds & other._kinds).any(); }
    bool operator==(const TriggerKinds&) const = default;

private:
    std::bitset<Count> _kinds;
};

} // namespace veyrun
