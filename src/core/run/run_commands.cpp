// The interpreter of the commands by which events, enhancements and battles change a run.

#include "base/log.h"
#include "base/numbers.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/run/loot.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

#include <bit>
#include <climits>

namespace veyrun {
namespace {

using Kind = RoguelikeCommand::Kind;
using Purpose = SelectItemRequest::Kind;
using RunPhase = RoguelikeRunState::RunPhase;

constexpr int TinkersToSave = 4;

// Adds to the changes already made. Only fatigue has a floor: 2 with a change of -5 gives 0, while
// the other three may go below zero.
void ModifyStats(UpgradeSlots& upgrades, int attack, int health, int cost, int fatigue) {
    upgrades.AttackMod += attack;
    upgrades.HealthMod += health;
    upgrades.CostMod += cost;
    upgrades.Fatigue = std::max(0, upgrades.Fatigue + fatigue);
}

/// Runs one command. Each family answers whether the command was one of its own.
class CommandRunner {
public:
    CommandRunner(RoguelikeRunState& run, const RoguelikeCommand& command, Random& batchRng)
        : _run(run), _inventory(run.Inventory), _kind(command.Type), _args(command.IntArguments), _loot(command.Loot),
          _batchRng(batchRng) {}

    /// Whether the commands behind it must wait for the player.
    bool Run() {
        // The families are asked in turn until one answers true, so a kind belongs in exactly one
        // of them. A kind that none has a case for is logged and skipped, and the batch goes on.
        const bool known = ChangeItems() || ChangeHeroOrGuide() || RequestSelection() || Travel() || RecordProgress();
        if (!known && _kind != Kind::None) LogError("Unsupported event effect {}", static_cast<int>(_kind));
        return _stops;
    }

private:
    bool ChangeItems() {
        switch (_kind) {
        case Kind::AddLoot: {
            SampleVerifier log = SampleVerifier::Create("Add Loot command");
            // Drawn from the run's own generator, which moves on for good, unlike the batch's. The
            // stop lets the player choose from this set before later commands act.
            _run.RewardsQueue.push_back(SampleLoot(_loot, _args.Arg1, _args.Arg0, _run.AllowedItems, _run.Rng, log,
                                                   _run.DifficultySettings, _run.BonusLootTable()));
            _stops = true;
            break;
        }
        case Kind::RemoveLoot:
            // A table leaves the player to pick exactly Arg0 of its items to destroy, while a
            // single named item is taken away at once without asking.
            if (_loot.IsTable())
                Request({.Purpose = Purpose::Destroy, .CountMin = _args.Arg0, .CountMax = _args.Arg0}, _loot);
            else
                Remove(_loot.SpecificItem(), _args.Arg0);
            _stops = true;
            break;
        // INT_MAX stands for every copy: Remove goes on until the inventory has no more to give.
        case Kind::RemoveLootAll:
            for (const ItemId item : ToItemFilter(_loot))
                Remove(item, INT_MAX);
            break;
        case Kind::ModifyLumi:
        case Kind::FindLumi:
            // The talent's condition counts as 1 when true, so a gain of 5 becomes 6. A loss or a
            // zero is left alone, since Arg0 must be at least 1.
            _inventory.Lumi +=
                _args.Arg0 + (_args.Arg0 >= 1 && _run.DifficultySettings.HasTalent(Talent::MoreLumiDustGained));
            break;
        case Kind::AddEnhancement: _run.AddEnhancement(EnhancementId(_args.Arg0)); break;
        case Kind::SetFlag: _inventory.SetFlag(PlayerFlags(_args.Arg0)); break;
        case Kind::ClearFlag: _inventory.ClearFlag(PlayerFlags(_args.Arg0)); break;
        default: return false;
        }
        return true;
    }

    bool ChangeHeroOrGuide() {
        UpgradeSlots& hero = _inventory.HeroModifiers;
        switch (_kind) {
        case Kind::AddHeroSkill: _inventory.AddSkill(SkillId(_args.Arg0)); break;
        case Kind::RemoveHeroSkill: _inventory.RemoveSkill(SkillId(_args.Arg0)); break;
        case Kind::EnableHeroSkills: _inventory.SkillsLocked = false; break;
        case Kind::DisableHeroSkills: _inventory.SkillsLocked = true; break;
        case Kind::AddHeroKeyword: TryAdd(hero.Keywords, KeywordId(_args.Arg0)); break;
        case Kind::RemoveHeroKeyword: TryRemove(hero.Keywords, KeywordId(_args.Arg0)); break;
        case Kind::ModifyHeroStats:
            // The flag puts 0 in place of the fatigue, which also keeps the handicap's extra away;
            // attack, health and cost still change.
            ModifyByArguments(hero, _inventory.HasFlag(PlayerFlags::CannotGetFatigue) ? 0 : _args.Arg2);
            break;
        case Kind::SetHeroStats: {
            const PawnStatsPair& base = _inventory.HeroCard->StatsAt(hero.Level);
            // The argument is the total wanted, so what is stored is its distance from the base at
            // the hero's level: 20 on a base of 12 gives a change of 8, in place of any earlier
            // one. An argument of 0 leaves that value as it is.
            if (_args.Arg0 != 0) hero.AttackMod = _args.Arg0 - base.Attack;
            if (_args.Arg1 != 0) hero.HealthMod = _args.Arg1 - base.Health;
            break;
        }
        case Kind::ModifyGuideStats:
            // Without a guide nothing happens, but the command still counts as known and logs no
            // error.
            if (_inventory.HasCommander()) ModifyByArguments(_inventory.CommanderModifiers, _args.Arg2);
            break;
        case Kind::UpgradeGuideKeyword:
            // The event requirement GuideAbilityIsNotUpgraded compares this very list with the
            // guide's basic keywords, so this assignment is what it detects.
            if (_inventory.HasCommander())
                _inventory.CommanderModifiers.OverrideKeywords = _run.InitialGuide->ImprovedKeywords;
            break;
        default: return false;
        }
        return true;
    }

    bool RequestSelection() {
        const auto [arg0, arg1, arg2, arg3, arg4, unused] = _args;
        // The values go in by position and must follow the order of the fields in
        // SelectItemRequest. Cost is Arg2 and fatigue Arg3 here, the other way round from the
        // commands for hero and guide. A `least` of 0 lets the player decline, while Arg4 demands
        // the full number.
        const auto changeUnits = [&](Purpose purpose, int least) {
            Request({ItemKind::UnitCard,
                     {},
                     purpose,
                     least,
                     _args.Arg4,
                     _args.Arg0,
                     _args.Arg1,
                     _args.Arg2,
                     _args.Arg3 + ExtraFatigue()},
                    _loot);
        };
        const auto changeSpells = [&](int least) {
            Request({.ItemFilter = ItemKind::SpellCard,
                     .Purpose = Purpose::ModifySpell,
                     .CountMin = least,
                     .CountMax = _args.Arg1,
                     .CostMod = _args.Arg0},
                    _loot);
        };
        switch (_kind) {
        case Kind::DisableHeroSkill: Request({ItemKind::HeroSkill, {}, Purpose::Destroy, arg0, arg0}); break;
        // A maximum of 0 does not forbid the choice: ChooseNextScreen raises it to the minimum, so
        // an arg3 of 2 asks for exactly two units. Copy below relies on the same.
        case Kind::ModifyUnitStats:
            Request({ItemKind::UnitCard, {}, Purpose::ModifyStats_Old, arg3, 0, arg0, arg1});
            break;
        case Kind::ModifyUnitsUpTo: changeUnits(Purpose::ModifyStats, 0); break;
        case Kind::ModifyUnits: changeUnits(Purpose::ModifyStats, arg4); break;
        case Kind::UpgradeWithStatChangeUpTo: changeUnits(Purpose::Upgrade, 0); break;
        case Kind::UpgradeWithStatChange: changeUnits(Purpose::Upgrade, arg4); break;
        case Kind::ModifySpellsUpTo: changeSpells(0); break;
        case Kind::ModifySpells: changeSpells(arg1); break;
        case Kind::Upgrade: Request({ItemKind(arg0), {}, Purpose::Upgrade, arg2, arg2}); break;
        case Kind::Copy: Request({ItemKind(arg0), {}, Purpose::Copy, arg2, 0}); break;
        default: return false;
        }
        // ModifyUnitStats alone lets the commands behind it run while its request is still open.
        _stops = _kind != Kind::ModifyUnitStats;
        return true;
    }

    bool Travel() {
        switch (_kind) {
        case Kind::StartEncounter:
        case Kind::StartBattle:
        case Kind::StartDuel: StartBattle(); break;
        case Kind::NextLevelChosenAtRandom:
        case Kind::NextLevelChosenFromAny: LeaveThePath(); break;
        default: return false;
        }
        return true;
    }

    bool RecordProgress() {
        switch (_kind) {
        // Only noted on the run; ClaimExperience later moves it to the profile.
        case Kind::AddExp: _run.UnclaimedExp += _args.Arg0; break;
        case Kind::StartTutorial:
            _run.ShowingTutorial = _args.Arg0;
            // The command has already left its queue, so a run loaded from this save shows the
            // tutorial without starting it a second time.
            SaveGameSystem::SaveGame();
            _stops = true;
            break;
        case Kind::UnlockGuide:
            _run.GuideToUnlock = GuideId(_args.Arg0);
            _stops = true;
            break;
        case Kind::CompleteAchievement: PlayerProfile::Current().CompleteAchievement(AchievementId(_args.Arg0)); break;
        case Kind::IncAchievementCounter: {
            const AchievementCounterId counter(_args.Arg0);
            int& value = _run.AchievementCounters.at(counter.Idx);
            // The counter can grow without limit, and plain addition of ints is undefined once it
            // overflows.
            value = WrappingAdd(value, _args.Arg1);
            if (value > counter->Goal) PlayerProfile::Current().CompleteAchievement(counter->Achievement);
            break;
        }
        case Kind::MarkTinkerSaved: MarkTinkerSaved(); break;
        default: return false;
        }
        return true;
    }

    int ExtraFatigue() const {
        const bool handicap = _run.DifficultySettings.HasDifficultyMod(DifficultyMod::EventsApplyMoreFatigue);
        return handicap ? Config::Masteries::FatigueIncreaseFromMoreFatigueInEvents : 0;
    }

    void ModifyByArguments(UpgradeSlots& upgrades, int fatigue) {
        // The handicap only worsens a gain of fatigue: with an extra of 1, a gain of 2 becomes 3,
        // while 0 and -2 stay as they are.
        ModifyStats(upgrades, _args.Arg0, _args.Arg1, _args.Arg3, fatigue > 0 ? fatigue + ExtraFatigue() : fatigue);
        SaveGameSystem::SaveGame();
    }

    void Remove(ItemId item, int count) {
        // Taking one globe off a stack reports failure, which would end the loop below.
        if (item == SpecificReferences::Load().LumiGlobe && _inventory.LumiGlobes > 1) {
            _inventory.RemoveLumiGlobe(count);
            return;
        }
        for (; count > 0; --count) {
            // New for each pass, so the commands that one copy releases are not queued again with
            // the next.
            std::vector<RoguelikeCommand> released;
            // The first failure ends the loop, which is how a count above the number held comes to
            // its end.
            if (!_inventory.RemoveItem(item, released)) return;
            // What the item releases becomes a batch of its own at the end of the queue, so it
            // runs after the rest of the current batch and all batches already waiting.
            _run.EnqueueCommands(released, _run.Rng);
        }
    }

    /// Valid `loot` narrows the choice to its own items.
    void Request(SelectItemRequest request, LootId loot = {}) {
        // Without valid loot the request keeps the kind filter it came with; with it, that filter
        // is replaced and not combined.
        if (loot.IsValid()) {
            request.ItemFilter = ItemKind::Explicit;
            request.ExplicitFilter = ToItemFilter(loot);
        }
        _run.SelectRequest = std::move(request);
        _run.CurrentPhase = RunPhase::SelectItems;
    }

    // Needs a current node, which StartBattle checks first. The level drawn joins the history that
    // the next draw is told to leave out.
    LevelId DrawEncounter() {
        const WorldPart& part = _run.Map.CurrentChapter.GetWorldPart(_run.Map.CurrentNodeIdx).Get();
        const LevelId level = part.EncounterWeights.SampleExcept(_batchRng, _run.EncounterHistory,
                                                                 StaticData::Load().Worlds.EncounterLevels);
        _run.EncounterHistory.push_back(level);
        return level;
    }

    void StartBattle() {
        // A boss's rewards are carried out in the next chapter, where there is no node to fight on yet.
        if (_run.Map.CurrentNodeIdx < 0) return LogError("A battle cannot start before the first node of a chapter");
        // Only StartEncounter draws its level; the other two name it in Arg0.
        const LevelId level = _kind == Kind::StartEncounter ? DrawEncounter() : LevelId(_args.Arg0);
        if (!_run.IsTutorial() && SpecificReferences::Load().IsLesson(level))
            return LogError("The lesson {} is fought in the tutorial only", level->StringId);
        // The seed is drawn after any encounter, from the same generator, so swapping the two
        // would change both for a given batch. A refused battle returns before this point without
        // a stop, and the batch goes on.
        _run.BeginBattlePrep(
            {.Level = level, .Seed = _batchRng.NextUInt(), .IsEvent = true, .IsDuel = _kind == Kind::StartDuel});
        _stops = true;
    }

    void LeaveThePath() {
        RoguelikeMap& map = _run.Map;
        RoguelikeMap::Chapter& chapter = map.CurrentChapter;
        // Before the first node and on the last there is no next step to go to.
        if (map.CurrentNodeIdx < 0 || map.CurrentNodeIdx == chapter.FinalNode()) return;
        chapter.CompletedNodes.Add(map.CurrentNodeIdx);
        // The check above guarantees that this step exists: from a node of step 3 it is step 4.
        const int nextStep = chapter.Nodes.StepIdx[map.CurrentNodeIdx] + 1;
        // Either every node of the next step is opened for the player to pick from, or the run
        // moves at once to one drawn at random.
        if (_kind == Kind::NextLevelChosenFromAny)
            map.AnyNodeAvailableInStep = nextStep;
        else
            _run.MoveToNode(RngHelpers::Select(_batchRng, chapter.NodesOfStep(nextStep)));
    }

    void MarkTinkerSaved() {
        const SpecificReferences& references = SpecificReferences::Load();
        int& places = _run.AchievementCounters.at(references.AchievementCounter.TinkerSavedCounter.Idx);
        // This counter is a set of bits, one for each place, so saving at the same place twice
        // counts once: places 0, 2 and 2 give 1 | 4 = 5, which is two places. The mask keeps the
        // shift within the width of an int.
        places |= 1 << (_args.Arg0 & 31);
        if (std::popcount(unsigned(places)) >= TinkersToSave)
            PlayerProfile::Current().CompleteAchievement(references.Achievement.SaveTinker);
        SaveGameSystem::SaveGame();
    }

    RoguelikeRunState& _run;
    Inventory& _inventory;
    // Kind, arguments and loot are copies because ProcessCommands takes the command off its queue
    // before Run, and a reference to it would then dangle.
    const Kind _kind;
    const RoguelikeCommand::Arguments _args;
    const LootId _loot;
    // A reference, so each draw moves the generator on for the later commands of the same batch.
    Random& _batchRng;
    bool _stops = false;
};

void CopyItem(RoguelikeRunState& run, const ItemInstance& item) {
    // The copy of a card starts with the upgrades that the original has gathered.
    if (const auto card = item.AsCard())
        run.Inventory.AddCard(*card, run.Inventory.Upgrades.at(item.DeckIdx));
    else if (const auto orb = item.AsOrb())
        run.AddOrb(*orb);
    else if (const auto enhancement = item.AsEnhancement())
        run.AddEnhancement(*enhancement);
    else
        LogError("Invalid copy command - cannot copy {}", item.ToString());
}

/// Turns a card into its first upgrade, and yields a set that shows them all. The stat changes come once with each
/// option, so a card that could become one of two gets them twice; every option shows the slots that the card ends
/// with.
RewardSet UpgradeItem(Inventory& inventory, const ItemInstance& item, const SelectItemRequest& request) {
    const UpgradesData& table = StaticData::Load().CardUpgrades;
    const auto card = item.AsCard();
    if (!card) LogError("Tried to upgrade non-card item {}", item.ToString());
    // The empty set returned here still goes among the results that the caller shows.
    if (!card || !table.CanBeUpgraded(*card)) return {};

    // A reference into the inventory, so the loop below changes the card itself, and the sets
    // filled afterwards show the finished slots.
    UpgradeSlots& upgrades = inventory.Upgrades.at(item.DeckIdx);
    const auto& options = table.GetUpgradeOptions(*card);
    // With an AtkMod of 2 and two options, the card gains 4 attack.
    for (size_t i = 0; i < options.size(); ++i)
        ModifyStats(upgrades, request.AtkMod, request.MaxHpMod, request.CostMod, request.Fatigue);
    RewardSet shown = RewardSet::Create(1, RewardSet::Flags::DisplayOnly);
    for (const CardId option : options)
        shown.AddCard(option, upgrades);
    inventory.ReplaceCardAtIdx(item.DeckIdx, shown.Cards.at(0));
    return shown;
}

} // namespace

void RoguelikeRunState::EnqueueCommands(std::span<const RoguelikeCommand> commands, Random& rng) {
    // The batch gets a generator of its own from a single number of the caller's, so how much it
    // draws later does not disturb the caller's sequence. An empty list still makes a batch, which
    // ProcessCommands simply discards.
    CommandBatches.push_back({{commands.begin(), commands.end()}, Random(rng.NextUInt())});
}

void RoguelikeRunState::ProcessCommands() {
    // Whatever the player still has to answer holds every batch, so that the run goes on the same way whether the
    // screens ask again at once or only after a restart, and a selection is never replaced by the next one.
    if (BattleToPrepare || SelectRequest || !RewardsQueue.empty()) return;
    // A batch is dropped only once its commands have run out; a stop returns before that, leaving
    // the rest at the front for the next call.
    for (; !CommandBatches.empty(); CommandBatches.pop_front()) {
        // The stored generator does not advance, so a batch that is resumed draws its numbers again.
        Random batchRng = CommandBatches.front().Rng;
        // Running a command may append batches while this reference is in use, so the container
        // must keep its front in place on push_back, as std::deque does.
        for (auto& commands = CommandBatches.front().Commands; !commands.empty();) {
            CommandRunner runner(*this, commands.front(), batchRng);
            // Taken off before it runs, so neither a save made by the command nor the next call
            // repeats it.
            commands.pop_front();
            if (runner.Run()) return;
        }
    }
}

void RoguelikeRunState::ProcessCommands(std::span<const RoguelikeCommand> commands, Random& rng) {
    // These commands join the end of the queue: older batches go first, and while the player has
    // something to answer nothing runs at all.
    EnqueueCommands(commands, rng);
    ProcessCommands();
}

void RoguelikeRunState::CompleteSelectionRequest(const std::vector<ItemInstance>& items) {
    // The request is closed first and the queue resumed only once, at the end: the commands that a destroyed item
    // releases may ask for a selection of their own, which closing the request afterwards would lose.
    const SelectItemRequest request = std::exchange(SelectRequest, std::nullopt).value();
    std::vector<RewardSet> upgraded;
    // Destroying is done here for the whole list in one call, and the loop below passes over it.
    if (request.Purpose == Purpose::Destroy) EnqueueCommands(Inventory.RemoveItems(items), Rng);
    // An empty list is allowed and just closes the request; ChooseNextScreen passes one when
    // nothing in the inventory fits.
    for (const ItemInstance& item : items) {
        switch (request.Purpose) {
        case Purpose::ModifyStats:
        case Purpose::ModifyStats_Old:
            // An explicit filter can also offer orbs and enhancements, whose positions are not the deck's.
            if (item.Id.IsCard())
                Inventory.ModifyPawnStats(item.DeckIdx, request.AtkMod, request.MaxHpMod, request.CostMod,
                                          request.Fatigue);
            break;
        case Purpose::ModifySpell:
            if (item.Id.IsCard()) Inventory.ModifySpellCost(item.DeckIdx, request.CostMod);
            break;
        case Purpose::Copy: CopyItem(*this, item); break;
        case Purpose::Upgrade: upgraded.push_back(UpgradeItem(Inventory, item, request)); break;
        case Purpose::Destroy: break;
        }
    }

    // An upgrade shows its results first and leaves the queue for a later call.
    if (request.IsForUpgrade()) {
        BeginShowingRewards(std::move(upgraded));
    } else {
        // Set before the queue resumes, because a command may open a new selection and set the
        // phase itself, which this would otherwise overwrite.
        CurrentPhase = RunPhase::WorldMap;
        ProcessCommands();
    }
}

} // namespace veyrun
