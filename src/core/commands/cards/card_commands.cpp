/*
 * Turns played cards, hero skills and rule-made spells into changes of the battle state and
 * further scheduled commands. Execute does the work of the rules: it pays, moves the card, and
 * schedules the spawn or effect script together with its triggers. BeginEffects shows the same
 * play through the presenters and relies on what the constructor or Execute stored, such as the
 * hero's hex, the hand slot or the effect direction. Where a command starts projectile or target
 * effects, it keeps their handle, and EffectsCompleted polls it.
 */
#include "core/commands/cards/card_commands.h"

#include "core/battle/battle_state.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/data/card_data.h"
#include "core/scripts/run_effect_script_command.h"
#include "core/scripts/spell_effect.h"
#include "core/scripts/spellcast_trigger_commands.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {
namespace {

constexpr std::string_view CardPlaySound = "Play_Battle_cardplay";

// One play can advance several counters, each by one: a unit card raises a counter for any card,
// one for unit cards and one that names its id. Counters below CustomCounterStart are left alone.
void CountCardPlayed(BattleState& state, const Card& card) {
    using Kind = CounterDefinition::CounterKind;
    const Kind ofItsKind = card.IsUnit() ? Kind::UnitCardPlayed : Kind::SpellCardPlayed;
    const auto& counters = state.GameStateManager.ObjectiveSet->CounterDefs;
    for (int idx = CounterDefinition::CustomCounterStart; idx < Count(counters); ++idx) {
        const CounterDefinition& counter = counters[idx];
        if (counter.Kind == Kind::AnyCardPlayed || counter.Kind == ofItsKind ||
            (counter.Kind == Kind::SpecificCardPlayed && counter.Card == card.Id)) {
            state.GameStateManager.IncrementCounter(idx);
        }
    }
}

void ShowCardPlayed(PresenterManagers& presenters, const CardPtr& card) {
    presenters.PlaySound(CardPlaySound);
    presenters.Hand().OnCardPlayed(card);
    presenters.CardHistory().Push(card);
}

} // namespace

// The scheduled step captures `this`, so the command must still exist when the step runs.
void PlayPawnCardCommand::Execute(BattleState& state, CommandContext& ctx) {
    _owner.Deck.PutCardInPlay(*_card);
    SpawnRequest request{
        .Owner = state.CurrentPlayerId(),
        .Unit = _card->UnitData(),
        .Upgrades = _card->Upgrades,
        .Coords = _coords,
        .Facing = _direction,
        .CardUsed = _card,
        .Unstable = _owner.Deck.CardIsUnstable(*_card),
    };
    // This comes before the new pawn's keywords and summoning scripts.
    CommandPtr cast = Step([this](BattleState& battle, CommandContext& stepCtx) {
        _card->UseCard(battle);
        battle.Scripts().OnUnitCast(battle, _coords, stepCtx);
        if (battle.CurrentPlayer().IsHuman()) {
            CountCardPlayed(battle, *_card);
        }
    });
    // Both branches move from `request` and `cast`, so the return is needed to keep them from
    // being used twice.
    if (ctx.Shown()) {
        ctx.Schedule<SpawnPawnCommand>(std::move(request));
        ctx.Schedule(std::move(cast));
        return;
    }
    // The card is played as an action, alone in its level, so the spawn would execute next, and what it schedules would
    // come right after it or behind the step. Where nobody plays its visuals, nothing points at the spawn either, so it
    // executes here, once the step is scheduled.
    ctx.Schedule(std::move(cast));
    SpawnPawnCommand(std::move(request)).Execute(state, ctx);
}

void PlayPawnCardCommand::BeginEffects(PresenterManagers& presenters) {
    ShowCardPlayed(presenters, _card);
}

// Without a hero on the board, the effect starts on the target hex itself.
PlaySpellCardCommand::PlaySpellCardCommand(Player& owner, CardPtr card, HexCoords coords, Direction direction,
                                           bool discardCard)
    : _owner(owner), _card(std::move(card)), _coords(coords), _direction(direction), _discardCard(discardCard),
      _heroPosition(owner.TryGetHeroPosition().value_or(coords)) {}

void PlaySpellCardCommand::Execute(BattleState& state, CommandContext& ctx) {
    ctx.ScheduleTransaction<TriggerBeforeSpellcastCommand>(_coords, _card, _owner);
    ctx.ScheduleTransaction<RunEffectScriptCommand>(_card->SpellData()->Effect, state.CurrentPlayerId(), _coords,
                                                    _direction, std::nullopt, 0);
    // Casting the last spell again skips this block, so the card is neither used nor moved between
    // piles. The triggers, the counters and the AI score below still apply to it.
    if (_discardCard) {
        _owner.LastSpellUsesLastSpell = false;
        _card->UseCard(state);
        _owner.Deck.PutCardInPlay(*_card);
        _owner.Deck.DiscardCard(*_card);
    }
    ctx.Schedule<TriggerSpellcastCommand>(_coords, _card, _owner);
    if (_owner.IsHuman()) {
        CountCardPlayed(state, *_card);
    } else {
        state.AIScoreTracker.CardPlayedScore += _card->Data->AICastReward;
    }
    // Waits for the end of the queue, so that a plain spell's script still finds the spell cast
    // before it here, not itself.
    ctx.ScheduleEndOfQueue(Step([this](BattleState&, CommandContext&) { _owner.LastSpellUsedThisTurn = _card; }));
}

void PlaySpellCardCommand::BeginEffects(PresenterManagers& presenters) {
    ShowCardPlayed(presenters, _card);
    const SpellEffect& effect = _card->SpellData()->Effect.Get();
    _effects = CommandUtils::StartEffects(_heroPosition, _coords, effect.Projectile, effect.TargetPawnFX, presenters,
                                          _effectDirection);
}

bool PlaySpellCardCommand::EffectsCompleted(PresenterManagers& /*presenters*/) {
    return _effects.Complete();
}

PlayDirectionalSpellCardCommand::PlayDirectionalSpellCardCommand(Player& owner, CardPtr card, HexCoords coords,
                                                                 Direction direction, bool discardCard)
    : PlaySpellCardCommand(owner, std::move(card), coords, direction, discardCard) {
    // The inherited BeginEffects passes this on; for a plain spell it stays None.
    _effectDirection = direction;
}

void PlayDirectionalSpellCardCommand::Execute(BattleState& state, CommandContext& ctx) {
    // Also when a script casts it again: a directional spell is always a fresh last spell.
    _owner.LastSpellUsedThisTurn = _card;
    // The base class clears this only when it discards the card, so a repeated cast depends on
    // this line.
    _owner.LastSpellUsesLastSpell = false;
    PlaySpellCardCommand::Execute(state, ctx);
}

void HeroSkillCommand::Execute(BattleState& state, CommandContext& ctx) {
    Player& player = state.CurrentPlayer();
    // Read before the skill's script runs, since that may move the hero. The triggers and the
    // visuals both use this stored hex, which is the default one when there is no hero.
    _heroPosition = player.TryGetHeroPosition().value_or(HexCoords{});
    player.ChangeMana(-_skill->Cost);
    // A skill that is not among the player's own still costs mana and runs its script, but marks
    // nothing as used.
    if (const int idx = FindFirstIndexOf(player.CommanderSkills, _skill); idx >= 0) {
        player.CommanderSkillsUsed[idx] = true;
    }
    ctx.Schedule<RunEffectScriptCommand>(_skill->Effect, player.PlayerId, _coords, _direction, std::nullopt, 0);
    if (player.PlayerId != PlayerId::One) {
        return;
    }
    // The current skill is already marked, so it is part of the count. With three skills, the
    // first use gives 1 and fires the first-skill trigger, the second gives 2 and fires neither,
    // and the third gives 3 and fires the last-skill trigger. A lone skill counts as the first.
    const auto used = std::ranges::count(player.CommanderSkillsUsed, true);
    if (used == 1) {
        state.Scripts().OnFirstPlayerSkill(_coords, _heroPosition, state, ctx);
    } else if (used == Count(player.CommanderSkills)) {
        state.Scripts().OnLastPlayerSkill(_coords, _heroPosition, state, ctx);
    }
    state.Scripts().OnPlayerSkill(_coords, _heroPosition, state, ctx);
}

void HeroSkillCommand::BeginEffects(PresenterManagers& presenters) {
    const SpellEffect& effect = _skill->Effect.Get();
    _effects = CommandUtils::StartEffects(_heroPosition, _coords, effect.Projectile, effect.TargetPawnFX, presenters,
                                          Direction::None);
    // Only the sound is shared with cards, as a skill has no card to take from the hand or add to
    // the history.
    presenters.PlaySound(CardPlaySound);
}

bool HeroSkillCommand::EffectsCompleted(PresenterManagers& /*presenters*/) {
    return _effects.Complete();
}

// Hands the script a source hex and a value, where cards and skills hand it a direction.
void CastSpellCommand::Execute(BattleState& /*state*/, CommandContext& ctx) {
    ctx.ScheduleImmediately<RunEffectScriptCommand>(_spell, _allyPlayer, _coords, _sourceCoords, _value);
}

void CastSpellCommand::BeginEffects(PresenterManagers& presenters) {
    const SpellEffect& effect = _spell.Get();
    _effects = CommandUtils::StartEffects(_sourceCoords, _coords, effect.Projectile, effect.TargetPawnFX, presenters,
                                          Direction::None);
}

bool CastSpellCommand::EffectsCompleted(PresenterManagers& /*presenters*/) {
    return _effects.Complete();
}

void CreateCardCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    _card = Card::Create(state.Cards(), _cardId, CardUpgrades::Empty(), DeckPosition::Temporary, _player.PlayerId);
    // If no card could be created, the hand stays as it was.
    if (_card) {
        _handIdx = _player.AddCardToHand(_card);
    }
}

void CreateCardCommand::BeginEffects(PresenterManagers& presenters) {
    // Only player One's hand is drawn, and a card that found no slot is not shown.
    if (_player.PlayerId == PlayerId::One && _handIdx != BattleDeck::NoSlot) {
        presenters.Hand().ShowCard(_handIdx, _card, false);
    }
}

void AddPlayerManaCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    state.GetPlayer(_player).RegainMana(_value);
}

} // namespace veyrun
