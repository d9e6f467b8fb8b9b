/*
 * Works out where a pawn may move or attack, where a unit may be summoned and where spells and
 * skills may be aimed. Pawn queries depend on the pawn passed in and on the defenders that pin it;
 * card and skill queries run for the current player. Spells and skills ask their effect's selector
 * through `AskSelector`, then pair the hexes with facings where the effect needs them. An effect
 * based on the last spell is sent on to that spell's own query instead.
 */
#include "core/battle/valid_fields.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/scripts/script_context.h"
#include "core/scripts/spell_effect.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <functional>
#include <ranges>

namespace veyrun {
namespace {

bool IsFree(const BattleState& state, HexCoords hex) {
    return state.BoardManager.IsWalkable(hex) && !state.PawnsManager.TryGetPawn(hex);
}

void AddIfFree(const BattleState& state, HexCoords hex, HexList& hexes) {
    if (IsFree(state, hex)) TryAdd(hexes, hex);
}

void AddFreeShapedHexes(const BattleState& state, PlayerId player, HexList& hexes) {
    for (const HexCoords hex : state.BoardManager.Walkable)
        if (state.BoardManager.IsShapedFor(hex, player)) AddIfFree(state, hex, hexes);
}

/// The defender on `hex`, if there is one and it pins `pawn`.
const Pawn* PinningDefenderOn(const BattleState& state, HexCoords hex, const Pawn& pawn) {
    const Pawn* other = state.PawnsManager.TryGetPawn(hex);
    return other && Defender::Influences(*other, pawn) ? other : nullptr;
}

/// Whether a defender on a walkable neighbour pins `pawn`.
bool IsPinned(const BattleState& state, const Pawn& pawn) {
    return std::ranges::any_of(DirectionOffsets, [&](HexCoords offset) {
        const HexCoords hex = pawn.Coordinates + offset;
        return state.BoardManager.IsWalkable(hex) && PinningDefenderOn(state, hex, pawn);
    });
}

// The arc starts from the defender's own hex and facing. It is returned as a board so that the
// arcs of several defenders can be intersected.
BitBoard FrontOf(const Pawn& defender, const BoardManager& board) {
    HexList front;
    const auto arc = defender.HasFlagAny(PawnFlags::Vigilant) ? Pattern::FrontArcVigilant : Pattern::FrontArc;
    arc(defender.Coordinates, defender.Direction, board, front);
    return BitBoard(std::span<const HexCoords>(front.data(), front.size()));
}

/// The hexes of a selector that can be aimed at: a pattern may reach off the grid. A random selector draws from the
/// state's generator, but merely asking must not change how the battle goes on.
template <class Query>
HexList AskSelector(BattleState& state, Query query) {
    // The generator is copied before the query and put back after it, so asking twice gives the
    // same hexes, and a later draw comes out as if nobody had asked.
    const Random before = state.Rand;
    HexList hexes = query();
    state.Rand = before;
    hexes.erase(std::remove_if(hexes.begin(), hexes.end(), std::not_fn(Board::CoordsValid)), hexes.end());
    return hexes;
}

// A side without a hero is not held back here; only a hero that carries the flag is.
bool CantCastSpells(const Player& player) {
    const Pawn* hero = player.Hero();
    return hero && hero->HasFlagAny(PawnFlags::CantCastSpells);
}

} // namespace

HexList ValidFieldsForAction::Attack(const Pawn& pawn) const {
    // One list from first to last, so that it is never moved from one to another.
    HexList targets = pawn.CanAttack() ? pawn.GetAvailableTargets() : HexList();
    // A pinned pawn may strike only at defenders that pin it. If it could reach a pinning defender
    // and two other pawns, only the defender stays in the list; if no such defender is among its
    // targets, the list ends up empty.
    if (!targets.empty() && IsPinned(_state, pawn))
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [&](HexCoords hex) { return !PinningDefenderOn(_state, hex, pawn); }),
                      targets.end());
    return targets;
}

HexTargetList ValidFieldsForAction::Move(const Pawn& pawn) const {
    return WithEveryFacing(MoveHexes(pawn));
}

HexList ValidFieldsForAction::MoveHexes(const Pawn& pawn) const {
    if (!pawn.CanMove()) return {};
    const BoardManager& board = _state.BoardManager;
    HexList neighbours;
    Pattern::AdjacentHexes(pawn.Coordinates, board, neighbours);

    // A pinned pawn must stay in front of every defender that pins it.
    bool pinned = false;
    // Starts with the whole walkable board, and each pinning defender cuts it down to its own arc.
    // If one arc covers hexes a and b and another covers b and c, only b is left. Arcs that don't
    // overlap leave nothing but turning on the spot.
    BitBoard allowed = board.Walkable;
    for (const HexCoords hex : neighbours) {
        if (const Pawn* defender = PinningDefenderOn(_state, hex, pawn)) {
            pinned = true;
            allowed = allowed & FrontOf(*defender, board);
        }
    }

    // Its own hex, to turn on, leads; then its free neighbours, those in front of its pinners only.
    HexList hexes = AdjacentPattern(_state).GetPatternFields(pawn.Coordinates, Direction::None, 0, true);
    if (pinned) {
        // Skipping the first entry keeps the pawn's own hex, whatever the arcs allow. This relies
        // on the pattern putting that hex first, so the list must not be reordered before this
        // step.
        hexes.erase(std::remove_if(hexes.begin() + 1, hexes.end(), [&](HexCoords hex) { return !allowed[hex]; }),
                    hexes.end());
        // Leaving here also denies a pinned pawn the longer moves to allied hexes below.
        return hexes;
    }

    // The wider permission wins: a pawn with both flags may go to any free hex shaped for its
    // owner, so the nearby ones need no separate pass.
    if (pawn.HasFlagAny(PawnFlags::CanMoveToAllied)) {
        AddFreeShapedHexes(_state, pawn.Owner, hexes);
    } else if (pawn.HasFlagAny(PawnFlags::CanMoveToNearbyAllied)) {
        for (const HexCoords offset : HexPatterns::TwoHexOffsets)
            if (const HexCoords hex = pawn.Coordinates + offset; board.IsShapedFor(hex, pawn.Owner))
                AddIfFree(_state, hex, hexes);
    }
    return hexes;
}

HexList ValidFieldsForAction::Spawn(const Card& card) const {
    const Player& player = _state.CurrentPlayer();
    const std::optional<HexCoords> hero = player.TryGetHeroPosition();
    // Units are summoned around the hero, so without one on the board there is nowhere to put
    // them, even with reach.
    if (!hero) return {};

    HexList hexes;
    // Reach can come from the unit, from an upgrade of the card or from the whole side. It adds
    // empty hexes of the player's own shape anywhere on the board, and the hexes near the hero are
    // still added afterwards.
    if (card.UnitData()->Reach || card.Upgrades.Reach || player.HasFlagAll(PlayerFlags::UnitsHaveReach)) {
        constexpr TargetFilter OwnEmptyHexes{.OnlyEmpty = true, .Targets = TargetMask::Friendly};
        for (const HexCoords hex : _state.BoardManager.Walkable)
            if (OwnEmptyHexes.MatchFields(hex, _state.BoardManager, _state.PawnsManager, player.PlayerId))
                hexes.push_back(hex);
    }

    // This ban matters only for the hexes near the hero, as those gained by reach are the player's
    // own already. The mastery flag lifts it.
    const bool avoidEnemyHexes =
        _state.DifficultyInfo().HasDifficultyMod(DifficultyMod::AlliesCantBeSummonedOnEnemyHex) &&
        !player.HasFlagAll(PlayerFlags::IgnoresNoSummoningOnEnemyHexesMastery);
    // The hero's own hex leads the pattern and is never free.
    const HexList nearby = NearbyPattern(_state).GetPatternFields(*hero, Direction::None, 0, true);
    // Some of these hexes may already be listed through reach, so they go in with `TryAdd` rather
    // than `push_back`.
    for (const HexCoords hex : nearby | std::views::drop(1))
        if (!avoidEnemyHexes || !_state.BoardManager.IsShapedFor(hex, GetEnemy(player.PlayerId))) TryAdd(hexes, hex);
    return hexes;
}

HexTargetList ValidFieldsForAction::HeroSkill(SkillId skill) const {
    const Player& player = _state.CurrentPlayer();
    if (!player.HasEnoughMana(skill->Cost)) return {};
    const DirectionFilter filter = skill->Effect->Script.DirFilter;
    // This comes before the skill's own selector, which is not asked at all when the targets are
    // those of the last spell. The skill's cost has been tested by then, but not whether it was
    // already used; `PlayerChecks::CheckSkill` does that.
    if (HasAny(filter, DirectionFilter::BasedOnLastSpell)) return GetLastSpellFields(player);

    const HexList hexes = EvaluateMainTarget(skill->Effect, player, PlayerFlags::SkillsHaveReach);
    return HasAny(filter, DirectionFilter::Required) ? WithEveryFacing(hexes) : WithoutFacing(hexes);
}

HexTargetList ValidFieldsForAction::AttackCard(const Card& card) const {
    const Player& player = _state.CurrentPlayer();
    if (CantCastSpells(player)) return {};
    const SpellEffectId effect = card.SpellData()->Effect;
    if (HasAny(effect->Script.DirFilter, DirectionFilter::BasedOnLastSpell)) return GetLastSpellFields(player);
    return WithoutFacing(EvaluateMainTarget(effect, player, PlayerFlags::SpellsHaveReach));
}

HexTargetList ValidFieldsForAction::DirectionAttackCard(const Card& card) const {
    const Player& player = _state.CurrentPlayer();
    if (CantCastSpells(player)) return {};
    const SpellEffectId effect = card.SpellData()->Effect;
    HexTargetList targets = WithEveryFacing(EvaluateMainTarget(effect, player, PlayerFlags::SpellsHaveReach));

    const DirectionFilter filter = effect->Script.DirFilter;
    if (HasAny(filter, DirectionFilter::Free | DirectionFilter::Occupied)) {
        // If a script sets both flags, `Free` decides.
        const bool wantsFree = HasAny(filter, DirectionFilter::Free);
        std::erase_if(targets, [&](HexTarget target) {
            const HexCoords ahead = GetFieldInDirection(target.Coords, target.Direction);
            // The walkable test can't be dropped: `IsFree` is also false beyond the edge of the
            // board, so `Occupied` would accept a facing with no pawn ahead. Once the hex is known
            // to be walkable, not free means that a pawn stands there.
            return !_state.BoardManager.IsWalkable(ahead) || IsFree(_state, ahead) != wantsFree;
        });
    }
    return targets;
}

HexTargetList ValidFieldsForAction::GetLastSpellFields(const Player& player) const {
    const CardPtr& last = player.LastSpellUsedThisTurn;
    if (!last || player.LastSpellUsesLastSpell) return {};
    // Directional spells leave before the test below, because `DirectionAttackCard` never comes
    // back to this method. The last spell is aimed by its own rules, so a skill that repeats it
    // uses `SpellsHaveReach`, not `SkillsHaveReach`.
    if (last->Kind == CardKind::DirSpell) return DirectionAttackCard(*last);
    // A spell that takes its targets from the last spell would be asking itself.
    if (HasAny(last->SpellData()->Effect->Script.DirFilter, DirectionFilter::BasedOnLastSpell)) return {};
    return AttackCard(*last);
}

HexList ValidFieldsForAction::EvaluateMainTarget(SpellEffectId spellEffect, const Player& player,
                                                 PlayerFlags reachFlag) const {
    return AskSelector(_state, [&] { return spellEffect->EvaluateTargets(_state, player.PlayerId, reachFlag); });
}

// Takes the side as an argument instead of using the current player, so it can be asked for either
// side. The generator is restored here as well.
HexList ValidFieldsForAction::Highlight(SpellEffectId spellEffect, PlayerId player, PlayerFlags reachFlag) const {
    return AskSelector(_state, [&] { return spellEffect->EvaluateHighlight(_state, player, reachFlag); });
}

ScriptContext ValidFieldsForAction::CreateScriptContext(const Player& player) const {
    // Without a hero on the board, `Self` is a default hex, so its value alone doesn't tell
    // whether there is a hero.
    const HexCoords hero = player.TryGetHeroPosition().value_or(HexCoords{});
    return {.State = _state, .Values = {.Self = hero, .Direction = Direction::Dir1, .ThisPlayer = player.PlayerId}};
}

// Different owners are enough, so a neutral defender pins pawns of both sides, though `AreEnemies`
// would be false for them. Bosses and static objects can't be pinned.
bool Defender::Influences(const Pawn& defender, const Pawn& influenced) {
    return defender.HasFlagAny(PawnFlags::Defender) && defender.IsOnBoard() && defender.Owner != influenced.Owner &&
           !influenced.HasFlagAny(PawnFlags::BossMask | PawnFlags::StaticObject) &&
           defender.InCounterAttackRange(influenced.Coordinates);
}

// Goes through all pawns of the opposing side, not just the neighbouring hexes as `IsPinned` does.
// Neutral defenders are left out, and for a neutral pawn the opposing side is `Two`.
bool Defender::IsInAnyDefenderInfluence(const Pawn& pawn, const BattleState& state) {
    return std::ranges::any_of(state.Resolved(state.GetPlayer(GetEnemy(pawn.Owner)).Pawns),
                               [&](const Pawn* enemy) { return Influences(*enemy, pawn); });
}

} // namespace veyrun
