#pragma once

#include "core/save/serializer.h"

/// The saved forms of the game's records. Reading throws `DamagedData`.
namespace veyrun {

struct DifficultyInfo;
struct PlayerProfile;
struct RoguelikeRunLog;
struct RoguelikeRunState;

void Serialize(ISerializer& s, DifficultyInfo& difficulty);
void Serialize(ISerializer& s, RoguelikeRunLog& log);
void Serialize(ISerializer& s, RoguelikeRunState& run);
void Serialize(ISerializer& s, PlayerProfile& profile);

/// Reads a profile of the current file version, from just after the header to the end of the data. Settings carry
/// three fields only on a phone; a desktop also reads the files of earlier builds, which wrote them everywhere.
PlayerProfile ReadProfileRecord(std::string_view data);

/// Reads a profile of file version 6, from just after the header, and converts it.
PlayerProfile ReadVersion6Profile(Deserializer& reader);

/// Throws unless every id and index of a run that has been read stays inside its table or list.
void ValidateRun(const RoguelikeRunState& run);

} // namespace veyrun
