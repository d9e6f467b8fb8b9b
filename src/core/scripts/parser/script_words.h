#pragma once

/// The vocabulary of the effect-script language: for every word, what it compiles to and which arguments it takes.

#include "core/battle/board/board_manager.h"
#include "core/battle/pawns/pawn_flags.h"
#include "core/import/word_table.h"
#include "core/scripts/script_action.h"
#include "core/scripts/values/script_value_definitions.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace veyrun::ScriptWords {

/// What stands in one place of an argument list. Unless noted, it is stored as one number in one slot.
enum class Arg {
    None,
    Selector,
    Expression,
    /// An expression counting the stacks of the modifier in the slot before; a negative constant flips that modifier.
    SignedStacks,
    Direction,
    /// A direction read for what it asks of the script, and kept in no slot.
    UnkeptDirection,
    Number,
    Boolean,
    /// Two slots: the unit and the level after its optional `@`.
    LeveledUnit,
    Unit,
    /// A unit to look for on the board.
    SoughtUnit,
    Card,
    Keyword,
    /// A keyword to look for on a pawn.
    SoughtKeyword,
    Modifier,
    /// Two slots: a flag set as `PawnFlagsUtils::ToSerialized` splits it.
    PawnFlag,
    /// As `PawnFlag`, remembering that the ability to shoot was granted rather than native.
    GrantedPawnFlag,
    HexFlag,
    PlayerFlag,
    TriggerFlag,
    Player,
    /// `ally` or `enemy`, as player `One` or `Two`.
    LosSide,
    Mask,
    /// Masks joined by `|`.
    MaskList,
    /// An unknown name fails the script with a message in its error text.
    SpellEffect,
    /// An unknown name fails the script with a message in the engine log only.
    LoggedSpellEffect,
    /// An unknown name fails the script without a message.
    QuietSpellEffect,
    /// -1 for the word `none`; otherwise as `QuietSpellEffect`.
    SpellEffectOrNone,
    RandomEffects,
    DelayedEffect,
    SpecialHex,
    SoughtSpecialHex,
    EnviroRule,
    SoughtEnviroRule,
    Enhancement,
    Achievement,
    AchievementCounter,
    Counter,
    Mastery,
    Vfx,
    /// Kept as text, in no slot.
    Name,
    /// Kept as a list of hexes, in no slot.
    Area,
};

inline constexpr std::size_t SlotCount = 6;

/// An argument and the slot it fills. Slots are the entry's integer fields in order: `Selector` and `Arg1` to `Arg5`
/// of an action; `RelSelector`, `IntValue`, `IntValue1` and `RelTargetMask` of a selector; `Arg0` to `Arg2` of a value.
struct Param {
    Arg Kind = Arg::None;
    std::size_t Slot = 0;
};

/// The arguments in the order they are written; unused places are `None`.
using Params = std::array<Param, 5>;

enum class Syntax {
    /// `word(arguments)`
    Call,
    /// The word alone.
    Bare,
    /// The word alone, compiled once for the whole script.
    BuiltIn,
    /// `word` or `word(0.5)`
    Scaled,
    /// `word(a, b, ...)` with two or more expressions.
    Folded,
};

template <class Kind>
struct Form {
    std::string_view Text;
    Kind Type;
    Params Parameters{};
    Syntax Written = Syntax::Call;
};

std::span<const Form<ScriptAction::ActionType>> Actions();
std::span<const Form<HexSelector::Kind>> Selectors();
std::span<const Form<IntValueDefinition::Kind>> Values();
std::span<const Word<DirectionDefinition::Kind>> Directions();
std::span<const Word<PawnFlags>> PawnFlagWords();
std::span<const Word<HexFlags>> HexFlagWords();

template <class Kind>
const Form<Kind>* Find(std::span<const Form<Kind>> table, std::string_view word) {
    const auto row = std::ranges::find(table, word, &Form<Kind>::Text);
    return row == table.end() ? nullptr : &*row;
}

} // namespace veyrun::ScriptWords
