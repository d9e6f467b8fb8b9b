/*
 * Builds and runs the panel where a run's mode, talents and masteries are chosen. The constructor
 * creates every section once, and the Display methods then decide which of them are visible. The
 * profile is the single source of truth: each click goes through Change, which edits the profile,
 * saves it and calls Refresh to redraw the nodes and counters from it. Update runs apart from
 * that, setting the toggles and moving the transition between the modes, which fades the masteries
 * and turns the one-button switch.
 */
#include "game/menus/selection/difficulty_tree.h"

#include "core/battle/sides.h"
#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "engine/canvas/painter.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/selection/chill_mode_button.h"
#include "game/menus/shared_menus.h"
#include "game/ui/controls/mirel_toggle.h"

#include <algorithm>
#include <map>

namespace veyrun {
namespace {

constexpr float NodeHeight = 84;
// Serves both as the gap between talents in a branch and as the length of the line joining them,
// so that the line exactly spans the gap.
constexpr float TalentGap = 52;
constexpr float ChillModeTransitionTime = 0.7f;

std::string_view ModeIcon(bool relaxed) {
    return relaxed ? "icon:campfire" : "icon:mountain-road";
}

template <class Record>
std::vector<Record> SortedBy(std::vector<Record> records, int Record::*place) {
    // The sort is stable, so calls can be chained with the most important key last: by tier, then
    // by branch, gives the branches in order with their tiers ascending inside each.
    std::ranges::stable_sort(records, {}, place);
    return records;
}

} // namespace

/// A talent or a mastery. One that cannot be taken still explains itself.
class DifficultyTreeNode final : public HexTileButton {
public:
    DifficultyTreeNode(std::string icon, Color accent, bool linked)
        : HexTileButton(NodeHeight), _icon(std::move(icon)), _accent(accent), _linked(linked) {
        Sound.Kind = ButtonKind::DifficultyButton;
    }

    void Show(bool unlocked, bool available, bool selected) {
        // A choice that is no longer available is not drawn as selected, even while the settings
        // still contain it.
        _selected = available && selected;
        // The padlock is for what is not yet unlocked. Something unlocked but not available now
        // keeps its own icon and cannot be clicked.
        ShowPicture(unlocked ? _icon : "icon:padlock", available);
        SetInteractable(available);
        Hex.Accent = _selected ? _accent : Color::Hex(0x2a4650);
        Hex.HighlightSelected(_selected);
    }

private:
    void Draw(Painter& painter) override {
        const glm::vec2 left = LocalRect().At(Anchor::Left);
        // Drawn before the tile itself, so the tile lies on top of the line's end. The line starts
        // TalentGap to the left of this tile, outside its own rectangle.
        if (_linked)
            painter.DrawLine(left - glm::vec2(TalentGap, 0), left, _selected ? 4 : 2,
                             _selected ? theme::BrightGold : theme::Mist.WithAlpha(0.3f));
        HexTileButton::Draw(painter);
    }

    std::string _icon;
    Color _accent;
    /// To the talent before it in its branch.
    bool _linked;
    bool _selected = false;
};

// Sections are added in the order they appear in the column. _modes and _modeRoot are two forms of
// the same switch, and Display and its variants keep just one of them active.
DifficultyTree::DifficultyTree()
    : Box(theme::Panel, Column(12).Padded({32, 24})), _tooltip(Add<MenuTooltip>("Tooltip")) {
    Place = Width(680);
    BlocksPointer = true;
    _modes = &Add("Modes", Grid(2, glm::vec2(Auto), {16, 0}));
    // Must be in place before AddMode, which fetches the group from the row to join its toggle to
    // it.
    _modes->AddComponent<MirelToggleGroup>(MirelToggleGroup::Kind::AlwaysOne);
    _journeyModeButton = &AddMode(*_modes, false);
    _chillModeButton = &AddMode(*_modes, true);

    _modeRoot = &Add("Mode", Column(24).Padded({24, 32}));
    const auto light = [](Painter& painter, const Rect& area) {
        painter.DrawGlow(Rect::Around(area.Center(), glm::vec2(area.Height() * 1.4f)), theme::Gold.WithAlpha(0.25f));
    };
    _chillModeSwitch =
        &_modeRoot->Add<Drawing>("Light", Height(360), light).Add<ChillModeButton>("ModeSwitch", At(Anchor::Center));
    _chillModeSwitch->Init(
        [this] {
            // Flips whichever mode the profile holds at the moment of the click. The hover text is
            // likewise chosen when it is shown, so it is right after a flip.
            Change([](PlayerProfile& profile) {
                profile.DifficultySettings.RelaxedMode = !profile.DifficultySettings.RelaxedMode;
            });
        },
        [this] { ExplainMode(*_chillModeSwitch, PlayerProfile::Current().DifficultySettings.RelaxedMode); },
        [this] { _tooltip.HideFor(*_chillModeSwitch); });
    AddDivider(*_modeRoot, true);
    _modeText = &_modeRoot->Add<Label>("ModeText", Height(204), theme::Text.Sized(30).Centered().AtTop());

    _talentsRoot = &Add("Talents", Column(6));
    _talentsCounter = &AddHeading(*_talentsRoot, "UI_talents", "UI_mode_talents_tooltip");
    std::map<int, Widget*> branches;
    for (const TalentData& talent :
         SortedBy(SortedBy(StaticData::Load().Talents.Data, &TalentData::Tier), &TalentData::Branch)) {
        // Looking up a new branch inserts a null pointer, which the next line replaces with a new
        // row. Since the talents arrive sorted by branch and tier, the rows and the talents in
        // them are created in their display order.
        Widget*& branch = branches[talent.Branch];
        if (!branch) branch = &_talentsRoot->Add("Branch", Row(TalentGap).Centered());
        AddTalent(*branch, talent);
    }

    _masteriesRoot = &Add("Masteries", Column(6));
    _difficultyCounter = &AddHeading(*_masteriesRoot, "UI_masteries", "UI_mode_mastery_tooltip");
    for (int i = 0; Tier & tier : _tiers) {
        Widget& row = _masteriesRoot->Add(fmt::format("Tier{}", i), Row(28).Centered());
        tier.WholeTierButton = &row.Add<MirelToggle>("WholeTier", Sized(88, 64));
        tier.WholeTierButton->Add<Label>("Numeral", Fill(), std::string(size_t(i) + 1, 'I'), theme::Heading.Centered());
        tier.WholeTierButton->WithSound(ButtonKind::DifficultyButton);
        // The index is captured by value, as i moves on after each tier.
        tier.WholeTierButton->Init(false, [this, i](bool) {
            Change([i](PlayerProfile& profile) { DifficultyChoice::ToggleWholeTier(profile, i); });
        });
        tier.Nodes = &row.Add("Nodes", Row(24));
        ++i;
    }
    // Runs after the loop above because it needs the Nodes row of each tier. A mastery whose tier
    // lies outside the table makes at throw instead of writing elsewhere.
    for (const DifficultyData& mod : SortedBy(StaticData::Load().Difficulty.Data, &DifficultyData::Branch))
        AddMastery(*_tiers.at(size_t(mod.Tier)).Nodes, mod);
}

MirelToggle& DifficultyTree::AddMode(Widget& row, bool relaxed) {
    auto& toggle = row.Add<MirelToggle>(relaxed ? "Relaxed" : "Journey");
    toggle.Caption().SetTerm(UiTerm(relaxed ? "UI_mode_chill" : "UI_mode_journey"));
    toggle.Caption().Style = theme::Button.Caption;
    toggle.Glyph().SetSource(ModeIcon(relaxed));
    toggle.Group = row.Get<MirelToggleGroup>();
    toggle.WithSound(ButtonKind::DifficultyButton);

    // Choosing sets the mode outright instead of flipping it, so clicking the mode already chosen
    // changes nothing, though the profile is saved again.
    const auto choose = [this, relaxed](int) {
        Change([relaxed](PlayerProfile& profile) { profile.DifficultySettings.RelaxedMode = relaxed; });
    };
    const auto explain = [this, relaxed, &toggle](int) { ExplainMode(toggle, relaxed); };
    return toggle.Init(0, false, {.OnClick = choose, .OnMouseEnter = explain, .OnMouseExit = [this, &toggle](int) {
                                      _tooltip.HideFor(toggle);
                                  }});
}

void DifficultyTree::ExplainMode(Widget& control, bool relaxed) {
    _tooltip.Show(control,
                  relaxed ? UiDescription("UI_mode_modifier_chill") + "\n" + UiDescription("UI_mode_modifier_chill_3")
                          : UiDescription("UI_mode_modifier_journey"));
}

// Title and counter share one tooltip. The counter is returned so that Refresh can write the
// points into it.
Label& DifficultyTree::AddHeading(Widget& section, std::string_view title, std::string tooltip) {
    AddDivider(section);
    Widget& row = section.Add("Heading", Placement().AtLeast(0, 56), Row(16));
    _tooltip.Explain(row.Add<Label>("Title", UiTerm(title), theme::Heading), tooltip);
    auto& counter = row.Add<Label>("Counter", theme::Number.Colored(theme::Ivory));
    _tooltip.Explain(counter, tooltip);
    AddSpacer(row);
    return counter;
}

void DifficultyTree::AddTalent(Widget& branch, const TalentData& talent) {
    // Talents of tier 0 start a branch and have nothing to their left to be linked to.
    auto& node = branch.Add<DifficultyTreeNode>(fmt::format("Talent{}", ToIdx(talent.Id)), talent.Icon,
                                                Color::Hex(0x3f9a6a), talent.Tier > 0);
    // Nodes are stored by talent id, not by place on screen, so Refresh can walk the data in any
    // order and still reach the right node.
    _talentNodes.at(size_t(ToIdx(talent.Id))) = &node;
    const auto toggle = [this, id = talent.Id](int) {
        Change([id](PlayerProfile& profile) { DifficultyChoice::Toggle(profile, id); });
    };
    // The talent is copied into the callback: the sorted list it comes from is a temporary that is
    // gone once the constructor's loop ends.
    const auto explain = [this, &node, talent](int) {
        _tooltip.Show(node, UiDescription(talent.LocId));
        if (!talent.ShowGuidePreview) return;
        const PlayerProfile& profile = PlayerProfile::Current();
        // Both versions start from the chosen settings and differ in this one talent, so the
        // comparison shows its effect whether or not it is already taken. These are copies, so
        // hovering leaves the profile as it is.
        DifficultyInfo without = profile.DifficultySettings, with = without;
        without.ClearTalent(talent.Id);
        with.SetTalent(talent.Id);
        MenuDetails::Beside(*this).DisplayGuideDiff(profile.SelectedGuide, without, with, MenuFactions());
    };
    node.Init(0, toggle, explain, [this, &node](int) {
        _tooltip.HideFor(node);
        MenuDetails::Leave(*this);
    });
}

void DifficultyTree::AddMastery(Widget& tier, const DifficultyData& mod) {
    auto& node = tier.Add<DifficultyTreeNode>(fmt::format("Mastery{}", ToIdx(mod.Id)), mod.Icon, theme::Health, false);
    _modNodes.at(size_t(ToIdx(mod.Id))) = &node;
    // The id and the text are copied for the same reason as in AddTalent: the record passed in
    // does not outlive the loop.
    node.Init(
        0,
        [this, id = mod.Id](int) { Change([id](PlayerProfile& profile) { DifficultyChoice::Toggle(profile, id); }); },
        [this, &node, text = mod.LocId](int) { _tooltip.Show(node, UiDescription(text)); },
        [this, &node](int) { _tooltip.HideFor(node); });
}

// Puts all sections back to the full layout first, so the narrower variants can call this and then
// hide what they don't need. With visualOnly the panel shows the choices and still explains them,
// but Change ignores every click.
void DifficultyTree::Display(bool visualOnly) {
    _visualOnly = visualOnly;
    _modes->SetActive(true);
    _modeRoot->SetActive(false);
    _talentsRoot->SetActive(true);
    _masteriesRoot->SetActive(true);
    // Must come before the transition call below, since Refresh ends by drawing the stored state
    // and would overwrite the end state.
    Refresh();
    // The end state is shown at once but not kept, so in relaxed mode the masteries are seen to fade away from
    // where the last display left them.
    ShowTransition(PlayerProfile::Current().DifficultySettings.RelaxedMode ? 1 : 0);
}

// Follows whichever form of the switch is active. With the two toggles, the focus starts on the
// mode the profile holds.
GamepadNavigationNode* DifficultyTree::DefaultNavigationNode() const {
    if (_modeRoot->IsActive()) return &_chillModeSwitch->Leaf();
    return &(PlayerProfile::Current().DifficultySettings.RelaxedMode ? _chillModeButton : _journeyModeButton)->Leaf();
}

void DifficultyTree::DisplayTalentsOnly() {
    Display(false);
    _masteriesRoot->SetActive(false);
}

// With nothing else to choose, the switch takes its one-button form, which turns over to the chosen mode.
void DifficultyTree::DisplayChillButtonOnly() {
    // Also makes the panel editable, through Display(false), so the single button can change the
    // mode.
    DisplayTalentsOnly();
    _talentsRoot->SetActive(false);
    _modes->SetActive(false);
    _modeRoot->SetActive(true);
}

// The order matters: the edit must be in the profile before it is saved and before Refresh reads
// it back. Every control that alters a choice goes through here, which makes the check above the
// edit enough to make the whole panel read-only.
void DifficultyTree::Change(const std::function<void(PlayerProfile&)>& change) {
    if (_visualOnly) return;
    change(PlayerProfile::Current());
    SaveGameSystem::SavePlayerProfile();
    Refresh();
}

// Redraws all nodes, not just the one clicked, because one choice can change what else is
// available.
void DifficultyTree::Refresh() {
    using namespace DifficultyChoice;
    const PlayerProfile& profile = PlayerProfile::Current();
    const DifficultyInfo& chosen = profile.DifficultySettings;
    for (const TalentData& talent : StaticData::Load().Talents.Data)
        _talentNodes[size_t(ToIdx(talent.Id))]->Show(IsUnlocked(profile, talent.Id), IsAvailable(profile, talent.Id),
                                                     chosen.HasTalent(talent.Id));
    for (const DifficultyData& mod : StaticData::Load().Difficulty.Data) {
        DifficultyTreeNode& node = *_modNodes[size_t(ToIdx(mod.Id))];
        // Masteries are always passed as unlocked, so they never show the padlock; being closed
        // shows only through their availability.
        node.Show(true, IsAvailable(profile, mod.Id), chosen.HasDifficultyMod(mod.Id));
        node.ForceUnselectable = chosen.RelaxedMode;
    }
    _chillModeSwitch->Recolour();
    _modeText->SetTerm(UiTerm(chosen.RelaxedMode ? "UI_mode_modifier_chill" : "UI_mode_modifier_journey"));
    _talentsCounter->SetText(fmt::format("{} / {}", chosen.GetTalentCount(), profile.MaxTalentPoints()));
    _difficultyCounter->SetText(fmt::format("{} / {}", chosen.GetDifficultyModCount(), Points(profile)));
    // Uses the stored state and not the end state, so after a click on the mode the display stays
    // where it was and Update carries it over in the following frames.
    ShowTransition(_chillModeTransitionState);
}

// A toggle flips itself after its callback, whatever came of the click, so the toggles are set right every frame.
void DifficultyTree::Update() {
    const PlayerProfile& profile = PlayerProfile::Current();
    const bool relaxed = profile.DifficultySettings.RelaxedMode;
    _chillModeButton->Set(relaxed);
    _journeyModeButton->Set(!relaxed);
    for (int i = 0; const Tier& tier : _tiers) {
        // Tiers open from the first upwards: with OpenTiers at 2, indices 0 and 1 are open and 2
        // is not. Relaxed mode closes them all, and a closed tier shows as off even if it is full.
        const bool open = !relaxed && i < DifficultyChoice::OpenTiers(profile);
        tier.WholeTierButton->SetAvailable(open);
        tier.WholeTierButton->Set(open && DifficultyChoice::IsTierFull(profile, i));
        tier.WholeTierButton->Opacity = open ? 1 : 0.45f;
        ++i;
    }
    // The mode serves as the target, 1 for relaxed and 0 for a journey, so changing it halfway
    // turns the movement around from where it stands.
    FadeTowards(_chillModeTransitionState, relaxed, ChillModeTransitionTime);
    ShowTransition(_chillModeTransitionState);
}

// The section takes the first quarter of the transition to appear, and each tier one of the others.
void DifficultyTree::ShowTransition(float state) {
    // State 1 is relaxed and hides everything. At 0.4 the sum is 0.6 * 4 = 2.4, so the section and
    // the first tier are fully visible, the second tier is at 0.4 and the third at 0. Towards
    // relaxed mode the same runs backwards and the last tier fades first.
    const auto quarter = [state](size_t index) { return std::clamp((1 - state) * 4 - float(index), 0.0f, 1.0f); };
    // Taken from the profile and not from the state, so the masteries stop responding as soon as
    // relaxed mode is chosen, while they are still fading.
    _masteriesRoot->Interactive = !PlayerProfile::Current().DifficultySettings.RelaxedMode;
    _masteriesRoot->Opacity = quarter(0);
    _chillModeSwitch->SetTransition(state);
    for (size_t i = 0; i < _tiers.size(); ++i)
        _tiers[i].Nodes->Opacity = quarter(i + 1);
}

} // namespace veyrun
