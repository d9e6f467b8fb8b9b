/// Loads what runs are made of: heroes and guides, loot, events, ready-made decks and the shape of the chapters.

#include "core/import/content/content_builder.h"
#include "core/import/parse_functions.h"
#include "core/util/token_stream.h"

#include <bit>

namespace veyrun {

namespace {

using Requirement = EventChoiceRequirement::Kind;

// Splits guide ids into pairs. LoadHeroes treats a guide whose id ends in this as the counterpart
// of the guide named by the rest of the id.
constexpr std::string_view VuzoSuffix = "_vuzo";

// Keys allowed in the "needs" table of an event choice. How the value beside a key is read depends
// on the kind's place in the enum, not on its place in this list; see ReadChoice.
constexpr Word<Requirement> RequirementWords[] = {
    {"lumi", Requirement::Lumi},
    {"items", Requirement::HasItems},
    {"hero_health", Requirement::HeroHp},
    {"skills", Requirement::NumSkills},
    {"guide", Requirement::HasGuide},
    {"guide_not_upgraded", Requirement::GuideAbilityIsNotUpgraded},
    {"guide_not_pathfinder", Requirement::GuideIsNotPathfinder},
};

constexpr Word<BattleType> BattleTypeWords[] = {
    {"encounter", BattleType::Encounter}, {"standard", BattleType::Standard},    {"elite", BattleType::Elite},
    {"boss", BattleType::Boss},           {"final_boss", BattleType::FinalBoss},
};

/// Values spread evenly over 0 to 1.
Curve ReadCurve(const Field& value) {
    // Three values such as 2, 4, 6 get the positions 0, 0.5 and 1. An empty list gives a curve
    // without keys.
    const std::vector<float> values = value.Floats();
    Curve curve;
    for (int i = 0; i < Count(values); ++i) {
        // A single value sits at position 0: the lower bound of 1 on the divisor keeps 0 from
        // being divided by 0.
        curve.Keys.push_back({static_cast<float>(i) / static_cast<float>(std::max(1, Count(values) - 1)), values[i]});
    }
    return curve;
}

// Both ends are handed on as the file has them, so a caller that needs an exclusive upper end must
// add 1 itself. The order is checked before the casts drop fractions, and a range in the wrong
// order is still returned after the report.
RandomRange ReadRange(const Field& value) {
    const auto [low, high] = value.Pair();
    if (low > high) value.Report("the lower number comes first");
    return {static_cast<int>(low), static_cast<int>(high)};
}

/// The string id as written, once it is known to exist; empty for an absent value.
template <class Lookup>
std::string ReadName(const Field& value, const Lookup& lookup) {
    // The call is made for its check alone. Its result is dropped because decks, presets and local
    // settings keep names, not ids.
    value.Ref(lookup);
    return value.Text();
}

// One name per entry, in the order of the list, each checked by ReadName.
template <class Lookup>
std::vector<std::string> ReadNames(const Field& list, const Lookup& lookup) {
    return list.Map([&](const Field& item) { return ReadName(item, lookup); });
}

// Gives ReadName the TryGet it expects from a lookup, answered by the allocator's search for cards
// instead of a table of one kind. It holds a reference, so it must not outlive the allocator;
// ReadDeckCard makes one for the length of a call.
struct CardLookup {
    const IdAllocator& Ids;
    std::optional<CardId> TryGet(std::string_view name) const { return Ids.TryGetCard(name); }
};

// A slot is either a bare card id or a table with details. The bare form leaves the other fields
// at their defaults.
DeckData::CardSlot ReadDeckCard(const Field& slot, const IdAllocator& ids) {
    if (!slot.IsTable()) return {ReadName(slot, CardLookup{ids})};
    // The values are matched to the fields by position. Swapping two of the numbers would still
    // compile, so keep to the order in which CardSlot declares them.
    return {ReadName(slot["id"].Required(), CardLookup{ids}),
            slot["level"].Int(),
            slot["fatigue"].Int(),
            ReadName(slot["orb"], ids.Orbs),
            slot["orb_attack"].Int(),
            slot["orb_health"].Int()};
}

// The lookup decides which kind of card is accepted, so the same reader serves heroes, guides,
// units and spells. As in ReadDeckCard, the values go in by position, here with health before
// attack.
template <class Lookup>
InventoryConfig::PawnCardSlot ReadPresetCard(const Field& slot, const Lookup& lookup) {
    if (!slot.IsTable()) return {ReadName(slot, lookup)};
    return {ReadName(slot["id"].Required(), lookup), slot["health"].Int(), slot["attack"].Int(),
            slot["discount"].Int()};
}

// Names are checked against the allocator but stored as text. The hero must be given, while the
// guide may be left out.
InventoryConfig ReadPreset(const Field& record, const IdAllocator& ids) {
    return {
        .Name = record.Id(),
        .Faction = record["faction"].Choice(FactionWords, Faction::Forest),
        .HeroCard = ReadPresetCard(record["hero"].Required(), ids.Units),
        .CommanderCard = ReadPresetCard(record["guide"], ids.Guides),
        .UseUpgradedCommanderStats = record["improved_guide"].Flag(),
        .Units = record["units"].Map([&](const Field& slot) { return ReadPresetCard(slot, ids.Units); }),
        .Spells = record["spells"].Map([&](const Field& slot) {
            // Spells borrow the reader for pawns, and only the id and the discount are carried
            // over. A health or attack value in a spell's entry has no effect.
            const InventoryConfig::PawnCardSlot card = ReadPresetCard(slot, ids.Spells);
            return InventoryConfig::SpellCardSlot{card.Id, card.CostReduction};
        }),
        .Skills = ReadNames(record["skills"], ids.HeroSkills),
        .Enhancements = ReadNames(record["enhancements"], ids.Enhancements),
        .Orbs = ReadNames(record["orbs"], ids.Orbs),
    };
}

// Tells three cases apart: no name gives nullopt, an unknown name is reported and gives a default
// deck, and a known one gives a copy. The decks must already be in the data when this is called.
std::optional<DeckData> ReadDeckName(const Field& name, const StaticData& data) {
    if (!name) return std::nullopt;
    const DeckData* deck = data.TryFindDeck(name.Text());
    if (!deck) name.Report("there is no deck {}", name.Text());
    return deck ? *deck : DeckData();
}

/// "table", "table 3" (one of three) or "table 3 2" (two of three).
std::optional<MapGenConfig::BattleLootDefinition::Command> ParseLootCommand(const IdAllocator& ids,
                                                                            std::string_view text, std::string& error) {
    // Both counts start at 1, and a number is read only while words remain. So "table 3" sets
    // NumOptions to 3 and leaves ToSelect at 1, and "table 3 2" sets them to 3 and 2.
    TokenStream tok(text, error);
    MapGenConfig::BattleLootDefinition::Command command{tok.GetString(), 1, 1};
    // What the search finds is not used; the call is there to fill in the error when the table is
    // unknown. The command itself keeps the name.
    ids.Loot.TryFindById(command.LootId, error);
    if (!tok.Is(Token::Kind::End)) command.NumOptions = tok.GetInt();
    if (!tok.Is(Token::Kind::End)) command.ToSelect = tok.GetInt();
    // A further word, as in "table 3 2 1", is not accepted.
    tok.Assert(Token::Kind::End);
    return command;
}

// Serves the ordinary chapters and the final one alike. The world is kept as text here;
// AddChapterWorlds is what resolves it to an id.
MapGenConfig::ChapterConfig ReadChapter(const Field& chapter, const IdAllocator& ids) {
    // Each battle type has a table of its own within the chapter, with a "lumi" range and a "loot"
    // list of commands.
    const auto readLoot = [&](std::string_view type) {
        const RandomRange lumi = ReadRange(chapter[type]["lumi"]);
        // Binding the ids leaves a function of text and error for Parse to call. The cref keeps
        // the allocator from being copied into it.
        const auto commands = chapter[type]["loot"].Map(
            [&](const Field& item) { return item.Parse(std::bind_front(ParseLootCommand, std::cref(ids))); });
        return MapGenConfig::BattleLootDefinition{commands, lumi.Min, lumi.Max};
    };
    return {chapter["world"].Text(),     chapter["steps"].Int(),
            ReadCurve(chapter["width"]), chapter["connectivity"].Float(0.3f),
            readLoot("encounter"),       readLoot("standard"),
            readLoot("elite"),           readLoot("boss")};
}

// Appends one entry to WorldsForChapters and one to ChapterWorldSelectors, so both lists share an
// index. Calls must follow the order of the chapters, with the final one last, because
// StoryValidator takes the last entry for the final chapter.
void AddChapterWorlds(const Field& chapter, const IdAllocator& ids, WorldData& worlds) {
    WorldsForChapter choice{chapter["world"].Required().Ref(ids.Worlds)};
    choice.HasAlternativeWorld = static_cast<bool>(chapter["alternative"]);
    // Without an alternative this is the default world again, so code that reads both fields finds
    // a valid pair. HasAlternativeWorld is what tells the two cases apart.
    choice.Alternative = chapter["alternative"].Or(chapter["world"]).Ref(ids.Worlds);
    worlds.WorldsForChapters.push_back(choice);

    // Weights are indexed by world, so the list must reach the higher of the two indices. Worlds 2
    // and 5 give six weights, with 1 at positions 2 and 5 and 0 elsewhere. If both are the same
    // world, it simply gets its 1 twice.
    std::vector<float> weights(std::max(choice.Default, choice.Alternative).Idx + 1);
    for (const WorldId world : {choice.Default, choice.Alternative}) {
        weights[world.Idx] = 1;
        // The modulo binds tighter than the shift and keeps it within 32 bits. Worlds 1 and 3 set
        // the bits worth 2 and 8, which makes 10.
        worlds.VisitedWorldsMask |= static_cast<int>(1u << world.Idx % 32);
    }
    worlds.ChapterWorldSelectors.emplace_back(weights);
    // Counted afresh from the mask, which gathers bits over the calls. A world that several
    // chapters share is therefore counted once, and the number is final after the last call.
    worlds.VisitedWorldsCount = std::popcount(static_cast<unsigned>(worlds.VisitedWorldsMask));
}

void ReadMapShape(const Field& run, MapGenConfig& config) {
    const Field nodes = run["nodes"].Required();
    // The nodes table must exist, but its two weights may be left out. Standard battles then weigh
    // three times as much as encounters.
    config.NodeChances = {nodes["encounter_weight"].Float(1), nodes["standard_weight"].Float(3),
                          ReadCurve(nodes["events"]), ReadCurve(nodes["elites"]), ReadCurve(nodes["refuges"])};
    // The value already in the config is its own fallback, so a missing key changes nothing.
    config.FirstEliteAndRefugeStep = nodes["first_elite_step"].Int(config.FirstEliteAndRefugeStep);

    const Field limits = run["path_limits"];
    config.NodePerPathLimits = {limits["encounter"].Int(2), limits["event"].Int(3), limits["refuge"].Int(2),
                                limits["elite"].Int(2)};

    const Field layout = run["layout"];
    const auto [jitterX, jitterY] = layout["jitter"].Pair({0.15f, 0.12f});
    // The fields are filled by position, and the jitter pair goes in first as a nested value.
    config.Layout = {{jitterX, jitterY},
                     layout["row_jitter"].Float(0.15f),
                     layout["boss_gap"].Float(0.3f),
                     layout["relax_steps"].Float(8),
                     layout["relax_force"].Float(0.04f),
                     layout["turbulence"].Float(0.01f),
                     layout["repellence"].Float(0.25f)};

    const Field exp = run["experience"];
    // Standard comes before encounter here, the reverse of the order in which ReadChapter passes
    // its loot. As these are plain numbers, a mix-up would go unnoticed.
    config.ExpRewards = {exp["standard"].Int(),   exp["encounter"].Int(), exp["elite"].Int(), exp["boss"].Int(),
                         exp["final_boss"].Int(), exp["event"].Int(),     exp["refuge"].Int()};
}

// Overlays the file's numbers on the weights passed in. A missing key keeps the current value, so
// the caller's defaults survive. A new weight needs only a row in one of the two tables, which tie
// a key to a pointer to member.
void ReadAIWeights(const Field& side, AIWeights& weights) {
    constexpr Word<float AIWeights::*> Numbers[] = {
        {"combat_layer", &AIWeights::CombatValueLayer},   {"positioning_layer", &AIWeights::PositioningLayer},
        {"micro_layer", &AIWeights::MicroDecisionLayer},  {"shaped_hex", &AIWeights::LandshapedFieldScore},
        {"one_hit_kill", &AIWeights::OneHitKillTreshold}, {"card_cost", &AIWeights::CardCostToCombatValueMultiplier},
        {"distance", &AIWeights::DistanceGradient},
    };
    constexpr Word<AIWeights::PerSide AIWeights::*> Pairs[] = {
        {"pawn_value", &AIWeights::PawnBaseValue},       {"opportunity", &AIWeights::OpportunityGradient},
        {"kill_threat", &AIWeights::KillThreatGradient}, {"backstab", &AIWeights::BackstabOpportunityGradient},
        {"rotation", &AIWeights::RotationGradient},
    };
    for (const auto& [key, member] : Numbers)
        weights.*member = side[key].Float(weights.*member);
    for (const auto& [key, member] : Pairs) {
        // The two names refer to the fields inside the weights, so the assignment below writes
        // straight into them. Their current values are passed as the fallback and thus stay when
        // the key is missing.
        auto& [own, opposing] = weights.*member;
        std::tie(own, opposing) = side[key].Pair({own, opposing});
    }
}

// Both sides start from the defaults of their own types. The shared weights go through
// ReadAIWeights, and the goals and distance scores that belong to one side are read here.
AIConfig ReadAI(const Field& ai) {
    SerializedAIParams enemy;
    ReadAIWeights(ai["enemy"], enemy.Params);
    enemy.BaseKillEnemyGoal = ai["enemy"]["kill_goal"].Float(enemy.BaseKillEnemyGoal);
    enemy.BaseKillHeroGoal = ai["enemy"]["kill_hero_goal"].Float(enemy.BaseKillHeroGoal);

    NeutralAiRunAway neutral;
    ReadAIWeights(ai["neutral"], neutral.Params);
    neutral.ClosestEnemyDistanceScore = ai["neutral"]["flee_closest"].Float(neutral.ClosestEnemyDistanceScore);
    neutral.EnemyDistanceScore = ai["neutral"]["flee"].Float(neutral.EnemyDistanceScore);
    neutral.SpreadDistanceScore = ai["neutral"]["spread"].Float(neutral.SpreadDistanceScore);
    return {enemy, neutral};
}

// Presets are looked up in the data, so LoadDecks has to run before this. The event, battle and
// world overrides are checked but stay text.
LocalSettings ReadLocalSettings(const Field& local, const IdAllocator& ids, const StaticData& data) {
    LocalSettings settings{
        .PredefinedSeed = static_cast<std::uint32_t>(local["seed"].Int()),
        .StartingChapterOverride = local["chapter"].Int(),
        .OverrideEvent = ReadName(local["event"], ids.Events),
        .OverrideBattle = ReadName(local["battle"], ids.Levels),
        .WorldOverride = ReadName(local["world"], ids.Worlds),
        .WorldOverrideInChapter = local["world_chapter"].Int(),
        .OverrideBoss = local["boss"].Flag(),
        .OverrideBattleType = local["battle_type"].Choice(BattleTypeWords),
        .AdditionalTalentScore = local["talent_score"].Int(),
    };
    // An inventory that is not given is no error. The report below is for a name that is present
    // but matches no preset.
    if (const InventoryConfig* preset = data.TryFindInventoryPreset(local["inventory"].Text())) {
        settings.InventoryOverride = *preset;
    } else if (local["inventory"]) {
        local["inventory"].Report("there is no such preset");
    }
    return settings;
}

EventChoice ReadChoice(const Field& choice, const ContentBuilder& builder) {
    // The short form of a choice is just its commands, with no requirements and no picture.
    if (!choice.IsTable()) return {.Effects = builder.ReadCommands(choice)};

    EventChoice result{.Effects = builder.ReadCommands(choice["do"]), .Picture = choice["picture"].Text("")};
    for (const Field& need : choice["needs"].Entries()) {
        // A key that yields no kind is treated as lumi, which lets the loop go on with a valid
        // value.
        const Requirement kind = need.ChoiceOf(RequirementWords, need.Key()).value_or(Requirement::Lumi);
        if (kind == Requirement::HasItems) {
            // Several items make several requirements, one for each name. An item without a number
            // is needed once.
            for (const auto& [name, at, count] : need.WeightedNames())
                result.Requirements.push_back({kind, builder.ReadLoot(at, name), count.Int(1)});
        } else if (kind < Requirement::HasGuide) {
            // Relies on the enum declaring the kinds that carry a number before HasGuide. A new
            // kind on the wrong side of it would be read as a flag instead of a number, or the
            // other way round.
            result.Requirements.push_back({kind, {}, need.Int()});
        } else if (need.Flag()) {
            // The remaining kinds are plain flags. One set to false adds no requirement, the same
            // as leaving it out; it does not demand the opposite.
            result.Requirements.push_back({kind});
        }
    }
    return result;
}

} // namespace

void ContentBuilder::LoadHeroes() {
    LoadTable("heroes", Ids.Heroes, Data.Heroes.Data, [&](const Field& record, HeroData& hero) {
        hero.Faction = record["faction"].Required().Choice(FactionWords);
        // A hero and its unit card share one id, so a hero needs a unit record of the same name.
        hero.HeroCard = record.Resolve(Ids.Units, record.Id());
        hero.Cards = ReadCards(record["deck"].Required());
        hero.Skills = record["skills"].Refs(Ids.HeroSkills);
        hero.StartingEnhancements = record["enhancements"].Refs(Ids.Enhancements);
        hero.RelaxedAtkBonus = record["relaxed_attack"].Int();
        hero.RelaxedHpBonus = record["relaxed_health"].Int();
    });

    LoadTable("guides", Ids.Guides, Data.Guides.Data, [&](const Field& record, GuideRecord& guide) {
        // The suffix alone decides which hero a guide belongs to. A guide "x" goes to fh_lady and
        // has the base name "x"; "x_vuzo" goes to oh_vuzo and has the same base name.
        const bool forVuzo = record.Id().ends_with(VuzoSuffix);
        const std::string baseName = record.Id().substr(0, record.Id().size() - (forVuzo ? VuzoSuffix.size() : 0));
        guide.Hero = record.Resolve(Ids.Heroes, forVuzo ? "oh_vuzo" : "fh_lady");
        guide.BaseId = record.Resolve(Ids.Guides, baseName);
        // Only the guide without the suffix adds the pair, so each couple is listed once.
        // CheckTalentScore counts guides by this list.
        if (!forVuzo)
            Data.Guides.VuzoAltGuides.push_back(
                {guide.BaseId, record.Resolve(Ids.Guides, baseName + std::string(VuzoSuffix))});

        // An explicit card wins, then a unit with the guide's own id, then the unit of the base
        // guide. So "x_vuzo" shares the unit of "x" until a unit "x_vuzo" is defined.
        const std::string card = record["card"].Text(Ids.Units.IsDefined(record.Id()) ? record.Id() : baseName);
        guide.GuideCard = record.Resolve(Ids.Units, card);
        guide.Cards = ReadCards(record["deck"]);
        guide.Skills = record["skills"].Refs(Ids.HeroSkills);
        guide.BasicKeywords = record["keywords"].Refs(Ids.Keywords);
        guide.ImprovedKeywords = record["improved_keywords"].Refs(Ids.Keywords);
        guide.Enhancement = record["enhancement"].Required().Ref(Ids.Enhancements);
        guide.BonusItemsTable = record["bonus_loot"].Required().Ref(Ids.Loot);
        // Built from the base name, so both guides of a pair share one line unless a record names
        // its own.
        guide.UnlockLine = record["unlock_line"].Text(baseName + "_unlock");
        guide.UnlockJingle = record["jingle"].Text();
        guide.PreviewImage = record["preview"].Text("model:" + baseName);
    });
}

void ContentBuilder::LoadLootAndEvents() {
    LoadTable("loot", Ids.Loot, Data.Loot.Data, [&](const Field& record, LootTable& table) {
        for (const auto& [name, at, weight] : record["items"].Required().WeightedNames()) {
            const LootId entry = ReadLoot(at, name);
            // Items and Weights are parallel lists: every pass adds one entry to each, even when
            // the weight is then reported as negative.
            table.Items.push_back(entry);
            table.Weights.push_back(weight.Float(1));
            if (table.Weights.back() < 0) at.Report("a weight must not be negative");
            // Gathers the specific items of all tables into one list. The same item may stand in
            // several tables, hence TryAdd.
            if (entry.IsSpecificItem()) TryAdd(Data.Loot.AllItems, entry.SpecificItem());
        }
        // An empty or missing list leaves the table's own level weights in place.
        if (!record["level_weights"].Floats().empty()) table.LevelWeights = record["level_weights"].Floats();
        table.IsLumiGlobeTable = record["globes"].Flag();
        table.IsBetterCardOrWispTable = record["strong"].Flag();
        // Having a price is what puts a table into the shop. Options and Prices grow together and
        // are matched by index.
        if (record["price"]) {
            // A price range excludes its upper end, which the file includes.
            const RandomRange price = ReadRange(record["price"]);
            Data.Shop.Options.push_back(Ids.Loot[record.Id()]);
            Data.Shop.Prices.push_back({price.Min, price.Max + 1});
        }
    });

    LoadTable("events", Ids.Events, Data.Events.Data, [&](const Field& record, EventData& event) {
        event.Image = ReadAddress(record["picture"], "scene");
        event.Sets = record["sets"].Texts();
        // Events belong to the simple mode unless their record says otherwise.
        event.IsInSimpleMode = record["simple"].Flag(true);
        event.Choices =
            record["choices"].Required().Map([&](const Field& choice) { return ReadChoice(choice, *this); });
    });
}

// Must run before LoadRunSettings, which finds decks and presets by name in the lists filled here.
// A deck's guide is checked against the units, while a preset's guide is checked against the
// guides.
void ContentBuilder::LoadDecks() {
    for (const Field& record : Source.Records("decks")) {
        Data.Decks.push_back({
            .Name = record.Id(),
            .Faction = record["faction"].Choice(FactionWords, Faction::Forest),
            .HeroCard = ReadName(record["hero"], Ids.Units),
            .CommanderCard = ReadName(record["guide"], Ids.Units),
            .CardSlots = record["cards"].Map([&](const Field& slot) { return ReadDeckCard(slot, Ids); }),
            .Skills = ReadNames(record["skills"], Ids.HeroSkills),
            .Enhancements = ReadNames(record["enhancements"], Ids.Enhancements),
            .DisallowUnstableCards = record["no_unstable"].Flag(),
        });
    }
    for (const Field& record : Source.Records("presets"))
        Data.InventoryPresets.push_back(ReadPreset(record, Ids));
}

// Depends on the decks and presets from LoadDecks. The chapters are entered twice, as map settings
// in the config and as worlds in the world data.
void ContentBuilder::LoadRunSettings() {
    const Field run = Source.Settings("run");
    MapGenConfig& config = Data.MapGeneration;
    ReadMapShape(run, config);
    config.AIParameters = ReadAI(run["ai"]);
    for (const Field& chapter : run["chapter"].Required().Items()) {
        // Both calls append, so a chapter has the same index in the config as in the world data.
        config.Chapters.push_back(ReadChapter(chapter, Ids));
        AddChapterWorlds(chapter, Ids, Data.Worlds);
    }
    config.FinalChapter = ReadChapter(run["final"].Required(), Ids);
    // Comes after the loop so that the final chapter is the last entry. With three ordinary
    // chapters the config lists three and the world data four.
    AddChapterWorlds(run["final"], Ids, Data.Worlds);

    config.EmptyDeck = {.Name = "empty", .Faction = Faction::Wilds};
    config.EmptyNeutralDeck = {.Name = "empty_neutral", .Faction = Faction::Neutral};
    // value_or covers a missing name, for which ReadDeckName returns nullopt; the missing key
    // itself is a matter for Required.
    config.DebugPlayerDeck = ReadDeckName(run["debug_deck"].Required(), Data).value_or(DeckData());

    const Field tutorial = run["tutorial"];
    config.TutorialDeck = ReadDeckName(tutorial["deck"].Required(), Data).value_or(DeckData());
    Data.References.TutorialWorld = tutorial["world"].Required().Ref(Ids.Worlds);
    Data.References.TutorialEvents = tutorial["events"].Required().Refs(Ids.Events);
    for (const Field& battle : tutorial["battles"].Required().Items()) {
        // TutorialLevels and Tutorials gain one entry each per battle and are matched by index.
        Data.References.TutorialLevels.push_back(battle["level"].Required().Ref(Ids.Levels));
        // Either deck may be left out and then stays nullopt, which differs from an empty deck.
        config.Tutorials.push_back({ReadDeckName(battle["deck"], Data), ReadDeckName(battle["deck_after"], Data),
                                    battle["lesson"].Required().Text()});
    }

    Data.LocalSettings = ReadLocalSettings(Source.Settings("local"), Ids, Data);
}

} // namespace veyrun
