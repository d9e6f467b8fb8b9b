/// Holds the loaded tables against what the game's code takes for granted.

#include "base/strings.h"
#include "core/battle/board/bit_board.h"
#include "core/battle/board/board_manager.h"
#include "core/battle/pawns/pawn_flags.h"
#include "core/data/game_constants.h"
#include "core/import/content/content_builder.h"
#include "core/import/content/script_checks.h"
#include "core/import/error_text.h"
#include "core/import/sheets/level_check.h"

#include <set>

namespace veyrun {

namespace {

// The exact number of entries that `TutorialLevels` must hold.
constexpr int TutorialBattles = 7;
// Counts the chapters listed in the run settings, without the final one.
constexpr int Chapters = 3;
// Valid handicap tiers run from 0 to 2.
constexpr int HandicapTiers = 3;

/// Ids that the code spells out, by table.
constexpr std::pair<std::string_view, std::string_view> NamedInCode[] = {
    {"worlds", "world_crown"},
    {"hexes", "hex_lumi_crystals"},
    {"spells", "display_spawner_explosion_prediction"},
    {"counters", "achiev_tinker_saved"},
    {"units", "wu_orbling_wild"},
    {"units", "wu_spitter_wild"},
    {"units", "nu_tinker"},
    {"units", "fc_enju"},
    {"presets", "Inventory_C1_boss_Aya"},
    {"loot", Config::GameRules::Rewards::RefugeWispLootTable},
    {"loot", Config::GameRules::Rewards::RefugeShopTable},
    {"dialogues", DialoguesData::GlobalName},
    {"dialogues", DialoguesData::WorldMapName},
};

// Sequences that must exist within the global dialogue, so they are looked up only once that
// record is known to be there.
constexpr std::string_view BossSongSequences[] = {"m_pathfinder_unlock2_path_am", "m_pathfinder_unlock4_path_am",
                                                  "m_pathfinder_unlock5_path_am"};

// Reports and carries on; it never stops the caller. The field and the arguments are evaluated
// even when the condition holds, so a call such as `back()` on a list that may be empty needs its
// own test around the whole statement, as the keywords and hexes have.
template <class... Args>
void Require(bool holds, const Field& at, fmt::format_string<Args...> format, Args&&... args) {
    if (!holds) at.Report(format, std::forward<Args>(args)...);
}

// Runs the checks in a fixed order over the built data, and uses the source's fields to say where
// a complaint belongs. Most checks stand alone, but those on loot share `_drawn`: the run
// commands, the fixed tables, the levels' objectives and the chapter rewards all add to it, and
// the end of `CheckChapters` reads it. A new check that marks tables must therefore run before
// that point.
class Validator {
public:
    // Keeps references taken from the builder, which must outlive the validator. `_run` is read
    // through `_source`, so `_source` has to stay declared before it.
    explicit Validator(ContentBuilder& builder)
        : _source(builder.Source), _ids(builder.Ids), _data(builder.Data), _run(_source.Settings("run")) {}

    void Run() {
        CheckNamedRecords();
        CheckLootIsAcyclic();
        // The later checks use the named records without testing for them, and `YieldsAny` follows
        // nested tables with no memory of where it has been, so a loot cycle would keep it going
        // without end.
        if (!_source.Errors.empty()) return;

        CheckScriptsEnd();
        CheckHeroes();
        CheckGuides();
        CheckLoot();
        CheckRunCommands();
        // Levels come before the chapters because their objectives' rewards can mark further loot
        // tables as drawn.
        for (const LevelData& level : _data.Levels.Data)
            CheckLevel(level, _source.Record("levels", level.StringId));
        CheckChapters();
        CheckShrines();
        CheckDifficultyTree();
    }

private:
    // Meant for ids that stand for a table. Callers either test `IsTable()` first, take the id
    // from `_drawn`, which holds nothing else, or use the shop's table from the references.
    const LootTable& TableOf(LootId loot) const { return _data.Loot.Data[loot.RandomIdx()]; }

    // There is no record to point at when one is missing, so the complaint is written straight to
    // the errors and names the first line of the table's file.
    void RequireRecord(std::string_view table, std::string_view id) {
        if (std::ranges::count(_source.Records(table), id, &Field::Id) > 0) return;
        Fail(_source.Errors, "{}.toml:1: {}: the game needs a record with this id", table, id);
    }

    void CheckNamedRecords() {
        for (const auto& [table, id] : NamedInCode)
            RequireRecord(table, id);
        for (const std::string_view guide : Config::Achievements::GuidesOrder)
            RequireRecord("guides", guide);
        // What follows dereferences the global dialogue and calls `back()` on the counters, so a
        // missing record has to end the check here.
        if (!_source.Errors.empty()) return;

        const DialogueSetupPtr global = _data.Dialogues.TryFindByName(DialoguesData::GlobalName);
        for (const std::string_view id : BossSongSequences) {
            Require(global->TryFindSequence(id), _source.Record("dialogues", global->Name),
                    "the game needs the sequence {}", id);
        }
        const SpecificReferences& refs = _data.References;
        Require(_data.UpgradeOrbs().Get(refs.LumiGlobe).IsLumiGlobe(), _source.Settings("references"),
                "the lumi globe must be of tier LumiGlobe");
        Require(refs.TutorialWorld.Idx == 0, _run["tutorial"], "the tutorial's world must be the first world");
        Require(Count(refs.TutorialLevels) == TutorialBattles, _run["tutorial"], "there must be {} battles",
                TutorialBattles);
        Require(!refs.TutorialEvents.empty(), _run["tutorial"], "there must be an event");
        Require(Count(_data.Achievements.Counters) <= AchievementsData::MaxCounters, _source.Records("counters").back(),
                "there may be at most {} counters", AchievementsData::MaxCounters);
        for (const Field& hex : _source.Records("hexes"))
            Require(hex.Id().starts_with("hex_"), hex, "the id must begin with hex_");
        if (!_source.Records("keywords").empty())
            Require(Count(_data.Keywords.Data) <= KeywordId::MostRecords, _source.Records("keywords").back(),
                    "there may be at most {} keywords", KeywordId::MostRecords);
        if (!_source.Records("hexes").empty())
            Require(Count(_data.SpecialHexes.Data) <= BoardManager::MaxSpecialHexes, _source.Records("hexes").back(),
                    "there may be at most {} special hexes", BoardManager::MaxSpecialHexes);
    }

    /// Loops that depend on the board are left to `RunawayGuard`.
    void CheckScriptsEnd() {
        for (const KeywordData& keyword : _data.Keywords.Data) {
            if (std::ranges::any_of(keyword.Triggers.Slots, AlwaysSetsItselfOff))
                _source.Record("keywords", keyword.StringId).Report("a trigger causes itself without end");
        }
        for (const std::string_view table : {"effects", "spells", "skills", "delayed"}) {
            // Records of all four tables are looked up by their own id in the one `SpellEffects`
            // lookup.
            for (const Field& record : _source.Records(table))
                Require(!AlwaysCastsItself(_ids.SpellEffects[record.Id()], _data), record, "casts itself without end");
        }
    }

    void CheckHeroes() {
        const SpecificReferences::HeroesStruct& heroes = _data.References.Heroes;
        for (const HeroData& hero : _data.Heroes.Data) {
            const Field at = _source.Record("heroes", hero.StringId);
            // True if at least one card of the deck is of this kind. A deck of two units and no
            // spell thus fails the second test below.
            const auto holds = [&](ItemKind kind) {
                return std::ranges::any_of(hero.Cards,
                                           [&](const LeveledCardId& entry) { return entry.Card.Type() == kind; });
            };
            Require(heroes.Lady.Idx == 0 && heroes.Vuzo.Idx == 1, at,
                    "fh_lady and oh_vuzo must be the first two heroes");
            Require(holds(ItemKind::UnitCard) && holds(ItemKind::SpellCard), at["deck"], "needs a unit and a spell");
        }
    }

    void CheckGuides() {
        for (const GuideRecord& guide : _data.Guides.Data) {
            const Field at = _source.Record("guides", guide.StringId);
            const GuideId id = _ids.Guides[guide.StringId];
            // Only a guide that is its own base carries achievements, and then exactly
            // `AchievementsPerGuide` of them. Another version of it, whose `BaseId` names a
            // different guide, must have none.
            const int expected = guide.BaseId == id ? Achievement::AchievementsPerGuide : 0;
            // Only the guide with index 0 is tested; any higher index passes at once.
            Require(id.Idx > 0 || Contains(_data.References.DefaultUnlockedGuides, id), at,
                    "the first guide must be unlocked from the start");
            Require(guide.BasicKeywords != guide.ImprovedKeywords, at,
                    "the improved keywords must differ from the basic ones");
            Require(Count(_data.Achievements.GuideAchievements[id.Idx].Achievements) == expected, at,
                    "{} achievements must name this guide", expected);
        }
        for (const WorldDefinition& world : _data.Worlds.Data) {
            // A world has to unlock a guide that is its own base, so naming a derived version is
            // refused.
            Require(_data.Guides.Get(world.GuideUnlocked).BaseId == world.GuideUnlocked,
                    _source.Record("worlds", world.StringId)["guide"], "must name the Lady's version of the guide");
        }
    }

    // Searches depth first for a way from one table to another, whatever the weights. Tables
    // already in `seen` are not entered again, so the search ends even when it meets a cycle that
    // `wanted` is not part of. The starting table is not put into `seen`, or its return would go
    // unnoticed: with A holding B and B holding A, the search from A adds B, enters it, adds A and
    // finds it equal to `wanted`.
    bool Reaches(const LootTable& from, const LootTable& wanted, std::set<const LootTable*>& seen) const {
        return std::ranges::any_of(from.Items, [&](LootId entry) {
            if (!entry.IsTable() || !seen.insert(&TableOf(entry)).second) return false;
            return &TableOf(entry) == &wanted || Reaches(TableOf(entry), wanted, seen);
        });
    }

    void CheckLootIsAcyclic() {
        // Each table gets a search and a `seen` of its own. A cycle is thus reported at every
        // table on it, while a table that merely leads into one passes.
        for (const LootTable& table : _data.Loot.Data) {
            std::set<const LootTable*> seen;
            Require(!Reaches(table, table, seen), _source.Record("loot", table.StringId), "the table contains itself");
        }
    }

    /// What a hero's runs can find.
    std::vector<ItemId> ItemsOfSets(const HeroData& hero) const {
        // An item that is in several sets appears several times, which does no harm because
        // callers only ask whether an item is contained.
        std::vector<ItemId> items;
        const auto add = [&](const auto& sets, const std::vector<std::string>& names) {
            for (const std::string& name : names)
                Append(items, sets.at(name));
        };
        add(_data.UnitSets, hero.UnitSets);
        add(_data.SpellSets, hero.SpellSets);
        add(_data.EnhancementSets, hero.EnhancementSets);
        add(_data.UpgradeOrbSets, hero.OrbSets);
        // Every hero can find the lumi globe, whatever the sets say, so a table that holds it
        // passes the set checks.
        items.push_back(_data.References.LumiGlobe);
        return items;
    }

    /// Notes a table that the game draws from, and those under it. The others serve as filters and bonuses.
    void MarkDrawn(LootId loot) {
        // The insertion doubles as the test for a table already visited, so shared tables are
        // walked once. Single items are never stored.
        if (!loot.IsTable() || !_drawn.insert(loot).second) return;
        for (int i = 0; i < Count(TableOf(loot).Items); ++i) {
            // `Weights` runs parallel to `Items`. An entry of weight 0 is not followed, so a table
            // that is reached only through such entries stays unmarked and escapes the checks on
            // drawn loot.
            if (TableOf(loot).Weights[i] > 0) MarkDrawn(TableOf(loot).Items[i]);
        }
    }

    // Besides checking the commands, this marks the tables they hand out, so skipping it for some
    // list of commands would also hide its loot from the later checks.
    void CheckCommands(std::span<const RoguelikeCommand> commands, const Field& at) {
        std::string error;
        // The qualifier is needed: inside the class the plain name finds the member function
        // without parameters, which hides the free one. The complaints go to a local text first so
        // that they can be reported at the right record.
        veyrun::CheckRunCommands(commands, _data, error);
        Require(error.empty(), at, "{}", error);
        for (const RoguelikeCommand& command : commands) {
            if (command.Type == RoguelikeCommand::Kind::AddLoot) MarkDrawn(command.Loot);
        }
    }

    void CheckRunCommands() {
        for (const Enhancement& enhancement : _data.Enhancements().Data) {
            CheckCommands(enhancement.OnAdded, _source.Record("enhancements", enhancement.StringId));
            CheckCommands(enhancement.OnRemoved, _source.Record("enhancements", enhancement.StringId));
        }
        for (const EventData& event : _data.Events.Data) {
            const Field at = _source.Record("events", event.StringId);
            for (const EventChoice& choice : event.Choices)
                CheckCommands(choice.Effects, at);
            // An event without any choices fails as well, since `any_of` over an empty list is
            // false.
            Require(std::ranges::any_of(event.Choices,
                                        [](const EventChoice& choice) { return choice.Requirements.empty(); }),
                    at, "one choice must be open to everyone");
        }
    }

    void CheckLoot() {
        const SpecificReferences& refs = _data.References;
        // These tables are named by the references rather than by a command or a battle reward, so
        // they are marked here by hand.
        for (const LootId loot : {refs.RefugeSearchLootTable, refs.ShopLootTable, refs.TalentInitialOrbTable,
                                  refs.TalentInitialSpirit, refs.TalentInitialSpell, refs.TalentInitialTrinket}) {
            MarkDrawn(loot);
        }
        const LootTable& shop = TableOf(refs.ShopLootTable);
        for (const LootId entry : shop.Items) {
            Require(Contains(_data.Shop.Options, entry), _source.Record("loot", shop.StringId),
                    "the shop holds only tables with a price");
            // Nested tables are searched too, so a skill several levels down is enough to refuse
            // the entry.
            Require(!YieldsAny(entry, ItemKind::HeroSkill), _source.Record("loot", shop.StringId),
                    "the shop cannot sell skills");
        }
    }

    /// Sampling offers only what is in the run's hero's sets, so anything else would never be seen.
    void CheckLootIsInSomeSet() {
        // Joins the sets of all heroes: an item passes if a single hero can find it. That each
        // hero finds something in each table is left to `CheckLootIsDrawable`.
        std::vector<ItemId> inSets;
        for (const HeroData& hero : _data.Heroes.Data)
            Append(inSets, ItemsOfSets(hero));
        for (const LootId loot : _drawn) {
            // Entries that are tables pass here, as `MarkDrawn` has put those with a weight into
            // `_drawn` and they get their own turn. Single items are checked even at weight 0.
            for (const LootId entry : TableOf(loot).Items)
                Require(entry.IsTable() || Contains(inSets, entry.SpecificItem()),
                        _source.Record("loot", TableOf(loot).StringId), "holds an item that is in no hero's sets");
        }
    }

    void CheckLootIsDrawable() {
        for (const HeroData& hero : _data.Heroes.Data) {
            std::vector<ItemId> available = ItemsOfSets(hero);
            // Items that still have to be unlocked do not count, so that a new player's draws find
            // something as well.
            std::erase_if(available, [&](ItemId item) { return _data.Items.IsUnlockable(item); });
            for (const LootId loot : _drawn) {
                const LootTable& table = TableOf(loot);
                bool drawable = false;
                for (int i = 0; i < Count(table.Items); ++i) {
                    // One entry with a positive weight suffices. A nested table counts without a
                    // look inside, because it is in `_drawn` too and has to pass by itself; as
                    // tables hold no cycles, each draw reaches an item in the end. For example, a
                    // table with an unlockable item at weight 5 and a free one at weight 0 fails.
                    drawable |= table.Weights[i] > 0 &&
                                (table.Items[i].IsTable() || Contains(available, table.Items[i].SpecificItem()));
                }
                Require(drawable, _source.Record("loot", table.StringId),
                        "{} finds nothing here that is in the hero's sets and unlocked from the start", hero.StringId);
            }
        }
    }

    /// Its enemy hero only arrives with the second phase.
    bool IsFinalBattle(const LevelData& level) const {
        const WorldDefinition& world = _data.Worlds.Get(_data.Worlds.WorldsForChapters.back().Default);
        // The weights hold positions in `BossLevels`, which in turn gives the level's id. Levels
        // are compared by address, so `level` must be an element of the loaded levels and not a
        // copy.
        return std::ranges::any_of(world.Part1.BossLevelWeights.Values, [&](int position) {
            return &_data.Levels.Get(_data.Worlds.BossLevels[position]) == &level;
        });
    }

    void CheckLevel(const LevelData& level, const Field& at) {
        std::string error;
        CheckLevelIsPlayable(level, _data, error);
        // Gives each complaint a report of its own. The empty piece after the last line break
        // passes the test and reports nothing.
        for (const std::string_view line : Split(error, '\n'))
            Require(line.empty(), at, "{}", line);

        for (const LevelData::Variant& variant : level.Variants) {
            CheckStartHex(variant, at);
            // Either both lists are empty or both are filled.
            Require(variant.Spawners.empty() == variant.SpawnerSequences.empty(), at, "spawners and waves go together");
            Require(variant.HasEnemyHero || IsFinalBattle(level) || level.EnemyDeckHard.Type == EnemyDeck::Kind::None,
                    at, "an enemy deck needs an enemy hero");
        }
        for (const CardId card :
             {level.EnemyDeck[0], level.EnemyDeck[1], level.EnemyDeckHard[0], level.EnemyDeckHard[1]}) {
            // An unused card slot is not valid and passes. The order of the tests matters:
            // `AsSpell()` is dereferenced only once the card is known to be a spell.
            Require(!card.IsValid() || (card.IsSpell() && _data.SpellCards().Get(*card.AsSpell()).Cost == 0), at,
                    "enemies have no mana: their cards are spells that cost 0");
        }
        if (level.LumiObjectType.IsUnit) {
            Require(
                HasAny(PawnFlags(_data.Units().Get(level.LumiObjectType.Unit).InitialFlags), PawnFlags::StaticObject),
                at["lumi_type"], "the unit needs the object flag");
        }
        // Each call starts with fresh names, so the normal and the hard objectives may use the
        // same counters.
        CheckObjectives(level.MainObjectives, level.SideObjectives, at);
        CheckObjectives(level.MainObjectivesHard, level.SideObjectivesHard, at);
    }

    static void CheckStartHex(const LevelData::Variant& variant, const Field& at) {
        // Gathers the hexes of all shrine positions and special hexes of the variant; the hero's
        // start may not be among them, even if only some of them end up being used.
        BitBoard taken(variant.ShrinePositions.Fields);
        for (const SpecialHexPlacement& placement : variant.SpecialHexes)
            taken.Set(placement.Coords.Fields);
        Require(!taken[variant.PlayerHeroPosition], at, "a special hex or shrine could take the hero's hex");
    }

    // Takes `bindings` by value because the side objectives are appended to it; the level itself
    // stays as it is.
    void CheckObjectives(std::vector<LevelObjectiveBinding> bindings, const std::vector<LevelObjectiveBinding>& side,
                         const Field& at) {
        Append(bindings, side);
        std::set<std::string> names;
        // Starting from the built-in counters keeps an objective from reusing one of their names.
        for (const CounterDefinition& counter : CounterDefinition::CreateCounterArray())
            names.insert(counter.Name);
        for (const LevelObjectiveBinding& binding : bindings) {
            CheckCommands(binding.Rewards, at);
            for (const CounterDefinition& counter : _data.Objectives.Get(binding.Obj).CounterDefs) {
                // Main and side objectives share one set of names, so an objective with counters
                // that is bound twice collides with itself.
                Require(names.insert(counter.Name).second, at, "two counters are called {}", counter.Name);
            }
        }
    }

    // Goes from the part's weights to positions in the battle list of that type, and from there to
    // the levels. Only levels that are in simple mode count.
    int CountSimpleLevels(const WorldPart& part, MapNodeType node) const {
        const WorldPart::BattleWeights battles = part.GetBattleWeights(node);
        return static_cast<int>(std::ranges::count_if(battles.Weights.Values, [&](int position) {
            return _data.Levels.Get(_data.Worlds.GetBattles(battles.Type)[position]).IsInSimpleMode;
        }));
    }

    void CheckEvents(const WorldPart& part, int needed, const Field& at) const {
        // Counted for each hero separately, because an event counts only if it shares a set with
        // that hero. Ten events for one hero do not help another who has none.
        for (const HeroData& hero : _data.Heroes.Data) {
            const auto count = std::ranges::count_if(part.EventWeights.Values, [&](int position) {
                const EventData& event = _data.Events.Get(_data.Worlds.Events[position]);
                return event.IsInSimpleMode &&
                       std::ranges::find_first_of(event.Sets, hero.EventSets) != event.Sets.end();
            });
            Require(count >= needed, at["events"], "each half needs {} simple events in the sets of {}", needed,
                    hero.StringId);
        }
    }

    void CheckWorld(WorldId id, int steps) {
        const WorldDefinition& world = _data.Worlds.Get(id);
        const Field at = _source.Record("worlds", world.StringId);
        for (const WorldPart* part : {&world.Part0, &world.Part1}) {
            // Half of the steps, rounded up: 5 steps need 3 simple levels in each half, and 4
            // steps need 2.
            const int needed = (steps + 1) / 2;
            Require(CountSimpleLevels(*part, MapNodeType::BattleStandard) >= needed, at["standard"],
                    "each half needs {} simple levels", needed);
            Require(CountSimpleLevels(*part, MapNodeType::Encounter) > 0, at["encounter"],
                    "each half needs a simple level");
            Require(CountSimpleLevels(*part, MapNodeType::BattleElite) > 0, at["elite"],
                    "each half needs a simple level");
            CheckEvents(*part, _data.MapGeneration.NodePerPathLimits.Event, at);
        }
        // Only the second half is asked for a boss.
        Require(CountSimpleLevels(world.Part1, MapNodeType::Boss) > 0, at["boss"], "needs a simple level");
    }

    void CheckRewards(const MapGenConfig::ChapterConfig& chapter, const Field& at) {
        for (const auto* loot :
             {&chapter.EncounterBattle, &chapter.StandardBattle, &chapter.EliteBattle, &chapter.Boss}) {
            for (const MapGenConfig::BattleLootDefinition::Command& command : loot->Commands) {
                // Rewards name their table by text, so the id is looked up first. This is what
                // brings battle rewards into the checks on drawn loot.
                MarkDrawn(_ids.Loot[command.LootId]);
                Require(command.NumOptions >= 1 && command.NumOptions <= MaxRewardOptions, at,
                        "a reward has 1 to {} options", MaxRewardOptions);
            }
        }
    }

    // `kinds` may combine several kinds, and one match anywhere below is enough, even at weight 0.
    // An empty table yields nothing. The recursion relies on loot having no cycles.
    bool YieldsAny(LootId loot, ItemKind kinds) const {
        if (!loot.IsTable()) return HasAny(loot.SpecificItem().Type(), kinds);
        return std::ranges::any_of(TableOf(loot).Items, [&](LootId entry) { return YieldsAny(entry, kinds); });
    }

    /// The choice between two worlds shows one item and one enhancement of each boss's rewards.
    void CheckPreviewedRewards(const MapGenConfig::BattleLootDefinition& boss, const Field& at) const {
        const auto& sets = boss.Commands;
        // The size is tested first so that the two rewards exist when they are read. The first may
        // be anything but a skill; the second may hold no card, orb or skill, and so leaves
        // enhancements.
        Require(sets.size() >= 2 && !YieldsAny(_ids.Loot[sets[0].LootId], ItemKind::HeroSkill) &&
                    !YieldsAny(_ids.Loot[sets[1].LootId], ItemKind::AnyCard | ItemKind::Orb | ItemKind::HeroSkill),
                at, "a choice of worlds needs one reward without skills and then one of enhancements only");
    }

    void CheckChapters() {
        const MapGenConfig& config = _data.MapGeneration;
        const std::vector<Field> chapters = _run["chapter"].Items();
        Require(Count(chapters) == Chapters, _run["chapter"], "there must be {} chapters before the final one",
                Chapters);
        // The same index picks the chapter's settings, its map configuration and its worlds, so
        // the three lists must keep the same order.
        for (int i = 0; i < Count(chapters); ++i) {
            const MapGenConfig::ChapterConfig& chapter = config.Chapters[i];
            const WorldsForChapter& worlds = _data.Worlds.WorldsForChapters[i];
            // The test for emptiness has to come first, as `min` and `max` need at least one
            // number. Widths 2 and 3 pass, while 2 and 2.5 are too close together.
            const std::vector<float> widths = chapters[i]["width"].Floats();
            // The generator redraws a width that has come up three times running.
            Require(!widths.empty() && std::ranges::min(widths) >= 1 &&
                        std::ranges::max(widths) >= std::ranges::min(widths) + 1,
                    chapters[i]["width"], "needs numbers of at least 1 that differ by at least 1");
            Require(chapter.Steps >= 1, chapters[i]["steps"], "must be at least 1");
            Require(i > 0 || worlds.HasAlternativeWorld, chapters[i], "the first chapter needs an alternative world");
            CheckRewards(chapter, chapters[i]);
            CheckWorld(worlds.Default, chapter.Steps);
            // Without a second world there is no choice to preview, and `Alternative` is not read.
            if (!worlds.HasAlternativeWorld) continue;
            CheckWorld(worlds.Alternative, chapter.Steps);
            CheckPreviewedRewards(chapter.Boss, chapters[i]["boss"]);
        }

        // The final chapter's worlds come last in the list. `CheckWorld` is not used for it: it
        // needs just a simple final boss in the second half and, for each hero, one simple event
        // in the first.
        const WorldsForChapter& last = _data.Worlds.WorldsForChapters.back();
        const WorldDefinition& world = _data.Worlds.Get(last.Default);
        const Field at = _source.Record("worlds", world.StringId);
        Require(!last.HasAlternativeWorld, _run["final"], "the final chapter has no alternative world");
        Require(CountSimpleLevels(world.Part1, MapNodeType::FinalBoss) > 0, at["boss"], "needs a simple level");
        CheckEvents(world.Part0, 1, at);
        CheckRewards(config.FinalChapter, _run["final"]);
        // Both checks read `_drawn`, so they must stay behind the last call that marks a table,
        // which is the one for the final chapter's rewards.
        CheckLootIsDrawable();
        CheckLootIsInSomeSet();
    }

    /// The level editor takes its list of shrines from the second world.
    void CheckShrines() {
        // Falls back to the first world if there is only one: with 1 world the index is 0, with 3
        // it is 1. `world_crown` is a required record, so there is at least one.
        const WorldDefinition& world = _data.Worlds.Data.at(std::min(1, _data.Worlds.Count() - 1));
        const auto& known = world.ShrineStandardChances.Object;
        for (const LevelData& level : _data.Levels.Data) {
            // The first entry of a level's list is passed over, and the search below must likewise
            // find the shrine at an index above 0.
            for (int i = 1; i < Count(level.ShrineType.Object); ++i) {
                const SpecialHexId shrine = level.ShrineType.Object[i];
                Require(FindFirstIndexOf(known, shrine, 1) > 0,
                        _source.Record("worlds", world.StringId)["shrine_chances"],
                        "the second world must list every shrine, also {}", _data.SpecialHexes.Get(shrine).StringId);
            }
        }
        const Field crown = _source.Record("worlds", "world_crown");
        Require(static_cast<bool>(crown["shrine_chances"]), crown,
                "the level editor needs this world's shrine_chances");
    }

    void CheckDifficultyTree() {
        const Field talents = _source.Records("talents").front();
        // Maps branch and tier to the unlock order. It is filled completely before tiers are
        // compared, so talents may be listed in any order.
        std::map<std::pair<int, int>, int> unlockOrders;
        for (const TalentData& talent : _data.Talents.Data) {
            Require(unlockOrders.emplace(std::pair(talent.Branch, talent.Tier), talent.UnlockOrder).second, talents,
                    "two talents are at tier {} of branch {}", talent.Tier, talent.Branch);
        }
        for (const auto& [place, order] : unlockOrders) {
            const auto [branch, tier] = place;
            const auto below = unlockOrders.find({branch, tier - 1});
            // Tier 0 needs nothing below it. A talent at tier 2 with unlock order 5 needs one at
            // tier 1 of the same branch with an order of 5 or less; a gap in the tiers fails too.
            Require(tier == 0 || (below != unlockOrders.end() && below->second <= order), talents,
                    "tier {} of branch {} needs a talent below it that unlocks no later", tier, branch);
        }

        std::set<std::pair<int, int>> places;
        for (const DifficultyData& handicap : _data.Difficulty.Data) {
            // The key here is tier and then branch, the reverse of the talents above. A tier out
            // of range is refused before it is entered, so it takes no place.
            Require(handicap.Tier >= 0 && handicap.Tier < HandicapTiers &&
                        places.emplace(handicap.Tier, handicap.Branch).second,
                    _source.Records("handicaps").front(), "tier {}, branch {} is taken or outside the {} tiers",
                    handicap.Tier, handicap.Branch, HandicapTiers);
        }
    }

    ContentSource& _source;
    const IdAllocator& _ids;
    const StaticData& _data;
    Field _run;
    // Ids of tables only, filled by `MarkDrawn` and complete once `CheckChapters` has gone through
    // all rewards.
    std::set<LootId> _drawn;
};

} // namespace

// The validator lives for this one call; nothing is returned, and complaints are left with the
// source.
void ContentBuilder::Validate() {
    Validator(*this).Run();
}

} // namespace veyrun
