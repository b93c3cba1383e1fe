#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "app/input/input_actions.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/geometry/unit_grid.h"
#include "map/map_phase_context.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/ranges/target_lists.h"
#include "rules/squads/squad_fixture.h"
#include "rules/providers/persuasion.h"
#include "rules/providers/side_relations.h"
#include "support/scripted_services.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

class TargetingTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        SetBlankParts();
        ResetMapWeaponTargeting();
        testsupport::InstallScriptedServices();
    }
    void TearDown() override {
        SetMainSequenceServices(DefaultMainSequenceServices());
        ResetMapWeaponTargeting();
        SquadWorld::TearDown();
    }


    // Confirm or cancel pressed this frame, then the answer for the cell.
    static int32_t Press(int action, TagDun* tag, int32_t x, int32_t y) {
        testsupport::Scripted().triggered.reset();
        testsupport::Scripted().triggered.set(static_cast<size_t>(action));
        const int32_t answer = HandleTargetingConfirm(tag, 0, x, y);
        testsupport::Scripted().triggered.reset();
        return answer;
    }
    static int32_t Cycle(int action) {
        testsupport::Scripted().triggered.set(static_cast<size_t>(action));
        const int32_t answer = CycleTargetCandidate();
        testsupport::Scripted().triggered.reset();
        return answer;
    }
    static int LastCue() {
        const auto& effects = testsupport::Scripted().soundEffects;
        return effects.empty() ? -1 : effects.back().second;
    }

    // Every squad lists the targets of its weapons in slots 0..2 (slot 2 a point-area weapon aimed at a random cell),
    // each `times` times in a row; each list (and with `marks` the candidate mark of every squad after it) folded
    // into an FNV-1a digest. `found`: the targets listed in all.
    static uint64_t DigestOfEveryListing(const std::vector<TagDun*>& tags, const std::vector<Coordinator*>& units,
                                         std::mt19937& rng, int times, bool marks, int32_t& found) {
        uint64_t hash = 0xCBF29CE484222325ull;
        auto add = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
        auto indexOf = [&tags](const TagDun* tag) {
            return static_cast<uint64_t>(std::find(tags.begin(), tags.end(), tag) - tags.begin());
        };
        auto cell = [&rng] { return static_cast<int16_t>(rng() % 20); };
        std::array<TagDun*, kTargetCandidateCapacity> out{};
        found = 0;
        for (size_t i = 0; i < tags.size(); ++i) {
            for (int slot = 0; slot < 3; ++slot) {
                const MapWeaponPoint point{cell(), cell(), true, -1};
                for (int time = 0; time < times; ++time) {
                    const int32_t count = slot == 2
                                              ? ListMapWeaponTargets(tags[i], units[i], slot, &point, out, true)
                                              : ListWeaponTargets(tags[i], units[i], slot, out, true);
                    add(static_cast<uint64_t>(count));
                    found += count;
                    for (int32_t k = 0; k < count; ++k) add(indexOf(out[static_cast<size_t>(k)]));
                    if (!marks) continue;
                    for (TagDun* tag : tags) add((tag->State().stateFlags & kTargetCandidateMark) != 0 ? 1 : 0);
                }
            }
        }
        return hash;
    }

};

// Random maps of 40 squads (sides 0, 4 and 12, one in eight off the map, some left with a candidate mark): every
// squad lists the targets of a ring weapon, of a longer one, and of a point-area map weapon that takes every side,
// and the lists and the candidate marks they leave are folded into a digest per seed, recorded from the listings as
// they were before the squads' walk read an array.
TEST_F(TargetingTest, RandomMapsListTheTargetsTheyListedBefore) {
    struct Case {
        uint32_t seed;
        uint64_t digest;
    };
    const Case cases[] = {{1, 12489835209849794839ull}, {2, 3775648195070814318ull}, {3, 10889554514205315261ull}};
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        auto pick = [&rng](uint32_t n) { return static_cast<int>(rng() % n); };
        constexpr int kSides[] = {0, 4, 12};
        std::vector<TagDun*> tags;
        std::vector<Coordinator*> units;
        for (int i = 0; i < 40; ++i) {
            Coordinator* unit = Make();
            const auto minRange = static_cast<uint8_t>(1 + pick(3));
            Arm(unit, 0, {.minRange = minRange, .maxRange = static_cast<uint8_t>(minRange + pick(5))});
            Arm(unit, 1, {.minRange = 1, .maxRange = 12});
            Arm(unit, 2, {.minRange = 1, .maxRange = 6, .mapKind = 2}).pointRadius = 2;
            tags.push_back(Place(unit, kSides[pick(3)], static_cast<int16_t>(pick(20)), static_cast<int16_t>(pick(20)),
                                 pick(8) != 0));
            if (pick(4) == 0) tags.back()->State().stateFlags |= kTargetCandidateMark;
            units.push_back(unit);
        }
        MarkUnitGridOutOfDate();
        int32_t found = 0;
        EXPECT_EQ(DigestOfEveryListing(tags, units, rng, 1, true, found), c.digest) << "seed " << c.seed;
        EXPECT_GT(found, 600) << "seed " << c.seed;  // 718, 624 and 672 targets in all: the maps list plenty
        for (TagDun* tag : tags) rask::mt::DropTagFromLists(tag);
    }
}

// Random maps of plain, sea and space cells whose 36 squads stand on every layer, each unit's weapons with their own
// terrain ranks (4: out of reach there) and one robot in four with the custom bonus that opens a terrain: every
// squad lists the targets of two ring weapons of different ranks and of a point-area weapon that takes every side,
// each listed twice in a row (the second listing must not see the first one's terrain answers), folded into a digest
// per seed recorded before the listings kept the terrain answers per listing.
TEST_F(TargetingTest, RandomTerrainsListTheTargetsEachWeaponsTerrainRanksAllow) {
    struct Case {
        uint32_t seed;
        uint64_t digest;
    };
    const Case cases[] = {{7, 2112593987919883543ull}, {8, 2235701853978770081ull}, {9, 8241941838840618493ull}};
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        auto pick = [&rng](uint32_t n) { return static_cast<int>(rng() % n); };
        constexpr ruletest::TerrainKind kTerrains[] = {ruletest::kTerrainPlain, ruletest::kTerrainSea,
                                                       ruletest::kTerrainSpace};
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) SetTerrain(x, y, kTerrains[pick(3)]);
        }
        std::vector<TagDun*> tags;
        std::vector<Coordinator*> units;
        for (int i = 0; i < 36; ++i) {
            Coordinator* unit = Make();
            for (int slot = 0; slot < 3; ++slot) {
                WeaponRecord& weapon =
                    slot == 2 ? Arm(unit, slot, {.minRange = 1, .maxRange = 5, .mapKind = 2})
                              : Arm(unit, slot, {.minRange = 1, .maxRange = static_cast<uint8_t>(3 + pick(6))});
                if (slot == 2) {
                    weapon.pointRadius = 3;
                    weapon.enemiesOnly = 0;
                }
                for (uint8_t& rank : weapon.terrainRanks) rank = static_cast<uint8_t>(pick(3) == 0 ? 4 : pick(4));
            }
            if (pick(4) == 0) unit->robot->data->upgrades[3] = static_cast<uint8_t>(1 + pick(4));
            const auto x = static_cast<int16_t>(pick(20));
            TagDun* tag = Place(unit, i % 2 == 0 ? 0 : 4, x, static_cast<int16_t>(pick(20)));
            tag->State().layer = static_cast<uint8_t>(pick(4));
            tags.push_back(tag);
            units.push_back(unit);
        }
        MarkUnitGridOutOfDate();
        int32_t found = 0;
        EXPECT_EQ(DigestOfEveryListing(tags, units, rng, 2, false, found), c.digest) << "seed " << c.seed;
        EXPECT_GT(found, 200) << "seed " << c.seed;  // 312, 264 and 278: the maps list plenty
        for (TagDun* tag : tags) rask::mt::DropTagFromLists(tag);
    }
}

TEST_F(TargetingTest, WeaponTargetsAreHostileSquadsInReach) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    Arm(unit, 0, {.minRange = 1, .maxRange = 2});
    TagDun* inReach = Place(Make(), 4, 6, 6);
    TagDun* tooFar = Place(Make(), 4, 9, 5);
    TagDun* friendly = Place(Make(), 0, 5, 6);
    MarkUnitGridOutOfDate();  // the squads were placed past the game's placement, which marks the unit grid
    tooFar->State().stateFlags |= kTargetCandidateMark;  // left over from an earlier list
    std::array<TagDun*, kTargetCandidateCapacity> out{};
    EXPECT_EQ(ListWeaponTargets(tag, unit, 0, out, true), 1);
    EXPECT_EQ(out[0], inReach);
    EXPECT_NE(inReach->State().stateFlags & kTargetCandidateMark, 0u);
    EXPECT_EQ(tooFar->State().stateFlags & kTargetCandidateMark, 0u);
    EXPECT_EQ(friendly->State().stateFlags & kTargetCandidateMark, 0u);
    EXPECT_EQ(GetTargetCandidateAt(6, 6), inReach);
    EXPECT_EQ(GetTargetCandidateAt(5, 6), nullptr);
    EXPECT_EQ(ListWeaponTargets(tag, unit, 1, out, true), 0);  // an empty slot
    EXPECT_EQ(out[0], nullptr);
    EXPECT_EQ(inReach->State().stateFlags & kTargetCandidateMark, 0u) << "the list before is cleared all the same";
    // The usable form lists nothing for a weapon the unit cannot pay for.
    EXPECT_EQ(ListUsableWeaponTargets(tag, unit, 0, 0, nullptr, out, true), 1);
    unit->robot->weapons->weapons[0]->baseEnCost = 200;
    EXPECT_EQ(ListUsableWeaponTargets(tag, unit, 0, 0, nullptr, out, true), 0);
}

// The side relation table decides who a weapon is aimed at, read afresh for each list: a table edit takes effect at
// the next list, a side past the table is no one's target but a map weapon's that takes every side, and the list
// keeps the squads' order.
TEST_F(TargetingTest, WeaponTargetsFollowTheSideRelationsAsTheyStand) {
    ResetSideRelations();
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    Arm(unit, 0, {.minRange = 1, .maxRange = 3});
    Arm(unit, 1, {.minRange = 1, .maxRange = 3, .mapKind = 1}).areaShape = 0;  // around the user, every side
    TagDun* past = Place(Make(), 20, 5, 7);    // a side outside the table
    TagDun* neutral = Place(Make(), 3, 6, 6);  // side 0 does not attack side 3 at first
    TagDun* enemy = Place(Make(), 4, 4, 5);
    MarkUnitGridOutOfDate();
    std::array<TagDun*, kTargetCandidateCapacity> out{};
    auto listed = [&](int32_t count) { return std::vector<TagDun*>(out.begin(), out.begin() + count); };
    EXPECT_EQ(listed(ListWeaponTargets(tag, unit, 0, out, true)), (std::vector<TagDun*>{enemy}));
    EditSideRelation(0, 0, 1 << 3);
    EXPECT_EQ(listed(ListWeaponTargets(tag, unit, 0, out, true)), (std::vector<TagDun*>{neutral, enemy}));
    EXPECT_EQ(listed(ListMapWeaponTargets(tag, unit, 1, nullptr, out, true)),
              (std::vector<TagDun*>{past, neutral, enemy}));
    EditSideRelation(0, 1, 1 << 4);
    EXPECT_EQ(listed(ListWeaponTargets(tag, unit, 0, out, true)), (std::vector<TagDun*>{neutral}));
    EXPECT_EQ(enemy->State().stateFlags & kTargetCandidateMark, 0u);
    // A squad of a side past the table attacks no one.
    Arm(past->Unit(), 0, {.minRange = 1, .maxRange = 3});
    EXPECT_EQ(ListWeaponTargets(past, past->Unit(), 0, out, true), 0);
    ResetSideRelations();
}

// A weapon's reach counts the unit's effects as they stand at each list: a context the game drops when the unit's
// abilities change, or a cache it clears, is gathered again for the next list of any of the squad's weapons.
TEST_F(TargetingTest, WeaponReachFollowsTheUnitsEffectsAsTheGameChangesThem) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    Arm(unit, 0, {.minRange = 1, .maxRange = 2});
    Arm(unit, 1, {.minRange = 1, .maxRange = 1});
    TagDun* far = Place(Make(), 4, 9, 5);  // four cells away
    MarkUnitGridOutOfDate();
    const std::vector<EffectRecord> effects = {ruletest::Effect(60, 2, 0, 1 << 0)};  // range +2 to slot 0
    const std::vector<EffectClause> clauses = {ruletest::ClauseOf({}, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    const EffectSubject subject{tag, unit};
    std::array<TagDun*, kTargetCandidateCapacity> out{};
    EXPECT_EQ(ListWeaponTargets(tag, unit, 0, out, true), 0);
    GivePilotAbility(unit, entry);
    DropEffectParams(subject);
    EXPECT_EQ(ListWeaponTargets(tag, unit, 0, out, true), 1);
    EXPECT_EQ(out[0], far);
    EXPECT_EQ(ListWeaponTargets(tag, unit, 1, out, true), 0);
    unit->pilot->data->pilotAbility = 0;
    DropEffectParams(subject);
    EXPECT_EQ(ListWeaponTargets(tag, unit, 1, out, true), 0);
    EXPECT_EQ(ListWeaponTargets(tag, unit, 0, out, true), 0);
    GivePilotAbility(unit, entry);
    ClearEffectCaches();
    EXPECT_EQ(ListWeaponTargets(tag, unit, 0, out, true), 1);
}

TEST_F(TargetingTest, CommandTargets) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    Coordinator* tired = Make();
    tired->robot->data->en = 10;
    TagDun* tiredTag = Place(tired, 0, 5, 6);
    TagDun* full = Place(Make(), 0, 4, 5);
    full->Unit()->robot->data->en = full->Unit()->robot->data->maxEn;
    std::array<TagDun*, kTargetCandidateCapacity> out{};
    EXPECT_EQ(ListSupplyTargets(tag, 1, out, true), 1);  // the acting unit never supplies itself
    EXPECT_EQ(out[0], tiredTag);
    unit->robot->data->hp = 10;
    EXPECT_EQ(ListRepairTargets(tag, 0, out, true), 1);  // repair takes the acting unit too
    EXPECT_EQ(out[0], tag);
    EXPECT_EQ(tiredTag->State().stateFlags & kTargetCandidateMark, 0u);
    // Persuasion: only the squads of the persuasion table's target pilots next to the squad.
    constexpr int32_t kNearPilot = static_cast<int32_t>(0x80020000u);
    constexpr int32_t kFarPilot = static_cast<int32_t>(0x80030000u);
    TagDun* enemyNear = Place(Make(kNearPilot), 4, 6, 5);
    Place(Make(kFarPilot), 4, 8, 5);
    const int32_t pilot = Coordinator::GetPilotId(unit);
    const PersuadeEntry entries[] = {{.event = 1, .persuaderPilotId = pilot, .targetPilotId = kFarPilot},
                                     {.event = 2, .persuaderPilotId = pilot, .targetPilotId = kNearPilot}};
    SetPersuadeEntries(entries);
    EXPECT_EQ(ListPersuasionTargets(tag, out, true), 1);
    EXPECT_EQ(out[0], enemyNear);
    SetPersuadeEntries({});
    EXPECT_EQ(ListPersuasionTargets(tag, out, true), 0);
    // Collecting: neighbours of the carrier's side that are not carriers and not locked.
    full->State().stateFlags |= 0x4000;
    EXPECT_EQ(ListCollectableSquads(tag, out, true), 1);
    EXPECT_EQ(out[0], tiredTag);
    TagListMng list;
    list.Append(full);
    EXPECT_EQ(AppendCollectableSquads(tag, list, true), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Last(), tiredTag);
}

TEST_F(TargetingTest, FacingTowardACell) {
    TagDun* tag = Place(Make(), 0, 10, 10);
    struct Case {
        int32_t x, y, keep;
        uint8_t facing;
    };
    // (direction + 1) mod 4: 0 smaller x, 1 larger y, 2 larger x, 3 smaller y.
    for (const Case& c : {Case{14, 11, 0, 3}, Case{6, 9, 0, 1}, Case{11, 15, 0, 2}, Case{10, 7, 0, 0},
                          Case{12, 12, 0, 2}, Case{8, 8, 0, 0}}) {
        FaceTowardCell(c.x, c.y, tag, c.keep);
        EXPECT_EQ(tag->State().facing, c.facing) << c.x << ", " << c.y;
    }
    GetMapWeaponTargeting().direction = 2;
    FaceTowardCell(8, 12, tag, 1);  // a diagonal keeps the targeting direction
    EXPECT_EQ(tag->State().facing, 3);
    EXPECT_EQ(GetMapWeaponTargeting().direction, 2);
    FaceTowardCell(10, 10, tag, 0);  // its own cell: the facing stays
    EXPECT_EQ(tag->State().facing, 3);
}

TEST_F(TargetingTest, PointAreaWeaponPlacementConfirmCancelAndCycling) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 10, 10);
    WeaponRecord& weapon = Arm(unit, 0, {.minRange = 2, .maxRange = 5});
    weapon.mapWeaponKind = 2;
    weapon.pointRadius = 1;
    weapon.enemiesOnly = 1;
    TagDun* a = Place(Make(), 4, 13, 10);
    TagDun* b = Place(Make(), 4, 14, 10);
    TagDun* c = Place(Make(), 4, 13, 11);
    BuildWeaponTargetArea(tag, 0, 0, 0, 1);
    EXPECT_EQ(GetMapGrid().At(12, 10)->placementMark, 1);
    EXPECT_EQ(CycleTargetCandidate(), 0);  // no point yet: nothing to cycle

    UpdateTargetingCursor(13, 10, tag, 0);  // the area follows the cursor over placement cells
    EXPECT_EQ(GetMapWeaponTargeting().candidateCount, 3);
    UpdateTargetingCursor(10, 10, tag, 0);  // not a placement cell: nothing
    EXPECT_EQ(GetMapWeaponTargeting().candidateCount, 0);

    EXPECT_EQ(Press(kActionOk, tag, 10, 10), 1);  // cannot place here
    EXPECT_EQ(LastCue(), 6);
    UpdateTargetingCursor(13, 10, tag, 0);
    EXPECT_EQ(Press(kActionOk, tag, 13, 10), 1);  // placed
    EXPECT_EQ(LastCue(), 18);
    EXPECT_TRUE(GetMapWeaponTargeting().pointPlaced);
    EXPECT_EQ(GetMapWeaponTargeting().pointX, 13);
    EXPECT_EQ(Press(kActionOk, tag, 14, 10), 0);  // inside the area: attack
    EXPECT_EQ(Press(kActionOk, tag, 2, 2), 1);    // outside it
    EXPECT_EQ(LastCue(), 6);

    MapWeaponTargeting& state = GetMapWeaponTargeting();
    ASSERT_EQ(state.candidateCount, 3);
    EXPECT_EQ(state.candidates[0], a);
    state.current = 2;
    EXPECT_EQ(Cycle(kActionNext), 1);
    EXPECT_EQ(state.current, 0);
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    EXPECT_EQ(x, a->State().x);
    EXPECT_EQ(y, a->State().y);
    EXPECT_EQ(Cycle(kActionPrevious), 1);
    EXPECT_EQ(state.current, 2);
    GetMapCursorCell(x, y);
    EXPECT_EQ(state.candidates[2], (x == b->State().x ? b : c));
    EXPECT_EQ(Cycle(kActionOk), 0);  // neither action

    EXPECT_EQ(Press(kActionCancel, tag, 13, 10), 1);  // back to placing the point
    EXPECT_EQ(LastCue(), 7);
    EXPECT_FALSE(state.pointPlaced);
    EXPECT_EQ(GetMapGrid().At(12, 10)->placementMark, 1);
    EXPECT_EQ(Press(kActionCancel, tag, 13, 10), 0);  // nothing placed: the window closes
}

TEST_F(TargetingTest, CyclingAfterARebuildStaysOnTheNewList) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    Arm(unit, 0, {.minRange = 1, .maxRange = 3});
    TagDun* near = Place(Make(), 4, 6, 5);
    TagDun* middle = Place(Make(), 4, 7, 5);
    TagDun* far = Place(Make(), 4, 8, 5);
    BuildWeaponTargetArea(tag, 0, 0, 0, 0);
    MapWeaponTargeting& state = GetMapWeaponTargeting();
    ASSERT_EQ(state.candidateCount, 3);
    ASSERT_EQ(Cycle(kActionNext), 1);
    ASSERT_EQ(Cycle(kActionNext), 1);
    ASSERT_EQ(state.current, 2);

    // Two squads move out of reach and the list is built again with one candidate.
    middle->State().x = 15;
    far->State().x = 16;
    BuildWeaponTargetArea(tag, 0, 0, 0, 0);
    ASSERT_EQ(state.candidateCount, 1);
    EXPECT_EQ(state.current, 0);
    SetMapCursorCell(1, 1);
    EXPECT_EQ(Cycle(kActionPrevious), 1);
    EXPECT_EQ(state.current, 0);
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    EXPECT_EQ(x, near->State().x);
    EXPECT_EQ(y, near->State().y);
}

TEST_F(TargetingTest, OrdinaryAndDirectionalWeaponsOpenTheirAreas) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 10, 10);
    WeaponRecord& weapon = Arm(unit, 0, {.minRange = 1, .maxRange = 6});
    weapon.mapWeaponKind = 4;
    weapon.areaShape = 1;
    weapon.enemiesOnly = 1;
    TagDun* east = Place(Make(), 4, 13, 10);
    Place(Make(), 4, 7, 10);
    tag->State().facing = 3;  // direction 2: toward larger x
    BuildWeaponTargetArea(tag, 0, 0, 0, 1);
    EXPECT_EQ(GetMapWeaponTargeting().direction, 2);
    ASSERT_EQ(GetMapWeaponTargeting().candidateCount, 1);
    EXPECT_EQ(GetMapWeaponTargeting().candidates[0], east);
    UpdateTargetingCursor(5, 10, tag, 0);  // the cursor to the west turns the area
    EXPECT_EQ(GetMapWeaponTargeting().direction, 0);
    EXPECT_EQ(tag->State().facing, 1);
    EXPECT_EQ(GetMapWeaponTargeting().candidateCount, 1);
    EXPECT_NE(GetMapWeaponTargeting().candidates[0], east);
    EXPECT_EQ(HandleTargetingConfirm(tag, 0, 8, 10), 0);  // an ordinary or directional weapon proceeds on a mark
    EXPECT_EQ(HandleTargetingConfirm(tag, 0, 15, 15), 1);
}

// Every rebuild of the area (opening the window, the point-area cursor, the directional cursor) empties the
// targeting cell buffer and rebuilds the unit-by-cell grid.
TEST_F(TargetingTest, RebuildingTheAreaEmptiesTheCellBufferWithTheUnitGrid) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 10, 10);
    WeaponRecord& weapon = Arm(unit, 0, {.minRange = 2, .maxRange = 5});
    MapWeaponTargeting& state = GetMapWeaponTargeting();
    auto soil = [&state] { state.cells.fill(MapCellXY{7, 9}); };
    auto emptied = [&state] {
        for (const MapCellXY& cell : state.cells) {
            if (cell.x != 0 || cell.y != 0) return false;
        }
        return true;
    };
    struct Step {
        const char* what;
        int32_t kind;
        bool viaCursor;
    };
    for (const Step& step : {Step{"ordinary weapon opens", 0, false}, Step{"point area opens", 2, false},
                             Step{"point area cursor", 2, true}, Step{"directional cursor", 4, true}}) {
        SCOPED_TRACE(step.what);
        weapon.mapWeaponKind = step.kind;
        weapon.areaShape = 1;
        if (step.viaCursor) BuildWeaponTargetArea(tag, 0, 0, 0, 1);
        soil();
        // A rebuild gives the unit grid the map's width as its stride again.
        GetMapPhaseContext().unitGridStride = 0;
        if (step.viaCursor) {
            UpdateTargetingCursor(13, 10, tag, 0);
        } else {
            BuildWeaponTargetArea(tag, 0, 0, 0, 1);
        }
        EXPECT_TRUE(emptied());
        EXPECT_EQ(GetMapPhaseContext().unitGridStride, GetMapGrid().width);
    }
    // A placed point's cursor rebuilds nothing.
    weapon.mapWeaponKind = 2;
    BuildWeaponTargetArea(tag, 0, 0, 0, 1);
    state.pointPlaced = true;
    soil();
    GetMapPhaseContext().unitGridStride = 0;
    UpdateTargetingCursor(13, 10, tag, 0);
    EXPECT_EQ(state.cells[0].x, 7);
    EXPECT_EQ(GetMapPhaseContext().unitGridStride, 0);
}

}  // namespace
