#pragma once

/// What lies on the hex that is pointed at.

#include "core/data/ids.h"
#include "game/ui/theme.h"

#include <optional>

namespace veyrun {

class KeywordDictionaryPanel;
struct DelayedEffectInstance;

class SpecialFieldDetailsPresenter : public Box {
public:
    SpecialFieldDetailsPresenter();

    /// A count of turns above 0 is shown beside the name.
    void Show(std::string_view name, std::string_view description, int turnsLeft = 0);
    void Close() { SetActive(false); }

private:
    Widget& _heading;
    Label& _name;
    Widget& _turnsLeftMark;
    Label& _turnsLeft;
    Label& _description;
};

/// Names the rift under the pointer while the item details show what its end will bring.
class SpawnerDetailsPresenter : public Box {
public:
    SpawnerDetailsPresenter();

    void Open();
    void Close() { SetActive(false); }

private:
    Label& _description;
};

/// A box each for the special hex or spawner, the delayed effect and the embers, and the terms that they mention.
class HexDetailsPanel : public Widget {
public:
    HexDetailsPanel();

    SpecialFieldDetailsPresenter& SpecialField;
    SpecialFieldDetailsPresenter& DelayedEffect;
    SpecialFieldDetailsPresenter& Embers;
    SpawnerDetailsPresenter& Spawner;
    KeywordDictionaryPanel& Terms;

    /// `effect` may be null.
    void ShowSpecialFields(std::optional<SpecialHexId> hex, const DelayedEffectInstance* effect);
    void CloseSpecialFields();
    void ShowSpawner();
    /// 0 closes the box.
    void ShowEmbers(int count);
};

} // namespace veyrun
