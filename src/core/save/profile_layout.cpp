/*
 * Defines the stored form of the profile and reads the older version 6 form. One Serialize
 * function both writes and reads, so the order of its Ref calls is the file format.
 * ReadProfileRecord takes current records and, on a desktop, tries two forms of the settings;
 * ReadVersion6Profile walks the old order and converts as it goes. Both paths end in
 * FinishReading, which checks the values and has the derived state rebuilt.
 */
#include "base/log.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/save/layouts.h"
#include "core/save/player_profile.h"

namespace veyrun {

/// Whether settings carry the fields that only a phone saves.
static bool settingsOfPhone = false;

static void Serialize(ISerializer& s, PlayerProfile::SettingsStruct& settings) {
    s.Ref(settings.AutoShowTermsPanel, settings.AnimationSpeed, settings.Language, settings.TextSize,
          settings.Telemetry);
    s.RefBoolAsInt(settings.EnableMods);
    s.Ref(settings.Bloom, settings.IK, settings.FXAA, settings.GlobalFog);
    // The flag is on only during the second try of ReadProfileRecord. Otherwise a desktop goes
    // straight from GlobalFog to the sound volumes, in writing as in reading.
    if (settingsOfPhone || PlatformLayer::IsMobile())
        s.Ref(settings.IgnoreLowerGraphicsSettings, settings.BasicTextScale, settings.NumbersScale);
}

static void Serialize(ISerializer& s, PlayerProfile::SoundSettingsStruct& sound) {
    s.Ref(sound.MasterVolume, sound.MusicVolume, sound.SfxVolume);
    s.Placeholders<float>(3);
}

namespace {

// Part of the file format: with another value, claim numbers already stored would fail their check
// and read as none taken.
constexpr uint32_t ClaimsCheckWord = 0x436C6D73;

bool InRange(int value, int least, int most) {
    return value >= least && value <= most;
}

// The order matters. Unknown guides are refused and unknown items dropped first, because
// PostLoadProcess looks up each one that is left in the database.
void FinishReading(PlayerProfile& profile) {
    const auto exists = [](auto id) { return id.Exists(); };
    // Levels are not held to the unlock table, which a later build may shorten.
    const bool sound = std::ranges::all_of(profile.UnlockedGuides, exists) && profile.CurrentLevel >= 0 &&
                       profile.LastShownUnlockLevel >= 0 && profile.ExperienceOnCurrentLevel >= 0 &&
                       InRange(profile.AvailableDifficultyPoints, PlayerProfile::LeastDifficultyPoints,
                               PlayerProfile::MostDifficultyPoints) &&
                       InRange(profile.HighestCompletedChapter, 0, PlayerProfile::LastChapter) &&
                       InRange(profile.HighestSeenChapter, 0, PlayerProfile::LastChapter);
    if (!sound) throw RefusedData("An id or a level is out of range");
    // A discovery or one of the last picks is not worth losing a profile over.
    std::erase_if(profile.DiscoveredItems, [](ItemId item) {
        if (!item.Exists()) LogError("Invalid item {}", item.GetId());
        return !item.Exists();
    });
    // A pick that is no longer in the database becomes no pick.
    if (!profile.SelectedGuide.Exists()) profile.SelectedGuide = {};
    if (!profile.SelectedHero.Exists()) profile.SelectedHero = {};
    profile.PostLoadProcess();
}

template <class Function>
void ForEachElement(Deserializer& reader, Function readElement) {
    // An element's reader must consume exactly one element, or everything after it is read from
    // the wrong place.
    const int count = reader.ReadInt32();
    if (count < 0) throw DamagedData("Negative count");
    for (int i = 0; i < count; ++i)
        readElement();
}

GuideId ReadGuide(Deserializer& reader) {
    GuideId guide;
    SetPersistentId(guide, reader.ReadString());
    return guide;
}

// Kinds 1, 2, 4 and 8 keep their numbers and 32 becomes HeroSkill. Anything else, such as 3 or 16,
// is rejected rather than cast to a kind that does not exist.
ItemKind OldToNewKind(int kind) {
    constexpr int OldHeroSkill = 32;
    if (kind == OldHeroSkill) return ItemKind::HeroSkill;
    if (kind == 1 || kind == 2 || kind == 4 || kind == 8) return ItemKind(kind);
    throw DamagedData("Unknown itemType");
}

void ReadVersion6Options(Deserializer& reader, PlayerProfile& profile) {
    PlayerProfile::SettingsStruct& settings = profile.Settings;
    reader.Ref(settings.AutoShowTermsPanel, settings.AnimationSpeed, settings.Language, settings.TextSize);
    // Placeholders step over old fields that are not carried over. Their number and type must
    // match the version 6 file, since fields are found by position alone.
    reader.Placeholders(5); // The last two were the screen mode and the quality.
    reader.Ref(settings.Telemetry);
    reader.Placeholders(5);
    // This goes through the current sound layout, spare floats included, so a change to that
    // layout would also change how version 6 files are read.
    reader.Ref(profile.SoundSettings);
    reader.Placeholders(1); // The difficulty level.
    reader.Placeholders<bool>(5);
    reader.Placeholders(4);
}

void ReadVersion6Discoveries(Deserializer& reader, PlayerProfile& profile) {
    profile.SelectedGuide = ReadGuide(reader);
    ForEachElement(reader, [&] { profile.UnlockedGuides.push_back(ReadGuide(reader)); });
    reader.Placeholders(1);
    ForEachElement(reader, [&] {
        // The file has the kind before the id, but the item takes the id first; reading the kind
        // in its own statement keeps the two reads in file order.
        const ItemKind kind = OldToNewKind(reader.ReadInt32());
        profile.DiscoveredItems.emplace_back(reader.ReadInt32(), kind);
    });
    ForEachElement(reader, [&] {
        std::string id;
        reader.Ref(id);
        const auto prompt = TutorialPrompts::FromLocString(id);
        if (!prompt) throw DamagedData("Unknown tutorial prompt " + id);
        profile.CompletedTutorialMask |= *prompt;
    });
    reader.Placeholders(2); // The battle tutorials completed and the difficulty stars.
    reader.Ref(profile.TutorialCompleted);
    reader.Placeholders<bool>(3);
}

void ReadVersion6Progress(Deserializer& reader, PlayerProfile& profile) {
    reader.Ref(profile.CurrentLevel, profile.ExperienceOnCurrentLevel, profile.LastShownUnlockLevel);
    // Level 0 gives -2, level 5 gives -1, level 7 gives 0 because division rounds towards zero,
    // and level 20 gives 2. A negative level counts as 0 here and is refused later by
    // FinishReading.
    profile.AvailableDifficultyPoints = (std::max(profile.CurrentLevel, 0) - 10) / 5;
    reader.Placeholders(1);
    // The guides with won standard, expert and master runs. The last alone never counted as completing the game.
    for (const bool completesGame : {true, true, false}) {
        ForEachElement(reader, [&] {
            // The old lists hold only who won, so each win is entered as level 1. The vector
            // already has its entries from CreateDefault.
            profile.BestVictoryForGuideLady.at(ReadGuide(reader).Idx) = 1;
            if (completesGame) profile.HighestCompletedChapter = PlayerProfile::LastChapter;
        });
    }
    reader.Placeholders(1);
    ForEachElement(reader, [&] {
        const std::string id = reader.ReadString();
        // The value is read before the look-up, so that an unknown counter is skipped whole and
        // the next one starts at the right place.
        const int value = reader.ReadInt32();
        if (const auto counter = StaticData::Load().Achievements.TryFindCounterById(id))
            profile.AchievementCounters[counter->Idx] = value;
        else
            LogError("Tried to deserialize counter {} which is not defined", id);
    });
}

} // namespace

void Serialize(ISerializer& s, PlayerProfile& profile) {
    s.Ref(profile.Settings, profile.SoundSettings, profile.DifficultySettings, profile.SelectedGuide,
          profile.SelectedHero);
    s.Ref(profile.UnlockedGuides, profile.DiscoveredItems, profile.CompletedTutorialMask, profile.PS5Activity,
          profile.TutorialCompleted);
    s.Ref(profile.CurrentLevel, profile.ExperienceOnCurrentLevel, profile.LastShownUnlockLevel);
    s.Ref(profile.BestVictoryForGuideLady, profile.AchievementCounters, profile.CompletedAchievements);
    s.Ref(profile.AvailableDifficultyPoints, profile.HighestCompletedChapter, profile.HighestSeenChapter,
          profile.VisitedWorlds);
    s.RefBoolAsInt(profile.VuzoUnlocked);
    s.Ref(profile.BestVictoryForGuideVuzo);
    // Two spare fields of earlier builds: the two runs' claim numbers, and a check word. Earlier builds wrote zeros
    // there, and one wrote a fingerprint: either fails the check and counts as no claim taken.
    const auto checked = [](uint32_t claims) { return claims == 0 ? 0 : claims ^ ClaimsCheckWord; };
    // The normal run has the low 16 bits and the tutorial run the high 16: claims 3 and 2 are
    // stored as 0x00020003. A number above MostClaims would spill out of its half.
    uint32_t claims = uint32_t(profile.NormalRunClaimsTaken) | uint32_t(profile.TutorialRunClaimsTaken) << 16;
    uint32_t check = checked(claims);
    s.Ref(claims, check);
    // Reading has replaced both values by now. In writing they still match, so the fields get back
    // the numbers they had.
    if (check != checked(claims)) claims = 0;
    profile.NormalRunClaimsTaken = int(claims & PlayerProfile::MostClaims);
    profile.TutorialRunClaimsTaken = int(claims >> 16);
    if (s.IsDeserializing()) FinishReading(profile);
}

PlayerProfile ReadProfileRecord(std::string_view data) {
    // Each call starts at the first byte with a new reader and a new profile, so nothing of a
    // failed try reaches the second.
    const auto read = [data] {
        Deserializer reader(data);
        auto profile = reader.Read<PlayerProfile>();
        if (reader.HasError) throw RefusedData("A string id of the profile is unknown");
        if (!reader.AtEnd()) throw RefusedData("Data follows the profile");
        return profile;
    };
    // A phone has only one form of the settings, so a failure there is final.
    if (PlatformLayer::IsMobile()) return read();
    try {
        return read();
    } catch (const DamagedData&) {
        // Until this build, every platform wrote the phone's settings.
        settingsOfPhone = true;
        // Resets the flag even when the second try throws. Left on, it would make the next desktop
        // save carry the phone's fields.
        struct Restore {
            ~Restore() { settingsOfPhone = false; }
        } restore;
        return read();
    }
}

PlayerProfile ReadVersion6Profile(Deserializer& reader) {
    // The default profile gives the victory and counter vectors the sizes that
    // ReadVersion6Progress indexes into. The three readers must then run in this order, since they
    // share one position in the data.
    PlayerProfile profile = PlayerProfile::CreateDefault();
    ReadVersion6Options(reader, profile);
    ReadVersion6Discoveries(reader, profile);
    ReadVersion6Progress(reader, profile);
    LogInfo("Upgrading Player Profile from v6 to v7");
    FinishReading(profile);
    return profile;
}

} // namespace veyrun
