/*
 * Fills one hexagonal tile with a card, skill, orb, enhancement, achievement or placeholder. The
 * public show methods lead, directly or through one another, to `ShowFace`, which clears the tile
 * and sets picture, name, status and callbacks; the caller then adds the frame, stats and level
 * that belong to its kind of item. Price, stacks, the pick mark and the "new" tag are wiped by
 * that clearing, so they must be set after the show, not before. The level pips are painted from
 * `_level`, `_maxLevel` and `_levelsHighlighted`, and the same geometry tells other code where
 * they stand.
 */
#include "game/ui/items/inventory_item_button.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "engine/canvas/painter.h"

namespace veyrun {
namespace {

constexpr Color OrbLight = Color::Hex(0x2fb4d6);
constexpr Color TalismanLight = Color::Hex(0xb9852f);
constexpr Color EmberLight = Color::Hex(0xd6602a);
constexpr Color SpellLights[] = {Color::Hex(0x3f9a6a), Color::Hex(0x2f78c4), Color::Hex(0x7d55c7), Color::Hex(0x2a9c9c),
                                 Color::Hex(0xa8486e)};

/// Goes by the icon, so that a spell keeps its light when it is upgraded.
Color SpellLight(std::string_view icon, bool consumesEmbers) {
    // The letters' codes are summed and the sum picks one of the five lights: "ab" gives 97 + 98 =
    // 195, and 195 % 5 = 0 takes the first. The cast keeps bytes above 127 from turning negative
    // where `char` is signed.
    size_t sum = 0;
    for (const char letter : icon)
        sum += static_cast<unsigned char>(letter);
    return consumesEmbers ? EmberLight : SpellLights[sum % std::size(SpellLights)];
}

float BadgeHeight(float tileHeight) {
    // A tile 150 high gets badges of 45. The limits take over below a height of about 107 and
    // above 180.
    return std::round(std::clamp(tileHeight * 0.3f, 32.0f, 54.0f));
}

Placement CenteredOn(glm::vec2 point) {
    return At(point).Pivoted(Anchor::Center);
}

// A value of -1 means that there is no such stat, and hides the display even when `shown` is true.
// A negative base is raised to 0 before it is passed on.
void ShowStat(StatDisplay& display, bool shown, int value, int baseValue, bool special = false) {
    display.SetActive(shown && value != -1);
    display.Display(value, 0, std::max(baseValue, 0), special);
}

// The label added here is what `GetInChildren<Label>()` finds when the constructor and
// `ShowStacks` set the tag's text.
Box& AddTag(Widget& parent, std::string name, glm::vec2 point, Color color) {
    BoxStyle style = theme::Badge(color);
    style.Shape = BoxShape::Lozenge;
    style.Corner = 8;
    Box& tag = parent.Add<Box>(std::move(name), CenteredOn(point), style, Stack({12, 5}));
    tag.Add<Label>("Text", theme::Number.Sized(20));
    return tag;
}

void DrawPickMarker(Painter& painter, const Rect& area) {
    const Rect seal = Rect::Around(area.At({0.04f, 0.5f}), HexSize(BadgeHeight(area.Height())));
    painter.DrawBox(seal, theme::Badge(Color::Hex(0x3d9447)));
    painter.DrawIcon("icon:check-mark", Rect::Around(seal.Center(), glm::vec2(seal.Height() * 0.52f)), theme::Ivory);
}

} // namespace

// Members are built in the order of their declaration, so `Hex` must stay declared before the
// displays and markers, which are added to its face. Price and name hang on the button itself,
// below the hexagon.
InventoryItemButton::InventoryItemButton(float height, bool named)
    : Hex(Add<HexButton>("Hex", Fill(), height)),
      CostDisplay(Hex.Face.Add<StatDisplay>("Cost", CenteredOn({0.5f, 0.04f}), theme::Mana, BadgeHeight(height))),
      AttackDisplay(
          Hex.Face.Add<StatDisplay>("Attack", CenteredOn({0.13f, 0.79f}), theme::Attack, BadgeHeight(height))),
      HealthDisplay(
          Hex.Face.Add<StatDisplay>("Health", CenteredOn({0.87f, 0.79f}), theme::Health, BadgeHeight(height))),
      HealthMaxDisplay(Hex.Face.Add<StatDisplay>("MaxHealth", CenteredOn({0.97f, 0.54f}), theme::Health.Scaled(0.7f),
                                                 BadgeHeight(height) * 0.76f)),
      _orbMarker(Hex.Face.Add<Box>("Orb", CenteredOn({0.03f, 0.27f}).Sized(height * 0.16f),
                                   BoxStyle{.Shape = BoxShape::Circle,
                                            .Fill = Gradient::Radial(Color(), OrbLight),
                                            .Frame = theme::Ink,
                                            .FrameWidth = 2,
                                            .Glow = theme::Lumi.WithAlpha(0.7f),
                                            .GlowSize = 10})),
      _stacks(AddTag(Hex.Face, "Stacks", {0.84f, 0.8f}, theme::RaisedSlate)),
      _newMarker(AddTag(Hex.Face, "New", {0.86f, 0.22f}, theme::DeepGold)),
      _pickMarker(Hex.Face.Add<Drawing>("Picked", Fill(), DrawPickMarker)),
      _price(Add<LumiLabel>("Price", At(Anchor::Bottom, {0, 6}).Pivoted(Anchor::Top), 24.0f)),
      _name(Add<Label>("Name", At(Anchor::Bottom, {0, 8}).Pivoted(Anchor::Top).Sized(height * 1.15f, NameHeight - 8),
                       theme::Text.Sized(20).ShrinkingTo(16).Centered().AtTop().Shadowed())),
      _named(named) {
    Place.Size = HexSize(height);
    Look.Rest.Shape = BoxShape::Hexagon;
    Sound.Kind = ButtonKind::DeckBuilderCard;
    _name.Style.LineHeight = 1.15f;
    _newMarker.GetInChildren<Label>()->SetTerm(UiTerm("UI_item_new"));
    _levelsDrawing = &Hex.Face.Add<Drawing>("Levels", Fill(),
                                            [this](Painter& painter, const Rect& area) { DrawLevels(painter, area); });
    // Comes last because it touches all the parts built above; a new tile therefore starts empty.
    Clear();
}

// Undoes what an earlier show or decoration left behind. Without the zeroed levels, an orb shown
// after a unit would keep the unit's pips; without the name's offset, a name once moved down for a
// price would stay there. `_named` is left alone, as it belongs to the tile and not to the item.
void InventoryItemButton::Clear() {
    Hex.ShowEmpty();
    Hex.UpgradedHighlight(FrameType::None);
    HideStats();
    for (Widget* part : std::initializer_list<Widget*>{&CostDisplay, &_orbMarker, &_stacks, &_newMarker, &_pickMarker,
                                                       &_price, &_name})
        part->SetActive(false);
    _name.Place.Offset.y = 8;
    _level = _maxLevel = 0;
    _levelsHighlighted = false;
}

void InventoryItemButton::ShowFace(std::string_view picture, Color accent, std::string nameTerm, int idx, Status status,
                                   CallbackSet callbacks, bool glow) {
    Clear();
    // The hexagon takes the pointer and passes on the gamepad's focus, which leaves this button only Confirm.
    Init(idx, callbacks.OnClick);
    // `Init` has to take the caller's callback before it is replaced here, or the button's click
    // would lead back into this wrapper. The hexagon's click thus goes through the button's own,
    // which supplies `idx`, and is dropped while the button is not interactable. A missing
    // callback stays missing.
    if (callbacks.OnClick)
        callbacks.OnClick = [this](int) {
            if (Interactable()) OnClick();
        };
    // Must be read before `callbacks` is moved into the hexagon below.
    Sound.ReactToHover = callbacks.OnMouseEnter != nullptr;
    Hex.Accent = accent;
    // A locked hexagon receives neither the picture nor the callbacks, but the name is still set
    // below.
    if (status == Status::Locked)
        Hex.ShowLocked();
    else
        Hex.Show(idx, picture, status, std::move(callbacks), glow);
    _nameTerm = {std::move(nameTerm)};
    // An empty key, as `ShowUnknown` passes, blanks the label, so that the last item's name does
    // not linger. The text is set even on a tile that hides its name, which lets `ItemName` work
    // there too.
    _nameTerm.Key.empty() ? _name.SetText({}) : _name.SetTerm(_nameTerm);
    _name.SetActive(_named);
}

void InventoryItemButton::ShowCard(const CardData& card, const UpgradeSlots* slots, int idx, Status status,
                                   CallbackSet callbacks) {
    // Without slots the card shows as it is, with no upgrades and no orb.
    ShowCard(card, slots ? slots->Evaluate() : CardUpgrades::Empty(), slots && slots->OrbSlot, idx, status,
             std::move(callbacks));
}

void InventoryItemButton::ShowCard(const CardData& card, const CardUpgrades& upgrades, bool hasOrb, int idx,
                                   Status status, CallbackSet callbacks) {
    // Null for a spell, which decides both the group of the name's key and whether the stats below
    // are shown. A unit with the id "wolf" takes "Pawns/wolf_name".
    const PawnCardData* unit = card.AsUnit();
    ShowFace(card.Image, SpellLight(card.Image, card.ConsumesEmbers),
             fmt::format("{}/{}_name", unit ? "Pawns" : "Spells", card.StringId), idx, status, std::move(callbacks));
    // Has to follow `ShowFace`, whose clearing sets the frame back to none.
    Hex.UpgradedHighlight(card.Frame);

    const int cost = CardData::EvaluateCost(card, upgrades);
    const SpriteRefs::CostIconColors& colors = StaticData::Load().Sprites.CostIcon;
    // A hero's cost stays hidden even if the card's mask asks for it. The cost is passed as its
    // own base, so the display is given no difference between the two.
    ShowStat(CostDisplay, HasAny(card.StatsToDisplay, StatDisplayMask::Cost) && !(unit && unit->Tier == UnitTier::Hero),
             cost, cost);
    CostDisplay.Text.Style.Color = hasOrb ? colors.CostTextOrb : colors.CostTextNoOrb;
    _orbMarker.SetActive(hasOrb);
    // A spell ends here with its stats hidden and its levels at zero, as `Clear` left them.
    if (!unit) return;

    const int attack = unit->GetAttack(upgrades), health = unit->GetHealth(upgrades);
    const bool showHealth = HasAny(card.StatsToDisplay, StatDisplayMask::Health), fatigued = upgrades.Fatigue > 0;
    ShowStat(AttackDisplay, HasAny(card.StatsToDisplay, StatDisplayMask::Attack), attack, attack);
    ShowStat(HealthDisplay, showHealth, health, health, fatigued);
    // The second health badge appears only with fatigue and adds it back: if `GetHealth` gives 5
    // and the fatigue is 2, the badges read 5 and 7.
    ShowStat(HealthMaxDisplay, showHealth && fatigued, health + upgrades.Fatigue, health + upgrades.Fatigue);
    _level = upgrades.Level;
    _maxLevel = unit->MaxLevel;
}

void InventoryItemButton::ShowPawnBattleVersion(const PawnCardData& unit, int attack, int baseAttack, int health,
                                                int baseHealth, int cost, int level, bool hasOrb, bool unstable,
                                                CallbackSet callbacks) {
    // Lays out the whole card first, for its picture, frame and pips, then writes the battle's
    // values over the computed ones. Attack and health come with separate bases, so the displays
    // can tell a changed stat from a plain one.
    ShowCard(unit, CardUpgrades::WithLevel(level), hasOrb, 0, unstable ? Status::Unstable : Status::Available,
             std::move(callbacks));
    ShowStat(AttackDisplay, HasAny(unit.StatsToDisplay, StatDisplayMask::Attack), attack, baseAttack);
    ShowStat(HealthDisplay, HasAny(unit.StatsToDisplay, StatDisplayMask::Health), health, baseHealth);
    // `ShowCard` has chosen this colour by whether there is an orb. It is kept across the second
    // display of the cost, so that the choice holds whatever that display does to the text.
    const Color costColor = CostDisplay.Text.Style.Color;
    ShowStat(CostDisplay, HasAny(unit.StatsToDisplay, StatDisplayMask::Cost), cost, cost);
    CostDisplay.Text.Style.Color = costColor;
}

void InventoryItemButton::ShowHeroSkill(SkillId skill, int idx, Status status, CallbackSet callbacks) {
    // A skill shares the spells' name group and their way of choosing a light. It has no stats or
    // levels to add.
    ShowFace(skill->Icon, SpellLight(skill->Icon, skill->ConsumesEmbers), "Spells/" + skill->StringId + "_name", idx,
             status, std::move(callbacks));
    Hex.UpgradedHighlight(skill->Frame);
}

void InventoryItemButton::ShowOrb(const OrbInstance& orb, int idx, Status status, CallbackSet callbacks) {
    const UpgradeOrb& data = orb.Get();
    ShowFace(data.Sprite, OrbLight, "Wisps/" + data.LocalizationLine + "_name", idx, status, std::move(callbacks));
    // Only a bonus above zero gets a badge: an orb with 2 attack and 0 health shows attack alone.
    // A Lumi globe's health upgrade is held back even when it is positive.
    ShowStat(AttackDisplay, orb.AttackUpgrade > 0, orb.AttackUpgrade, orb.AttackUpgrade);
    ShowStat(HealthDisplay, orb.HealthUpgrade > 0 && !data.IsLumiGlobe(), orb.HealthUpgrade, orb.HealthUpgrade);
    AttackDisplay.OrbUpgradeDisplay();
    HealthDisplay.OrbUpgradeDisplay();
}

void InventoryItemButton::ShowEnhancement(EnhancementId enhancement, int idx, Status status, CallbackSet callbacks) {
    ShowFace(enhancement->Image, TalismanLight, "Enhancements/" + enhancement->StringId + "_name", idx, status,
             std::move(callbacks), false);
}

void InventoryItemButton::ShowInventoryItem(const ItemInstance& item, int idx, Status status, CallbackSet callbacks) {
    if (const auto card = item.AsCard()) {
        // `DeckIdx` is looked up only during a run and for a card that belongs to the deck.
        // Otherwise null slots are passed and the card shows without upgrades.
        const bool inDeck = GameState::CurrentRun && !Inventory::IsNonDeckCard(item.DeckIdx);
        ShowCard(*card->Get(), inDeck ? GameState::CurrentRun->Inventory.GetUpgrades(item.DeckIdx) : nullptr, idx,
                 status, std::move(callbacks));
    } else if (const auto orb = item.AsOrb()) {
        ShowOrb(*orb, idx, status, std::move(callbacks));
    } else if (const auto enhancement = item.AsEnhancement()) {
        ShowEnhancement(*enhancement, idx, status, std::move(callbacks));
    } else if (const auto skill = item.AsSkill()) {
        ShowHeroSkill(*skill, idx, status, std::move(callbacks));
    } else {
        // Nothing has been cleared on this path, so the tile goes on showing what it held before.
        LogError("Invalid inventory item {}", item.ToString());
    }
}

void InventoryItemButton::ShowAchievement(const Achievement& achievement, CallbackSet callbacks) {
    ShowFace(achievement.FinishedIcon, TalismanLight, "Unlocks/ach_" + achievement.StringId + "_name", 0,
             Status::Available, std::move(callbacks), false);
}

void InventoryItemButton::ShowUnknown(int id, CallbackSet callbacks) {
    ShowFace(StaticData::Load().Sprites.UnknownCardImage, theme::Mist, {}, id, Status::Available, std::move(callbacks),
             false);
    // Tints the icon after `ShowFace` has set the picture; `ShowUnlockable` builds on this tile
    // and then swaps the picture.
    Hex.Icon.Color = theme::Mist.WithAlpha(0.6f);
}

void InventoryItemButton::ShowUnlockable() {
    ShowUnknown();
    Hex.Icon.SetSource(StaticData::Load().Sprites.UnlockableCardImage);
}

void InventoryItemButton::ShowPrice(int cost, bool affordable) {
    _price.SetAmount(cost, affordable);
    _price.SetActive(true);
    // Moves the name from 8 to 52 below the hexagon, to make room for the price between them. The
    // next show moves it back.
    _name.Place.Offset.y = 52;
}

void InventoryItemButton::ShowStacks(int count) {
    _stacks.GetInChildren<Label>()->SetText(fmt::format("×{}", count));
    _stacks.SetActive(true);
}

void InventoryItemButton::SetPicked(bool picked) {
    _pickMarker.SetActive(picked);
    // Unpicking also turns the highlight off, even one that was switched on separately.
    Highlight(picked);
}

// Without `permanent` the name returns with the next show on a tile built as named. With it,
// `_named` goes false and nothing in this class sets it again.
void InventoryItemButton::HideName(bool permanent) {
    _name.SetActive(false);
    if (permanent) _named = false;
}

// Leaves the cost alone; `Clear` switches that off itself.
void InventoryItemButton::HideStats() {
    for (StatDisplay* stat : {&AttackDisplay, &HealthDisplay, &HealthMaxDisplay})
        stat->Hide();
}

void InventoryItemButton::HighlightAttack(bool raised) {
    raised ? AttackDisplay.DeckbuilderBuffDisplay() : AttackDisplay.DeckbuilderDebuffDisplay();
}

void InventoryItemButton::HighlightHealth(bool raised) {
    raised ? HealthDisplay.DeckbuilderBuffDisplay() : HealthDisplay.DeckbuilderDebuffDisplay();
}

void InventoryItemButton::SetStatus(Status status) {
    // Emptying also drops the name, stats and markers. Any other status changes the hexagon alone
    // and keeps the item's contents.
    if (status == Status::Empty) Clear();
    Hex.SetStatus(status);
}

bool InventoryItemButton::NavigationSelectable() const {
    // Statuses combine as flags, and either of these two is enough. A tile with neither is passed
    // over by the gamepad, whatever the base class says.
    return MirelButton::NavigationSelectable() && HasAny(GetStatus(), Status::Available | Status::Exhausted);
}

void InventoryItemButton::OnGamepadSelected(bool selected) {
    // A repeated call with the same state goes no further, so the button and the hexagon each hear
    // of a change once and stay in step.
    if (selected == IsSelected()) return;
    MirelButton::OnGamepadSelected(selected);
    Hex.OnGamepadSelected(selected);
}

std::vector<Rect> InventoryItemButton::LevelPipRects() const {
    // The drawing is added in the constructor's body, so the pointer is null until then.
    if (!_levelsDrawing) return {};
    std::vector<Rect> pips = PipRects(_levelsDrawing->LocalRect());
    for (Rect& pip : pips)
        pip = _levelsDrawing->ToCanvas()(pip);
    return pips;
}

std::vector<Rect> InventoryItemButton::PipRects(const Rect& area) const {
    // A unit with many levels packs its pips closer, so that they stay clear of the attack and health badges.
    const float widest = area.Width() * 0.44f / float(std::max(_maxLevel - 1, 1));
    // With an area 130 wide and 150 high, the height asks for a step of 18.75 * 0.92 = 17.25.
    // Three levels allow 57.2 / 2 = 28.6, so 17.25 stands and a pip is 18.75 across; six allow
    // only 57.2 / 5 = 11.44, and the pips shrink to about 12.4. The divisor is at least 1, which
    // covers units with one level or none.
    const float step = std::min(std::clamp(area.Height() * 0.125f, 13.0f, 22.0f) * 0.92f, widest);
    const float size = std::max(step / 0.92f, 9.0f);
    std::vector<Rect> pips;
    for (int i = 0; i < _maxLevel; ++i) {
        // Centres the row: three pips stand at -1, 0 and 1 steps from the middle, four at -1.5,
        // -0.5, 0.5 and 1.5. The factor 0.577 below is about the tangent of 30 degrees, the slope
        // of a regular hexagon's lower edges, so a pip 17.25 to the side rises by about 10.
        const float fromMiddle = (float(i) - float(_maxLevel - 1) * 0.5f) * step;
        // The pips sit on the frame, so they climb with it from the lower point.
        const glm::vec2 center = area.At({0.5f, 0.975f}) + glm::vec2(fromMiddle, -std::abs(fromMiddle) * 0.577f);
        pips.push_back(Rect::Around(center, glm::vec2(size)));
    }
    return pips;
}

void InventoryItemButton::DrawLevels(Painter& painter, const Rect& area) const {
    const std::vector<Rect> pips = PipRects(area);
    for (size_t i = 0; i < pips.size(); ++i) {
        // At level 2 of 3 the first two pips are filled. A level above the maximum does no harm,
        // since there are only `_maxLevel` pips to fill. The highlight recolours the frames of
        // filled and empty pips alike.
        const bool filled = int(i) < _level;
        painter.DrawBox(pips[i], {.Shape = BoxShape::Diamond,
                                  .Fill = filled ? Gradient(Color(), theme::Lumi) : Gradient(theme::Ink),
                                  .Frame = _levelsHighlighted ? theme::Good
                                           : filled           ? theme::Ink
                                                              : theme::Gold,
                                  .Glow = _levelsHighlighted ? theme::Good.WithAlpha(0.6f) : Transparent,
                                  .GlowSize = 8});
    }
}

} // namespace veyrun
