// The part of `ScriptCompiler` that reads argument lists.

#include "base/log.h"
#include "base/numbers.h"
#include "core/battle/objectives/objective_set.h"
#include "core/data/presentation_refs.h"
#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/scripts/parser/script_compiler.h"
#include "core/util/arrays.h"

namespace veyrun {

using ScriptWords::Arg;

// Reads one statement's arguments in the order of `params`, each into the slot that its parameter
// names. The list may be shorter than its container, and the first `Arg::None` ends it.
ScriptCompiler::Arguments ScriptCompiler::ParseArguments(const ScriptWords::Params& params) {
    Arguments args;
    _tokens.Eat(Token::Kind::Paren_Left);
    for (const ScriptWords::Param& param : params) {
        if (param.Kind == Arg::None) break;
        // The first parameter is told by its address, so the loop has to bind by reference; with a
        // copy, a comma would be wanted before the first argument too.
        if (&param != &params.front()) EatPunctuation(Token::Kind::Comma);
        ParseArgument(param, args);
        // A record that does not exist ends the statement at once.
        if (_rejected) break;
    }
    EatPunctuation(Token::Kind::Paren_Right);
    return args;
}

// Some kinds reach beyond their own slot: a leveled unit and the pawn flags also write the next
// one, and signed stacks may rewrite the one before. A parameter list has to lay out its slots
// accordingly.
void ScriptCompiler::ParseArgument(ScriptWords::Param param, Arguments& args) {
    int& slot = args.Slots[param.Slot];
    switch (param.Kind) {
    case Arg::Name: args.Name = _tokens.GetString(); break;
    case Arg::Area: args.Area = ParseFunctions::ParseAreaBlock(_tokens, _error); break;
    // Parsed to move past its tokens and report faults; the resulting index is dropped and the
    // slot left alone.
    case Arg::UnkeptDirection: ParseDirectionDefinition(); break;
    // The preceding slot must already hold the modifier, so the modifier has to come earlier in
    // the statement than its amount.
    case Arg::SignedStacks: slot = ParseSignedStacks(args.Slots[param.Slot - 1]); break;
    case Arg::LeveledUnit:
        slot = ParseWordArgument(param.Kind, _tokens.GetString());
        // The level is optional. Without the at sign the next slot keeps the value it had.
        if (_tokens.TryEat(Token::Kind::At)) args.Slots[param.Slot + 1] = _tokens.GetInt();
        break;
    case Arg::PawnFlag:
    case Arg::GrantedPawnFlag: {
        PawnFlags flags = ParsePawnFlag();
        // Granting `Shooter` also sets `TempWasShooter`; a plain `PawnFlag` argument stays exactly
        // as written.
        if (param.Kind == Arg::GrantedPawnFlag && flags == PawnFlags::Shooter) flags |= PawnFlags::TempWasShooter;
        const auto [high, low] = PawnFlagsUtils::ToSerialized(flags);
        slot = high;
        args.Slots[param.Slot + 1] = low;
        break;
    }
    default: slot = ParseOneSlotArgument(param.Kind);
    }
}

// Selectors, expressions and directions return an index into a table of the script, which a run
// looks up later, while a number returns its own value. Kinds not listed here are a single word,
// taken from the tokens and passed on.
int ScriptCompiler::ParseOneSlotArgument(Arg kind) {
    switch (kind) {
    case Arg::Selector: return ParseSelector();
    case Arg::Expression: return ParseIntValue();
    case Arg::Direction: return ParseDirectionDefinition();
    case Arg::Number: return _tokens.GetInt();
    case Arg::RandomEffects: return ParseRandomEffects();
    case Arg::PlayerFlag: return ToBits(ParseFunctions::ParsePlayerFlags(_tokens, _error));
    case Arg::TriggerFlag: return ToBits(ParseFunctions::ParseTriggerFlag(_tokens, _error));
    case Arg::MaskList: return ToBits(ParseFunctions::TryParseTargetMask(_tokens, _error).value_or(TargetMask::Any));
    default: return ParseWordArgument(kind, _tokens.GetString());
    }
}

// Each path returns some value even for a bad word, so that parsing can go on; the fallback only
// fills the slot, as a reported fault makes the whole parse fail.
int ScriptCompiler::ParseWordArgument(Arg kind, const std::string& word) {
    switch (kind) {
    case Arg::Boolean: return word == "true";
    case Arg::Counter: return CounterNameHash(word);
    case Arg::Player: return ToBits(ParseFunctions::TryParsePlayerId(word, _error).value_or(PlayerId::Invalid));
    case Arg::Mastery: return ToBits(ParseFunctions::TryReadDifficultyId(word, _error).value_or(DifficultyMod::None));
    case Arg::LosSide:
        if (word != "ally" && word != "enemy") return EmitError("Invalid could_be_in_los faction {}", word);
        // The sides are fixed players here, `ally` for `One` and `enemy` for `Two`, whoever owns
        // the script.
        return ToBits(word == "ally" ? PlayerId::One : PlayerId::Two);
    case Arg::Mask: {
        TargetMask mask = TargetMask::Any;
        TargetFilter::TryParseTargetMask(word, _error, mask);
        return ToBits(mask);
    }
    case Arg::Modifier: {
        // `Modifier::Parse` answers `Unknown` and is not given the error string, so the fault is
        // reported here.
        const Modifier::Kind modifier = Modifier::Parse(word);
        return modifier != Modifier::Kind::Unknown ? ToBits(modifier) : EmitError("Unknown modifier {}", word);
    }
    case Arg::HexFlag: {
        const auto flag = FindWord(ScriptWords::HexFlagWords(), word);
        return flag ? ToBits(*flag) : EmitError("Invalid hex flag {}", word);
    }
    default: return FindRecord(kind, word);
    }
}

// Several kinds search the same table and differ only in the message for a missing name, such as
// the three for units.
int ScriptCompiler::FindRecord(Arg kind, const std::string& word) {
    // Generic because the tables return different types; all it needs is a test for presence and
    // `GetId()`.
    const auto found = [&](const auto& id, fmt::format_string<const std::string&> otherwise) {
        return id ? id->GetId() : EmitError(otherwise, word);
    };
    // clang-format off
    switch (kind) {
    case Arg::LeveledUnit: return found(_ids.Units.TryGet(word), "Invalid unit id {}");
    case Arg::Unit: return found(_ids.Units.TryGet(word), "Unit {} is not defined");
    case Arg::SoughtUnit: return found(_ids.Units.TryGet(word), "Undefined unit {}");
    case Arg::Card: return found(_ids.TryGetCard(word), "Card {} is not defined");
    case Arg::Keyword: return found(_ids.Keywords.TryGet(word), "Unknown keyword {}");
    case Arg::SoughtKeyword: return found(_ids.Keywords.TryGet(word), "Keyword {} not found");
    case Arg::SpellEffect: return found(_ids.SpellEffects.TryGet(word), "Spell effect {} not found");
    case Arg::LoggedSpellEffect:
    case Arg::QuietSpellEffect:
    case Arg::SpellEffectOrNone: return FindSpellEffect(kind, word);
    case Arg::DelayedEffect: return found(_ids.DelayedEffects.TryGet(word), "Delayed effect {} not found");
    case Arg::SpecialHex: return found(_ids.SpecialHexes.TryGet(word), "Special hex {} not found");
    case Arg::SoughtSpecialHex: return found(_ids.SpecialHexes.TryGet(word), "Special hex {} is not defined");
    case Arg::EnviroRule: return found(_ids.EnviroRules.TryGet(word), "Enviro rule {} is not defined");
    case Arg::SoughtEnviroRule: return found(_ids.EnviroRules.TryGet(word), "Enviro rule {} not found.");
    case Arg::Enhancement: return found(_ids.Enhancements.TryGet(word), "Enhancement {} is not defined");
    case Arg::Achievement: return found(_ids.Achievements.TryGet(word), "Achievement {} is not defined");
    case Arg::AchievementCounter:
        return found(_ids.AchievementCounters.TryGet(word), "Achievement counter {} is not defined");
    case Arg::Vfx: return found(_vfxData.TryFindByName(word), "VFX {} is not defined");
    default: return EmitError("Unexpected argument {}", word);
    }
    // clang-format on
}

// Unlike the other lookups, an unknown name emits no error here. It sets `_rejected`, which stops
// `ParseArguments` from reading further parameters, and only the logged kind leaves a message.
int ScriptCompiler::FindSpellEffect(Arg kind, const std::string& word) {
    // `none` gives the same `Invalid` as an unknown name but does not reject the statement, so the
    // action is kept with no effect to run.
    if (kind == Arg::SpellEffectOrNone && word == "none") return Invalid;
    if (const auto effect = _ids.SpellEffects.TryGet(word)) return effect->GetId();
    if (kind == Arg::LoggedSpellEffect) LogError("Spell effect {} not found", word);
    _rejected = true;
    return Invalid;
}

// Turns a negative constant amount into a positive amount of the opposite modifier: -2 stacks
// become 2 stacks of what `OppositeOf` gives, written back through `modifier`. Returns the index
// of the amount.
int ScriptCompiler::ParseSignedStacks(int& modifier) {
    auto& values = _script.ValueDefinitions.IntValues;
    // Taken before parsing, so that an index at or above it marks an entry which this argument has
    // just made.
    const int firstNew = Count(values);
    const int index = ParseIntValue();
    // After a failure the index may not point at an entry, so it must not be used below.
    if (Failed()) return Invalid;

    IntValueDefinition& amount = values[static_cast<std::size_t>(index)];
    // Only a constant has a sign known now; any other expression is evaluated when the script runs
    // and keeps its modifier. Zero also passes unchanged.
    if (amount.Type != IntValueDefinition::Kind::Constant || amount.Arg0 >= 0) return index;

    modifier = ToBits(Modifier::OppositeOf(static_cast<Modifier::Kind>(modifier)));
    // Built as a value of its own before the table can grow, since adding an entry may move the
    // others and leave `amount` dangling.
    const IntValueDefinition negated{IntValueDefinition::Kind::Constant, WrappingSubtract(0, amount.Arg0)};
    // A named constant has other readers.
    if (index < firstNew) return AddEntry(values, negated);
    // An entry made by this argument has no other reader yet, so it can be changed in place. With
    // three entries beforehand, index 3 is rewritten here, while index 1 would have been left
    // alone and given a negated copy.
    amount = negated;
    return index;
}

// Reads one or more pairs of name and weight, parted by commas. For weights 1 and 3, the entry
// holds two effects beside weights {1, 3}, matched by position, so both lists must grow together.
int ScriptCompiler::ParseRandomEffects() {
    std::vector<SpellEffectId> effects;
    std::vector<float> weights;
    do {
        const auto effect = _ids.SpellEffects.TryGet(_tokens.GetString());
        // An unknown name ends the list; the statement then fails on the rest of it, where it wants `)`. With no
        // weight after it there would be no rest to fail on, and the list would keep an effect that does not exist.
        if (!effect) {
            effects.emplace_back(Invalid);
            if (_tokens.Current.Type != Token::Kind::Colon) _tokens.Eat(Token::Kind::Colon);
            break;
        }
        effects.push_back(*effect);
        _tokens.Eat(Token::Kind::Colon);
        weights.push_back(static_cast<float>(_tokens.GetInt()));
    } while (!Failed() && _tokens.TryEat(Token::Kind::Comma));
    return AddEntry(_script.RandomSpellEffects, {std::move(effects), RandomIntWithWeights(weights)});
}

// An unknown word is reported and gives `None`, so the caller can split and store the result
// without a check of its own.
PawnFlags ScriptCompiler::ParsePawnFlag() {
    const std::string word = _tokens.GetString();
    const auto flag = FindWord(ScriptWords::PawnFlagWords(), word);
    if (!flag) EmitError("Undefined flag {}", word);
    return flag.value_or(PawnFlags::None);
}

} // namespace veyrun
