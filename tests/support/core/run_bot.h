#pragma once

#include "core/run/rules/node_rules.h"
#include "core/run/rules/run_flow.h"

namespace veyrun {

/// A plain policy for the decisions between battles. It only chooses, so that a run can be played from its choices
/// through the rules directly or through the screens. Its whims follow from its seed.
class RunBot {
public:
    enum class RefugeChoice { Rest, Search, Shop };

    /// One use of the deck builder.
    struct DeckAction {
        enum class Kind { Heal, LevelUp, PlaceOrb, UpgradeSpell, UpgradeSkill };

        Kind Type = Kind::Heal;
        /// The card's slot, or the skill's position.
        int Target = 0;
        /// The orb's position, or that of the spell's upgrade option.
        int With = 0;
    };

    /// It levels units up only while it has at least `savings` lumi, so that it can pay at events.
    explicit RunBot(uint32_t seed, int savings = 0) : _whim(seed), _savings(savings) {}

    int ChooseNode(const RoguelikeRunState& run);
    int ChooseWorld() { return _whim.NextInt(2); }
    /// Positions among the set's options, and among the offered items.
    std::vector<int> ChooseRewards(const RewardSet& set);
    std::vector<int> ChooseItems(const NextRunScreen& selection);
    /// Nothing when no choice's requirements are met.
    std::optional<int> ChooseEventOption(const RoguelikeRunState& run, EventId event);
    RefugeChoice ChooseAtRefuge(const RoguelikeRunState& run);
    /// Nothing when it can afford no offer.
    std::optional<int> ChooseOffer(const RoguelikeRunState& run, std::span<const Shop::Option> offers);
    /// Nothing once the deck needs no more attention.
    std::optional<DeckAction> ChooseDeckAction(const RoguelikeRunState& run);

    static void Apply(RoguelikeRunState& run, const DeckAction& action);

private:
    std::vector<int> Shuffled(int count);

    template <class Predicate>
    std::optional<int> AnyOf(int count, Predicate acceptable) {
        for (const int candidate : Shuffled(count))
            if (acceptable(candidate)) return candidate;
        return std::nullopt;
    }

    Random _whim;
    int _savings;
};

} // namespace veyrun
