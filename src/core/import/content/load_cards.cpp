/// Loads the records that carry effect scripts, and the cards and items that hold them.

#include "base/numbers.h"
#include "core/import/content/content_builder.h"
#include "core/import/content/script_checks.h"
#include "core/import/parse_functions.h"
#include "core/scripts/parser/effect_script_parser.h"
#include "core/scripts/parser/script_words.h"
#include "core/util/token_stream.h"

namespace veyrun {

namespace {

using Action = ScriptAction::ActionType;
using Trigger = ScriptTrigger::Kind;

constexpr Word<SpellEffect::TargetKind> AimWords[] = {
    {"hex", SpellEffect::TargetKind::Hex},
    {"pawn", SpellEffect::TargetKind::Pawn},
    {"last_spell", SpellEffect::TargetKind::LastSpellCast},
};

// A record without `miss` gets NoValidTarget, so None has to be asked for by writing "none".
constexpr Word<ErrorPromptKind> MissWords[] = {
    {"no_target", ErrorPromptKind::NoValidTarget},
    {"not_in_sight", ErrorPromptKind::SpellTargetNotInLos},
    {"hero_cannot_move", ErrorPromptKind::HeroCantMove},
    {"none", ErrorPromptKind::None},
};

// ReadFlags joins these as bits, so a card may show several.
constexpr Word<StatDisplayMask> StatWords[] = {
    {"attack", StatDisplayMask::Attack},
    {"health", StatDisplayMask::Health},
    {"cost", StatDisplayMask::Cost},
};

constexpr Word<AISpellFlags> AIFlagWords[] = {
    {"force_cast", AISpellFlags::ForceCast},
    {"cast_after_move", AISpellFlags::CastAfterMove},
};

constexpr Word<KeywordData::DisplayStyle> StyleWords[] = {
    {"standard", KeywordData::DisplayStyle::Standard},
    {"negative", KeywordData::DisplayStyle::Negative},
    {"warning", KeywordData::DisplayStyle::Warning},
    {"permanent", KeywordData::DisplayStyle::Permanent},
};

constexpr Word<EnhancementTier> EnhancementTierWords[] = {
    {"basic", EnhancementTier::Basic},
    {"rare", EnhancementTier::Rare},
    {"unique", EnhancementTier::Unique},
};

// Matched against the first token of the key alone; a side in parentheses is parsed separately by
// ParseHexTriggerKey.
constexpr Word<SpecialHexTrigger> HexTriggerWords[] = {
    {"enter", SpecialHexTrigger::Enter},
    {"enter_adjacent", SpecialHexTrigger::EnterAdjacent},
    {"leave", SpecialHexTrigger::Leave},
    {"before_spell_cast", SpecialHexTrigger::BeforeSpellCast},
    {"spell_cast", SpecialHexTrigger::SpellCast},
    {"summon", SpecialHexTrigger::Summon},
    {"death", SpecialHexTrigger::Death},
    {"disable", SpecialHexTrigger::Disable},
    {"end_turn", SpecialHexTrigger::EndTurn},
    {"end_turn_player", SpecialHexTrigger::EndTurnPlayer},
    {"end_turn_enemy", SpecialHexTrigger::EndTurnEnemy},
    {"end_turn_neutral", SpecialHexTrigger::EndTurnNeutral},
    {"created", SpecialHexTrigger::Created},
};

/// A trigger that sheets have no word for, and the word whose arguments it shares.
struct ExtraTrigger {
    // Put into the parsed trigger in place of the type that ReadAs produced.
    Trigger Kind;
    // Must be a word that the shared trigger parser knows, with arguments of the same form.
    std::string_view ReadAs;
};

// For example, `after_move(side)` is parsed as `move(side)` and then given the type
// AfterCommandedMove.
constexpr Word<ExtraTrigger> ExtraTriggerWords[] = {
    {"kw_removed", {Trigger::NewStyleKeywordRemoved, "kw_added"}},
    {"after_move", {Trigger::AfterCommandedMove, "move"}},
};

// Joins the words of a list into one mask. An absent list gives no bits, and a single word outside
// a list counts as a list of one. An unknown word is reported by Choice and adds nothing, while
// the rest still count.
template <class Words>
auto ReadFlags(const Field& list, const Words& words) {
    decltype(list.Choice(words)) flags{};
    for (const Field& word : list.Items())
        flags |= word.Choice(words);
    return flags;
}

// The fallback serves only a record without `frame`. A frame that cannot be parsed is reported and
// gives the default value of FrameType, not the fallback.
FrameType ReadFrame(const Field& record, FrameType fallback = FrameType::None) {
    const Field frame = record["frame"];
    return frame ? frame.Parse([](std::string_view text, std::string&) { return TryParseFrame(text); }) : fallback;
}

/// "2/3 3/4": attack and health at each level.
std::optional<std::vector<PawnStatsPair>> ParseStats(std::string_view text, std::string& error) {
    std::vector<PawnStatsPair> levels;
    for (const std::string_view level : SplitWords(text)) {
        // "5" has no slash, so front and back are the same piece and both parse; the size check
        // below is what rejects it, along with "1/2/3".
        const auto numbers = Split(level, '/');
        const auto attack = ParseInt(numbers.front());
        const auto health = ParseInt(numbers.back());
        // "0/1" is the lowest pair that passes. One bad level fails the whole text, so no shorter
        // list of levels slips through.
        if (numbers.size() != 2 || !attack || !health || *attack < 0 || *health < 1) {
            return Fail(error, "{} is not attack/health, with at least 0 and 1", level);
        }
        levels.push_back({*attack, *health});
    }
    // An empty text sets no error of its own; the missing value makes ParseText report that it
    // cannot read the text.
    return levels.empty() ? std::nullopt : std::optional(levels);
}

/// `word`, `word(side)` or either followed by ` as label`.
std::optional<ScriptTriggers::ScriptAndTrigger> ParseTriggerKey(const IdAllocator& ids, std::string_view key,
                                                                std::string& error) {
    ScriptTriggers::ScriptAndTrigger slot;
    // The label is cut off first, so that the rest is only the word and its arguments. In "move as
    // x" the match is at 4, the label starts at 4 + 4 = 8, and the key becomes "move".
    if (const std::size_t label = key.find(" as "); label != key.npos) {
        TokenStream tok(key.substr(label + 4), error);
        slot.Flag = ParseFunctions::ParseTriggerFlag(tok, error);
        key = key.substr(0, label);
    }
    // Without a parenthesis find gives npos, and the whole key is the word.
    const std::string_view word = key.substr(0, key.find('('));
    const auto extra = FindWord(ExtraTriggerWords, word);
    // The arguments are cut at the length of the word as written, not of the one it is read as:
    // "after_move(side)" keeps "(side)" and becomes "move(side)".
    const std::string text = fmt::format("{}{}", extra ? extra->ReadAs : word, key.substr(word.size()));
    const auto trigger = ParseFunctions::TryParseScriptTrigger(ids, text, error);
    if (!trigger) return std::nullopt;
    slot.Trigger = *trigger;
    // Has to follow the parse, which filled in the type of the borrowed word.
    if (extra) slot.Trigger.Type = extra->Kind;
    return slot;
}

/// `word` or `word(side|side)`
std::optional<SpecialHexData::TriggerAndScript> ParseHexTriggerKey(std::string_view key, std::string& error) {
    TokenStream tok(key, error);
    const auto trigger = FindWord(HexTriggerWords, tok.GetString());
    if (!trigger) return Fail(error, "Unknown special hex trigger {}", key);
    SpecialHexData::TriggerAndScript slot{*trigger};
    if (tok.TryEat(Token::Kind::Paren_Left)) {
        // A side that cannot be parsed counts as Any, so the slot is still returned. Without
        // parentheses, Targets keeps its default.
        slot.Targets = ParseFunctions::TryParseTargetMask(tok, error).value_or(TargetMask::Any);
        tok.Eat(Token::Kind::Paren_Right);
    }
    return slot;
}

// Turns content records into game data in two passes, LoadCards and LoadRules. Both write through
// references into the builder's data, so a loader keeps no results of its own and can be made
// afresh for each pass. The Read methods take a record's keys one by one; scripts go through
// ReadScript, which also checks what the parser alone does not. Faults are added to the load's
// error text and reading goes on, so one load can show many of them.
class CardLoader {
public:
    explicit CardLoader(ContentBuilder& builder)
        : _builder(builder), _ids(builder.Ids), _data(builder.Data), _parser(_data.VFX, _ids) {}

    void LoadCards() {
        // Sized once for all ids before anything is read, since ReadEffect writes into existing
        // entries and holds references to them. LoadRules does not size it, yet its delayed
        // effects are stored here too, so LoadCards must run first.
        _data.SpellEffects.Data.resize(_ids.SpellEffects.AllIds.size());
        // These effects have no card or skill around them, so they get a script and visuals but no
        // selectors.
        for (const Field& record : _builder.Source.Records("effects"))
            ReadEffect(record);
        Load("units", _ids.Units, _data.Items.Cards.Units, &CardLoader::ReadUnit);
        Load("spells", _ids.Spells, _data.Items.Cards.Spells, &CardLoader::ReadSpell);
        Load("skills", _ids.HeroSkills, _data.Items.HeroSkills, &CardLoader::ReadSkill);
        Load("orbs", _ids.Orbs, _data.Items.UpgradeOrbs, &CardLoader::ReadOrb);
    }

    void LoadRules() {
        Load("keywords", _ids.Keywords, _data.Keywords, &CardLoader::ReadKeyword);
        Load("rules", _ids.EnviroRules, _data.EnviroRules, &CardLoader::ReadRule);
        Load("enhancements", _ids.Enhancements, _data.Items.Enhancements, &CardLoader::ReadEnhancement);
        Load("hexes", _ids.SpecialHexes, _data.SpecialHexes, &CardLoader::ReadSpecialHex);
        Load("delayed", _ids.DelayedEffects, _data.DelayedEffects, &CardLoader::ReadDelayedEffect);
    }

private:
    // Binds the member function to this loader, so that LoadTable can call it with a field and the
    // record to fill.
    template <class Lookup, class Record>
    void Load(std::string_view name, const Lookup& lookup, Table<Record>& table,
              void (CardLoader::*read)(const Field&, Record&)) {
        _builder.LoadTable(name, lookup, table.Data, std::bind_front(read, this));
    }

    // An absent text gives an empty script without a report; use Required where a script must be
    // there. A text that fails to parse is reported and also gives an empty script, which is then
    // checked like any other.
    Script ReadScript(const Field& text) const {
        Script script = text.Parse(std::bind_front(&EffectScriptParser::TryParseScript, &_parser));
        for (const ScriptAction* action : AllActions(script))
            CheckAction(text, script, *action);
        return script;
    }

    // Looks for faults that depend on the record, on other content or on the values of the
    // arguments. It only reports, and the script is kept as parsed.
    void CheckAction(const Field& at, const Script& script, const ScriptAction& action) const {
        if (action.Type == Action::SpawnDelayed) {
            // Arg2 is an index into the script's own whole-number values, not the delay itself.
            // Only a constant can be judged here: 0 is reported and 1 passes, while a computed
            // delay is left alone.
            const IntValueDefinition& delay = script.ValueDefinitions.IntValues[action.Args.Arg2];
            if (delay.Type == IntValueDefinition::Kind::Constant && delay.Arg0 < 1)
                at.Report("a delay must be at least 1");
        }
        if (MayPlaceOffBoard(script, action)) at.Report("wrap the hexes to summon or move to in on_board");
        // Goes by the id of the record that holds the script, so the same text passes in a skill
        // and is reported in a spell.
        if (action.Type == Action::RepeatLastSpell && !_ids.HeroSkills.IsDefined(at.Id())) {
            at.Report("only a hero skill may repeat the last spell: a spell would repeat itself for ever");
        }
        const auto hasSequence = [&](const DialogueSetupPtr& setup) {
            return setup->TryFindSequence(action.Args.String);
        };
        // The dialogues must be loaded before any script is read: with no setups, none_of is true
        // and each StartDialogue would be reported.
        if (action.Type == Action::StartDialogue && std::ranges::none_of(_data.Dialogues.Setups, hasSequence)) {
            at.Report("no dialogue has the sequence {}", action.Args.String);
        }
    }

    // The fallback replaces an absent text only. A selector that fails to parse is reported and
    // comes back empty.
    SelectorTable ReadSelector(const Field& text, const SelectorTable& fallback = {}) const {
        return text ? text.Parse(std::bind_front(&EffectScriptParser::TryParseSelector, &_parser)) : fallback;
    }

    ScriptTriggers ReadTriggers(const Field& record) const {
        ScriptTriggers triggers;
        for (const Field& entry : record["on"].Entries()) {
            // The text to parse is the entry's key, not its value, which is why ParseText is used
            // here. If the key is wrong, the slot is a default one, but the scripts below are
            // still read and their faults reported too.
            auto slot = entry.ParseText(std::string(entry.Key()), std::bind_front(ParseTriggerKey, std::cref(_ids)));
            // One key may hold a single script or a list. Each script gets its own slot with the
            // same trigger and label, so two scripts under `move` make two slots in the order
            // written.
            for (const Field& script : entry.Items()) {
                slot.Script = ReadScript(script);
                triggers.Slots.push_back(slot);
            }
        }
        return triggers;
    }

    /// The effect that shares the record's id.
    SpellEffectId ReadEffect(const Field& record) {
        // Effects, spells, skills and delayed effects all store their effect in this one table by
        // record id. Ids must therefore differ between those tables, or the later record
        // overwrites the earlier one's effect.
        const SpellEffectId id = _ids.SpellEffects[record.Id()];
        SpellEffect& effect = _data.SpellEffects.Get(id);
        effect.Script = ReadScript(record["script"]);
        effect.Projectile = record["projectile"].Text();
        effect.TargetPawnFX = record["impact"].Text();
        return id;
    }

    /// An effect that the player or the AI aims.
    SpellEffectId ReadAimedEffect(const Field& record) {
        const SpellEffectId id = ReadEffect(record);
        SpellEffect& effect = _data.SpellEffects.Get(id);
        // The order matters from here on, as each later selector may fall back to one that has
        // been read already.
        effect.TargetSelector = ReadSelector(record["target"].Required());
        effect.ReachTargetSelector = ReadSelector(record["reach_target"], effect.TargetSelector);
        effect.HighlightSelector = ReadSelector(record["highlight"], effect.TargetSelector);
        // Falls back to the reach target if the record writes one, otherwise to the highlight.
        // With target A, reach_target B and highlight C the result is B; without reach_target it
        // is C; with target alone it is A.
        effect.ReachHighlightSelector = ReadSelector(
            record["reach_highlight"], record["reach_target"] ? effect.ReachTargetSelector : effect.HighlightSelector);
        // Set by its own key only; writing `reach_target` does not turn it on.
        effect.HasReach = record["reach"].Flag();
        effect.TargetType = record["aim"].Choice(AimWords);
        effect.OutOfSelectorError = record["miss"].Choice(MissWords, ErrorPromptKind::NoValidTarget);
        if (record["moves_hero"].Flag()) effect.Requirements = SpellEffect::RequirementKind::HeroMovable;
        return id;
    }

    /// Whether the record is an upgrade; if so, it becomes one of its basic version's options.
    template <class Lookup, class Id>
    static bool ReadUpgrade(const Field& record, const Lookup& lookup,
                            std::vector<UpgradesData::Record<Id>>& upgrades) {
        const Field basicName = record["upgrade_of"];
        if (!basicName) return false;
        const Id basic = basicName.Ref(lookup);
        // The first upgrade of a basic version creates its entry and later ones join it. If b and
        // then c are upgrades of a, there is one entry for a with the options b, c, in the order
        // they were read.
        auto* options = TryFind(upgrades, [&](const auto& entry) { return entry.BasicVersion == basic; });
        (options ? *options : upgrades.emplace_back(UpgradesData::Record<Id>{basic}))
            .Options.push_back(lookup[record.Id()]);
        return true;
    }

    static std::vector<std::string> ReadDescriptionIds(const Field& record) {
        // Without `text`, the record's own id is the single description id.
        return record["text"] ? record["text"].Texts() : std::vector{record.Id()};
    }

    static void ReadCard(const Field& record, CardData& card) {
        card.Cost = record["cost"].Int();
        // Only reported; the card keeps the negative cost for the rest of the load.
        if (card.Cost < 0) record["cost"].Report("must not be negative");
        card.AICastReward = record["ai_reward"].Int();
        card.RelatedTerms = record["terms"].Texts();
        card.Sets = record["sets"].Texts();
        card.ConsumesEmbers = record["embers"].Flag();
        // Without `show` the card keeps its default stats, whereas an empty list shows none.
        // Calling ReadFlags unconditionally would lose that difference.
        if (record["show"]) card.StatsToDisplay = ReadFlags(record["show"], StatWords);
    }

    // The frame for a unit that names none. Whole values are compared, so a tier that is not
    // listed gets no frame.
    static FrameType DefaultFrame(UnitTier tier) {
        switch (tier) {
        case UnitTier::Elder: return FrameType::ForestElder;
        case UnitTier::Guide: return FrameType::Guide;
        case UnitTier::Hollow: return FrameType::Hollow;
        case UnitTier::Elite:
        case UnitTier::Boss: return FrameType::Boss;
        default: return FrameType::None;
        }
    }

    void ReadUnit(const Field& record, PawnCardData& unit) {
        ReadCard(record, unit);
        ReadUpgrade(record, _ids.Units, _data.CardUpgrades.Cards);
        // The tier is read before the frame and the looks, which both depend on it. The check
        // keeps the default tier when the key is absent, as Parse would return an empty value.
        if (record["tier"])
            unit.Tier = record["tier"].Parse([](std::string_view text, std::string&) { return TryParseTier(text); });
        unit.Frame = ReadFrame(record, DefaultFrame(unit.Tier));
        unit.StatsForLevel = record["stats"].Required().Parse(ParseStats);
        // Levels count from zero: "2/3 3/4" has two pairs, so the highest level is 1.
        unit.MaxLevel = Count(unit.StatsForLevel) - 1;
        // Needs only the keyword ids, so units can be read before the keywords' own records are.
        unit.Keywords = record["keywords"].Refs(_ids.Keywords);
        unit.Reach = record["reach"].Flag();

        PawnFlags flags = ReadFlags(record["flags"], ScriptWords::PawnFlagWords());
        // The AI keeps its distance only with pawns that carry both.
        if (HasAny(flags, PawnFlags::Shooter)) flags |= PawnFlags::TempWasShooter;
        // Stored as plain bits, so any flag implied by another has to be added before this.
        unit.InitialFlags = ToBits(flags);
        ReadUnitLooks(record, unit);
    }

    static void ReadUnitLooks(const Field& record, PawnCardData& unit) {
        // Decides which kind of picture stands in when the record has no `image`; needs the tier
        // to be set.
        const bool isPerson = HasAny(unit.Tier, UnitTier::Hero | UnitTier::Guide);
        unit.PrefabRef = ReadAddress(record["model"], "model");
        // The default is derived from the model's address, so PrefabRef must be filled first.
        unit.Image = record["image"].Text(WithKind(isPerson ? "portrait" : "figure", unit.PrefabRef));
        unit.BaseOverride = record["base"].Text();
        unit.NoBase = record["no_base"].Flag();
        // The default is 1, not Float's usual 0, so that an unwritten scale leaves the size
        // unchanged.
        unit.ScaleMultiplier = record["scale"].Float(1);
        unit.RandomRotation = record["random_rotation"].Flag();
        unit.HasLongJumpAnimation = record["long_jump"].Flag();
        unit.RangedProjectile = record["projectile"].Text();
        unit.Aura = record["aura"].Text();

        // May be absent as a whole; each lookup below then gives an empty text and no report.
        const Field sounds = record["sounds"];
        unit.OnSummonSfx = sounds["summon"].Text();
        unit.OnAttackSfx = sounds["attack"].Text();
        unit.OnHitSfx = sounds["hit"].Text();
        unit.OnDeathSfx = sounds["death"].Text();
        unit.OnPhaseInSfx = sounds["phase_in"].Text();
        unit.OnPhaseOutSfx = sounds["phase_out"].Text();
    }

    void ReadSpell(const Field& record, SpellCardData& spell) {
        ReadCard(record, spell);
        // Spells share the upgrade list with units; skills have a separate one.
        spell.IsUpgraded = ReadUpgrade(record, _ids.Spells, _data.CardUpgrades.Cards);
        spell.Frame = ReadFrame(record);
        spell.Image = ReadAddress(record["icon"], "picture");
        // The effect is stored under the spell's own id, and the card keeps only that id.
        spell.Effect = ReadAimedEffect(record);
        spell.DescriptionLocIds = ReadDescriptionIds(record);
        spell.AIFlags = ReadFlags(record["ai"], AIFlagWords);
    }

    void ReadSkill(const Field& record, SkillData& skill) {
        // Also records this skill among its basic version's options, so the call is needed for
        // more than its result.
        skill.IsUpgraded = ReadUpgrade(record, _ids.HeroSkills, _data.CardUpgrades.Skills);
        skill.Cost = record["cost"].Int();
        skill.Icon = ReadAddress(record["icon"], "picture");
        skill.Effect = ReadAimedEffect(record);
        skill.RelatedTerms = record["terms"].Texts();
        skill.DescriptionLocIds = ReadDescriptionIds(record);
        skill.ConsumesEmbers = record["embers"].Flag();
        skill.Frame = ReadFrame(record);
    }

    void ReadOrb(const Field& record, UpgradeOrb& orb) {
        orb.Tier = record["tier"].Parse(UpgradeOrb::TryParseKind);
        orb.Reach = record["reach"].Flag();
        // A single line that defaults to the record's id, unlike the lists of ids that spells and
        // skills have.
        orb.LocalizationLine = record["text"].Text(record.Id());
        orb.NewStyleKeywords = record["keywords"].Refs(_ids.Keywords);
        orb.Sprite = ReadAddress(record["icon"], "picture");
        orb.RelatedTerms = record["terms"].Texts();
        orb.Sets = record["sets"].Texts();
    }

    void ReadKeyword(const Field& record, KeywordData& keyword) {
        keyword.LocalizationId = ReadTextId(record);
        keyword.Display = record["style"].Choice(StyleWords);
        keyword.RelatedTerms = record["terms"].Texts();
        keyword.Triggers = ReadTriggers(record);
        keyword.Icon = ReadAddress(record["icon"], "picture");
        keyword.StatusIcon = record["status_icon"].Text();
        keyword.AuraPersistent = record["aura"].Text();
        keyword.AIBonus = record["ai_bonus"].Float();
        // The neutral value for a factor is 1, as it is 0 for the bonus above; with 0 here, any
        // product with it would be zero.
        keyword.AIMultiplier = record["ai_multiplier"].Float(1);
        // Each area becomes an influence of its own. A keyword without `guards` skips the loop and
        // keeps its default mask.
        for (const Field& area : record["guards"].Items()) {
            SelectorTable selector = ReadSelector(area);
            keyword.InfluenceMask = KeywordInfluenceKind::RedirectAttack;
            // Only the definitions are moved out of the selector; MainSelector is a separate
            // member and can still be read after it.
            keyword.Influence.push_back(
                {keyword.InfluenceMask, {}, std::move(selector.Definitions), selector.MainSelector});
        }
    }

    void ReadRule(const Field& record, EnviroRule& rule) {
        rule.LocId = ReadTextId(record);
        rule.Image = ReadAddress(record["icon"], "picture");
        rule.RelatedTerms = record["terms"].Texts();
        rule.Triggers = ReadTriggers(record);
    }

    void ReadEnhancement(const Field& record, Enhancement& enhancement) {
        enhancement.Tier = record["tier"].Choice(EnhancementTierWords);
        enhancement.Image = ReadAddress(record["icon"], "picture");
        enhancement.RelatedTerms = record["terms"].Texts();
        enhancement.Sets = record["sets"].Texts();
        enhancement.Triggers = ReadTriggers(record);
        // These are commands, read by the builder. They do not pass through ReadScript, so the
        // checks in CheckAction do not apply to them.
        enhancement.OnAdded = _builder.ReadCommands(record["gained"]);
        enhancement.OnRemoved = _builder.ReadCommands(record["lost"]);
    }

    void ReadSpecialHex(const Field& record, SpecialHexData& hex) {
        hex.LocalizationId = ReadTextId(record);
        hex.Prefab = ReadAddress(record["model"], "model");
        hex.ReplacementHexPrefab = record["ground"].Text();
        hex.RandomizeRotation = record["random_rotation"].Flag();
        hex.RelatedTerms = record["terms"].Texts();
        // Read before `unwalkable`, whose default depends on it.
        hex.Type = record["totem"].Flag() ? SpecialHexType::Totem : SpecialHexType::Field;
        hex.BlocksLoS = record["blocks_sight"].Flag();
        // A totem blocks movement unless the record says `unwalkable = false`; a field does so
        // only if it says true.
        hex.Unwalkable = record["unwalkable"].Flag(hex.Type == SpecialHexType::Totem);
        // An unwalkable hex is never a spawn place, even with `no_spawn = false`. The key stays on
        // the left of the ||: on the right it would be skipped for unwalkable hexes, never marked
        // as read, and then reported as unknown.
        hex.NoSpawn = record["no_spawn"].Flag() || hex.Unwalkable;
        hex.HasHex = record["has_hex"].Flag(true);

        for (const Field& entry : record["on"].Entries()) {
            // Works as in ReadTriggers, but with the hex's own trigger words and with the slots
            // stored directly on the hex.
            auto slot = entry.ParseText(std::string(entry.Key()), ParseHexTriggerKey);
            for (const Field& script : entry.Items()) {
                slot.Script = ReadScript(script);
                hex.Slots.push_back(slot);
            }
        }
    }

    void ReadDelayedEffect(const Field& record, DelayedEffect& delayed) {
        // Stores script and visuals in the shared effect table and keeps the id. Nobody aims a
        // delayed effect here, so no selectors are read.
        delayed.Effect = ReadEffect(record);
        delayed.LocId = ReadTextId(record);
        delayed.Prefab = ReadAddress(record["model"], "model");
        delayed.SpawnVFX = record["spawn_effect"].Text();
        delayed.OnSpawnVFX = record["landing_effect"].Text();
        delayed.RelatedTerms = record["terms"].Texts();
    }

    // The parser is constructed from _data and _ids, and members are initialised in the order
    // declared, so _parser must stay below them.
    ContentBuilder& _builder;
    const IdAllocator& _ids;
    StaticData& _data;
    EffectScriptParser _parser;
};

} // namespace

// The loader lives only for this call; what it reads stays in the builder's data.
void ContentBuilder::LoadCards() {
    CardLoader(*this).LoadCards();
}

// Must follow LoadCards, which makes room for the effects that delayed records write.
void ContentBuilder::LoadScriptedRules() {
    CardLoader(*this).LoadRules();
}

} // namespace veyrun
