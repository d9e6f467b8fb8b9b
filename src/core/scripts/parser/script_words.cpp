/*
 * Holds the vocabulary of the script language as constant tables, in which a row maps a word to an
 * enum value and, for words with arguments, to a parameter list. A parameter pairs the kind of an
 * argument with the slot that stores it, so the written order and the stored order can differ.
 * ScriptCompiler gets the tables from the accessors at the end and copies the filled slots into
 * actions, selectors and values. A word may stand in several tables, because its place in the
 * script decides which one is searched.
 */
#include "core/scripts/parser/script_words.h"

namespace veyrun::ScriptWords {
namespace {

using Action = ScriptAction::ActionType;
using Selector = HexSelector::Kind;
using Value = IntValueDefinition::Kind;
using Heading = DirectionDefinition::Kind;

// The slot is left to the caller because it differs between words: `print_int` keeps its
// expression in slot 1, `add_mana` in slot 0.
constexpr Params Only(Arg kind, std::size_t slot) {
    return {{{kind, slot}}};
}

/// Two arguments in the slots after the selector's.
constexpr Params Pair(Arg first, Arg second) {
    // No parameter names slot 0, as these words take no selector; `coords(3, 4)` puts its numbers
    // in slots 1 and 2.
    return {{{first, 1}, {second, 2}}};
}

/// The usual form: a selector, then further arguments in the slots that follow.
constexpr Params On(Arg first, Arg second = Arg::None, Arg third = Arg::None) {
    // An argument left out keeps its place as Arg::None: On(Arg::Expression) gives Selector in 0,
    // Expression in 1 and None in 2 and 3. ParseAction passes over the None entries when it
    // collects selectors.
    return {{{Arg::Selector, 0}, {first, 1}, {second, 2}, {third, 3}}};
}

// The mask needs slot 3, since ParseSelector casts that slot to TargetMask and passes on slots 0
// to 2 as plain numbers. This holds for selector words only: the action `shape` takes its mask in
// slot 1 through On.
constexpr Params Masked(Arg mask) {
    return {{{Arg::Selector, 0}, {mask, 3}}};
}

// Shared by actions, selectors and values: `kill(target)`, `nearby(self)` and `count(board)` each
// keep their selector in slot 0.
constexpr Params OneSelector = Only(Arg::Selector, 0);
// Slots 0 and 1 are also where ParseOperators puts the left and right sides, so `add(2, 3)` and `2
// + 3` give the same kind of entry with the operands in the same places.
constexpr Params Operands{{{Arg::Expression, 0}, {Arg::Expression, 1}}};
// Fills slots 0 to 3 in written order. Slots 0 and 1 are both selectors, so ParseAction records
// the two of them for Settle.
constexpr Params MoveOrCast = On(Arg::Selector, Arg::Direction, Arg::QuietSpellEffect);
// Starts with two selectors like the list above, but slot 2 holds an expression here instead of a
// direction.
constexpr Params Phasing = On(Arg::Selector, Arg::Expression, Arg::SpellEffectOrNone);
// The text gives the unit before the selector, yet the selector still lands in slot 0 and the unit
// in 1. The direction goes to 3, and no parameter names slot 2. The two lists below keep these
// places.
constexpr Params Summoning{{{Arg::LeveledUnit, 1}, {Arg::Selector, 0}, {Arg::Direction, 3}}};
// Slot 5 is the highest one used in the tables, so SlotCount has to be at least 6 for the index to
// stay inside Arguments::Slots.
constexpr Params UpgradedSummoning{
    {{Arg::LeveledUnit, 1}, {Arg::Selector, 0}, {Arg::Direction, 3}, {Arg::Expression, 4}, {Arg::Expression, 5}}};
// The second selector goes to slot 4, as 1 and 3 belong to the unit and the direction. The written
// order therefore maps to slots 0, 1, 4, 3.
constexpr Params Attaching{{{Arg::Selector, 0}, {Arg::LeveledUnit, 1}, {Arg::Selector, 4}, {Arg::Direction, 3}}};
// The hunt follows the chosen direction; the word is there so that the script can ask for one to be chosen.
constexpr Params Hunting{{{Arg::UnkeptDirection, 0}, {Arg::Vfx, 1}}};

// ParseStatement searches these words before the roguelike commands, so a word added here wins
// over a command of the same spelling. Slots become the action's arguments number for number: in
// `damage(target, 5)` the selector is argument 0 and the expression argument 1. Two words may
// share an action, as `summon_enemy` and `summon_for_enemy` do. RunConditional has no row, since
// ParseScript builds it from `if`, and a row for `kill_no_farewell` would have no effect, as that
// word is refused before the search.
constexpr Form<Action> ActionTable[] = {
    {"highlight", Action::Highlight},
    {"prevent", Action::Prevent},
    {"inc_objective_hex", Action::IncObjectiveHex},
    {"dec_objective_hex", Action::DecObjectiveHex},
    {"hide_enemy_panel", Action::HideEnemyPanel},
    {"show_entomb_tutorial", Action::ShowEntombTutorial},
    {"clear_unstable_on_spells", Action::ClearUnstableOnSpells},
    {"clear_unstable_on_spells_in_hand", Action::ClearUnstableOnSpellsInHand},
    {"mark_boss_sing", Action::MarkBossSing},
    {"builtin_boss_shama_death_p2", Action::Builtin_Shama_P2_Death},
    {"kill", Action::Kill, OneSelector},
    {"exhaust", Action::Exhaust, OneSelector},
    {"remove_delayed", Action::RemoveDelayed, OneSelector},
    {"clear_shape", Action::ClearShape, OneSelector},
    {"shape_for_player", Action::ShapeForPlayer, OneSelector},
    {"remove_special_hex", Action::RemoveSpecialHex, OneSelector},
    {"disable_shrine", Action::DisableShrine, OneSelector},
    {"push_up", Action::PushUp, OneSelector},
    {"hide", Action::HideUnit, OneSelector},
    {"repeat_last_spell", Action::RepeatLastSpell, OneSelector},
    {"builtin_lflame", Action::Builtin_LFlame, OneSelector},
    {"builtin_sing", Action::Builtin_Sing, OneSelector},
    {"builtin_test_1", Action::Test1, OneSelector},
    {"print_int", Action::PrintInt, Only(Arg::Expression, 1)},
    {"set_value", Action::SetValue, Only(Arg::Expression, 1)},
    {"mod_cost_permanent", Action::ModSpellCostPermanent, Only(Arg::Expression, 1)},
    {"delay", Action::Delay, Only(Arg::Expression, 1)},
    {"builtin_boss_shama_attack", Action::Builtin_Shama_P1_Attack, Only(Arg::Expression, 1)},
    {"add_mana", Action::AddMana, Only(Arg::Expression, 0)},
    {"push", Action::Push, On(Arg::Direction)},
    {"push_batch", Action::PushBatch, On(Arg::Direction)},
    {"push_until_collide", Action::PushUntilCollide, On(Arg::Direction)},
    {"push_until_collide_batch", Action::PushUntilCollideBatch, On(Arg::Direction)},
    {"push_until_blocked", Action::PushUntilBlocked, On(Arg::Direction, Arg::SpellEffect)},
    {"rotate", Action::Rotate, On(Arg::Direction)},
    {"rotate_towards", Action::RotateTowards, On(Arg::Selector)},
    {"rotate_and_try_move_towards", Action::RotateAndTryPushTowards, On(Arg::Selector)},
    {"swap", Action::Swap, On(Arg::Selector)},
    {"swap_with_rotation", Action::SwapWithRotations, On(Arg::Selector)},
    {"move_towards", Action::MoveTowards, On(Arg::Selector)},
    {"charge_at", Action::ChargeAt, On(Arg::Selector)},
    {"charge_at_and_attack", Action::ChargeAtAndAttack, On(Arg::Selector)},
    {"try_move_or_cast_if_occupied", Action::TryMoveOrCastIfOccupied, MoveOrCast},
    {"move_nearest_and_cast_if_occupied", Action::MoveNearestAndCastIfOccupied, MoveOrCast},
    {"phase_out", Action::PhaseOut, Phasing},
    {"phase_out_force", Action::PhaseOutForce, Phasing},
    {"phase_out_to_nearby", Action::PhaseOutToNearby, Phasing},
    {"damage", Action::Damage, On(Arg::Expression)},
    {"damage_triggering_slay", Action::DamageTriggeringSlay, On(Arg::Expression)},
    {"damage_and_fatigue", Action::DamageAndFatigue, On(Arg::Expression)},
    {"damage_and_apply", Action::DamageAndApply, On(Arg::Expression, Arg::LoggedSpellEffect)},
    {"damage_and_if_kill", Action::DamageAndIfKillCast, On(Arg::Expression, Arg::LoggedSpellEffect)},
    {"damage_and_overkill", Action::DamageAndOverkill, On(Arg::Expression, Arg::LoggedSpellEffect)},
    {"drain", Action::Drain, On(Arg::Expression)},
    {"drain_and_if_kill", Action::DrainAndIfKill, On(Arg::Expression, Arg::LoggedSpellEffect)},
    {"heal", Action::Heal, On(Arg::Expression)},
    {"attack", Action::Attack, On(Arg::Selector, Arg::Boolean)},
    {"attack_cleave", Action::AttackCleave, On(Arg::Selector, Arg::Boolean)},
    {"summon", Action::Summon, Summoning},
    {"summon_force", Action::SummonForce, Summoning},
    {"summon_neutral", Action::SummonNeutral, Summoning},
    {"summon_neutral_force", Action::SummonNeutralForce, Summoning},
    {"summon_enemy", Action::SummonEnemy, Summoning},
    {"summon_for_enemy", Action::SummonEnemy, Summoning},
    {"summon_upgraded", Action::SummonUpgraded, UpgradedSummoning},
    {"summon_attachment", Action::SummonAttachment, Attaching},
    {"entomb", Action::Entomb, On(Arg::Unit, Arg::Player)},
    {"entomb_force", Action::EntombForce, On(Arg::Unit, Arg::Player)},
    {"add_stacks", Action::AddModifierStacks, On(Arg::Modifier, Arg::SignedStacks)},
    {"remove_stacks", Action::RemoveModifierStacks, On(Arg::Modifier, Arg::Expression)},
    {"clear_stacks", Action::ClearModifierStacks, On(Arg::Modifier)},
    {"add_kw", Action::AddKeyword, On(Arg::Keyword)},
    {"remove_kw", Action::RemoveKeyword, On(Arg::Keyword)},
    {"add_atk_only_bonus", Action::AddAttackOnlyBonus, On(Arg::Expression)},
    {"mod_stats", Action::ModStats, On(Arg::Expression, Arg::Expression)},
    {"mod_stats_permanent", Action::ModStatsPermanent, On(Arg::Expression, Arg::Expression, Arg::Expression)},
    {"set_flag", Action::SetFlag, On(Arg::GrantedPawnFlag)},
    {"clear_flag", Action::ClearFlag, On(Arg::PawnFlag)},
    {"activate", Action::Activate, On(Arg::TriggerFlag)},
    {"cast", Action::CastSpell, On(Arg::QuietSpellEffect)},
    {"cast_from", Action::CastSpellFrom, On(Arg::QuietSpellEffect, Arg::Selector)},
    {"cast_random", Action::CastRandom, On(Arg::RandomEffects)},
    {"add_spellpower", Action::AddSpellPower, Pair(Arg::Player, Arg::Number)},
    {"add_card_enemy", Action::AddCardEnemy, Only(Arg::Card, 1)},
    {"add_card_enemy2", Action::AddCardEnemy2, Pair(Arg::Card, Arg::Card)},
    {"spawn_delayed", Action::SpawnDelayed, On(Arg::DelayedEffect, Arg::Expression)},
    {"shape", Action::Shape, On(Arg::Mask)},
    {"create_special_hex", Action::CreateSpecialHex, On(Arg::SpecialHex)},
    {"create_embers", Action::CreateEmber, On(Arg::Expression)},
    {"set_hex_flag", Action::SetHexFlag, On(Arg::HexFlag)},
    {"clear_hex_flag", Action::ClearHexFlag, On(Arg::HexFlag)},
    {"create_er", Action::AddEnviroRule, Only(Arg::EnviroRule, 1)},
    {"remove_er", Action::RemoveEnviroRule, Only(Arg::EnviroRule, 1)},
    {"set_player_flag", Action::SetPlayerFlag, Only(Arg::PlayerFlag, 1)},
    {"clear_player_flag", Action::ClearPlayerFlag, Only(Arg::PlayerFlag, 1)},
    {"add_counter", Action::AddCounter, Pair(Arg::Counter, Arg::Expression)},
    {"complete_achievement", Action::CompleteAchievement, Only(Arg::Achievement, 1)},
    {"inc_achievement_counter", Action::IncAchievementCounter, Pair(Arg::AchievementCounter, Arg::Expression)},
    {"highlight_enh", Action::HighlightEnh, Only(Arg::Enhancement, 1)},
    {"vfx", Action::VFX, On(Arg::Vfx)},
    {"vfx_dir", Action::VFXDir, On(Arg::Vfx, Arg::Direction)},
    {"start_dialogue", Action::StartDialogue, Only(Arg::Name, 0)},
    {"builtin_boss_shama", Action::Builtin_Shama_Spawn, On(Arg::Expression)},
    {"builtin_boss_shama_death", Action::Builtin_Shama_P1_Death, On(Arg::Expression)},
    {"builtin_valley_elite_twin_charge", Action::Builtin_ValleyElite_TwinCharge, Only(Arg::LeveledUnit, 1)},
    {"builtin_swamp_boss_hunt", Action::Builtin_SwampBoss_Hunt, Hunting},
};

// BuiltIn and Bare words take no arguments; they differ in that ParseSelector remembers the entry
// of a BuiltIn word for reuse. A selector entry takes slots 0 to 3, so a parameter in slot 4 would
// be lost. `line` is written with the direction before the expression but keeps the expression in
// slot 1, as `front_line` does: `line(self, dir1, 3)` fills slots 0, 2 and 1 in that order.
constexpr Form<Selector> SelectorWords[] = {
    {"target", Selector::Target, {}, Syntax::BuiltIn},
    {"self", Selector::Self, {}, Syntax::BuiltIn},
    {"source", Selector::Source, {}, Syntax::BuiltIn},
    {"board", Selector::Board, {}, Syntax::BuiltIn},
    {"player_hero", Selector::PlayerHero, {}, Syntax::BuiltIn},
    {"enemy_hero", Selector::EnemyHero, {}, Syntax::BuiltIn},
    {"last_spell_used_target", Selector::LastSpellUsedTarget, {}, Syntax::Bare},
    {"last_spell_used_highlight", Selector::LastSpellUsedHighlight, {}, Syntax::Bare},
    {"nearby", Selector::Nearby, OneSelector},
    {"nearby_pattern", Selector::NearbyPattern, OneSelector},
    {"adjacent", Selector::Adjacent, OneSelector},
    {"adjacent_pattern", Selector::AdjacentPattern, OneSelector},
    {"frontal_arc", Selector::FrontalArc, OneSelector},
    {"rear_arc", Selector::RearArc, OneSelector},
    {"front", Selector::Front, OneSelector},
    {"back", Selector::Back, OneSelector},
    {"all_lines", Selector::SixLinesNoBlock, OneSelector},
    {"los", Selector::Los, OneSelector},
    {"player_pawns", Selector::PlayerPawns, OneSelector},
    {"enemy_pawns", Selector::EnemyPawns, OneSelector},
    {"any_special_hex", Selector::AnySpecialHexes, OneSelector},
    {"no_delayed_effects", Selector::NoDelayedEffects, OneSelector},
    {"unoccupied", Selector::Unoccupied, OneSelector},
    {"on_board", Selector::OnBoard, OneSelector},
    {"highest_hp", Selector::HighestHp, OneSelector},
    {"highest_atk", Selector::HighestAtk, OneSelector},
    {"lowest_hp", Selector::LowestHp, OneSelector},
    {"lowest_atk", Selector::LowestAtk, OneSelector},
    {"raycast_units6", Selector::RaycastUnitsAllDirs, OneSelector},
    {"movable", Selector::Movable, OneSelector},
    {"damaged", Selector::Damaged, OneSelector},
    {"expand_shama", Selector::ExpandShama, OneSelector},
    {"front_line", Selector::FrontLine, On(Arg::Expression)},
    {"front_lines", Selector::FrontLines, On(Arg::Expression)},
    {"random", Selector::Random, On(Arg::Expression)},
    {"within_distance", Selector::WithinDistance, On(Arg::Expression)},
    {"at_distance", Selector::AtDistance, On(Arg::Expression)},
    {"units_with_health_under", Selector::UnitsWithHealthUnder, On(Arg::Expression)},
    {"line", Selector::Line, {{{Arg::Selector, 0}, {Arg::Direction, 2}, {Arg::Expression, 1}}}},
    {"select", Selector::Select, On(Arg::Number)},
    {"hex_in_direction", Selector::HexInDirection, On(Arg::Direction)},
    {"raycast_unit", Selector::RaycastUnit, On(Arg::Direction)},
    {"border", Selector::Border, Only(Arg::Direction, 1)},
    {"coords", Selector::Coords, Pair(Arg::Number, Arg::Number)},
    {"sum", Selector::Sum, On(Arg::Selector)},
    {"sub", Selector::Sub, On(Arg::Selector)},
    {"pawns", Selector::Pawns, Masked(Arg::MaskList)},
    {"hexes", Selector::Hexes, Masked(Arg::Mask)},
    {"shaped_for", Selector::ShapedFor, Masked(Arg::Mask)},
    {"could_be_in_los", Selector::Los6Way, On(Arg::LosSide)},
    {"special_hex", Selector::SpecialHexes, On(Arg::SoughtSpecialHex)},
    {"unoccupied_by", Selector::UnoccupiedBy, On(Arg::SoughtUnit)},
    {"occupied_by", Selector::OccupiedBy, On(Arg::SoughtUnit)},
    {"pawns_with_keyword", Selector::PawnsWithKeyword, On(Arg::SoughtKeyword)},
    {"hexes_with_flag", Selector::HexesWithFlag, On(Arg::HexFlag)},
    {"units_with_flag", Selector::UnitsWithFlag, On(Arg::PawnFlag)},
    {"units_without_flag", Selector::UnitsWithoutFlag, On(Arg::PawnFlag)},
    {"area", Selector::BoardArea, Only(Arg::Area, 0)},
};

// A row with a parameter list may use slots 0 to 2 only, because ParseOperand copies no more into
// the entry. Scaled words may be followed by a number in parentheses, and Folded words take two or
// more operands, whereas `min` and `max` are declared with two. Comparisons have no word and are
// written as symbols. `sub` is a selector word too, without a clash, as ParseOperand searches this
// table alone.
constexpr Form<Value> ValueTable[] = {
    {"value", Value::Value, {}, Syntax::Bare},
    {"round", Value::Round, {}, Syntax::Bare},
    {"spell_cost", Value::SpellCost, {}, Syntax::Bare},
    {"spellpower", Value::SpellPower, {}, Syntax::Scaled},
    {"player_spellpower", Value::PlayerSpellPower, {}, Syntax::Scaled},
    {"enemy_spellpower", Value::EnemySpellPower, {}, Syntax::Scaled},
    {"get_mana", Value::GetMana},
    {"enemy_cards_count", Value::EnemyCardsCount},
    {"get_unstable_spell_count", Value::GetUnstableSpellCount},
    {"get_unstable_spell_count_in_hand", Value::GetUnstableSpellCountInHand},
    {"is_attack", Value::IsAttack},
    {"playing_as_lady", Value::PlayingAsLady},
    {"playing_as_vuzo", Value::PlayingAsVuzo},
    {"count", Value::Count, OneSelector},
    {"get_atk", Value::GetAtk, OneSelector},
    {"get_atk_base", Value::GetBaseAttack, OneSelector},
    {"get_hp", Value::GetHp, OneSelector},
    {"get_max_hp", Value::GetMaxHp, OneSelector},
    {"get_cost", Value::GetCost, OneSelector},
    {"is_players", Value::IsPlayers, OneSelector},
    {"distance", Value::Distance, On(Arg::Selector)},
    {"get_stacks", Value::GetStacks, On(Arg::Modifier)},
    {"get_stacks_total", Value::GetStacksTotal, On(Arg::Modifier)},
    {"has_kw", Value::HasKeyword, On(Arg::SoughtKeyword)},
    {"has_flag", Value::HasFlag, On(Arg::PawnFlag)},
    {"get_counter", Value::GetCounter, Only(Arg::Counter, 0)},
    {"er_active", Value::EnviroRuleActive, Only(Arg::SoughtEnviroRule, 0)},
    {"has_mastery", Value::HasMastery, Only(Arg::Mastery, 0)},
    {"not", Value::Not, Only(Arg::Expression, 0)},
    {"add", Value::Add, Operands},
    {"sub", Value::Sub, Operands},
    {"mul", Value::Mul, Operands},
    {"div", Value::Div, Operands},
    {"min", Value::Min, Operands},
    {"max", Value::Max, Operands},
    {"and", Value::And, {}, Syntax::Folded},
    {"or", Value::Or, {}, Syntax::Folded},
};

// dir1 to dir6 have to be listed, since ParseDirectionDefinition refuses `dir` with a number that
// it did not find here. `direction` and the bare `dir` are handled in that function and have no
// row. `basic` is a second word for Dir1. `target`, `source` and `self` mean a heading here and a
// selector where a selector is read.
constexpr Word<Heading> DirectionTable[] = {
    {"dir1", Heading::Dir1},           {"dir2", Heading::Dir2},
    {"dir3", Heading::Dir3},           {"dir4", Heading::Dir4},
    {"dir5", Heading::Dir5},           {"dir6", Heading::Dir6},
    {"basic", Heading::Dir1},          {"away", Heading::Away},
    {"towards", Heading::Towards},     {"from_target", Heading::FromTarget},
    {"target", Heading::SameAsTarget}, {"source", Heading::SameAsSource},
    {"self", Heading::Self},           {"opposite_self", Heading::OppositeSelf},
    {"optimal", Heading::Optimal},
};

// Words and flags do not always match by name: `unruly_spell` stands for CantCastSpells and
// `object` for StaticObject. `summoning_sickness` and `cant_move_this_turn` are one flag, so what
// one word sets the other clears, and a flag cannot always be turned back into a single word.
constexpr Word<PawnFlags> PawnFlagTable[] = {
    {"cant_change_stats", PawnFlags::CannotChangeStats},
    {"cant_get_fatigue", PawnFlags::CannotGetFatigue},
    {"ensnared", PawnFlags::Ensnared},
    {"immobile", PawnFlags::Immobile},
    {"unruly_move", PawnFlags::UnrulyMove},
    {"unruly_attack", PawnFlags::UnrulyAttack},
    {"cleave_line", PawnFlags::CleaveLine},
    {"cleave_los", PawnFlags::CleaveLos},
    {"can_move_to_allied", PawnFlags::CanMoveToAllied},
    {"vigilant", PawnFlags::Vigilant},
    {"cannot_be_entombed", PawnFlags::CannotBeEntombed},
    {"attack_available", PawnFlags::HasAttackAvailable},
    {"standard_move_available", PawnFlags::HasStandardMoveAvailable},
    {"bonus_move_available", PawnFlags::HasBonusMoveAvailable},
    {"shooter", PawnFlags::Shooter},
    {"defender", PawnFlags::Defender},
    {"can_attack_and_move", PawnFlags::CanAttackAndMove},
    {"unruly_spell", PawnFlags::CantCastSpells},
    {"summoning_sickness", PawnFlags::SummoningSickness},
    {"cant_move_this_turn", PawnFlags::SummoningSickness},
    {"blocks_all_los", PawnFlags::BlocksAllLoS},
    {"cannot_be_counterattacked", PawnFlags::CannotBeCounterattacked},
    {"can_move_to_nearby_allied", PawnFlags::CanMoveToNearbyAllied},
    {"cleave", PawnFlags::Cleave},
    {"cannot_counterattack", PawnFlags::CannotCounterattack},
    {"object", PawnFlags::StaticObject},
    {"no_attack_vfx", PawnFlags::NoAttackVFX},
    {"no_attack_animation", PawnFlags::NoAttackAnimation},
    {"immune_to_sing", PawnFlags::ImmuneToSing},
};

// `unshapeable` stands for CantBeShaped; the other words follow the names of their flags.
constexpr Word<HexFlags> HexFlagTable[] = {
    {"unshapeable", HexFlags::CantBeShaped}, {"custom_1", HexFlags::Custom1}, {"custom_2", HexFlags::Custom2},
    {"custom_3", HexFlags::Custom3},         {"custom_4", HexFlags::Custom4},
};

} // namespace

// The view covers a constant array that lives as long as the program, so the row that
// ParseStatement finds stays valid while ParseAction reads the arguments.
std::span<const Form<Action>> Actions() {
    return ActionTable;
}
// Rows carry their own syntax and parameters, so a new selector word built from existing argument
// kinds needs a row here but no change in ParseSelector.
std::span<const Form<Selector>> Selectors() {
    return SelectorWords;
}
// ParseOperand searches here after integers and names defined with `int`, so such a name hides a
// value word of the same spelling.
std::span<const Form<Value>> Values() {
    return ValueTable;
}
// Gives plain words instead of forms, since a heading takes no arguments; FindWord then yields the
// value or nothing.
std::span<const Word<Heading>> Directions() {
    return DirectionTable;
}
// Plain words as well, so the argument kind in a form decides that a flag is expected, not the row
// here.
std::span<const Word<PawnFlags>> PawnFlagWords() {
    return PawnFlagTable;
}
// A list apart from the pawn flags, with its own enum: `custom_1` is known here, `immobile` is
// not.
std::span<const Word<HexFlags>> HexFlagWords() {
    return HexFlagTable;
}

} // namespace veyrun::ScriptWords
