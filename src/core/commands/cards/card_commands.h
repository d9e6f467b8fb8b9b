#pragma once

/// The commands that spend cards, skills and mana. None of them checks that the play is legal.

#include "core/battle/board/hex.h"
#include "core/battle/cards/card.h"
#include "core/battle/sides.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <utility>

namespace veyrun {

class Player;

class PlayPawnCardCommand final : public IGameCommand {
public:
    PlayPawnCardCommand(Player& owner, CardPtr card, HexCoords coords, Direction direction)
        : _owner(owner), _card(std::move(card)), _coords(coords), _direction(direction) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    Player& _owner;
    CardPtr _card;
    HexCoords _coords;
    Direction _direction;
};

/// Runs a spell card's script between the two spellcast triggers. `discardCard` is false when a script casts the last
/// spell once more, which costs nothing. The projectile starts where the hero stands when the command is made.
class PlaySpellCardCommand : public IGameCommand {
public:
    PlaySpellCardCommand(Player& owner, CardPtr card, HexCoords coords, Direction direction, bool discardCard);

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

protected:
    Player& _owner;
    CardPtr _card;
    Direction _effectDirection = Direction::None;

private:
    HexCoords _coords;
    Direction _direction;
    bool _discardCard;
    HexCoords _heroPosition;
    EffectsHandle _effects;
};

/// Unlike a plain spell, a directional one already counts as the last spell during its own script, and its target
/// effect is turned to its direction.
class PlayDirectionalSpellCardCommand final : public PlaySpellCardCommand {
public:
    PlayDirectionalSpellCardCommand(Player& owner, CardPtr card, HexCoords coords, Direction direction,
                                    bool discardCard);

    void Execute(BattleState& state, CommandContext& ctx) override;
};

/// The current player uses one of its hero skills.
class HeroSkillCommand final : public IGameCommand {
public:
    HeroSkillCommand(SkillId skill, HexCoords coords, Direction direction)
        : _skill(skill), _coords(coords), _direction(direction) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    SkillId _skill;
    HexCoords _coords;
    Direction _direction;
    HexCoords _heroPosition{};
    EffectsHandle _effects;
};

/// Casts a spell effect on behalf of a rule, without a card and without the spellcast triggers.
class CastSpellCommand final : public IGameCommand {
public:
    CastSpellCommand(SpellEffectId spell, PlayerId allyPlayer, HexCoords sourceCoords, HexCoords coords, int value)
        : _spell(spell), _allyPlayer(allyPlayer), _sourceCoords(sourceCoords), _coords(coords), _value(value) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    SpellEffectId _spell;
    PlayerId _allyPlayer;
    HexCoords _sourceCoords;
    HexCoords _coords;
    int _value;
    EffectsHandle _effects;
};

/// Puts a card from outside the deck into a hand.
class CreateCardCommand final : public IGameCommand {
public:
    CreateCardCommand(CardId card, Player& player) : _cardId(card), _player(player) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    CardId _cardId;
    Player& _player;
    CardPtr _card;
    int _handIdx = -1;
};

/// Gives mana back, up to the player's slots.
class AddPlayerManaCommand final : public IGameCommand {
public:
    AddPlayerManaCommand(PlayerId player, int value) : _player(player), _value(value) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    PlayerId _player;
    int _value;
};

} // namespace veyrun
