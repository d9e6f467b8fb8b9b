/*
 * Turns reward scripts into RoguelikeCommands, one statement at a time. TryParse looks up the
 * leading word in the Forms table, which supplies a default command kind and the Statement member
 * that reads the arguments. That member takes tokens through the closing parenthesis and fills
 * Result; CheckAmounts then bounds the numbers before the semicolon is eaten. On a fault the
 * readers write to the one error text shared with the stream and leave defaults behind, so a
 * Result counts only while that text is empty. The block and whole-text parsers repeat TryParse
 * and give up at the first failure.
 */
#include "core/import/roguelike_script_parser.h"

#include "base/log.h"
#include "base/numbers.h"
#include "core/data/card_data.h"
#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/import/word_table.h"
#include "core/util/token_stream.h"

#include <fmt/ranges.h>

#include <algorithm>

namespace veyrun {

namespace {

using enum Token::Kind;
using Command = RoguelikeCommand::Kind;
using Names = std::initializer_list<std::string_view>;

struct UpgradeStatsArgs {
    int Atk = 0;
    int Hp = 0;
    int Fatigue = 0;
    int Cost = 0;
    LootId Filter;
    int Count = 0;
    int CountUpTo = 0;
};

// Maps a name to the member it fills. Only int members fit here, so ReadNamedArgs handles
// `filter`, which takes a loot id, by itself.
constexpr Word<int UpgradeStatsArgs::*> UpgradeArgWords[] = {
    {"atk", &UpgradeStatsArgs::Atk},         {"hp", &UpgradeStatsArgs::Hp},
    {"fatigue", &UpgradeStatsArgs::Fatigue}, {"cost", &UpgradeStatsArgs::Cost},
    {"count", &UpgradeStatsArgs::Count},     {"count_up_to", &UpgradeStatsArgs::CountUpTo},
};

struct ItemFilter {
    ItemKind Kinds = ItemKind::None;
    UnitTier Tiers = UnitTier::None;
};

// An entry without a tier keeps the default None. Words must be lower case, because FilterAndCount
// lowers the script's word before the lookup.
constexpr Word<ItemFilter> FilterWords[] = {
    {"elder", {ItemKind::UnitCard, UnitTier::Elder}},
    {"basic", {ItemKind::UnitCard, UnitTier::Basic}},
    {"spell", {ItemKind::SpellCard}},
    {"skill", {ItemKind::HeroSkill}},
    {"orb", {ItemKind::Orb}},
};

/// Reads the arguments of one statement, through the closing parenthesis, into `Result`. A fault shows only in the
/// error text.
struct Statement {
    // TryParse fills these members by position, so their order must match its braces.
    const IdAllocator& Ids;
    std::string& Error;
    TokenStream& Tok;
    std::string Keyword;
    RoguelikeCommand Result;

    RoguelikeCommand::Arguments& Args() { return Result.IntArguments; }
    void Close() { Tok.Eat(Paren_Right); }

    // Takes the text of any token as an argument, so ids and numbers alike arrive as strings. A
    // comma demands another argument: in `(a,)` the parenthesis is taken as the second text, and
    // the check for a closing one then fails.
    std::vector<std::string> ReadTexts() {
        std::vector<std::string> texts;
        if (Tok.TryEat(Paren_Right)) return texts;
        do {
            texts.push_back(Tok.Current.Value);
            Tok.Next();
        } while (Tok.TryEat(Comma));
        if (!Tok.TryEat(Paren_Right)) Fail(Error, "Invalid token in argument list {}", Tok.Current.ToString());
        return texts;
    }

    // Wants exactly as many arguments as there are names; the names also form the usage hint.
    // `remove_loot(x)` has one text against two names and reports `remove_loot(lootTableId,
    // numItems)` as the right form.
    std::optional<std::vector<std::string>> ReadList(Names names) {
        std::vector<std::string> texts = ReadTexts();
        if (texts.size() == names.size()) return texts;
        return Fail(Error, "{0} should have {1} arguments: {0}({2}).", Keyword, names.size(), fmt::join(names, ", "));
    }

    // Reports only into an empty error text, so of several bad numbers in a list just the first is
    // named. A bad number counts as 0, which lets the caller finish its list.
    int ToStat(std::string_view what, const std::string& text) {
        const auto value = ParseInt(text);
        if (!value && Error.empty()) Fail(Error, "Invalid {} value {}", what, text);
        return value.value_or(0);
    }

    LootId ToLoot(const std::string& text) {
        const auto loot = ParseFunctions::TryMakeLootTable(Ids, text);
        if (!loot) Fail(Error, "Could not find loot data for id {}", text);
        return loot.value_or(LootId());
    }

    // Turns a name into the index that the command stores. The 0 for an unknown name is mere
    // filler; only the error text marks the failure.
    template <class Lookup>
    int ToIndex(const Lookup& lookup, const std::string& text, std::string_view what, std::string_view complaint) {
        const auto id = lookup.TryGet(text);
        if (!id) Fail(Error, "{} {} {}", what, text, complaint);
        return id ? id->Idx : 0;
    }

    template <class Lookup>
    void ReadListedId(const Lookup& lookup, std::string_view name) {
        const auto texts = ReadList({name});
        if (const auto id = texts ? lookup.TryFindById(texts->front(), Error) : std::nullopt) Args().Arg0 = id->Idx;
    }

    int NextInt() {
        Tok.Eat(Comma);
        return Tok.GetInt();
    }

    // Reads pairs of name and value in any order. An empty list is valid and gives zeros, a name
    // given twice keeps its last value, and a name left out looks the same as a written zero.
    std::optional<UpgradeStatsArgs> ReadNamedArgs() {
        UpgradeStatsArgs args;
        if (Tok.TryEat(Paren_Right)) return args;
        // Faults that the stream finds, such as a missing colon, show only in the error text, so
        // it is tested before each further argument.
        while (Error.empty()) {
            if (!Tok.Is(String)) Fail(Error, "Invalid argument name");
            const std::string name = Tok.GetString();
            Tok.Eat(Colon);
            if (const auto field = FindWord(UpgradeArgWords, name)) {
                args.** field = Tok.GetInt();
            } else if (name == "filter") {
                const std::string table = Tok.GetString();
                if (!Ids.Loot.IsDefined(table)) return Fail(Error, "Invalid loot id {}", table);
                args.Filter = Ids.Loot[table];
            } else {
                return Fail(Error, "Invalid arg name {}", name);
            }
            if (!Tok.TryEat(Comma) && Tok.TryEat(Paren_Right)) return args;
        }
        return std::nullopt;
    }

    /// "Up to" wins over an exact count; with neither the statement does nothing.
    void SetCounted(const UpgradeStatsArgs& args, Command upTo, int& count) {
        // `count` refers to a field inside Result, so the reset below clears it too and has to
        // come last. With count 3 and count_up_to 2 the count becomes 2 and the kind `upTo`; with
        // count 3 alone, the kind from Forms stays.
        count = args.CountUpTo != 0 ? args.CountUpTo : args.Count;
        Result.Loot = args.Filter;
        if (args.CountUpTo != 0) Result.Type = upTo;
        if (count == 0) Result = {};
    }

    void AnyArguments() { ReadTexts(); }
    void EmptyList() { ReadList({}); }

    void OneInt() {
        Args().Arg0 = Tok.GetInt();
        Close();
    }

    void AddLoot() {
        // The id is taken from the current token whatever its kind. Each read moves the stream on,
        // so the order of these steps is the order of the script's arguments.
        Result.Loot = ToLoot(Tok.Current.Value);
        Tok.Next();
        Args().Arg0 = NextInt();
        Args().Arg1 = NextInt();
        Close();
    }

    void RemoveLoot() {
        const auto texts = ReadList({"lootTableId", "numItems"});
        if (!texts) return;
        Result.Loot = ToLoot(texts->front());
        if (texts->back() == "all") {
            Result.Type = Command::RemoveLootAll;
        } else {
            Args().Arg0 = ParseFunctions::TryParseInt(texts->back(), Error).value_or(0);
        }
    }

    void Lumi() {
        const auto texts = ReadList({"amount"});
        if (!texts) return;
        const auto amount = ParseFunctions::TryParseInt(texts->front(), Error);
        if (!amount) Fail(Error, "{0} is not a valid integer in {1}({0})", texts->front(), Keyword);
        Args().Arg0 = amount.value_or(0);
    }

    void Skill() { ReadListedId(Ids.HeroSkills, "skillId"); }
    void Trinket() { ReadListedId(Ids.Enhancements, "enhancementId"); }

    void DisableSkill() {
        // `all` has to be tried first, because OneInt expects a number. Either path eats its own
        // closing parenthesis.
        if (!Tok.TryEatString("all")) return OneInt();
        Result.Type = Command::DisableHeroSkills;
        Close();
    }

    void HeroKeyword() {
        Args().Arg0 = ToIndex(Ids.Keywords, Tok.GetString(), "Keyword", "not found");
        Close();
    }

    void GuideStats() {
        if (const auto t = ReadList({"Attack", "Health", "Fatigue", "Cost"})) {
            Args() = {ToStat("attack", (*t)[0]), ToStat("health", (*t)[1]), ToStat("fatigue", (*t)[2]),
                      ToStat("cost", (*t)[3])};
        }
    }

    void HeroStats() {
        if (const auto t = ReadList({"Attack", "Health", "Fatigue"})) {
            Args() = {ToStat("attack", (*t)[0]), ToStat("health", (*t)[1]), ToStat("fatigue", (*t)[2])};
        }
    }

    void SetHeroStats() {
        if (const auto t = ReadList({"Attack", "Health", "StartingHealth"})) {
            Args() = {ToStat("attack", (*t)[0]), ToStat("health", (*t)[1])};
        }
    }

    void UnitStats() {
        const auto list = ReadList({"Attack", "Health", "Keyword", "Count", "Tier"});
        if (!list) return;
        const std::vector<std::string>& t = *list;
        // `none` gives a default id, which is a value and passes the check below, unlike the empty
        // result for an unknown word.
        const auto keyword = t[2] == "none" ? KeywordId() : Ids.Keywords.TryGet(t[2]);
        const auto tier = TryParseTier(t[4]);
        // Each number's message names its own field, also the count in fourth place where other lists have a cost.
        Args() = {ToStat("attack", t[0]), ToStat("health", t[1]), keyword ? keyword->Idx : 0, ToStat("count", t[3]),
                  tier ? ToBits(*tier) : 0};
        // Keyword and tier are judged after the numbers, because ToStat stays silent once the
        // error text is filled.
        if (!keyword) Fail(Error, "Unknown keyword {}", t[2]);
        if (!tier) Fail(Error, "Invalid Unit tier {}", t[4]);
    }

    template <Command UpTo>
    void ChosenUnits() {
        if (const auto args = ReadNamedArgs()) {
            // Cost takes the third place and fatigue the fourth, the reverse of GuideStats. The
            // assignment replaces the whole set, so SetCounted must write Arg4 after it.
            Args() = {args->Atk, args->Hp, args->Cost, args->Fatigue};
            SetCounted(*args, UpTo, Args().Arg4);
        }
    }

    void ChosenSpells() {
        const auto args = ReadNamedArgs();
        if (!args) return;
        // The message names the first of the three that is not zero: `atk` 1 with `hp` 2 reports
        // `atk`. A written zero passes.
        if (args->Atk != 0 || args->Hp != 0 || args->Fatigue != 0) {
            Fail(Error, "modify_spell does not support `{}`",
                 args->Atk != 0  ? "atk"
                 : args->Hp != 0 ? "hp"
                                 : "fatigue");
        }
        Args().Arg0 = args->Cost;
        SetCounted(*args, Command::ModifySpellsUpTo, Args().Arg1);
    }

    void Level() {
        const std::string level = Tok.GetString();
        Close();
        Args().Arg0 = ToIndex(Ids.Levels, level, "Level", "is not defined");
    }

    void FilterAndCount() {
        // Joined words add their bits: `elder` with `spell` puts both item kinds into Arg0 but
        // only the elder tier into Arg1. The count follows after a comma and goes to Arg2.
        do {
            const std::string word = Tok.GetString();
            const auto filter = FindWord(FilterWords, ToLower(word));
            if (!filter) {
                Fail(Error, "Unknown upgrade filter {}", word);
                return;
            }
            Args().Arg0 |= ToBits(filter->Kinds);
            Args().Arg1 |= ToBits(filter->Tiers);
        } while (Tok.TryEat(Operator_OR));
        Args().Arg2 = NextInt();
        Close();
    }

    void Copy() {
        LogError("Copy is used");
        FilterAndCount();
    }

    void PlayerFlag() {
        Args().Arg0 = ToBits(ParseFunctions::ParsePlayerFlags(Tok, Error));
        Close();
    }

    void Guide() {
        if (const auto t = ReadList({"Guide ID"})) Args().Arg0 = ToIndex(Ids.Guides, t->front(), "Guide", "not found");
    }

    void CompleteAchievement() {
        Args().Arg0 = ToIndex(Ids.Achievements, Tok.GetString(), "Achievement", "is not defined");
        Close();
    }

    void IncreaseCounter() {
        Args().Arg0 = ToIndex(Ids.AchievementCounters, Tok.GetString(), "Achievement counter", "is not defined");
        Args().Arg1 = NextInt();
        Close();
    }

    void FillDeck() {
        LogError("fill_deck is obsolete and will be removed in the future");
        Close();
    }
};

/// Keeps a run far from the amounts at which its save, or the profile, counts as damaged.
void CheckAmounts(const RoguelikeCommand& command, std::string& error) {
    constexpr int Largest = 1000;
    using enum RoguelikeCommand::Kind;
    const RoguelikeCommand::Arguments& args = command.IntArguments;
    // These kinds keep a level index or flag bits in Arg0, which are not amounts, so the limit
    // must not apply to them.
    if (command.Type == StartBattle || command.Type == StartDuel || command.Type == SetFlag ||
        command.Type == ClearFlag)
        return;
    const auto [least, most] = std::minmax({args.Arg0, args.Arg1, args.Arg2, args.Arg3, args.Arg4});
    // Both ends are allowed: 1000 and -1000 pass, 1001 fails.
    if (least < -Largest || most > Largest) Fail(error, "A command's amounts must lie between -{0} and {0}", Largest);
    if (command.Type == AddExp && args.Arg0 < 0) Fail(error, "add_exp cannot take experience away");
}

// The reader must consume the closing parenthesis, because TryParse expects the semicolon next. It
// may replace the kind, as RemoveLoot does for `all`.
struct Form {
    /// What the statement becomes unless its arguments say otherwise.
    Command Type;
    void (Statement::*ReadArguments)();
};

// Words may share a reader, since the kind comes from the row: `modify_lumi` and `find_lumi`
// differ in nothing else. Two words may also end in one kind, as `disable_hero_skills` does with
// `disable_hero_skill` given `all`.
constexpr Word<Form> Forms[] = {
    {"none", {Command::None, &Statement::AnyArguments}},
    {"add_loot", {Command::AddLoot, &Statement::AddLoot}},
    {"remove_loot", {Command::RemoveLoot, &Statement::RemoveLoot}},
    {"modify_lumi", {Command::ModifyLumi, &Statement::Lumi}},
    {"find_lumi", {Command::FindLumi, &Statement::Lumi}},
    {"add_hero_skill", {Command::AddHeroSkill, &Statement::Skill}},
    {"remove_hero_skill", {Command::RemoveHeroSkill, &Statement::Skill}},
    {"enable_hero_skills", {Command::EnableHeroSkills, &Statement::Close}},
    {"disable_hero_skills", {Command::DisableHeroSkills, &Statement::Close}},
    {"disable_hero_skill", {Command::DisableHeroSkill, &Statement::DisableSkill}},
    {"add_hero_keyword", {Command::AddHeroKeyword, &Statement::HeroKeyword}},
    {"remove_hero_keyword", {Command::RemoveHeroKeyword, &Statement::HeroKeyword}},
    {"modify_guide_stats", {Command::ModifyGuideStats, &Statement::GuideStats}},
    {"modify_hero_stats", {Command::ModifyHeroStats, &Statement::HeroStats}},
    {"set_hero_stats", {Command::SetHeroStats, &Statement::SetHeroStats}},
    {"modify_unit_stats", {Command::ModifyUnitStats, &Statement::UnitStats}},
    {"modify_unit", {Command::ModifyUnits, &Statement::ChosenUnits<Command::ModifyUnitsUpTo>}},
    {"modify_spell", {Command::ModifySpells, &Statement::ChosenSpells}},
    {"start_encounter", {Command::StartEncounter, &Statement::Close}},
    {"start_battle", {Command::StartBattle, &Statement::Level}},
    {"start_duel", {Command::StartDuel, &Statement::Level}},
    {"set_next_level_random", {Command::NextLevelChosenAtRandom, &Statement::EmptyList}},
    {"set_next_level_chosen", {Command::NextLevelChosenFromAny, &Statement::EmptyList}},
    {"add_enhancement", {Command::AddEnhancement, &Statement::Trinket}},
    {"upgrade", {Command::Upgrade, &Statement::FilterAndCount}},
    {"upgrade_with_stat_change",
     {Command::UpgradeWithStatChange, &Statement::ChosenUnits<Command::UpgradeWithStatChangeUpTo>}},
    {"copy", {Command::Copy, &Statement::Copy}},
    {"set_player_flag", {Command::SetFlag, &Statement::PlayerFlag}},
    {"clear_player_flag", {Command::ClearFlag, &Statement::PlayerFlag}},
    {"add_exp", {Command::AddExp, &Statement::OneInt}},
    {"upgrade_guide_ability", {Command::UpgradeGuideKeyword, &Statement::Close}},
    {"unlock_guide", {Command::UnlockGuide, &Statement::Guide}},
    {"complete_achievement", {Command::CompleteAchievement, &Statement::CompleteAchievement}},
    {"inc_achievement_counter", {Command::IncAchievementCounter, &Statement::IncreaseCounter}},
    {"mark_tinker_saved", {Command::MarkTinkerSaved, &Statement::OneInt}},
    {"fill_deck", {Command::None, &Statement::FillDeck}},
};

} // namespace

std::optional<RoguelikeCommand> RoguelikeScriptParser::TryParse(TokenStream& tok) const {
    if (!tok.Is(String)) {
        tok.Assert(String);
        return std::nullopt;
    }
    // The text may already hold something when a statement begins, so a new fault shows as growth.
    const std::size_t errorsBefore = _error.size();
    const std::string keyword = tok.GetString();
    tok.Eat(Paren_Left);
    const auto form = FindWord(Forms, keyword);
    if (!form) return Fail(_error, "Unknown command {}", keyword);

    // Only the kind is set here. The arguments start at their defaults, on which the `|=` in
    // FilterAndCount builds.
    Statement statement{_ids, _error, tok, keyword, {.Type = form->Type}};
    (statement.*form->ReadArguments)();
    CheckAmounts(statement.Result, _error);
    // After a fault the stream may stand in the middle of the list, where asking for a semicolon
    // would only add a misleading message.
    if (_error.size() == errorsBefore) tok.Eat(Semicolon);
    return IfNoError(_error, statement.Result);
}

// `{}` gives an empty list, not a failure. If the text ends before the closing brace, TryParse
// finds no string token and fails, which ends the loop. A bad statement discards the commands read
// before it.
std::optional<std::vector<RoguelikeCommand>> RoguelikeScriptParser::TryParseBlock(TokenStream& tok) const {
    std::vector<RoguelikeCommand> commands;
    tok.Eat(CParen_Left);
    while (!tok.TryEat(CParen_Right)) {
        const auto command = TryParse(tok);
        if (!command) return std::nullopt;
        commands.push_back(*command);
    }
    return commands;
}

// Empty text gives an empty list, which callers must tell apart from no value.
std::optional<std::vector<RoguelikeCommand>> RoguelikeScriptParser::TryParseAll(TokenStream& tok) const {
    std::vector<RoguelikeCommand> commands;
    while (!tok.Is(End)) {
        const auto command = TryParse(tok);
        if (!command) return std::nullopt;
        commands.push_back(*command);
    }
    return commands;
}

} // namespace veyrun
