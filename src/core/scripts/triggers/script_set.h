#pragma once

#include "base/log.h"
#include "core/data/rule_data.h"
#include "core/scripts/script.h"
#include "core/scripts/script_manager.h"
#include "core/scripts/script_triggers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace veyrun {

/// The scripts of a battle's environmental rules and enhancements, by the kind of trigger they wait for, and for the
/// kinds that watch a keyword or a modifier, by that keyword or modifier too: an event reaches only its own list.
class ScriptManager::ScriptSet {
public:
    using Slots = std::vector<ScriptSlot>;

    /// A trigger of a kind past the table, or watching a modifier past it, has no list: no event could ever run its
    /// script, so it is left out.
    void Add(const ScriptTriggers& triggers, ScriptSource source) {
        for (const auto& entry : triggers.Slots) {
            if (Slots* slots = ListFor(entry.Trigger))
                slots->push_back({&entry.Script, entry.Trigger.TargetMask, source});
        }
        FindKinds();
    }

    /// Each trigger's list loses every script of the source in it, whatever its script.
    void Remove(const ScriptTriggers& triggers, ScriptSource source) {
        for (const auto& entry : triggers.Slots) {
            if (Slots* slots = ExistingListFor(entry.Trigger))
                std::erase_if(*slots, [&](const ScriptSlot& slot) { return slot.SourceId == source; });
        }
        FindKinds();
    }

    /// The kinds whose own list holds a script; those that watch a keyword or a modifier are kept apart.
    const TriggerKinds& Kinds() const { return _kinds; }
    /// The same, but for the lists whose every script only shows something (`Script::ShowsOnly`): the kinds whose
    /// scripts may change a state that nobody shows.
    const TriggerKinds& UnseenKinds() const { return _unseenKinds; }
    /// Of those, the kinds with a script that fires for an event of `side`, whose mask holds every side of it. A side
    /// past the masks' bits is told every kind of `UnseenKinds`.
    const TriggerKinds& UnseenKinds(TargetMask side) const {
        const auto index = static_cast<std::uint32_t>(side);
        return index < _unseenBySide.size() ? _unseenBySide[index] : _unseenKinds;
    }
    /// The same for an event of the side of `owner`'s pawns as player `One` sees it. An unknown player, whose event is
    /// of every side, is told a set that holds at least every kind of the scripts that fire for it.
    const TriggerKinds& UnseenKindsOf(PlayerId owner) const {
        static_assert(PlayerCount < OwnerSlots && (OwnerSlots & (OwnerSlots - 1)) == 0);
        return _unseenByOwner[static_cast<std::size_t>(owner) & (OwnerSlots - 1)];
    }
    /// The modifiers whose list of `GainedStacks` or of `LostStacks` holds a script, a bit each.
    std::uint64_t ModifiersGained() const { return _modifiersGained; }
    std::uint64_t ModifiersLost() const { return _modifiersLost; }

    /// In the order they were added.
    std::span<const ScriptSlot> operator[](Kind kind) const { return _slots[static_cast<std::size_t>(kind)]; }
    std::span<const ScriptSlot> OnKeywordAdded(KeywordId keyword) const { return Find(_onKeywordAdded, keyword); }
    std::span<const ScriptSlot> OnKeywordRemoved(KeywordId keyword) const { return Find(_onKeywordRemoved, keyword); }
    std::span<const ScriptSlot> OnModifierGained(Modifier::Kind kind) const {
        return _onModifierGained[static_cast<std::size_t>(kind)];
    }
    std::span<const ScriptSlot> OnModifierLost(Modifier::Kind kind) const {
        return _onModifierLost[static_cast<std::size_t>(kind)];
    }

private:
    using KeywordSlots = std::vector<std::pair<KeywordId, Slots>>;
    using ModifierSlots = std::array<Slots, static_cast<std::size_t>(Modifier::Kind::Count)>;

    Slots* ListFor(const ScriptTrigger& trigger) {
        const auto kind = static_cast<std::size_t>(trigger.Type);
        if (kind >= _slots.size()) {
            LogError("Trigger kind {} is unknown; its script never runs", kind);
            return nullptr;
        }
        switch (trigger.Type) {
        case Kind::NewStyleKeywordAdded: return &FindOrAdd(_onKeywordAdded, trigger.NewStyleKeyword);
        case Kind::NewStyleKeywordRemoved: return &FindOrAdd(_onKeywordRemoved, trigger.NewStyleKeyword);
        case Kind::GainedStacks: return ForModifier(_onModifierGained, trigger.Mod);
        case Kind::LostStacks: return ForModifier(_onModifierLost, trigger.Mod);
        default: return &_slots[kind];
        }
    }

    /// Chosen as `ListFor` chooses, but makes no list, and is silent on a trigger that has none.
    Slots* ExistingListFor(const ScriptTrigger& trigger) {
        const auto kind = static_cast<std::size_t>(trigger.Type);
        const auto modifier = static_cast<std::size_t>(trigger.Mod);
        const auto find = [](KeywordSlots& lists, KeywordId keyword) {
            const auto found = std::ranges::find(lists, keyword, &KeywordSlots::value_type::first);
            return found != lists.end() ? &found->second : nullptr;
        };
        if (kind >= _slots.size()) return nullptr;
        switch (trigger.Type) {
        case Kind::NewStyleKeywordAdded: return find(_onKeywordAdded, trigger.NewStyleKeyword);
        case Kind::NewStyleKeywordRemoved: return find(_onKeywordRemoved, trigger.NewStyleKeyword);
        case Kind::GainedStacks: return modifier < _onModifierGained.size() ? &_onModifierGained[modifier] : nullptr;
        case Kind::LostStacks: return modifier < _onModifierLost.size() ? &_onModifierLost[modifier] : nullptr;
        default: return &_slots[kind];
        }
    }

    void FindKinds() {
        _kinds = {};
        _unseenKinds = {};
        _unseenBySide = {};
        for (std::size_t kind = 0; kind < _slots.size(); ++kind) {
            if (!_slots[kind].empty()) _kinds.Add(kind);
            for (const ScriptSlot& slot : _slots[kind]) {
                if (slot.Script->ShowsOnly) continue;
                _unseenKinds.Add(kind);
                for (std::size_t side = 0; side < _unseenBySide.size(); ++side) {
                    if (HasAll(slot.Mask, static_cast<TargetMask>(side))) _unseenBySide[side].Add(kind);
                }
            }
        }
        // Every side's set holds those of the scripts that fire for every side, which is all that an unknown player's
        // event runs; the slots past the players hold every kind.
        _unseenByOwner.fill(_unseenKinds);
        for (std::size_t owner = 0; owner < PlayerCount; ++owner) {
            const TargetMask side = TargetFilter::Classify(static_cast<PlayerId>(owner), PlayerId::One);
            _unseenByOwner[owner] = _unseenBySide[static_cast<std::size_t>(side)];
        }
        _modifiersGained = Holding(_onModifierGained);
        _modifiersLost = Holding(_onModifierLost);
    }

    static std::uint64_t Holding(const ModifierSlots& lists) {
        static_assert(std::tuple_size_v<ModifierSlots> <= 64);
        std::uint64_t modifiers = 0;
        for (std::size_t modifier = 0; modifier < lists.size(); ++modifier)
            if (!lists[modifier].empty()) modifiers |= std::uint64_t{1} << modifier;
        return modifiers;
    }

    static Slots* ForModifier(ModifierSlots& lists, Modifier::Kind modifier) {
        const auto index = static_cast<std::size_t>(modifier);
        if (index < lists.size()) return &lists[index];
        LogError("Trigger modifier {} is unknown; its script never runs", index);
        return nullptr;
    }

    static Slots& FindOrAdd(KeywordSlots& lists, KeywordId keyword) {
        const auto found = std::ranges::find(lists, keyword, &KeywordSlots::value_type::first);
        return found != lists.end() ? found->second : lists.emplace_back(keyword, Slots{}).second;
    }

    static std::span<const ScriptSlot> Find(const KeywordSlots& lists, KeywordId keyword) {
        const auto found = std::ranges::find(lists, keyword, &KeywordSlots::value_type::first);
        return found != lists.end() ? std::span<const ScriptSlot>(found->second) : std::span<const ScriptSlot>();
    }

    std::array<Slots, static_cast<std::size_t>(Kind::Count)> _slots;
    KeywordSlots _onKeywordAdded;
    KeywordSlots _onKeywordRemoved;
    ModifierSlots _onModifierGained;
    ModifierSlots _onModifierLost;
    TriggerKinds _kinds;
    TriggerKinds _unseenKinds;
    /// By every value of a side's mask, as `RunScripts` tests it, and by the player whose pawns are of the side.
    std::array<TriggerKinds, static_cast<std::size_t>(TargetMask::Any) + 1> _unseenBySide;
    static constexpr std::size_t OwnerSlots = 4;
    std::array<TriggerKinds, OwnerSlots> _unseenByOwner;
    std::uint64_t _modifiersGained = 0;
    std::uint64_t _modifiersLost = 0;
};

struct ScriptManager::SpecialHexScripts {
    std::span<const SpecialHexData::TriggerAndScript> Field;
    std::span<const SpecialHexData::TriggerAndScript> Totem;
    HexCoords TotemCoords{};
};

} // namespace veyrun
