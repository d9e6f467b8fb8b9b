/*
 * Turns string ids into table ids; an unknown one gives a default id and sets `HasError`, which
 * later successes leave set, instead of throwing.
 */
#include "core/save/serializer.h"

#include "core/data/static_data.h"

namespace veyrun {

CardId Deserializer::LoadCard(std::string_view id) {
    const std::optional<CardId> card = StaticData::Load().Cards().TryFindById(id);
    HasError = HasError || !card;
    return card.value_or(CardId());
}

PawnCardId Deserializer::LoadUnit(std::string_view id) {
    const std::optional<PawnCardId> unit = StaticData::Load().Units().TryFindById(id);
    HasError = HasError || !unit;
    return unit.value_or(PawnCardId());
}

} // namespace veyrun
