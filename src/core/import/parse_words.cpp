/*
 * Maps the fixed words of sheets and scripts to enum values by looking them up in constant tables.
 * ReadWord handles a single word and adds the complaint when it is missing; ReadWordChain repeats
 * that for words joined by '|' and merges their flags. Script triggers take a longer path:
 * TryParseScriptTrigger reads the first word, and the table that holds it decides which helper
 * parses the arguments in parentheses. A new plain word needs only a table row, whereas a trigger
 * with a new argument form needs a helper and a branch there.
 */
#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/import/word_table.h"
#include "core/util/token_stream.h"

namespace veyrun::ParseFunctions {

namespace {

using enum Token::Kind;
using Trigger = ScriptTrigger::Kind;

// Several words share a value: "player", "allied" and "ally" all mean PlayerId::One. The words are
// in lower case because TryParsePlayerId lowers the cell before the search, so a new row must be
// too.
constexpr Word<PlayerId> PlayerWords[] = {
    {"player", PlayerId::One}, {"allied", PlayerId::One},      {"ally", PlayerId::One},
    {"enemy", PlayerId::Two},  {"neutral", PlayerId::Neutral},
};

// "none" is a status of its own: it yields a filled result, unlike an unknown word, which yields
// an empty one.
constexpr Word<ObjectiveStatus> StatusWords[] = {
    {"complete", ObjectiveStatus::Completed},
    {"fail", ObjectiveStatus::Failed},
    {"none", ObjectiveStatus::None},
};

// "others" covers two sides at once, so it equals the chain `neutral|enemy`.
constexpr Word<TargetMask> TargetWords[] = {
    {"any", TargetMask::Any},
    {"ally", TargetMask::Friendly},
    {"enemy", TargetMask::Enemy},
    {"neutral", TargetMask::Neutral},
    {"others", TargetMask::Neutral | TargetMask::Enemy},
};

// "board" is a second word for "global". "nearby_los" has its own bit, 128, and is not the same as
// the chain `nearby|los`, which gives 1 | 2 = 3.
constexpr Word<RangeFilter> RangeWords[] = {
    {"nearby", RangeFilter::Nearby},
    {"los", RangeFilter::Los},
    {"global", RangeFilter::Global},
    {"adjacent", RangeFilter::Adjacent},
    {"frontal_arc", RangeFilter::FrontalArc},
    {"self", RangeFilter::Self},
    {"non_adjacent", RangeFilter::NonAdjacent},
    {"nearby_los", RangeFilter::NearbyLos},
    {"non_ally_shaped", RangeFilter::NonAllyShaped},
    {"non_enemy_shaped", RangeFilter::NonEnemyShaped},
    {"ally_shaped", RangeFilter::AllyShaped},
    {"enemy_shaped", RangeFilter::EnemyShaped},
    {"units_with_reach", RangeFilter::UnitsWithReach},
    {"movable", RangeFilter::Movable},
    {"board", RangeFilter::Global},
};

// Words and enumerators do not match by name throughout: "first_skill_every_turn_has_echo" sets
// SkillsHaveEcho. Go by the row, not by the spelling.
constexpr Word<PlayerFlags> PlayerFlagWords[] = {
    {"first_skill_every_turn_has_echo", PlayerFlags::SkillsHaveEcho},
    {"los_see_through", PlayerFlags::LosSeeThrough},
    {"units_have_reach", PlayerFlags::UnitsHaveReach},
    {"spells_have_reach", PlayerFlags::SpellsHaveReach},
    {"skills_have_reach", PlayerFlags::SkillsHaveReach},
    {"cannot_get_fatigue", PlayerFlags::CannotGetFatigue},
    {"next_spell_has_drain", PlayerFlags::NextSpellHasDrain},
    {"can_move_after_attack", PlayerFlags::CanMoveAfterAttack},
    {"ignores_no_summoning_on_enemy_hexes_mastery", PlayerFlags::IgnoresNoSummoningOnEnemyHexesMastery},
};

// Separate from PlainTriggerWords although words such as "attack" and "outsmart" occur in both; a
// row added to one table has no effect on the other.
constexpr Word<TriggerFlag> TriggerFlagWords[] = {
    {"awake", TriggerFlag::Awake},       {"farewell", TriggerFlag::Farewell}, {"advance", TriggerFlag::Advance},
    {"outsmart", TriggerFlag::Outsmart}, {"slay", TriggerFlag::Slay},         {"start_turn", TriggerFlag::StartTurn},
    {"end_turn", TriggerFlag::EndTurn},  {"attack", TriggerFlag::Attack},     {"spell_cast", TriggerFlag::SpellCast},
    {"anger", TriggerFlag::Anger},       {"trait", TriggerFlag::Trait},       {"attacked", TriggerFlag::Attacked},
};

// The number at the end of a word need not reappear in the enumerator: "diff_stronger_bosses_1"
// and "diff_stronger_bosses_2" lead to two differently named modifiers.
constexpr Word<DifficultyMod> DifficultyWords[] = {
    {"diff_stronger_bosses_1", DifficultyMod::ElitesAndBossesAreStronger},
    {"diff_more_hollows_1", DifficultyMod::MoreEnemiesAreHollow1},
    {"diff_more_enemies", DifficultyMod::MoreStandardEnemiesAppear},
    {"diff_hard_enviro", DifficultyMod::DeadlyEnvironment},
    {"diff_more_hollows_2", DifficultyMod::MoreEnemiesAreHollow2},
    {"diff_limited_continue", DifficultyMod::ContinueOncePerRun},
    {"diff_stronger_enemies_1", DifficultyMod::StrongerStandardEnemies1},
    {"diff_stronger_enemies_2", DifficultyMod::StrongerStandardEnemies2},
    {"diff_expensive_fatigue", DifficultyMod::ExpensiveFatigueHealing},
    {"diff_stronger_bosses_2", DifficultyMod::ElitesAndBossesHigherLevel},
    {"diff_no_summoning_on_enemy_hexes", DifficultyMod::AlliesCantBeSummonedOnEnemyHex},
    {"diff_destroy_exhausted_cards", DifficultyMod::ExhaustedCardsCantBeRestored},
    {"diff_more_fatigue_events", DifficultyMod::EventsApplyMoreFatigue},
    {"diff_less_fatigue_heal_after_chapter", DifficultyMod::LessFatigueRemovedAfterChapter},
    {"diff_fewer_good_cards", DifficultyMod::FewerStrongCardsAndWisps},
};

// Triggers that take at most a target filter. Some words differ from their enumerators in ways
// that are easy to mix up: "advance" is AnyMove while "move" is CommandedMove, and "hex_cleared"
// is HexShapeRemoved while "player_hex_consumed" is PlayerHexCleared. This table is searched
// first, so a word that also stood in StackTriggerWords would never reach ParseStackTrigger.
constexpr Word<Trigger> PlainTriggerWords[] = {
    {"start_turn", Trigger::StartTurn},
    {"end_turn", Trigger::EndTurn},
    {"before_heal", Trigger::BeforeHeal},
    {"healed", Trigger::Healed},
    {"unit_created", Trigger::UnitCreated},
    {"summoned", Trigger::Summoned},
    {"after_summoned", Trigger::AfterSummoned},
    {"ally_pawn_summoned", Trigger::AllySummoned},
    {"enemy_pawn_summoned", Trigger::EnemySummoned},
    {"pushed", Trigger::Pushed},
    {"collision", Trigger::Collision},
    {"before_damage_done", Trigger::BeforeDamageDone},
    {"damage_done", Trigger::DamageDone},
    {"after_damage_done", Trigger::AfterDamageDone},
    {"before_damage_taken", Trigger::BeforeDamageTaken},
    {"damage_taken", Trigger::DamageTaken},
    {"after_damage_taken", Trigger::AfterDamageTaken},
    {"advance", Trigger::AnyMove},
    {"ally_advance", Trigger::AllyMove},
    {"enemy_advance", Trigger::EnemyMove},
    {"before_move", Trigger::BeforeCommandedMove},
    {"move", Trigger::CommandedMove},
    {"commanded_rotate", Trigger::CommandedRotateInPlace},
    {"forced_move", Trigger::ForcedMove},
    {"attack_order", Trigger::AttackOrder},
    {"before_attack", Trigger::BeforeAttack},
    {"attack", Trigger::Attack},
    {"shoot", Trigger::Shoot},
    {"before_attacked", Trigger::BeforeAttacked},
    {"attacked", Trigger::Attacked},
    {"enter_ally_hex", Trigger::EnterAllyHex},
    {"leave_ally_hex", Trigger::LeaveAllyHex},
    {"enter_enemy_hex", Trigger::EnterEnemyHex},
    {"leave_enemy_hex", Trigger::LeaveEnemyHex},
    {"game_start", Trigger::GameStart},
    {"hex_shaped", Trigger::HexShaped},
    {"kill", Trigger::Kill},
    {"death", Trigger::Death},
    {"player_spell_cast", Trigger::PlayerSpellCast},
    {"enemy_spell_cast", Trigger::EnemySpellCast},
    {"unit_cast", Trigger::UnitCast},
    {"any_action", Trigger::AnyAction},
    {"added", Trigger::Added},
    {"removed", Trigger::Removed},
    {"overheal", Trigger::Overheal},
    {"empower", Trigger::Empower},
    {"first_player_skill_used", Trigger::FirstPlayerSkillUsed},
    {"last_player_skill_used", Trigger::LastPlayerSkillUsed},
    {"player_skill_used", Trigger::PlayerSkillUsed},
    {"player_hex_consumed", Trigger::PlayerHexCleared},
    {"hex_cleared", Trigger::HexShapeRemoved},
    {"hex_converted", Trigger::HexConverted},
    {"ember_created", Trigger::EmberCreated},
    {"ember_destroyed", Trigger::EmberDestroyed},
    {"ember_consumed", Trigger::EmberConsumed},
    {"consumes_ember", Trigger::ConsumesEmber},
    {"destroys_ember", Trigger::DestroysEmber},
    {"on_sing", Trigger::OnSing},
    {"outsmart", Trigger::Outsmart},
    {"not_outsmart", Trigger::NotOutsmart},
};

// Kept apart from the plain words because these triggers must name a modifier in their
// parentheses.
constexpr Word<Trigger> StackTriggerWords[] = {
    {"gain_stacks", Trigger::GainedStacks},
    {"lose_stacks", Trigger::LostStacks},
    {"lost_all_stacks", Trigger::LostAllStacks},
};

// The complaint and the word are joined without a separator, so each complaint has to bring its
// own trailing space.
template <class Words>
auto ReadWord(const Words& words, std::string_view text, std::string& error, std::string_view complaint) {
    const auto value = FindWord(words, text);
    return value ? value : Fail(error, "{}{}", complaint, text);
}

template <class Flags, std::size_t Size>
std::optional<Flags> ReadWordChain(const Word<Flags> (&words)[Size], TokenStream& tok, std::string& error,
                                   std::string_view complaint) {
    // Starts with no bits set and adds one word's bits per pass: `ally|enemy` ends as Friendly |
    // Enemy. The loop body runs before the test for '|', so at least one word is required.
    Flags flags{};
    do {
        const auto flag = ReadWord(words, tok.GetString(), error, complaint);
        // One unknown word discards the flags gathered so far and leaves the rest of the chain
        // unread.
        if (!flag) return std::nullopt;
        flags |= *flag;
    } while (tok.TryEat(Operator_OR));
    return flags;
}

std::optional<ScriptTrigger> ParsePlainTrigger(Trigger kind, TokenStream& tok, std::string_view text,
                                               std::string& error) {
    // Any stays in place when no parenthesis follows, so a bare `death` applies to every target,
    // while `death(ally)` replaces the mask.
    ScriptTrigger trigger{.Type = kind, .TargetMask = TargetMask::Any};
    if (!tok.TryEat(Paren_Left)) return trigger;
    const std::string filter = tok.GetString();
    // The qualified name matters: TargetFilter's function takes a text and fills the mask passed
    // to it, whereas the function of the same name in this namespace reads a chain from the
    // stream.
    if (TargetFilter::TryParseTargetMask(filter, error, trigger.TargetMask)) return trigger;
    return Fail(error, "Unknown target filter {} in {}", filter, text);
}

// Reads `kw_added(keyword, filter)`. Unlike in the other triggers, the filter is mandatory.
std::optional<ScriptTrigger> ParseKeywordTrigger(const IdAllocator& ids, TokenStream& tok, std::string_view text,
                                                 std::string& error) {
    ScriptTrigger trigger{.Type = Trigger::NewStyleKeywordAdded};
    tok.Eat(Paren_Left);
    const std::string name = tok.GetString();
    tok.Eat(Comma);
    if (!TargetFilter::TryParseTargetMask(tok.GetString(), error, trigger.TargetMask)) return std::nullopt;
    tok.Eat(Paren_Right);

    // Looked up after the arguments are parsed, so a bad filter is reported before an unknown
    // keyword. The keyword must already be defined in the allocator; a reserved id is not enough.
    const auto keyword = ids.Keywords.TryGet(name);
    if (!keyword) return Fail(error, "Trigger {} references keyword {} which is not defined", text, name);
    trigger.NewStyleKeyword = *keyword;
    return trigger;
}

std::optional<ScriptTrigger> ParseStackTrigger(Trigger kind, TokenStream& tok, std::string& error) {
    tok.Eat(Paren_Left);
    const auto modifier = TryParseModifierSign(tok, error);
    if (!modifier) return std::nullopt;

    ScriptTrigger trigger{.Type = kind, .Mod = *modifier};
    // This kind takes no filter, so it returns early and TargetMask keeps the value of a fresh
    // ScriptTrigger.
    if (kind == Trigger::LostAllStacks) return trigger;
    trigger.TargetMask = TargetMask::Any;
    // The && reads a filter only once a comma has been eaten; without a comma the mask stays Any
    // and the trigger is still valid.
    if (tok.TryEat(Comma) && !TargetFilter::TryParseTargetMask(tok.GetString(), error, trigger.TargetMask)) {
        return std::nullopt;
    }
    return trigger;
}

} // namespace

std::optional<PlayerId> TryParsePlayerId(std::string_view cell, std::string& error) {
    // Lowering the cell lets `Enemy` match "enemy"; the message below quotes the cell as it was
    // written.
    const auto player = FindWord(PlayerWords, ToLower(cell));
    return player ? player : Fail(error, "Unknown faction {}", cell);
}

std::optional<ObjectiveStatus> TryParseObjectiveStatus(std::string_view cell, std::string& error) {
    return ReadWord(StatusWords, cell, error, "Invalid objective status ");
}

std::optional<DifficultyMod> TryReadDifficultyId(std::string_view cell, std::string& error) {
    return ReadWord(DifficultyWords, cell, error, "Invalid difficulty modifier ID: ");
}

std::optional<TargetMask> TryParseTargetMask(TokenStream& tok, std::string& error) {
    return ReadWordChain(TargetWords, tok, error, "Unknown faction specifier ");
}

std::optional<RangeFilter> TryParseRangeMask(TokenStream& tok, std::string& error) {
    return ReadWordChain(RangeWords, tok, error, "Unknown range filter ");
}

std::optional<Modifier::Kind> TryParseModifierSign(TokenStream& tok, std::string& error) {
    const std::string word = tok.GetString();
    const Modifier::Kind kind = Modifier::Parse(word);
    // Modifier::Parse signals failure with the value Unknown, which is turned into an empty result
    // here so that it cannot pass for a real modifier.
    if (kind == Modifier::Kind::Unknown) return Fail(error, "Unknown modifier {}", word);
    // Is merely looks at the current token, so whoever continues with the stream finds the minus
    // still there.
    return tok.Is(Minus) ? Modifier::OppositeOf(kind) : kind;
}

// Reads exactly one word, without '|' chains. After an unknown word, None comes back along with a
// message, so the error text alone tells that apart from a set flag that was never named.
PlayerFlags ParsePlayerFlags(TokenStream& tok, std::string& error) {
    return ReadWord(PlayerFlagWords, tok.GetString(), error, "Undefined player flag ").value_or(PlayerFlags::None);
}

TriggerFlag ParseTriggerFlag(TokenStream& tok, std::string& error) {
    return ReadWord(TriggerFlagWords, tok.GetString(), error, "Invalid trigger flag ").value_or(TriggerFlag::None);
}

// The word picks the route: `damage_done(enemy)` goes to ParsePlainTrigger, `gain_stacks(...)` to
// ParseStackTrigger, and `kw_added(...)` to the one helper that needs the allocator. The stream
// then stands right behind the word, where each helper expects the opening parenthesis. The full
// text is passed along for messages only.
std::optional<ScriptTrigger> TryParseScriptTrigger(const IdAllocator& ids, std::string_view text, std::string& error) {
    TokenStream tok(text, error);
    const std::string word = tok.GetString();
    if (const auto kind = FindWord(PlainTriggerWords, word)) return ParsePlainTrigger(*kind, tok, text, error);
    if (const auto kind = FindWord(StackTriggerWords, word)) return ParseStackTrigger(*kind, tok, error);
    if (word == "kw_added") return ParseKeywordTrigger(ids, tok, text, error);
    return Fail(error, "Unknown trigger slot {}", text);
}

} // namespace veyrun::ParseFunctions
