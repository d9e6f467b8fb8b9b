/*
 * Fills the achievements page from the player's profile. The constructor creates the hero tiles,
 * the guide rows and the achievement frames once and links them for the gamepad; Show then updates
 * the same widgets each time. SelectHero redraws the guide rows for one hero, both from Show and
 * on a click on a hero's tile. Because rows and frames are reused, their Show or Display and their
 * ShowUnknown must each undo what the other set.
 */
#include "game/menus/profile/achievements_tab.h"

#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "game/menus/experience_panel.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/selection/rewards_preview_panel.h"
#include "game/menus/shared_menus.h"
#include "game/presentation/pictures.h"
#include "game/ui/ui_scene_controller.h"

#include <algorithm>

namespace veyrun {
namespace {

constexpr float RowHeight = 88;

/// The laurel's metal, by the most handicaps that a run with the guide was won under.
constexpr VictoryFrame VictoryFrames[] = {
    {0, Color::Hex(0xc0824a)},
    {3, Color::Hex(0xd9dee8)},
    {6, theme::BrightGold},
};

/// Shows what `describe` puts into the details view while the tile is pointed at.
void BindDetails(HexTileButton& tile, std::function<void(CardDetailsPresenter&)> describe,
                 HexButton::Callback onClick = {}) {
    // Each tile gets its own callbacks, so the index that they receive is ignored.
    tile.Init(
        0, std::move(onClick), [&tile, describe = std::move(describe)](int) { describe(MenuDetails::Beside(tile)); },
        [&tile](int) { MenuDetails::Leave(tile); });
}

Widget& AddSection(Widget& parent, std::string name, std::string_view heading) {
    Widget& section = parent.Add(std::move(name), Column(6));
    section.Add<Label>("Heading", UiTerm(heading), theme::Heading.Sized(30).Centered());
    return section;
}

} // namespace

const VictoryFrame* VictoryFrameFor(int bestCompleted) {
    const VictoryFrame* reached = nullptr;
    // The last match wins, so the table must stay in ascending order. With 4 handicaps the entries
    // for 0 and 3 match and the one for 3 is returned; -1 matches none and leaves null.
    for (const VictoryFrame& frame : VictoryFrames)
        if (frame.MinimumLevel <= bestCompleted) reached = &frame;
    return reached;
}

/// An achievement's icon, lit once it is completed; its star is gold then and hollow grey until then.
class AchievementFrame final : public HexTileButton {
public:
    explicit AchievementFrame(float height)
        : HexTileButton(height),
          _star(Add<Image>("Star", At(Anchor::BottomRight, {6, 0}).Sized(32), "icon:round-star", theme::BrightGold)) {
        Hex.Accent = theme::Attack;
        _star.Shadow = theme::Ink;
    }

    void Display(AchievementId achievement) {
        // Read anew on every call, so showing the page again picks up achievements completed
        // since.
        const bool completed = PlayerProfile::Current().CompletedAchievements.Contains(achievement);
        ShowPicture(achievement->FinishedIcon, completed);
        ShowStar(completed);
        BindDetails(*this, [achievement](CardDetailsPresenter& details) { details.DisplayAchievement(achievement); });
    }

    void ShowUnknown() {
        ShowLocked();
        // Replaces the callbacks of an earlier Display, which would go on describing an
        // achievement that the tile no longer shows.
        Init(nullptr);
        ShowStar(false);
    }

private:
    void ShowStar(bool completed) {
        _star.Color = completed ? Gradient(theme::BrightGold) : Gradient(theme::Mist.WithAlpha(0.35f));
    }

    Image& _star;
};

/// A guide, the most handicaps that a run with them was won under, and their achievements.
class GuideAchievementCompletionDisplay final : public Widget {
public:
    explicit GuideAchievementCompletionDisplay(MenuTooltip& tooltip)
        : Widget(Row(12)), _guide(Add<HexTileButton>("Guide", RowHeight)),
          _victory(Add("Victory", Sized(190, 56), Row(4).Padded({8, 0}))),
          _completionMark(_victory.Add<Image>("CompletionMark", Sized(40), "icon:laurel-crown")),
          _stars{&_victory.Add<Image>("Star1", Sized(38), "icon:round-star"),
                 &_victory.Add<Image>("Star2", Sized(38), "icon:round-star")},
          _masteryLevel(_victory.Add<Label>("Mastery", Grow(), theme::Number.Colored(theme::BrightGold))) {
        tooltip.Explain(_victory, "UI_unlock_win_with_guide");
        for (size_t i = 0; i < _frames.size(); ++i)
            _frames[i] = &Add<AchievementFrame>(fmt::format("Frame{}", i), RowHeight - 4);
    }

    /// `bestCompleted` is -1 without a victory.
    void Show(GuideId guide, int bestCompleted) {
        _guide.ShowPicture(UnitPortrait(guide->GuideCard));
        _guide.Hex.UpgradedHighlight(FrameType::Guide);
        const VictoryFrame* reached = VictoryFrameFor(bestCompleted);
        _completionMark.Color = reached ? Gradient(reached->Mark) : Gradient(theme::Mist.WithAlpha(0.25f));
        _completionMark.SetActive(true);
        BindDetails(_guide,
                    [guide](CardDetailsPresenter& details) { details.DisplayGuide(guide, {}, MenuFactions()); });
        // A victory without handicaps counts as 0 and lights the first star, while -1 does not.
        // The second star needs the number of handicaps set in the configuration.
        const std::array starLevels{0, Config::Talents::MasteryRequiredForTalentScoreFromGuideWin};
        for (size_t i = 0; i < _stars.size(); ++i)
            _stars[i]->Color =
                bestCompleted >= starLevels[i] ? theme::GoldFrame : Gradient(theme::Mist.WithAlpha(0.18f));
        // A victory without handicaps shows no number; the laurel and the first star already tell
        // of it.
        _masteryLevel.SetText(bestCompleted >= 1 ? std::to_string(bestCompleted) : "");
        // ShowUnknown turns both of these off, and the row may have been unknown before.
        _victory.Opacity = 1;
        _victory.Interactive = true;

        // Looked up by the base guide, whereas victories are kept under the id of the selected
        // hero's guide: changing the hero changes the victories and not the achievements' source.
        const auto& achievements =
            StaticData::Load().Achievements.GuideAchievements.at(size_t(guide->BaseId.Idx)).Achievements;
        // A guide with fewer achievements than frames leaves the rest locked; achievements beyond
        // the last frame are not shown.
        for (size_t i = 0; i < _frames.size(); ++i)
            i < achievements.size() ? _frames[i]->Display(achievements[i]) : _frames[i]->ShowUnknown();
    }

    void ShowUnknown() {
        _guide.ShowLocked();
        _guide.Hex.UpgradedHighlight(FrameType::None);
        _guide.Init(nullptr);
        _completionMark.SetActive(false);
        _victory.Opacity = 0;
        _victory.Interactive = false;
        for (AchievementFrame* frame : _frames)
            frame->ShowUnknown();
    }

    /// The guide's tile, then its three frames.
    void AppendLeaves(GamepadNavigation::Nodes& leaves) const {
        leaves.push_back(&_guide.Leaf());
        for (const AchievementFrame* frame : _frames)
            leaves.push_back(&frame->Leaf());
    }

private:
    // The order of these members matters: they are initialised in it, and the mark, the stars and
    // the number are added to `_victory`, which must exist by then.
    HexTileButton& _guide;
    Widget& _victory;
    Image& _completionMark;
    std::array<Image*, 2> _stars;
    Label& _masteryLevel;
    std::array<AchievementFrame*, Achievement::AchievementsPerGuide> _frames{};
};

AchievementsTab::AchievementsTab(UISceneController& controller, RewardsPreviewPanel& rewardsPreview)
    : ProfileTab(Column(10)) {
    AddComponent<AutoNavigation>();
    auto& tooltip = Add<MenuTooltip>("Tooltip");
    Widget& top = Add("Top", Row(20));
    // A tile's place is its hero's id, which SelectHero counts on.
    _heroes = {&top.Add<HexTileButton>("Lady", 124.0f), &top.Add<HexTileButton>("Vuzo", 124.0f)};
    _experience = &top.Add<ExperiencePanel>("Experience", Grow());
    _experience->Style = {};
    _leafSummaryButton = &top.Add<MirelButton>("TalentScore", Width(400), UiTerm("UI_talent_score"));
    _leafSummaryButton
        ->Init([&rewardsPreview, &controller] {
            // Must precede the push: the profile screen's Hide checks whether the preview is
            // active to decide if it stays visible.
            rewardsPreview.Show();
            controller.PushScreen(rewardsPreview);
        })
        .WithPrompt(ButtonType::SecondaryConfirm);
    _leafSummaryButton->Glyph().SetSource("icon:oak-leaf");
    AddDivider(*this);

    Widget& body = Add("Body", Row().Aligned(Align::Start).Justified(Align::Stretch).Padded({16, 0}));
    Widget& guides = AddSection(body, "Guides", "UI_achievements_Guides");
    // The guide's name becomes the widget's name, which SelectHero later uses as the key to find
    // the guide. A renamed row would no longer be found and would show as unknown.
    for (const std::string_view guide : Config::Achievements::GuidesOrder)
        _guides.push_back(&guides.Add<GuideAchievementCompletionDisplay>(std::string(guide), tooltip));

    const AchievementsData& data = StaticData::Load().Achievements;
    const GamepadNavigation::Nodes general = AddCategory(body, "General", data.GeneralAchievements);
    Widget& last = body.Add("Places", Column(32));
    const GamepadNavigation::Nodes worlds = AddCategory(last, "Worlds", data.WorldAchievements);
    const GamepadNavigation::Nodes bosses = AddCategory(last, "Bosses", data.BossAchievements);
    LinkColumns(general, worlds);
    LinkColumns(worlds, bosses);

    GamepadNavigation::Nodes rows;
    for (const GuideAchievementCompletionDisplay* row : _guides)
        row->AppendLeaves(rows);
    // The width must equal the number of leaves that AppendLeaves adds for a row, or the links
    // would run askew across the rows.
    GamepadNavigation::ConnectGrid(rows, 1 + Achievement::AchievementsPerGuide);
}

// Each column of a category leads down into the same column of the next one.
void AchievementsTab::LinkColumns(const GamepadNavigation::Nodes& upper, const GamepadNavigation::Nodes& lower) {
    for (size_t column = 0; column < std::min<size_t>(FramesPerRow, lower.size()); ++column) {
        // Also keeps the unsigned subtraction below from wrapping around when the upper category
        // is empty or shorter than a row.
        if (column >= upper.size()) break;
        // The last tile in this column, even if the bottom row is not full. With 10 tiles in rows
        // of 4, column 1 gives 1 + 8 / 4 * 4 = 9, and column 2 gives 2 + 7 / 4 * 4 = 6, one row
        // higher.
        const size_t lowest = column + (upper.size() - 1 - column) / FramesPerRow * FramesPerRow;
        upper[lowest]->Down = lower[column];
        lower[column]->Up = upper[lowest];
    }
}

GamepadNavigation::Nodes AchievementsTab::AddCategory(Widget& parent, std::string name,
                                                      std::span<const AchievementId> achievements) {
    // The heading's term is made from the section's name, as \"UI_achievements_Worlds\" from
    // \"Worlds\", so a new category needs a term to match.
    Widget& grid =
        AddSection(parent, name, "UI_achievements_" + name).Add("Frames", Grid(FramesPerRow, HexSize(100), {12, 10}));
    GamepadNavigation::Nodes leaves;
    for (const AchievementId achievement : achievements) {
        // Show walks this list to refresh the frames of all categories; the guides' frames are
        // refreshed by their rows instead.
        _frames.emplace_back(&grid.Add<AchievementFrame>(achievement->StringId, 100.0f), achievement);
        leaves.push_back(&_frames.back().first->Leaf());
    }
    GamepadNavigation::ConnectGrid(leaves, FramesPerRow);
    return leaves;
}

void AchievementsTab::Show() {
    const PlayerProfile& profile = PlayerProfile::Current();
    _experience->ShowBar(profile.CurrentLevel, profile.ExperienceOnCurrentLevel);
    // The score is captured by value, so it stays as it was at this Show until the next one.
    _leafSummaryButton->Caption().SetTerm(UiTerm("UI_talent_score"),
                                          [score = profile.CalcTalentScore()](const std::string& text) {
                                              return fmt::format("{}  <b>{}</b>", text, score);
                                          });
    for (const auto& [frame, achievement] : _frames)
        frame->Display(achievement);
    // Any stored hero other than 1 falls back to hero 0. This call is also what fills the guides'
    // rows.
    SelectHero(HeroId(profile.SelectedHero == HeroId(1) ? 1 : 0));
}

void AchievementsTab::SelectHero(HeroId selected) {
    const PlayerProfile& profile = PlayerProfile::Current();
    for (int index = 0; HexTileButton * tile : _heroes) {
        // Counted up before the skip below, so that a locked tile does not shift the heroes after
        // it.
        const HeroId hero(index++);
        if (IsVuzo(hero) && !profile.VuzoUnlocked) {
            tile->ShowLocked();
            continue;
        }
        // The leave callback keeps this value, so each selection has to bind the unlocked tiles
        // again for them to return to the right state.
        const bool lit = hero == selected;
        tile->ShowPicture(UnitPortrait(hero->HeroCard), lit);
        // The hero under the pointer lights up, and goes back to grey unless selected.
        tile->Init(
            0, [this, hero](int) { SelectHero(hero); },
            [tile, hero](int) {
                tile->Light(true);
                MenuDetails::Beside(*tile).DisplayCard({hero->HeroCard, 0}, MenuFactions());
            },
            [tile, lit](int) {
                tile->Light(lit);
                MenuDetails::Leave(*tile);
            });
    }

    const GuideData& guides = StaticData::Load().Guides;
    const auto& victories = IsVuzo(selected) ? profile.BestVictoryForGuideVuzo : profile.BestVictoryForGuideLady;
    for (GuideAchievementCompletionDisplay* row : _guides) {
        const auto base = guides.TryFindById(row->Name);
        // A name that matches no guide is treated like a guide that is still locked.
        if (!base || std::ranges::count(profile.UnlockedGuides, *base) == 0) {
            row->ShowUnknown();
            continue;
        }
        const GuideId guide = guides.GetGuideForHero(selected, *base);
        // The profile stores one more than the handicaps, with 0 for no victory. A stored 0
        // becomes -1 and shows the unfinished mark; a stored 4 becomes 3 and reaches the second
        // laurel.
        row->Show(guide, victories.at(size_t(guide.Idx)) - 1);
    }
}

void AchievementsTab::UpdateGamepadInput(GamepadInputActions& input) {
    // Passes on the button named in its prompt, so the talent score can be opened while the focus
    // is elsewhere on the page.
    _leafSummaryButton->UpdateInput(input.SecondaryConfirm);
}

} // namespace veyrun
