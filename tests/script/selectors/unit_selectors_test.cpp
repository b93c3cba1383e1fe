// The unit and tag selectors: every kind over a small map of hand-made squads and units, the shared conditions, and
// the pilot and robot tests over the demo roster's crews, forms and pairs.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/master/master_lookups.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "script/flow/local_flags.h"
#include "script/work/local_work.h"
#include "script/selectors/pilot_groups.h"
#include "script/selectors/unit_selectors.h"
#include "support/fake_battle.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// A unit made by hand: its own definitions and records, so that each test sets exactly the fields a kind reads.
struct FakeUnit {
    PilotDefinition pilotDefinition{};
    RobotDefinition robotDefinition{};
    PilotData pilotData{};
    RobotData robotData{};
    PilotObject pilot{};
    RobotObject robot{};
    RobotGroupRecord group{};
    Coordinator unit;

    void Make(int32_t pilotId, int32_t robotId, int32_t hp, uint16_t linkKey) {
        pilotDefinition.pilotId = pilotId;
        robotDefinition.robotId = robotId;
        robotDefinition.carrierKey = linkKey;
        robotData.maxHp = 1000;
        robotData.hp = hp;
        pilot = PilotObject{&pilotDefinition, &pilotData};
        robot = RobotObject{&robotDefinition, &robotData, nullptr};
        unit.pilot = &pilot;
        unit.robot = &robot;
        unit.group = &group;
    }
};

ScriptKey Key(int32_t kind, int32_t number) {
    ScriptKey key;
    key.kind = kind;
    key.number = number;
    return key;
}

constexpr int32_t kPilotA = static_cast<int32_t>(0x80A00001u);
constexpr int32_t kPilotB = static_cast<int32_t>(0x80A00002u);
constexpr int32_t kPilotC = static_cast<int32_t>(0x80A00003u);
constexpr int32_t kPilotD = static_cast<int32_t>(0x80A00004u);
constexpr int32_t kRobotB = 0x01A00002;
constexpr int32_t kRobotD = 0x01A00004;
constexpr uint16_t kCarrierKey = 0x2001;
constexpr int32_t kCellEntry = 0;
constexpr int32_t kRectangleEntry = 1;
constexpr int32_t kCircleEntry = 2;

// Squads A to E in this order on a 16 x 16 map, each holding its unit in slot 0:
//   A roster squad 2, side 0, at (2, 3): a carrier robot (flag bits 35, 36) with link key 0x2001, HP 0 of 1000,
//     pilot flag bit 17
//   B enemy squad 4 (slot index 140), side 3, at (5, 7), HP 500
//   C enemy squad 7, side 8, at (9, 9), HP 1000, group state bits 0 and 9
//   D enemy squad 8, side 3, aboard A (carrier link 0x2001, off the map), HP 301
//   E enemy squad 9, side 3, at (3, 7), slot 0 empty
// Local flags 3 and 8 make the stage side mask 0x108. Work entries: 0 the cell (5, 7), 1 the rectangle (5, 7, 2, 3),
// 2 the circle of distance 1 around (2, 3). Pilots A and C are in group 7, B in group 9. B and D fight the current
// battle, C was shot down in it.
class UnitSelectorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes_[0].Make(kPilotA, 0x01A00001, 0, kCarrierKey);
        fakes_[0].robotDefinition.flags = (uint64_t{1} << 35) | (uint64_t{1} << 36);
        fakes_[0].pilotDefinition.flags = 0x20000;
        fakes_[1].Make(kPilotB, kRobotB, 500, 0x3002);
        fakes_[2].Make(kPilotC, 0x01A00003, 1000, 0x3003);
        fakes_[2].group.stateWord = (1u << 0) | (1u << 9);
        fakes_[3].Make(kPilotD, kRobotD, 301, 0x3004);

        struct Placement {
            int32_t kind, number;
            uint8_t side;
            int16_t x, y;
            bool onMap;
        };
        const Placement placements[] = {{1, 2, 0, 2, 3, true},   {5, 4, 3, 5, 7, true}, {5, 7, 8, 9, 9, true},
                                        {5, 8, 3, 0, 0, false}, {5, 9, 3, 3, 7, true}};
        for (int i = 0; i < 5; ++i) {
            const Placement& p = placements[i];
            TagDun* tag = rask::mt::FindOrCreateTag(p.kind, p.number);
            ASSERT_NE(tag, nullptr);
            if (i < 4) {
                ASSERT_TRUE(tag->SetSlotUnit(&fakes_[i].unit));
            }
            tag->State().side = p.side;
            tag->State().x = p.x;
            tag->State().y = p.y;
            tag->State().onMap = p.onMap ? 1 : 0;
            rask::mt::RegisterTagInPlay(tag);
            tags_[i] = tag;
            list_.Append(tag);
        }
        tags_[3]->State().carrierLink = static_cast<int16_t>(kCarrierKey);
        // The carrier stands on the map: the list of units on the map finds it by its link key.
        vela::mt::GetUnitListOnMap().Append(&fakes_[0].unit);

        SetLocalFlag(3, true);
        SetLocalFlag(8, true);
        SetLocalWork(kCellEntry, 5 << 16 | 7);
        SetLocalWork(kRectangleEntry, 5 << 24 | 7 << 16 | 2 << 8 | 3);
        SetLocalWork(kCircleEntry, 2 << 24 | 3 << 16 | 1 << 8);
        const PilotGroupPair groups[] = {{kPilotA, 7}, {kPilotB, 9}, {kPilotC, 7}};
        SetPilotGroupTable(groups);
        battle_ = std::make_unique<FakeBattle>();
        battle_->SetPair(tags_[1], tags_[3]);
        battle_->AddShotDown(&fakes_[2].unit);
    }
    void TearDown() override {
        for (int32_t flag : {0, 3, 8}) SetLocalFlag(flag, false);
        for (int index = 0; index < kLocalWorkCount; ++index) SetLocalWork(index, 0);
        SetPilotGroupTable({});
        battle_.reset();
    }

    // The kept squads as letters ("BDE"), and the selected units as the letters of their squads.
    std::string KeptTags(const ScriptKey& key, uint32_t flags = 0) {
        TagListMng out;
        const int32_t count = SelectTagsByKey(list_, key, &out, flags);
        std::string letters;
        out.ForEachInPlace([&](TagDun* tag) {
            letters += Letter(tag);
            return false;
        });
        EXPECT_EQ(count, static_cast<int32_t>(letters.size()));
        return letters;
    }
    std::string SelectedUnits(const ScriptKey& key, uint32_t flags = 0) {
        CoordinatorListMng out;
        const int32_t count = SelectTagUnitsByKey(list_, key, &out, flags);
        std::string letters;
        out.ForEachInPlace([&](Coordinator* unit) {
            for (int i = 0; i < 4; ++i) {
                if (unit == &fakes_[i].unit) letters += static_cast<char>('A' + i);
            }
            return false;
        });
        EXPECT_EQ(count, static_cast<int32_t>(letters.size()));
        return letters;
    }
    char Letter(const TagDun* tag) const {
        for (int i = 0; i < 5; ++i) {
            if (tag == tags_[i]) return static_cast<char>('A' + i);
        }
        return '?';
    }

    testsupport::World world_;
    FakeUnit fakes_[4];
    TagDun* tags_[5] = {};
    std::unique_ptr<FakeBattle> battle_;
    TagListMng list_;
};

TEST_F(UnitSelectorsTest, EveryKindKeepsItsTagsAndSelectsItsUnits) {
    struct Row {
        int32_t kind, number;
        const char* tags;
        const char* units;
    };
    const Row rows[] = {
        {0, kPilotB, "B", "B"},
        {0, -1, "", ""},
        {1, kPilotA, "AC", "AC"},
        {1, kPilotD, "", ""},  // D's pilot is in no group: no group matches
        {2, kRobotD, "D", "D"},
        {4, 0, "A", "A"},
        {5, 3, "BDE", "BD"},
        {6, 8, "BDE", "BD"},  // bit 3: the same squads as side 3
        {6, 0x109, "ABCDE", "ABCD"},
        {7, 0, "A", "A"},
        {8, 0, "BDE", "BD"},  // mask 0x108 without side 8
        {9, 7, "C", "C"},
        {9, 9, "", ""},       // E has no slot-0 unit
        {10, 0, "A", "A"},
        {11, kCellEntry, "B", "B"},
        {11, 64, "", ""},
        {12, kRectangleEntry, "AB", "AB"},  // x 2..5, y 3..7; D is off the map, E has no unit
        {12, -1, "", ""},
        {13, kCircleEntry, "AD", "AD"},     // D aboard A stands at A's cell
        {14, 1, "D", "D"},
        {14, 0, "ABC", "ABC"},
        {14, 2, "", ""},
        {15, kCarrierKey, "D", "D"},
        {16, 140, "B", "B"},
        {17, 0, "ABCDE", "ABCD"},
        {18, 0, "BD", "BD"},
        {19, 0, "C", "C"},
        {20, 0, "C", "C"},
        {21, 0, "A", "A"},
        {21, 500, "ABD", "ABD"},
        {22, 30, "BCD", "BCD"},  // 301 of 1000 is at least 30 %
        {22, 31, "BC", "BC"},
        {23, 0, "", ""},
        {-1, 0, "", ""},
    };
    for (const Row& row : rows) {
        const ScriptKey key = Key(row.kind, row.number);
        EXPECT_EQ(KeptTags(key), row.tags) << "kind " << row.kind << " number " << row.number;
        EXPECT_EQ(SelectedUnits(key), row.units) << "kind " << row.kind << " number " << row.number;
    }
}

TEST_F(UnitSelectorsTest, LinkKeyKindComparesTheNamedRobotsKeyWithTheUnitsRobots) {
    const RobotDefinition* carrier = FindRobotMasterRecord(contentkit::kDemoCarrierRobotId);
    ASSERT_NE(carrier, nullptr);
    fakes_[2].robotDefinition.carrierKey = carrier->carrierKey;
    ASSERT_NE(carrier->carrierKey, kCarrierKey);
    EXPECT_EQ(KeptTags(Key(3, contentkit::kDemoCarrierRobotId)), "C");
    EXPECT_EQ(KeptTags(Key(3, 0x7FFFFFF0)), "");  // no definition: nothing
}

TEST_F(UnitSelectorsTest, FirstOnlyFlagStopsAtTheFirstMatchAndKindNineKeepsOneTag) {
    EXPECT_EQ(SelectedUnits(Key(17, 0), kSelectFirstOnly), "A");
    EXPECT_EQ(KeptTags(Key(5, 3), kSelectFirstOnly), "B");
    EXPECT_EQ(FindUnitByKey(list_, Key(5, 3)), &fakes_[1].unit);
    EXPECT_EQ(FindTagByKey(list_, Key(9, 7)), tags_[2]);
    EXPECT_EQ(FindUnitByKey(list_, Key(23, 0)), nullptr);

    TagListMng twice;
    twice.Append(tags_[2]);
    twice.Append(tags_[2]);
    EXPECT_EQ(SelectTagsByKey(twice, Key(9, 7), nullptr, 0), 1);
    EXPECT_EQ(SelectTagsByKey(twice, Key(17, 0), nullptr, 0), 2);
}

TEST_F(UnitSelectorsTest, UnitsWhoseSquadIsNotInPlayFailTheMapKinds) {
    // F: enemy squad 10, side 3, at (5, 7) but not in play (only among all squads).
    FakeUnit f;
    f.Make(static_cast<int32_t>(0x80A00006u), 0x01A00006, 1000, 0x3006);
    TagDun* tag = rask::mt::FindOrCreateTag(5, 10);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(tag->SetSlotUnit(&f.unit));
    tag->State().side = 3;
    tag->State().x = 5;
    tag->State().y = 7;
    tag->State().onMap = 1;
    rask::mt::RegisterTagInAll(tag);
    rask::mt::RemoveTagFromPlay(tag);
    SetLocalWork(3, 50 << 8 | 5 << 16 | 5 << 24);  // every cell near (5, 5)

    CoordinatorListMng units;
    units.Append(&f.unit);
    units.Append(&fakes_[1].unit);  // B in play at the same cell: the control
    const struct {
        int32_t kind, number;
    } keys[] = {{5, 3}, {6, 8}, {8, 0}, {9, 4}, {11, kCellEntry}, {12, kRectangleEntry}, {13, 3},
                {14, 0}, {15, -1}, {16, 140}};
    for (const auto& k : keys) {
        CoordinatorListMng out;
        EXPECT_EQ(SelectUnitsByKey(units, Key(k.kind, k.number), &out, 0), 1) << "kind " << k.kind;
        EXPECT_EQ(out.First(), &fakes_[1].unit) << "kind " << k.kind;
    }
    EXPECT_EQ(SelectUnitsByKey(units, Key(17, 0), nullptr, 0), 2);
    EXPECT_EQ(FindUnitByKeyInList(units, Key(7, 0)), nullptr);
}

TEST(UnitSelectorConditions, CompareByOperatorAndHpPercentWithoutDivision) {
    const struct {
        int32_t kind;
        int64_t a, b;
        bool result;
    } compares[] = {{0, 1, 2, true}, {0, 2, 2, false}, {1, 2, 2, true}, {2, 2, 2, true}, {2, 1, 2, false},
                    {3, 2, 2, true}, {3, 1, 2, false}, {4, 3, 2, true}, {4, 2, 2, false}, {5, 2, 2, false},
                    {-1, 1, 2, false}};
    for (const auto& c : compares) {
        EXPECT_EQ(CompareByOperator(c.kind, c.a, c.b), c.result) << c.kind << " " << c.a << " " << c.b;
    }

    RobotData robot{};
    RobotObject part{nullptr, &robot, nullptr};
    Coordinator unit;
    unit.robot = &part;
    const struct {
        int32_t hp, maxHp, kind, percent;
        bool result;
    } shares[] = {
        {1, 3, 2, 33, false},            // 100 against 99: no rounding to a whole percent
        {1, 3, 4, 33, true},
        {1, 3, 0, 34, true},
        {150, 300, 2, 50, true},
        {150, 300, 3, 51, false},
        {0, 300, 1, 0, true},
        {-1, 300, 0, 50, false},         // a negative HP is never compared
        {2000000, 2000000, 2, 100, true},  // no overflow at large HP
    };
    for (const auto& s : shares) {
        robot.hp = s.hp;
        robot.maxHp = s.maxHp;
        EXPECT_EQ(IsUnitHpPercent(&unit, s.kind, s.percent), s.result) << s.hp << "/" << s.maxHp << " " << s.kind;
    }
    EXPECT_TRUE(IsUnitHpPercent(nullptr, 2, 0));   // no unit: HP 0 of 100
    EXPECT_FALSE(IsUnitHpPercent(nullptr, 3, 1));
}

TEST(UnitSelectorConditions, AbsentTagUnits) {
    testsupport::World world;
    TagDun* tag = rask::mt::FindOrCreateTag(5, 1);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(IsTagUnitAbsent(tag));  // empty slot 0
    EXPECT_TRUE(IsTagUnitAbsent(nullptr));
    Coordinator unit;
    ASSERT_TRUE(tag->SetSlotUnit(&unit));
    EXPECT_FALSE(IsTagUnitAbsent(tag));  // no group record
    RobotGroupRecord record{};
    unit.group = &record;
    const struct {
        uint32_t stateWord;
        bool absent;
    } rows[] = {{0, false}, {1u << 0, true}, {1u << 25, true}, {1u << 9, false}};
    for (const auto& row : rows) {
        record.stateWord = row.stateWord;
        EXPECT_EQ(IsTagUnitAbsent(tag), row.absent) << std::hex << row.stateWord;
    }
    tag->EmptySlots(tag);
}

// The demo roster's units, made through the director as the game makes them: a form triple (rows 0-2), a pair of
// pair set 1 (3-4) and a crew of two pilots (9-10).
class RosterSelectorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
        for (const contentkit::DemoRosterUnit& member : contentkit::kDemoRoster) {
            Coordinator* unit = nullptr;
            vela::mt::ChangeRecord request;
            request.robotId = member.robotId;
            request.pilotId = member.pilotId;
            request.flags = static_cast<uint16_t>(member.crewFlags | 1);
            ASSERT_TRUE(director->AddUnitFromSpec(request, &unit, true));
            ASSERT_NE(vela::mt::AttachGroupRecord(unit), kGroupAttachPoolFull);
            units_.push_back(unit);
        }
    }

    testsupport::World world_;
    std::vector<Coordinator*> units_;
};

TEST_F(RosterSelectorsTest, TheDemoIdTablesGiveIdsByIndexAndGroupTheCrew) {
    EXPECT_EQ(GetPilotIdByIndex(0), contentkit::kDemoFirstPilotId);
    EXPECT_EQ(GetRobotIdByIndex(0), contentkit::kDemoFirstRobotId);
    for (const int32_t index : {-1, 924, 925}) EXPECT_EQ(GetPilotIdByIndex(index), -1) << index;  // 924: unfilled
    for (const int32_t index : {-1, 783, 784}) EXPECT_EQ(GetRobotIdByIndex(index), -1) << index;
    EXPECT_TRUE(UnitHasPilotGroup(units_[9], 4));  // the crew's pilots are in group 4
    EXPECT_EQ(GetPilotGroup(contentkit::kDemoGroupPilotId), 1);
}

TEST_F(RosterSelectorsTest, PilotTestReachesTheCrewAndRobotTestSkipsOtherForms) {
    Coordinator* main = units_[9];
    Coordinator* sub = units_[10];
    EXPECT_TRUE(UnitHasPilot(main, contentkit::kDemoCrewMainPilotId));
    EXPECT_TRUE(UnitHasPilot(main, contentkit::kDemoCrewSubPilotId));  // through the crew
    EXPECT_TRUE(UnitHasPilot(sub, contentkit::kDemoCrewMainPilotId));  // the sub's entry leads to the main
    EXPECT_FALSE(UnitHasPilot(main, contentkit::kDemoPairPilotId));
    EXPECT_FALSE(UnitHasPilot(main, -1));

    const PilotGroupPair groups[] = {{contentkit::kDemoCrewSubPilotId, 4}};
    SetPilotGroupTable(groups);
    EXPECT_TRUE(UnitHasPilotGroup(main, 4));
    EXPECT_FALSE(UnitHasPilotGroup(main, 5));
    EXPECT_FALSE(UnitHasPilotGroup(main, -1));
    SetPilotGroupTable({});

    Coordinator* firstForm = units_[0];
    EXPECT_TRUE(UnitHasRobot(firstForm, contentkit::kDemoRoster[0].robotId));
    EXPECT_FALSE(UnitHasRobot(firstForm, contentkit::kDemoRoster[1].robotId));  // a linked unit, but another form
    EXPECT_FALSE(UnitHasRobot(firstForm, -1));
    Coordinator* pairFirst = units_[3];
    EXPECT_TRUE(UnitHasRobot(pairFirst, contentkit::kDemoRoster[4].robotId));  // the linked partner
    EXPECT_FALSE(UnitHasRobot(pairFirst, contentkit::kDemoRoster[5].robotId));
}

TEST_F(RosterSelectorsTest, StringKeysSelectLikeTheirIds) {
    TagListMng tags;
    for (int i : {3, 9}) {
        TagDun* tag = world_.PutInSquad(units_[static_cast<std::size_t>(i)], 5, i);
        ASSERT_NE(tag, nullptr);
        tags.Append(tag);
    }
    const char* pilotKey = GetPilotText24ById(contentkit::kDemoCrewMainPilotId);
    ASSERT_NE(pilotKey, nullptr);
    ScriptKey byName;
    byName.kind = 0;
    std::snprintf(byName.nameText, sizeof byName.nameText, "%s", pilotKey);
    byName.name = byName.nameText;
    EXPECT_EQ(FindUnitByKey(tags, byName), units_[9]);
    EXPECT_EQ(FindUnitByKey(tags, Key(0, contentkit::kDemoCrewMainPilotId)), units_[9]);

    std::snprintf(byName.nameText, sizeof byName.nameText, "%s", "pid_NoSuchPilot");
    EXPECT_EQ(FindUnitByKey(tags, byName), nullptr);
    byName.kind = 2;  // not a robot key either
    EXPECT_EQ(FindUnitByKey(tags, byName), nullptr);
}

}  // namespace
