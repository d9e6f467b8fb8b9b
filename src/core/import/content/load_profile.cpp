/// Loads what outlasts a run (achievements, talents, unlocks, the glossary), the shared pictures, and the records that
/// the code names directly.

#include "core/data/game_constants.h"
#include "core/import/content/content_builder.h"
#include "core/import/parse_functions.h"

namespace veyrun {

namespace {

using Reset = AchievementCounter::ResetType;

// The words are the ids of the records in the talents table. A talent without a word here cannot
// be given a record, as its id would resolve to Talent::None.
constexpr Word<Talent> TalentWords[] = {
    {"stronger_guide", Talent::StrongerGuide},
    {"cheaper_guide", Talent::CheaperGuide},
    {"starting_lumi_globe", Talent::StartingLumiGlobe},
    {"guide_can_level_up", Talent::GuideCanLevelUp},
    {"improved_guide_keyword", Talent::ImprovedGuideKeyword},
    {"double_chance_for_lumi_globe", Talent::DoubleChanceForLumiGlobe},
    {"more_lumi_crystals", Talent::MoreLumiCrystals},
    {"more_shrines", Talent::MoreShrines},
    {"more_guide_specific_items", Talent::MoreGuideSpecificItems},
    {"more_lumi_dust_gained", Talent::MoreLumiDustGained},
    {"gain_common_wisp_at_start", Talent::GainCommonWispAtStart},
    {"gain_spirit_at_start", Talent::GainSpiritAtStart},
    {"gain_spell_at_start", Talent::GainSpellAtStart},
    {"hero_has_3_hp", Talent::HeroHas3Hp},
    {"gain_trinket_at_start", Talent::GainTrinketAtStart},
};

// "turn" resets when a turn starts, while the words for action, battle, run and chapter reset at
// the end of theirs.
constexpr Word<Reset> ResetWords[] = {
    {"never", Reset::None},       {"action", Reset::EndAction}, {"turn", Reset::StartTurn},
    {"battle", Reset::EndBattle}, {"run", Reset::EndOfRun},     {"chapter", Reset::EndOfChapter},
};

// Holds pointers to members, so the chosen word directly selects the list that the achievement is
// added to. A new group needs just its list and a line here.
constexpr Word<std::vector<AchievementId> AchievementsData::*> GroupWords[] = {
    {"general", &AchievementsData::GeneralAchievements},
    {"boss", &AchievementsData::BossAchievements},
    {"world", &AchievementsData::WorldAchievements},
};

void LoadAchievements(ContentBuilder& builder) {
    const IdAllocator& ids = builder.Ids;
    AchievementsData& data = builder.Data.Achievements;
    // Counters have to be loaded before achievements, which search them below to find out whether
    // one counts towards them.
    builder.LoadTable("counters", ids.AchievementCounters, data.Counters,
                      [&](const Field& record, AchievementCounter& counter) {
                          counter.Achievement = record["achievement"].Required().Ref(ids.Achievements);
                          counter.Goal = record["goal"].Required().Int();
                          counter.Reset = record["reset"].Choice(ResetWords);
                      });

    // The list is indexed by guide and gets its full size up front. Guides without achievements
    // keep an empty entry.
    data.GuideAchievements.resize(ids.Guides.AllIds.size());
    builder.LoadTable("achievements", ids.Achievements, data.Data, [&](const Field& record, Achievement& achievement) {
        const AchievementId id = ids.Achievements[record.Id()];
        achievement.FinishedIcon = ReadAddress(record["icon"], "picture");
        achievement.IsVuzoOnly = record["vuzo_only"].Flag();
        // Unless "by_counter" says otherwise, an achievement is completed by counters exactly when
        // at least one counter names it. The flag is needed only to override that.
        achievement.CompletedWithCounters =
            record["by_counter"].Flag(std::ranges::count(data.Counters, id, &AchievementCounter::Achievement) > 0);
        // "group" is read only for achievements without a guide and defaults to "general". With a
        // guide the achievement goes to that guide's list alone.
        if (!record["guide"]) {
            (data.*record["group"].Choice(GroupWords, GroupWords[0].Value)).push_back(id);
        } else if (const GuideId guide = record["guide"].Ref(ids.Guides);
                   IsValidIndex(data.GuideAchievements, guide.Idx)) {
            data.GuideAchievements[guide.Idx].Achievements.push_back(id);
        }
    });
}

/// The tables of talents and handicaps are indexed by flag, and need a record for each.
template <class Record, class FindFlag, class Read>
void LoadFlagTable(ContentBuilder& builder, std::string_view table, int count, std::vector<Record>& records,
                   FindFlag findFlag, Read read) {
    // Sized before reading, because records are stored at the index of their flag and not in the
    // order of the table. A flag without a record keeps a default entry.
    records.resize(count);
    for (const Field& field : builder.Source.Records(table)) {
        const auto flag = findFlag(field);
        // A flag outside the table is skipped here, as it would index past the end of the records.
        if (ToIdx(flag) >= count) continue;
        Record& record = records[ToIdx(flag)];
        record.Id = flag;
        record.Tier = field["tier"].Required().Int();
        record.Branch = field["branch"].Required().Int();
        // The text id defaults to the record's id.
        record.LocId = field["text"].Text(field.Id());
        record.Icon = ReadAddress(field["icon"], "picture");
        // Called last, so the callback finds the shared fields already filled in.
        read(field, record);
    }
    // Compares the number of records in the source, including those skipped above. The message
    // reuses the table's name for the file and the noun, as in "talents.toml:1: there must be 15
    // talents" for a count of 15.
    if (Count(builder.Source.Records(table)) != count)
        Fail(builder.Source.Errors, "{0}.toml:1: there must be {1} {0}", table, count);
}

void LoadDifficultyTree(ContentBuilder& builder) {
    LoadFlagTable(
        builder, "talents", TalentCount, builder.Data.Talents.Data,
        [](const Field& record) { return record.ChoiceOf(TalentWords, record.Id()).value_or(Talent::None); },
        [](const Field& record, TalentData& talent) {
            // Fields that only talents have; the handicaps below pass a callback that does
            // nothing.
            talent.UnlockOrder = record["unlock_order"].Required().Int();
            talent.ShowGuidePreview = record["guide_preview"].Flag();
            talent.ShowGuideSkillPreview = record["guide_skill_preview"].Flag();
        });
    LoadFlagTable(
        builder, "handicaps", DifficultyModCount, builder.Data.Difficulty.Data,
        [](const Field& record) { return record.ParseText(record.Id(), ParseFunctions::TryReadDifficultyId); },
        [](const Field&, DifficultyData&) {});
}

void LoadGlossary(ContentBuilder& builder) {
    // Without a name of its own, a record called burn uses the key "Glossary/burn_name", and
    // "Glossary/burn_text" for its text.
    const auto nameOf = [](const Field& record) { return record["name"].Text("Glossary/" + record.Id() + "_name"); };
    const auto textsOf = [](const Field& record) {
        return record["text"] ? record["text"].Texts() : std::vector{"Glossary/" + record.Id() + "_text"};
    };
    for (const Field& record : builder.Source.Records("glossary")) {
        // The icon decides the kind of entry. A record that has one becomes an ability, and its
        // "picture" and "video" are not read.
        if (record["icon"]) {
            builder.Data.Glossary.Abilities.push_back({nameOf(record), textsOf(record), record["icon"].Text()});
        } else {
            builder.Data.Glossary.Mechanics.push_back(
                {nameOf(record), textsOf(record), ReadAddress(record["picture"], "picture"), record["video"].Text()});
        }
    }
}

SpriteRefs::PerHeroSprites ReadHeroSprites(const Field& hero) {
    // Filled by position: the order must match the members of PerHeroSprites. Swapping two of the
    // texts would still compile and show the wrong picture.
    return {hero["begin_run"].Text(), hero["refuge"].Text(), hero["continue_run"].Text(),
            hero["victory"].Text(),   hero["defeat"].Text(), hero["mana"].Colour()};
}

SpriteRefs::ColorsStruct ReadColors(const Field& colors) {
    // The three helpers differ only in the key they read, so a mood is a table with the colours
    // "text", "glow" and "icon".
    const auto text = [&](std::string_view mood) { return colors[mood]["text"].Colour(); };
    const auto glow = [&](std::string_view mood) { return colors[mood]["glow"].Colour(); };
    const auto icon = [&](std::string_view mood) { return colors[mood]["icon"].Colour(); };
    // Also filled by position: text, glow and icon for each mood, with the moods in the order
    // positive, negative, neutral, warning. As the twelve values are all colours, the compiler
    // would not notice a swap.
    return {text("positive"), glow("positive"), icon("positive"), text("negative"), glow("negative"), icon("negative"),
            text("neutral"),  glow("neutral"),  icon("neutral"),  text("warning"),  glow("warning"),  icon("warning")};
}

template <class Id>
void ReadRefs(const Field& section, const IdAllocator::Lookup<Id>& lookup,
              std::initializer_list<Word<std::type_identity_t<Id>*>> targets) {
    // Every key is required, so adding a target to one of the lists below also means adding its
    // key to the references file. The pointers are written through at once and not kept.
    for (const auto& [key, target] : targets)
        *target = section[key].Required().Ref(lookup);
}

void ReadCardRefs(const Field& file, const IdAllocator& ids, SpecificReferences& refs) {
    // The key on the left is fixed by the code, and its value in the file names the record.
    // Content can thus rename a keyword without a change here.
    ReadRefs(file["keywords"], ids.Keywords,
             {
                 {"reach", &refs.ReachKeyword},
                 {"reach_spell", &refs.ReachSpellKeyword},
                 {"unstable", &refs.UnstableKeyword},
                 {"unstable_relaxed", &refs.UnstableKeywordChill},
                 {"provoked", &refs.ProvokedKeyword},
                 {"exhausted", &refs.ExhaustedKeyword},
                 {"consumes_embers", &refs.ConsumesEmbersKeyword},
                 {"voiceless", &refs.VoicelessKeyword},
                 {"drain", &refs.DrainKeyword},
                 {"object", &refs.ObjectKeyword},
                 {"immobile", &refs.ImmobileKeyword},
             });
    // Keys need not resemble the members they fill: the "boss_phase_2" keys go to the ShamaPhase2
    // members.
    ReadRefs(file["units"], ids.Units,
             {
                 {"pathfinder_tutorial", &refs.PathfinderTutorial},
                 {"boss_phase_2", &refs.ShamaPhase2},
                 {"boss_phase_2_expert", &refs.ShamaPhase2Expert},
                 {"boss_phase_2_proxy", &refs.ShamaPhase2Proxy},
             });
    ReadRefs(file["spells"], ids.Spells,
             {
                 {"spawner_explosion", &refs.SpawnerExplosion},
                 {"impale", &refs.Spells.Impale},
             });
    ReadRefs(file["skills"], ids.HeroSkills,
             {
                 {"lifetouch", &refs.LifetouchSkill},
                 {"piercing_thorn", &refs.PiercingThornSkill},
             });
    ReadRefs(file["orbs"], ids.Orbs,
             {
                 {"lumi_globe", &refs.LumiGlobe},
                 {"tutorial", &refs.TutorialOrb},
             });
}

void ReadWorldRefs(const Field& file, const IdAllocator& ids, SpecificReferences& refs) {
    // LoadReferences copies the spawner fog rule on to the enviro rules after this has run.
    ReadRefs(file["rules"], ids.EnviroRules,
             {
                 {"spawner_fog", &refs.SpawnerFogRule},
                 {"achievements", &refs.AchievementsEnviroRules},
             });
    ReadRefs(file["hexes"], ids.SpecialHexes,
             {
                 {"obstacle", &refs.SpecialHexes.Obstacle},
                 {"ember", &refs.SpecialHexes.Ember},
             });
    ReadRefs(file["levels"], ids.Levels,
             {
                 {"vuzo_unlock", &refs.VuzoUnlockLevel},
                 {"pathfinder_unlock", &refs.PathfinderUnlockLevel},
             });
    // The loot section names whole tables, not single rewards, and this includes the four
    // "talent_" entries.
    ReadRefs(file["loot"], ids.Loot,
             {
                 {"refuge_search", &refs.RefugeSearchLootTable},
                 {"shop", &refs.ShopLootTable},
                 {"talent_orb", &refs.TalentInitialOrbTable},
                 {"talent_spirit", &refs.TalentInitialSpirit},
                 {"talent_spell", &refs.TalentInitialSpell},
                 {"talent_trinket", &refs.TalentInitialTrinket},
             });
    ReadRefs(file["worlds"], ids.Worlds,
             {
                 {"crown", &refs.World.Crown},
                 {"thornpeaks", &refs.World.Thornpeaks},
                 {"hollows", &refs.World.Hollows},
                 {"seas_of_serpents", &refs.World.SeasOfSerpents},
                 {"amber_falls", &refs.World.AmberFalls},
                 {"core", &refs.World.Core},
                 {"roots", &refs.World.Roots},
             });
}

void ReadAchievementRefs(const Field& file, const IdAllocator& ids, SpecificReferences& refs) {
    // Here too a key can differ from its member: "flawless_final_boss" fills
    // DefeatShamaWithoutExhaustingCards.
    ReadRefs(file["achievements"], ids.Achievements,
             {
                 {"finish_tutorial", &refs.Achievement.FinishTutorial},
                 {"finish_c1", &refs.Achievement.FinishC1},
                 {"finish_c2", &refs.Achievement.FinishC2},
                 {"finish_c3", &refs.Achievement.FinishC3},
                 {"finish_lady_standard", &refs.Achievement.FinishLadyStandard},
                 {"finish_lady_expert", &refs.Achievement.FinishLadyExpert},
                 {"finish_vuzo_standard", &refs.Achievement.FinishVuzoStandard},
                 {"finish_vuzo_expert", &refs.Achievement.FinishVuzoExpert},
                 {"unlock_all", &refs.Achievement.UnlockAll},
                 {"hero_attack", &refs.Achievement.HeroAttack},
                 {"enju_multiple_defenders", &refs.Achievement.EnjuMultipleDefenders},
                 {"save_tinker", &refs.Achievement.SaveTinker},
                 {"max_upgraded_unit", &refs.Achievement.MaxUpgradedUnit},
                 {"visit_all_worlds", &refs.Achievement.VisitAllWorlds},
                 {"flawless_final_boss", &refs.Achievement.DefeatShamaWithoutExhaustingCards},
                 {"true_ending", &refs.Achievement.TrueEnding},
             });
    // Counters have ids of their own, separate from those of the achievements above, so each
    // section is resolved with its own lookup.
    ReadRefs(file["counters"], ids.AchievementCounters,
             {
                 {"raiku_stabilize", &refs.AchievementCounter.RaikuStabilize},
                 {"items_unlock", &refs.AchievementCounter.ItemsUnlock},
                 {"visited_worlds", &refs.AchievementCounter.VisitedWorlds},
                 {"tinker_saved", &refs.AchievementCounter.TinkerSavedCounter},
             });
}

/// The references that follow from ids which the code fixes.
void ResolveFixedIds(const Field& file, const IdAllocator& ids, StaticData& data) {
    SpecificReferences& refs = data.References;
    // The name comes from the code, not from the file. The file's field is used just to resolve
    // it.
    const auto guide = [&](std::string_view name) { return file.Resolve(ids.Guides, name); };
    // The guides must be loaded by now, since their cards are read from the data. An id beyond the
    // loaded guides gives a default card instead of an access out of range.
    const auto cardOf = [&](GuideId id) {
        return id.Idx < data.Guides.Count() ? data.Guides.Get(id).GuideCard : PawnCardId();
    };
    // The same two names are resolved twice, here as heroes and below as units, so content has to
    // define both under these ids.
    refs.Heroes = {file.Resolve(ids.Heroes, "fh_lady"), file.Resolve(ids.Heroes, "oh_vuzo")};
    refs.Lady = file.Resolve(ids.Units, "fh_lady");
    refs.Vuzo = file.Resolve(ids.Units, "oh_vuzo");
    refs.Guides = {guide("fc_aya"), guide("fc_raiku"), guide("fc_raiku_vuzo"), guide("fc_pathfinder_guide")};
    refs.GuideCards = {cardOf(refs.Guides.Pathfinder), cardOf(guide("fc_pathfinder_guide_vuzo"))};
    // Appends without clearing, so a second call on the same data would list the guides twice.
    for (const std::string_view name : Config::GameRules::DefaultUnlockedGuides)
        refs.DefaultUnlockedGuides.push_back(guide(name));
}

} // namespace

void ContentBuilder::LoadProfileTables() {
    LoadAchievements(*this);
    LoadDifficultyTree(*this);
    LoadGlossary(*this);
    for (const Field& level : Source.Settings("unlocks")["levels"].Required().Items()) {
        // The reference is used only within this pass of the loop; adding the next record may move
        // the earlier ones.
        UnlockData::Record& record = Data.Unlocks.Data.emplace_back();
        // A missing "exp" counts as 1, so it does not trigger the range check on the next line as
        // well.
        record.ExpRequiredFromPreviousLevel = level["exp"].Required().Int(1);
        if (record.ExpRequiredFromPreviousLevel < 1) level["exp"].Report("must be at least 1");
        for (const Field& name : level["items"].Items()) {
            // Names are looked up one by one. An unknown item is reported at its own entry and
            // left out, while the others of that level are kept.
            const auto item = FindItem(name.Text());
            if (item) record.Items.push_back(*item);
            if (!item) name.Report("{} is not an item", name.Text());
        }
    }
}

void ContentBuilder::LoadPresentation() {
    const Field looks = Source.Settings("looks");
    // The effects are an open list: each key is taken as the name of a field effect and its text
    // as the value, with no check against known names.
    for (const Field& effect : looks["vfx"].Entries())
        Data.VFX.FieldVFX.push_back({std::string(effect.Key()), effect.Text()});

    SpriteRefs& sprites = Data.Sprites;
    const Field status = looks["status"], factions = looks["factions"], shaped = looks["shaped"], cost = looks["cost"];
    sprites.LadySprites = ReadHeroSprites(looks["lady"]);
    sprites.VuzoSprites = ReadHeroSprites(looks["vuzo"]);
    sprites.InventoryItems.Lumi = looks["lumi"].Text();
    // Filled by position, like the groups below, so the order must follow the members of the
    // struct and not that of the settings.
    sprites.StatusIcons = {status["regen"].Text(),    status["poison"].Text(), status["strength"].Text(),
                           status["weakness"].Text(), status["shield"].Text(), status["exposed"].Text(),
                           status["fatigue"].Text()};
    // The factions have a neutral entry, but the shaped fields below do not, so the two groups are
    // not parallel by index.
    sprites.Factions = {factions["neutral"].Text(), factions["wilds"].Text(), factions["forest"].Text(),
                        factions["sands"].Text()};
    sprites.ShapedFields = {shaped["wilds"].Text(), shaped["forest"].Text(), shaped["sands"].Text()};
    sprites.CostIcon = {cost["background"].Text(), cost["text"].Colour(), cost["orb_background"].Text(),
                        cost["orb_text"].Colour()};
    sprites.Colors = ReadColors(looks["colors"]);
    sprites.SpawnerSpawnVFX = looks["spawner_spawn"].Text();
    sprites.SpawnerDestroyVFX = looks["spawner_destroy"].Text();
    sprites.DefenderConnectionVFX = looks["defender_link"].Text();
    sprites.UnknownCardImage = looks["unknown_card"].Text();
    sprites.UnlockableCardImage = looks["locked_card"].Text();
    sprites.SwampBossFlyoverPrefab = looks["boss_flyover"].Text();
    // This one belongs to the references although it is set with the looks. LoadReferences fills
    // its members one at a time and does not replace the struct, so the value survives in either
    // order of calls.
    Data.References.ShamaPresenter = looks["final_boss"].Text();
}

void ContentBuilder::LoadReferences() {
    const Field file = Source.Settings("references");
    SpecificReferences& refs = Data.References;
    // The three readers fill separate members from sections of the same file, so their order among
    // themselves does not matter.
    ReadCardRefs(file, Ids, refs);
    ReadWorldRefs(file, Ids, refs);
    ReadAchievementRefs(file, Ids, refs);
    // Needs the loaded guides in Data as well as the ids, which is why it is handed the whole of
    // Data.
    ResolveFixedIds(file, Ids, Data);
    // A copy of the value, so it has to come after ReadWorldRefs has set the rule.
    Data.EnviroRules.SpawnerFogRule = refs.SpawnerFogRule;
}

} // namespace veyrun
