// The map window list cache: the entries of a squad's crew, the plan simulated on the live data and undone, the
// others list, the casts with their budgets and their commit, and slot codes from bad data.
#include <gtest/gtest.h>

#include "data/squads/tag_registry.h"
#include "map/spirits/map_list_cache.h"
#include "map/unit_spirit_word.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "map/spirits/spirit_world.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;
using namespace spirittest;

constexpr int32_t kOnMap = kSpiritContextOnMap;

class MapListCacheTest : public SpiritWorld {};

TEST_F(MapListCacheTest, MarkingSimulatesThePlanAndLeavesTheGameAsItWas) {
    TagDun* tag = Squad(0, 2, 2);
    PilotObject* pilot = tag->Unit()->pilot;
    GiveSlots(tag, 40, {{kFervor, 30}, {kSoul, 20}, {kPhaseStep, 10}});
    ResetMapListCache(tag, kOnMap);
    ASSERT_EQ(GetCrewCount(0), 1);
    ASSERT_EQ(GetSpiritEntryCount(0, 0), 3);
    EXPECT_EQ(GetCrewPilot(0, 0), pilot);
    EXPECT_EQ(GetCrewPlanSp(0, 0), 40);
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(GetSpiritEntryState(0, 0, c), kSpiritShowUsable) << c;

    const Pools before = TakePools();
    EXPECT_TRUE(ToggleSpiritMark(0, 0, 0));
    // Planned SP 10: the 20-SP command can no longer be paid, the 10-SP one still can; the real SP stays 40.
    EXPECT_EQ(GetCrewPlanSp(0, 0), 10);
    EXPECT_EQ(GetPilotPlanSp(pilot), 10);
    EXPECT_EQ(GetSpiritEntryState(0, 0, 0), kSpiritShowPlanned);
    EXPECT_EQ(GetSpiritEntryMark(0, 0, 0), static_cast<int32_t>(kSpiritMarkSet));
    EXPECT_EQ(GetSpiritEntryState(0, 0, 1), kSpiritShowShort);
    EXPECT_EQ(GetSpiritEntryState(0, 0, 2), kSpiritShowUsable);
    EXPECT_EQ(pilot->data->sp, 40);
    EXPECT_EQ(pilot->data->activeSpiritFlags, 0u);
    EXPECT_TRUE(before == TakePools());
    // The plan's crew flags are cached in the unit's group record: Fervor's bit.
    EXPECT_EQ(GetUnitPilotSpiritWord(tag->Unit()), SpiritFlagMask(kFervor));
    EXPECT_EQ(GetUnitPilotSpiritWord(tag->Unit()), 0x1u);
    EXPECT_TRUE(HasSpiritMarks());
    EXPECT_TRUE(IsSpiritMarked(0, 0, -1));
    EXPECT_TRUE(IsPilotSpiritSlotMarked(pilot, 0));
    EXPECT_FALSE(IsPilotSpiritSlotMarked(pilot, 1));

    // The unpayable command, unlocked since it was usable at the build: handled (true) yet nothing is marked.
    ASSERT_NE(MapListCache::Instance()->FindEntry(0, 0, 1), nullptr);
    EXPECT_EQ(MapListCache::Instance()->FindEntry(0, 0, 1)->locked, 0);
    EXPECT_TRUE(ToggleSpiritMark(0, 0, 1));
    EXPECT_FALSE(IsSpiritMarked(0, 0, 1));
    EXPECT_EQ(GetCrewPlanSp(0, 0), 10);

    // Unmarking gives the SP back to the plan.
    EXPECT_TRUE(ToggleSpiritMark(0, 0, 0));
    EXPECT_FALSE(HasSpiritMarks());
    EXPECT_EQ(GetCrewPlanSp(0, 0), 40);
    EXPECT_EQ(GetSpiritEntryState(0, 0, 1), kSpiritShowUsable);
    EXPECT_EQ(GetUnitPilotSpiritWord(tag->Unit()), 0u);
    EXPECT_TRUE(before == TakePools());
    // Absent entries and locked ones are refused.
    EXPECT_FALSE(ToggleSpiritMark(0, 0, 3));
    EXPECT_FALSE(ToggleSpiritMark(0, 1, 0));
}

TEST_F(MapListCacheTest, ACommandWithoutTargetNeverStaysInThePlan) {
    // Clarity sets the flags of True Aim and Phase Step, so once it is planned True Aim has no target; marking True
    // Aim then would keep both, and is undone within the same toggle.
    TagDun* tag = Squad(0, 2, 2);
    GiveSlots(tag, 100, {{kClarity, 10}, {kTrueAim, 10}});
    ResetMapListCache(tag, kOnMap);
    ASSERT_TRUE(ToggleSpiritMark(0, 0, 0));
    ASSERT_EQ(GetSpiritEntryState(0, 0, 1), kSpiritShowNoTarget);
    const Pools before = TakePools();

    EXPECT_TRUE(ToggleSpiritMark(0, 0, 1));
    EXPECT_TRUE(IsSpiritMarked(0, 0, 0));
    EXPECT_FALSE(IsSpiritMarked(0, 0, 1));
    EXPECT_EQ(GetSpiritEntryState(0, 0, 1), kSpiritShowNoTarget);
    EXPECT_EQ(GetCrewPlanSp(0, 0), 90);
    EXPECT_EQ(GetUnitPilotSpiritWord(tag->Unit()), SpiritFlagMask(kTrueAim) | SpiritFlagMask(kPhaseStep));
    EXPECT_TRUE(before == TakePools());
}

TEST_F(MapListCacheTest, CrewEntriesComeInCrewOrderWithTheirPilotUnits) {
    TagDun* tag = CrewSquad(20, 3, 3);
    ASSERT_NE(tag, nullptr);
    Coordinator* main = tag->Unit();
    GiveSlots(main->pilot, 50, {{kFervor, 10}, {kSoul, 10}});
    GiveSlots(crewSub_->pilot, 50, {{kPhaseStep, 10}});
    ResetMapListCache(tag, kOnMap);
    EXPECT_EQ(GetCrewCount(0), 2);
    EXPECT_EQ(GetSpiritEntryCount(0, 0), 2);
    EXPECT_EQ(GetSpiritEntryCount(0, 1), 1);
    EXPECT_EQ(GetCrewPilot(0, 1), crewSub_->pilot);
    EXPECT_EQ(GetSpiritEntryCode(0, 1, 0), kPhaseStep);
    EXPECT_EQ(GetSpiritEntryUnit(0), main);

    CoordinatorListMng units;
    EXPECT_EQ(CollectPilotUnitsOfCode(kPhaseStep, units), 1);
    EXPECT_EQ(units.First(), crewSub_);
    // Marks of both pilots: newest first.
    ASSERT_TRUE(ToggleSpiritMark(0, 0, 1));
    ASSERT_TRUE(ToggleSpiritMark(0, 1, 0));
    units.Clear();
    EXPECT_EQ(CollectMarkedPilotUnits(units), 2);
    EXPECT_EQ(units.First(), crewSub_);
    EXPECT_EQ(units.Last(), main);
    // The pilot-level toggle reaches the same entry.
    EXPECT_TRUE(TogglePilotSpiritMark(crewSub_->pilot, kPhaseStep));
    EXPECT_FALSE(IsSpiritMarked(0, 1, 0));
    EXPECT_EQ(GetPilotSpiritMark(crewSub_->pilot, kPhaseStep), static_cast<int32_t>(kSpiritMarkFree));
    EXPECT_TRUE(PilotHasSpiritEntry(main->pilot, kSoul));
    EXPECT_FALSE(PilotHasSpiritEntry(main->pilot, kPhaseStep));
}

TEST_F(MapListCacheTest, EntryStatesAtBuild) {
    // One squad per case; the entry's first display, mark and lock.
    struct Case {
        const char* name;
        int32_t code;
        uint8_t cost;
        int16_t sp;
        int32_t contextFlags;
        int32_t display;
        uint32_t mark;
        uint8_t locked;
        uint32_t active = 0;  // the pilot's active spirit flags
    };
    const Case cases[] = {
        {"usable self command", kFervor, 10, 50, kOnMap, kSpiritShowUsable, kSpiritMarkFree, 0},
        {"SP below cost", kFervor, 60, 50, kOnMap, kSpiritShowShort, kSpiritMarkBlocked, 1},
        {"ally command: never marked", kPatch, 10, 50, kOnMap, kSpiritShowNoEffect, kSpiritMarkNone, 1},
        {"no unit would gain", kFervor, 10, 50, kOnMap, kSpiritShowNoEffect, kSpiritMarkBlocked, 1, 0x1u},
        {"not allowed in battle preparation", kFervor, 10, 50, kOnMap | kSpiritContextPrepare, kSpiritShowNotHere,
         kSpiritMarkBlocked, 1},
        {"allowed while not acted", kSoul, 10, 50, kOnMap | kSpiritContextNotActed, kSpiritShowUsable,
         kSpiritMarkFree, 0},
        {"code outside 1..35", 40, 10, 50, kOnMap, kSpiritShowNotLearned, kSpiritMarkNone, 1},
        {"code 0 in a learned slot", 0, 10, 50, kOnMap, kSpiritShowNotLearned, kSpiritMarkNone, 1},
    };
    // Fervor lacks the context bit of battle preparation (bit 4); Soul has the not-acted one (bit 7).
    SetSpiritRowFlags(kFervor, 0x03 | 0x80);
    SetSpiritRowFlags(kSoul, 0x03 | 0x80);
    TagDun* tag = Squad(0, 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveSlots(tag, c.sp, {{c.code, c.cost}});
        tag->Unit()->pilot->data->activeSpiritFlags = c.active;
        ResetMapListCache(tag, c.contextFlags);
        const SpiritEntry* entry = MapListCache::Instance()->FindEntry(0, 0, 0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->displayState, c.display);
        EXPECT_EQ(entry->markState, c.mark);
        EXPECT_EQ(entry->locked, c.locked);
        EXPECT_EQ(GetSpiritCodeState(c.code), c.code >= 1 && c.code <= 35 ? c.display : kSpiritShowNotLearned);
    }
    // A bad code is never marked and never reaches a per-code table.
    GiveSlots(tag, 50, {{200, 10}});
    ResetMapListCache(tag, kOnMap);
    EXPECT_FALSE(ToggleSpiritMark(0, 0, 0));
    EXPECT_EQ(PrepareSpiritCast(0, 0, 0), 0);
    CoordinatorListMng units;
    EXPECT_EQ(CollectPilotUnitsOfCode(200, units), 0);
}

TEST_F(MapListCacheTest, ContextFromTheFlags) {
    struct Case {
        int32_t flags;
        int32_t context;
        uint32_t mode;
    };
    const Case cases[] = {
        {0x1, 0, kCacheOnMap},  {0x0, 0, kCacheRoster}, {0x3, 1, kCacheOnMap},  {0x7, 2, kCacheOnMap},
        {0xB, 3, kCacheOnMap},  {0xF, 2, kCacheOnMap},  {0x11, 4, kCacheOnMap}, {0x13, 1, kCacheOnMap},
    };
    for (const Case& c : cases) {
        ResetMapListCache(nullptr, c.flags);
        EXPECT_EQ(MapListCache::Instance()->context, c.context) << c.flags;
        EXPECT_EQ(MapListCache::Instance()->listMode, c.mode) << c.flags;
    }
}

TEST_F(MapListCacheTest, OthersListHoldsAllyCommandsThatWouldHelpTheFocusSquad) {
    TagDun* focus = Squad(0, 2, 2, true);
    TagDun* healer = Squad(1, 8, 8);
    TagDun* poor = Squad(2, 9, 9);
    GiveSlots(healer, 50, {{kPatch, 20}});
    GiveSlots(poor, 10, {{kDread, 20}});
    ResetMapListCache(focus, kOnMap);
    ASSERT_EQ(GetOthersCount(), 1);
    EXPECT_EQ(GetOthersCode(0), kPatch);
    EXPECT_EQ(GetOthersState(0), kSpiritShowUsable);
    EXPECT_EQ(GetOthersCode(1), 0);
    EXPECT_EQ(GetOthersState(1), kSpiritShowNotLearned);

    // Not while the healer cannot pay, and not for a focus squad that is whole.
    GiveSlots(healer, 10, {{kPatch, 20}});
    ResetMapListCache(focus, kOnMap);
    EXPECT_EQ(GetOthersCount(), 0);
    GiveSlots(healer, 50, {{kPatch, 20}});
    FullRestore(focus->Unit());
    Squad(3, 12, 12, true);  // someone else is hurt, so the command is usable
    ResetMapListCache(focus, kOnMap);
    EXPECT_EQ(GetSpiritCodeState(kPatch), kSpiritShowUsable);
    EXPECT_EQ(GetOthersCount(), 0);
    // The search windows have no focus squad: any usable ally command is listed.
    ResetMapListCache(nullptr, kOnMap);
    EXPECT_EQ(GetOthersCount(), 1);
    (void)poor;
}

TEST_F(MapListCacheTest, RosterPilotsWithoutRobotAreShownButNeverRefreshed) {
    Coordinator* alone = world_.MakeUnit(-1, kPilots[4]);
    ASSERT_NE(alone, nullptr);
    ASSERT_EQ(alone->robot, nullptr);
    GetMainUnitList().Append(alone);
    GiveSlots(alone->pilot, 50, {{kFervor, 10}, {kPatch, 10}});
    ResetMapListCache(nullptr, 0);
    MapListCache* cache = MapListCache::Instance();
    ASSERT_EQ(cache->listMode, kCacheRoster);
    int32_t seen = 0;
    for (SpiritEntry& entry : cache->entries.Items()) {
        if (entry.pilot != alone->pilot) continue;
        ++seen;
        EXPECT_EQ(entry.squad, nullptr);
        EXPECT_EQ(entry.pilotUnit, alone);
        EXPECT_EQ(entry.displayState, kSpiritShowNotHere);
        EXPECT_EQ(entry.disabled, 1);
        entry.displayState = 0;  // a refresh would overwrite this
    }
    EXPECT_EQ(seen, 2);
    cache->ReevaluateEntries();
    for (const SpiritEntry& entry : cache->entries.Items()) {
        if (entry.pilot == alone->pilot) {
            EXPECT_EQ(entry.displayState, 0);
        }
    }
}

TEST_F(MapListCacheTest, CastTargetsStayWithinTheBudgetAndEachPays) {
    TagDun* caster = Squad(0, 2, 2);
    TagDun* allies[4] = {Squad(1, 5, 5, true), Squad(2, 6, 6, true), Squad(3, 7, 7, true), Squad(4, 9, 9, true)};
    GiveSlots(caster, 100, {{kPatch, 30}});
    ResetMapListCache(caster, kOnMap);
    ASSERT_EQ(PrepareSpiritCast(0, 0, 0), 4);
    ASSERT_EQ(GetCastCount(), 1);
    EXPECT_EQ(GetCastCode(0), kPatch);
    EXPECT_EQ(GetCastUnit(0), caster->Unit());
    EXPECT_EQ(GetCastPilotUnit(0), caster->Unit());
    CoordinatorListMng units;
    EXPECT_EQ(CollectCastTargets(0, units), 4);
    EXPECT_FALSE(HasSelectedCastTargets(0));

    // Budget 100 at cost 30: three selections, the fourth refused (10 left) and left selectable.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ToggleCastTarget(0, allies[i]->Unit()), 1) << i;
    EXPECT_EQ(ToggleCastTarget(0, allies[3]->Unit()), 3);
    EXPECT_EQ(CountSelectedCastTargets(0), 3);
    EXPECT_EQ(ToggleCastTarget(0, caster->Unit()), 0);  // not a target
    // Deselecting gives the cost back; then 25 is left for one more 30-SP target.
    EXPECT_EQ(ToggleCastTarget(0, allies[2]->Unit()), 2);
    MapListCache::Instance()->casts[0].budget = 25;
    EXPECT_EQ(ToggleCastTarget(0, allies[2]->Unit()), 3);
    EXPECT_EQ(MapListCache::Instance()->casts[0].targets[2].state, kCastTargetSelectable);
    ResetCastBudgets();
    EXPECT_EQ(CountSelectedCastTargets(0), 0);
    EXPECT_EQ(MapListCache::Instance()->casts[0].budget, 100);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ToggleCastTarget(0, allies[i]->Unit()), 1) << i;

    CommitSpiritCasts();
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 10);
    for (int i = 0; i < 3; ++i) EXPECT_GT(GetHp(allies[i]->Unit()), 1) << i;
    EXPECT_EQ(GetHp(allies[3]->Unit()), 1);
    // The casts are gone: a second commit pays nothing.
    CommitSpiritCasts();
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 10);
    EXPECT_EQ(GetCastCount(), 0);
}

TEST_F(MapListCacheTest, PrepareGivesTheCastKindOrTheMarks) {
    TagDun* caster = Squad(0, 2, 2, true);
    Squad(1, 2, 3, true);  // next to the caster
    TagDun* enemy = Squad(2, 10, 10, false, 4);
    enemy->Unit()->pilot->data->will = 150;  // Dread can lower it
    GiveSlots(caster, 100, {{kFervor, 10}, {kPatch, 10}, {kMend, 10}, {kFieldRepair, 10}, {kDread, 10}, {kSoul, 10}});
    ResetMapListCache(caster, kOnMap);
    struct Case {
        int32_t ordinal;
        int32_t kind;
        int32_t targets;
        uint32_t state;
    };
    const Case cases[] = {
        {0, 2, 1, kCastTargetSelected},    // self
        {1, 4, 1, kCastTargetSelectable},  // one ally, not the caster
        {2, 7, -1, kCastTargetSelected},   // the area around the caster
        {3, 2, 2, kCastTargetSelected},    // all allies
        {4, 6, 1, kCastTargetSelectable},  // one enemy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordinal);
        EXPECT_EQ(PrepareSpiritCast(0, 0, c.ordinal), c.kind);
        ASSERT_EQ(GetCastCount(), 1);
        if (c.targets >= 0) {
            ASSERT_EQ(MapListCache::Instance()->casts[0].targets.size(), c.targets);
        }
        EXPECT_EQ(MapListCache::Instance()->casts[0].targets[0].state, c.state);
    }
    // With marks, every mark becomes a cast on its own squad, whatever the cursor.
    ASSERT_TRUE(ToggleSpiritMark(0, 0, 5));
    ASSERT_TRUE(ToggleSpiritMark(0, 0, 0));
    EXPECT_EQ(PrepareSpiritCast(0, 0, 4), 1);
    ASSERT_EQ(GetCastCount(), 2);
    EXPECT_EQ(GetCastCode(0), kFervor);
    EXPECT_EQ(GetCastCode(1), kSoul);
    EXPECT_EQ(MapListCache::Instance()->casts[1].kind, 1);
    CommitSpiritCasts();
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 80);
    EXPECT_NE(caster->Unit()->pilot->data->activeSpiritFlags & SpiritFlagMask(kSoul), 0u);
    // A rebuild forgets every mark and casts.
    RebuildMapListCacheEntries();
    EXPECT_FALSE(HasSpiritMarks());
    EXPECT_EQ(GetCastCount(), 0);
}

TEST_F(MapListCacheTest, AllowedContextBitsOfTheRowWord) {
    SetSpiritRowFlags(kFervor, 0x50);
    EXPECT_TRUE(IsSpiritAllowedInContext(kFervor, 4));
    EXPECT_FALSE(IsSpiritAllowedInContext(kFervor, 5));
    EXPECT_TRUE(IsSpiritAllowedInContext(kFervor, 6));
    EXPECT_FALSE(IsSpiritAllowedInContext(kFervor, 32));
    EXPECT_FALSE(IsSpiritAllowedInContext(99, 4));
}

TEST_F(MapListCacheTest, GlobalResetsDropTheInstance) {
    ResetMapListCache(nullptr, kOnMap);
    ASSERT_NE(MapListCache::Existing(), nullptr);
    ClearMapUnitListCache();
    EXPECT_EQ(MapListCache::Existing(), nullptr);
    EXPECT_EQ(GetCrewCount(-1), 0);
    EXPECT_FALSE(ToggleSpiritMark(0, 0, 0));
}

}  // namespace
