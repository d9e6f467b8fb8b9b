// Actions on cards, mana and spell power, and those that cast further spell effects.

#include "base/numbers.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/data/hero_data.h"
#include "core/data/specific_references.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/scripts/actions/script_run.h"
#include "core/scripts/run_effect_script_command.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

// A permanent change needs a card with a lasting place in the deck. An event without a card, a
// card outside the deck and a temporary card are all passed over without a message.
void ModSpellCostPermanent(ScriptRun& run, const ActionArgs& args) {
    const CardPtr& card = run.Context.Card;
    if (card && card->IdxInDeck != DeckPosition::NoItem && card->IdxInDeck != DeckPosition::Temporary) {
        run.Add<AddPermanentStatModCommand>(card, nullptr, 0, 0, run.Int(args.Arg1), /*hero=*/false, /*effectId=*/0);
    }
}

void AddMana(ScriptRun& run, const ActionArgs& args) {
    // The amount sits in the selector's slot, since this action has no hexes or pawns to select.
    // Reading Arg1 here would miss it.
    run.Add<AddPlayerManaCommand>(run.ThisPlayer(), run.Int(args.Selector));
}

void AddSpellPower(ScriptRun& run, const ActionArgs& args) {
    // A reference, so the assignment below changes the player directly and at once. Arg1 names the
    // player outright, so a script can reach either side whoever runs it, and Arg2 is taken as a
    // literal amount.
    int& spellPower = run.State.GetPlayer(static_cast<PlayerId>(args.Arg1)).SpellPower;
    spellPower = WrappingAdd(spellPower, args.Arg2);
}

void Exhaust(ScriptRun& run, const ActionArgs& args) {
    for (const Pawn* pawn : run.Pawns(args.Selector)) {
        // Pawns of the other side and pawns without a card behind them are skipped. The deck is
        // changed at once, without a command.
        if (pawn->Owner == PlayerId::One && pawn->CorrespondingCard)
            run.State.HumanPlayer().Deck.ForceExhaustCard(*pawn->CorrespondingCard);
    }
}

// Adds one cast for each selected hex, all from the same source. The two actions below differ only
// in where that source lies.
void CastFrom(ScriptRun& run, const ActionArgs& args, HexCoords source) {
    for (const HexCoords hex : run.Hexes(args.Selector))
        run.Add<CastSpellCommand>(SpellEffectId(args.Arg1), run.ThisPlayer(), source, hex, 0);
}

void CastSpell(ScriptRun& run, const ActionArgs& args) {
    CastFrom(run, args, run.Context.SelfCoords());
}

void CastSpellFrom(ScriptRun& run, const ActionArgs& args) {
    // Here Arg2 is a selector, and its first hex becomes the source. If it holds no hex, nothing
    // is cast.
    if (const auto source = run.FirstHex(args.Arg2)) CastFrom(run, args, *source);
}

/// Draws once, even for no hexes at all.
void CastRandom(ScriptRun& run, const ActionArgs& args) {
    const RandomSpellEffect& choices = run.Script.RandomSpellEffects[static_cast<std::size_t>(args.Arg1)];
    // Drawn ahead of the loop, so all selected hexes receive the same effect and the random state
    // moves on equally far however many there are.
    const int drawn = choices.Weights.Sample(run.State.Rand);
    // A draw with no effect behind it means that nothing is cast.
    if (!IsValidIndex(choices.Effects, drawn)) return;
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        run.Add<RunEffectScriptCommand>(choices.Effects[static_cast<std::size_t>(drawn)], run.ThisPlayer(), hex);
    }
}

// The card goes to the state's enemy player, not to the opponent of whoever runs the script.
void GiveEnemyCard(ScriptRun& run, int card) {
    run.Add<CreateCardCommand>(CardId(card), run.State.EnemyPlayer());
}

void AddCardEnemy(ScriptRun& run, const ActionArgs& args) {
    GiveEnemyCard(run, args.Arg1);
}

void AddEitherCardEnemy(ScriptRun& run, const ActionArgs& args) {
    GiveEnemyCard(run, run.State.RandBool() ? args.Arg1 : args.Arg2);
}

// Reads the current run, which belongs to the main thread, so callers must first make sure that
// the state is the displayed one. Without a run or a commander card the answer is no.
bool RunIsGuidedByRaiku() {
    const RoguelikeRunState* currentRun = GameState::CurrentRun.get();
    if (!currentRun) return false;
    const auto& guides = SpecificReferences::Load().Guides;
    const auto commander = currentRun->Inventory.CommanderCard;
    return commander && (*commander == guides.Raiku->GuideCard || *commander == guides.RaikuVuzo->GuideCard);
}

void RepeatLastSpell(ScriptRun& run, const ActionArgs& /*args*/) {
    Player& owner = run.Owner();
    // Set before the check for a card, so it is recorded even when there is no spell to repeat.
    owner.LastSpellUsesLastSpell = true;
    // A reference to the player's own slot, not a copy: a change to that slot before this function
    // ends would show in the lines below.
    const CardPtr& card = owner.LastSpellUsedThisTurn;
    if (!card) return;

    const SelectorContextValues& points = run.Context.Values;
    if (card->Kind == CardKind::DirSpell) {
        run.AddFirst<PlayDirectionalSpellCardCommand>(owner, card, points.Target, points.Direction,
                                                      /*discardCard=*/false);
    } else {
        run.AddFirst<PlaySpellCardCommand>(owner, card, points.Target, points.Direction, /*discardCard=*/false);
    }
    // The order of the tests matters. IsDisplayed comes first and stops the evaluation for a copy,
    // so the current run is not touched from there.
    if (run.State.IsDisplayed() && RunIsGuidedByRaiku() &&
        owner.Deck.CardHasFlagsAny(card->IdxInDeck, CardFlags::Stabilized)) {
        run.IncreaseAchievementCounter(SpecificReferences::Load().AchievementCounter.RaikuStabilize, 1);
    }
}

void ClearUnstableOnSpells(ScriptRun& run, const ActionArgs& /*args*/) {
    BattleDeck& deck = run.Owner().Deck;
    for (int idx = 0; idx < Count(deck.CardStates); ++idx) {
        // CardStates and AllCards are read by the same index, so they must stay parallel. The loop
        // covers the whole deck, wherever each card is at the moment.
        if (deck.AllCards[static_cast<std::size_t>(idx)].IsSpell()) deck.Stabilize(idx);
    }
    // One refresh after the loop covers all the cards, and it is added even if no spell was found.
    run.Add<RefreshUnstableStatesCommand>(deck);
}

void ClearUnstableOnSpellsInHand(ScriptRun& run, const ActionArgs& /*args*/) {
    BattleDeck& deck = run.Owner().Deck;
    for (const CardPtr& card : deck.Hand) {
        // A slot in the hand may be empty, and a card may carry an index with no state behind it.
        // Both are skipped before Stabilize uses the index.
        if (card && card->IsSpell() && IsValidIndex(deck.CardStates, card->IdxInDeck)) deck.Stabilize(card->IdxInDeck);
    }
    run.Add<RefreshUnstableStatesCommand>(deck);
}

constexpr ActionHandler CardHandlers[] = {
    {ActionType::ModSpellCostPermanent, ModSpellCostPermanent},
    {ActionType::AddMana, AddMana},
    {ActionType::AddSpellPower, AddSpellPower},
    {ActionType::Exhaust, Exhaust},
    {ActionType::CastSpell, CastSpell},
    {ActionType::CastSpellFrom, CastSpellFrom},
    {ActionType::CastRandom, CastRandom},
    {ActionType::AddCardEnemy, AddCardEnemy},
    {ActionType::AddCardEnemy2, AddEitherCardEnemy},
    {ActionType::RepeatLastSpell, RepeatLastSpell},
    {ActionType::ClearUnstableOnSpells, ClearUnstableOnSpells},
    {ActionType::ClearUnstableOnSpellsInHand, ClearUnstableOnSpellsInHand},
};

} // namespace

std::span<const ActionHandler> CardActions() {
    return CardHandlers;
}

} // namespace veyrun
