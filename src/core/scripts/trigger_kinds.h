#pragma once

/// A set of kinds of trigger, small enough to be kept on every pawn and copied with it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace veyrun {

/// Kinds of trigger by their number in `ScriptTrigger::Kind`. A number outside the enum is never held.
class TriggerKinds {
public:
    static constexpr std::size_t Count = 67;

    constexpr TriggerKinds() = default;
    /// The kinds given, as numbers or as enumerators of `ScriptTrigger::Kind`.
    template <class Kind>
    static constexpr TriggerKinds Of(std::initializer_list<Kind> kinds) {
        TriggerKinds set;
        for (const Kind kind : kinds)
            set.Add(static_cast<std::size_t>(kind));
        return set;
    }

    constexpr void Add(std::size_t kind) {
        if (kind < Count) _words[kind / WordBits] |= Bit(kind);
    }
    /// Asked of every pawn at every event, so the bound is tested once, and not at all for a kind known when compiled.
    constexpr bool Has(std::size_t kind) const { return kind < Count && (_words[kind / WordBits] & Bit(kind)) != 0; }

    constexpr TriggerKinds& operator|=(const TriggerKinds& other) {
        _words[0] |= other._words[0];
        _words[1] |= other._words[1];
        return *this;
    }
    friend constexpr TriggerKinds operator|(TriggerKinds a, const TriggerKinds& b) { return a |= b; }
    /// Whether a kind is in both. Against a set known when compiled, only the words that it has kinds in are read.
    constexpr bool Meets(const TriggerKinds& other) const {
        return ((_words[0] & other._words[0]) | (_words[1] & other._words[1])) != 0;
    }
    constexpr bool operator==(const TriggerKinds&) const = default;

private:
    static constexpr std::size_t WordBits = 64;
    static constexpr std::uint64_t Bit(std::size_t kind) { return std::uint64_t{1} << (kind % WordBits); }

    std::uint64_t _words[(Count + WordBits - 1) / WordBits]{};
};

} // namespace veyrun
