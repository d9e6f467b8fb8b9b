/*
 * Turns a level's spawner sequences into concrete units, and finds what a spawner brings in and
 * where. `ToInstance` resolves the card references for one difficulty and keeps the order of
 * spawners and rounds, because `Get` looks events up by both positions. `FindSpawnFields` does not
 * read the sequences: it lists free hexes near a spawner.
 */
#include "core/battle/board/spawners.h"

#include "base/log.h"
#include "base/numbers.h"
#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/data/level_data.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {

SpawnerSequencesInstance::Element SpawnerSequencesInstance::Get(SpawnerHandle spawner, int round) const {
    // From `RepeatStart` on, two events alternate by the parity of the round: with a `RepeatStart`
    // of 6, rounds 6, 7 and 8 read events 6, 7 and 6.
    const int index = round < RepeatStart ? round : RepeatStart + round % 2;
    const bool listed = round < FogSpawn && IsValidIndex(Spawners, spawner.Idx) &&
                        IsValidIndex(Spawners[spawner.Idx].SpawnerEvents, index);
    if (!listed) return {.TurnsToFog = WrappingSubtract(FogSpawn, round)};
    Element element = Spawners[spawner.Idx].SpawnerEvents[index];
    element.TurnsToFog = FogSpawn - index;
    return element;
}

int SpawnerSequencesInstance::GetSpawnsLeft(int startRound) const {
    // Adds up listed events once each; rounds that `Get` fills by repeating them are not counted.
    int count = 0;
    for (const Sequence& sequence : Spawners)
        for (int round = std::max(startRound, 0); round < Count(sequence.SpawnerEvents); ++round)
            count += sequence.SpawnerEvents[round].Count;
    return count;
}

SpawnerSequencesInstance SpawnerSequences::ToInstance(const LevelData& level, const DifficultyInfo& difficulty) const {
    const auto resolve = [&](const Element& element, int round) {
        const LeveledCardId card = level.GetUnitFromReference(element.Pawn, difficulty);
        SpawnerSequencesInstance::Element entry{
            .Count = element.Count, .Level = card.Level, .TurnsToFog = WrappingSubtract(FogSpawn, round)};
        if (element.Count <= 0) return entry;
        if (const auto unit = card.Card.AsUnit()) {
            entry.Pawn = *unit;
        } else {
            LogError("Spell card in spawner sequence - this is not supported");
            // The spawner step brings in `Count` units of `Pawn`, so a spell that kept its count would bring in the
            // table's first unit instead of nothing.
            entry.Count = 0;
        }
        return entry;
    };

    SpawnerSequencesInstance instance{.FogSpawn = FogSpawn};
    for (const Sequence& sequence : Spawners) {
        auto& events = instance.Spawners.emplace_back().SpawnerEvents;
        for (const Element& element : sequence.SpawnerEvents)
            events.push_back(resolve(element, Count(events)));
    }
    return instance;
}

HexList Spawner::FindSpawnFields(const BattleState& state, HexCoords spawnerCoords, int minCount, BitBoard reserved) {
    constexpr int FarthestRing = 6;
    // The seed depends on the battle and the round alone, so asking again in the same round about
    // the same board gives the same order.
    Random random(state.InitialSeed() + static_cast<std::uint32_t>(state.TurnCounter.RoundNumber));
    BitBoard free = state.BoardManager.AllowSpawn & ~reserved;
    for (const Pawn* pawn : state.PawnsManager.Pawns())
        free.Clear(pawn->Coordinates);

    HexList fields;
    // Ring 1 is taken whatever `minCount` is, and rings are added whole, nearer ones first. If 4
    // hexes are wanted and the first rings have 3 and 7 free, all 10 come back; after ring 6 the
    // list may still be short or empty.
    for (int distance = 1; distance == 1 || (distance <= FarthestRing && Count(fields) < minCount); ++distance) {
        HexList ring;
        HexPatterns::AddAtDistance(spawnerCoords, distance, free, ring);
        Shuffle(ring, random);
        Append(fields, ring);
    }
    return fields;
}

} // namespace veyrun
