/*
 * Announces whose turn it is with a banner, and lights or dims the hero's portrait to match.
 * SetHeroPortrait comes before the first Show, because the banner reuses that picture on the
 * human's turn.
 */
#include "game/battle_screen/hud/player_turn_indicator.h"

#include "engine/animation/tween.h"

namespace veyrun {
namespace {

struct SideLook {
    std::string_view CaptionId;
    std::string_view Avatar;
    Color Accent;
};

/// By `PlayerId`.
constexpr SideLook SideLooks[] = {
    {"UI_turn_player", "", Color::Hex(0x3f9a6a)},
    {"UI_turn_enemy", "icon:crowned-skull", Color::Hex(0x6a45a8)},
    {"UI_turn_neutral", "icon:paw-print", Color::Hex(0x8f7a48)},
};

constexpr float BannerSeconds = 1.8f;

} // namespace

PlayerTurnIndicator::PlayerTurnIndicator()
    : _hero(Add<HexButton>("Hero", At(Anchor::BottomLeft, {48, -36}), 212.0f)),
      _banner(Add<Box>("Banner", At(Anchor::Top, {0, 20}), theme::Panel, Row(16).Padded({24, 6, 40, 6}))),
      _avatar(_banner.Add<HexButton>("Avatar", 60.0f)), _caption(_banner.Add<Label>("Caption", theme::Heading)) {
    // It only informs, so it takes no part in pointer input.
    Interactive = false;
    _banner.Style.Shape = BoxShape::Lozenge;
    _banner.Style.Corner = 22;
    _banner.Opacity = 0;
}

void PlayerTurnIndicator::SetHeroPortrait(std::string portrait) {
    _heroPortrait = std::move(portrait);
    _hero.Show(0, _heroPortrait, HexStatus::Available, HexButton::CallbackSet::Noop());
}

void PlayerTurnIndicator::Show(PlayerId player) {
    // The table must have an entry for each player that is passed, in the order of the enum.
    const SideLook& look = SideLooks[size_t(player)];
    const bool human = player == PlayerId::One;
    _caption.SetTerm(UiTerm(look.CaptionId));
    _avatar.Accent = look.Accent;
    _avatar.Show(0, human ? _heroPortrait : look.Avatar, HexStatus::Available, HexButton::CallbackSet::Noop());

    // The human's banner has a fade-out waiting. Left alive, it would hide the banner of a turn
    // that begins before it has run.
    KillTweens(*this);
    TweenTo(*this, _hero.Tint, Color().Scaled(human ? 1.0f : 0.55f), 0.3f);
    Animate(*this, 0.25f, [this](float t) {
        _banner.Opacity = t;
        // The banner drops into place as it appears: halfway through it is half opaque and 12
        // above its resting place.
        _banner.Shift.y = -24 * (1 - t);
    });
    // The human needs no reminder for the whole turn: the lit portrait says it.
    if (human) TweenTo(*this, _banner.Opacity, 0.0f, 0.4f).After(BannerSeconds);
}

} // namespace veyrun
