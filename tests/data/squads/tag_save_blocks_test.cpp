// Squads written to and restored from the save blocks, and the sortie table.
#include "data/squads/tag_save_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/data_model_state.h"
#include "data/services/enemy_unit_list.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using namespace rask::mt;
using vela::mt::Coordinator;

class TagSaveBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildPlayerTags();
        ASSERT_EQ(AllTagList().Count(), 115);
    }

    // A unit of the main list (where the game's registered units live).
    Coordinator* MainUnit(int32_t robotId, int32_t pilotId) {
        Coordinator* unit = world.MakeUnit(robotId, pilotId);
        if (unit != nullptr) GameManager::Instance().GetDirector()->GetContainer()->GetLists()->Append(unit);
        return unit;
    }
    static TagDun* Roster(int32_t kind, int32_t number) { return FindTagInAllTags(kind, number); }
    static void SetRobotKey(Coordinator* unit, uint16_t key) { unit->robot->definition->carrierKey = key; }

    testsupport::World world;
};

TagMapState StateOf(const TagSaveRecord& record) {
    TagMapState state;
    std::memcpy(&state, record.mapState, sizeof state);
    return state;
}

TEST_F(TagSaveBlocksTest, StateBlockHoldsEverySquadThenDefaultsAndLoadsBack) {
    Coordinator* unit = MainUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(ActivateUnitGroup(unit, ActivationRequest{1, 1, 0}));
    unit->GetGroupRecord()->groupKey = 9;
    TagDun* tag = Roster(1, 3);
    ASSERT_TRUE(tag->AddUnit(unit));
    tag->State().x = 17;
    tag->State().side = 2;
    ASSERT_TRUE(tag->SetDisplayName("Third"));

    auto image = std::make_unique<std::array<uint8_t, sizeof(TagStateBlock)>>();
    SaveTagState(*image);
    TagStateBlock block;
    std::memcpy(&block, image->data(), sizeof block);
    for (int i = 0; i < kSavedTagCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(block.records[i].mapState[offsetof(TagMapState, kind)] != 0, i < 115);
    }
    const TagSaveRecord fallback = DefaultTagSaveRecord();
    EXPECT_EQ(std::memcmp(&block.records[200], &fallback, sizeof fallback), 0);
    EXPECT_EQ(StateOf(fallback).carrierLink, -1);
    EXPECT_EQ(block.player[114].kind, 3);
    EXPECT_EQ(block.player[115].kind, 0);
    EXPECT_EQ(block.player[115].number, -1);
    EXPECT_EQ(block.inPlay[0].kind, 0) << "nothing in play";
    const TagSaveRecord& saved = block.records[3];
    EXPECT_EQ(StateOf(saved).x, 17);
    EXPECT_STREQ(saved.name, "Third");
    EXPECT_EQ(saved.robotId, contentkit::kDemoFirstRobotId);
    EXPECT_EQ(saved.pilotId, contentkit::kDemoFirstPilotId);
    EXPECT_EQ(saved.groupKey, 9);
    EXPECT_EQ(block.records[4].groupKey, -1) << "a roster squad without unit";
    // Little-endian fields at their byte positions.
    const uint8_t* bytes = image->data() + 3 * sizeof(TagSaveRecord);
    EXPECT_EQ(bytes[62], 17);
    EXPECT_EQ(bytes[63], 0);
    EXPECT_EQ(bytes[152], 'T');
    int32_t robotId = 0;
    std::memcpy(&robotId, bytes + 248, 4);
    EXPECT_EQ(robotId, contentkit::kDemoFirstRobotId);
    EXPECT_EQ(bytes[256], 9);
    EXPECT_EQ(bytes[257], 0);

    // Changed after the save, restored by the load.
    EXPECT_EQ(FindFirstTagOfUnit(unit), tag);
    tag->State().x = 1;
    tag->SetDisplayName("Other");
    Coordinator::TakeFromTagSlot(unit, 0);
    RemoveTagFromPlay(tag);
    EXPECT_EQ(FindFirstTagOfUnit(unit), nullptr);
    LoadTagState(*image);
    EXPECT_EQ(FindFirstTagOfUnit(unit), tag) << "the squad found for the unit is the loaded one";
    EXPECT_EQ(tag->State().x, 17);
    EXPECT_EQ(tag->State().side, 2);
    EXPECT_STREQ(tag->GetDisplayName(), "Third");
    EXPECT_EQ(tag->Unit(), unit);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xFF);
    EXPECT_EQ(PlayerTagList().Count(), 115);
}

// The list tables are read up to their first empty entry; squads not in use are skipped; no roster squad is made
// from a record, enemy and stage squads are.
TEST_F(TagSaveBlocksTest, LoadReadsListsToTheirFirstEmptyEntryAndMakesOnlyEnemyAndStageSquads) {
    auto block = std::make_unique<TagStateBlock>();
    std::fill(std::begin(block->records), std::end(block->records), DefaultTagSaveRecord());
    for (auto* table : {block->player, block->inPlay, block->all}) {
        for (int i = 0; i < kSavedTagCount && !(table == block->player && i >= kSavedPlayerTagCount); ++i) {
            table[i] = {0, -1};
        }
    }
    const auto record = [](int kind, int number) {
        TagSaveRecord r = DefaultTagSaveRecord();
        r.mapState[offsetof(TagMapState, kind)] = static_cast<uint8_t>(kind);
        r.mapState[offsetof(TagMapState, number)] = static_cast<uint8_t>(number);
        return r;
    };
    block->records[0] = record(5, 7);   // enemy squad: made
    block->records[1] = record(1, 100); // roster squad that does not exist: skipped
    block->records[2] = record(4, 2);   // stage squad: made
    block->inPlay[0] = {1, 0};
    block->inPlay[1] = {5, 7};
    block->inPlay[2] = {0, -1};
    block->inPlay[3] = {1, 1};  // after the end of the table
    block->all[0] = {5, 7};
    block->all[1] = {4, 2};

    LoadTagState(std::span<const uint8_t, sizeof(TagStateBlock)>(reinterpret_cast<const uint8_t*>(block.get()),
                                                                 sizeof(TagStateBlock)));
    TagDun* enemy = FindTagInAllTags(5, 7);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(FindTagInAllTags(4, 2), nullptr);
    EXPECT_EQ(FindTagInUse(1, 100), nullptr);
    EXPECT_EQ(enemy->Unit(), nullptr) << "ids -1 place no unit";
    EXPECT_EQ(IndexOfTag(InPlayTagList(), Roster(1, 0)), 0);
    EXPECT_EQ(IndexOfTag(InPlayTagList(), enemy), 1);
    EXPECT_EQ(IndexOfTag(InPlayTagList(), Roster(1, 1)), -1);
}

// The name field keeps 95 bytes and a zero on save; a field without its zero loads as 96 bytes. The movement job's
// pointer is saved as 0 and loaded as null, whatever the image holds, and no moving step survives the load.
TEST_F(TagSaveBlocksTest, NameBoundsAndTheMovementJobPointer) {
    TagDun* tag = Roster(2, 0);
    const std::string longName(96, 'n');
    ASSERT_TRUE(tag->SetDisplayName(longName.c_str()));
    int job = 0;
    tag->State().movementJob = &job;
    RosterBlock block;
    SavePlayerTags(block);
    const TagSaveRecord& saved = block.records[90];
    EXPECT_EQ(std::string(saved.name), std::string(95, 'n'));
    for (int i = 88; i < 96; ++i) EXPECT_EQ(saved.mapState[i], 0) << i;

    TagSaveRecord stale = saved;
    std::memset(stale.name, 'm', sizeof stale.name);
    std::memset(stale.mapState + 88, 0xAB, 8);
    vela::mt::CoordinatorFinder finder(GameManager::Instance().GetDirector()->GetContainer()->GetLists());
    ASSERT_TRUE(LoadTagRecord(stale, finder));
    EXPECT_EQ(std::string(tag->GetDisplayName()), std::string(96, 'm'));
    EXPECT_EQ(tag->State().movementJob, nullptr);
    // A squad saved in the middle of a move (route or point list) loads standing; other steps load as saved.
    for (const auto& [saved, loaded] : {std::pair{2, 0}, std::pair{3, 0}, std::pair{4, 0}, std::pair{51, 51}}) {
        stale.mapState[60] = static_cast<uint8_t>(saved);
        ASSERT_TRUE(LoadTagRecord(stale, finder));
        EXPECT_EQ(tag->State().pendingAction, loaded) << saved;
        EXPECT_EQ(tag->State().movementJob, nullptr);
    }
    TagSaveRecord empty = DefaultTagSaveRecord();
    EXPECT_FALSE(LoadTagRecord(empty, finder));
}

// A unit whose group record carries another key gives way to the unit with the saved key.
TEST_F(TagSaveBlocksTest, SavedGroupKeyPicksTheUnitWithThatKey) {
    Coordinator* first = MainUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    Coordinator* second = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(ActivateUnitGroup(first, ActivationRequest{1, 1, 0}));
    ASSERT_TRUE(ActivateUnitGroup(second, ActivationRequest{2, 2, 0}));
    ASSERT_NE(first->GetGroupRecord(), second->GetGroupRecord());
    first->GetGroupRecord()->groupKey = 5;
    second->GetGroupRecord()->groupKey = 6;
    TagSaveRecord record = DefaultTagSaveRecord();
    record.mapState[offsetof(TagMapState, kind)] = 1;
    record.robotId = contentkit::kDemoFirstRobotId;
    record.pilotId = contentkit::kDemoFirstPilotId;
    record.groupKey = 6;
    vela::mt::CoordinatorFinder finder(GameManager::Instance().GetDirector()->GetContainer()->GetLists());
    ASSERT_TRUE(LoadTagRecord(record, finder));
    EXPECT_EQ(Roster(1, 0)->Unit(), second);
    record.groupKey = 7;  // another squad, same ids, a key nobody has
    record.mapState[offsetof(TagMapState, number)] = 1;
    ASSERT_TRUE(LoadTagRecord(record, finder));
    EXPECT_EQ(Roster(1, 1)->Unit(), nullptr);
}

// Two enemy squads whose units share their ids: the units the event layer makes stand in the main list, so a saved
// state block gives each squad its own unit back, told apart by the group key.
TEST_F(TagSaveBlocksTest, EnemySquadsOfOneKindOfUnitGetTheirOwnUnitsBack) {
    TagDun* squads[2] = {};
    Coordinator* units[2] = {};
    for (int i = 0; i < 2; ++i) {
        units[i] = vela::mt::AddEnemyUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFixedPilotId);
        ASSERT_NE(units[i], nullptr);
        // Numbered as a map save numbers the group records.
        units[i]->GetGroupRecord()->groupKey = static_cast<int16_t>(20 + i);
        squads[i] = FindOrCreateTag(5, i);
        ASSERT_NE(squads[i], nullptr);
        ASSERT_TRUE(squads[i]->AddUnit(units[i]));
        RegisterTagInPlay(squads[i]);
    }
    auto image = std::make_unique<std::array<uint8_t, sizeof(TagStateBlock)>>();
    SaveTagState(*image);
    LoadTagState(*image);
    EXPECT_EQ(squads[0]->Unit(), units[0]);
    EXPECT_EQ(squads[1]->Unit(), units[1]);
}

// The army's squads (kind 4) that hold a unit follow the roster in its block; when every squad is made anew (the
// data model's teardown at a stage end), the block's load makes them again with their names and units, outside the
// roster list. An empty army squad is not kept.
TEST_F(TagSaveBlocksTest, RosterBlockKeepsTheArmysSquadsWhenTheSquadsAreMadeAnew) {
    Coordinator* hero = MainUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    Coordinator* gunner = MainUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    Coordinator* onRoster = MainUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(gunner, nullptr);
    ASSERT_NE(onRoster, nullptr);
    TagDun* first = GetTagByCombinedIndex(115);  // "G_01"
    TagDun* fourth = GetTagByCombinedIndex(118);  // "G_04"
    ASSERT_NE(GetTagByCombinedIndex(120), nullptr);  // "G_06", left empty
    ASSERT_NE(first, nullptr);
    ASSERT_NE(fourth, nullptr);
    ASSERT_TRUE(first->AddUnit(hero));
    ASSERT_TRUE(first->SetDisplayName("Vanguard"));
    ASSERT_TRUE(fourth->AddUnit(gunner));
    ASSERT_TRUE(Roster(1, 2)->AddUnit(onRoster));
    RebuildPartyLists();

    auto block = std::make_unique<RosterBlock>();
    SavePlayerTags(*block);
    EXPECT_EQ(StateOf(block->records[2]).kind, 1);
    EXPECT_EQ(StateOf(block->records[115]).kind, kArmyTagKind);
    EXPECT_EQ(StateOf(block->records[115]).number, 0);
    EXPECT_EQ(block->records[115].pilotId, contentkit::kDemoFirstPilotId);
    EXPECT_EQ(StateOf(block->records[116]).number, 3);
    EXPECT_EQ(block->records[116].robotId, contentkit::kDemoFixedRobotId);
    EXPECT_EQ(StateOf(block->records[117]).kind, 0) << "the empty army squad is not kept";

    // Every squad made anew, its units out first.
    for (TagDun* tag : TagsInList(AllTagList())) {
        if (Coordinator* unit = tag->Unit()) Coordinator::TakeFromTagSlot(unit, 0);
    }
    ResetGlobalTagListsKeepingNodes();
    TagManagerDun::DestroyInstance();
    BuildPlayerTags();
    ASSERT_EQ(FindTagInAllTags(kArmyTagKind, 0), nullptr);

    LoadPlayerTags(*block);
    TagDun* firstAgain = FindTagInAllTags(kArmyTagKind, 0);
    TagDun* fourthAgain = FindTagInAllTags(kArmyTagKind, 3);
    ASSERT_NE(firstAgain, nullptr);
    ASSERT_NE(fourthAgain, nullptr);
    EXPECT_EQ(firstAgain->Unit(), hero);
    EXPECT_STREQ(firstAgain->GetDisplayName(), "Vanguard");
    EXPECT_EQ(fourthAgain->Unit(), gunner);
    EXPECT_EQ(GetUnitOwningTag(gunner), fourthAgain);
    EXPECT_EQ(Roster(1, 2)->Unit(), onRoster);
    EXPECT_EQ(FindTagInAllTags(kArmyTagKind, 5), nullptr);
    EXPECT_EQ(PlayerTagList().Count(), 115) << "the army's squads stay out of the roster list";

    // Saved again, the block is the same.
    auto again = std::make_unique<RosterBlock>();
    SavePlayerTags(*again);
    EXPECT_EQ(std::memcmp(block.get(), again.get(), sizeof(RosterBlock)), 0);
}

TEST_F(TagSaveBlocksTest, SortieTableRecordsTheMaskedKindsAndRestoresRelatedRobots) {
    Coordinator* a = MainUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    Coordinator* b = MainUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SetRobotKey(a, 10);
    SetRobotKey(b, 20);
    ASSERT_TRUE(Roster(1, 4)->AddUnit(a));
    ASSERT_TRUE(Roster(2, 1)->AddUnit(b));
    Roster(1, 4)->State().modeWord |= 1u << 12;
    Roster(1, 4)->State().stageFlagByte = 1;
    RebuildPartyLists();

    std::array<SortieEntry, kSortieEntryCount> table{};
    table[40].kind = 9;  // cleared first
    EXPECT_EQ(SaveSortieTable(table, 2), 1) << "mask 2: kind 1 only; empty squads give nothing";
    EXPECT_EQ(table[0].kind, 1);
    EXPECT_EQ(table[0].number, 4);
    EXPECT_EQ(table[0].carrierOrder, 1);
    EXPECT_EQ(table[0].switchByte, 1);
    EXPECT_EQ(table[0].robotKey, 10);
    EXPECT_EQ(table[0].pilotKey, static_cast<int16_t>(contentkit::kDemoFirstPilotId & 0xFFFF));
    EXPECT_EQ(table[1].kind, 0);
    EXPECT_EQ(table[40].kind, 0);
    EXPECT_EQ(SaveSortieTable(table, 14), 2);

    // The robot changes to a related form (key 11): the entry still finds it; the kind-2 squad is not in mask 2.
    SetRobotKey(a, 11);
    Roster(1, 4)->State().modeWord &= ~(1u << 12);
    Roster(1, 4)->State().stageFlagByte = 0;
    Coordinator::TakeFromTagSlot(a, 0);
    ASSERT_TRUE(Roster(1, 7)->AddUnit(a));
    RebuildPartyLists();
    LoadSortieTable(table, 2);
    EXPECT_EQ(Roster(1, 7)->Unit(), nullptr) << "the squads of the mask's kinds are emptied";
    EXPECT_EQ(Roster(1, 4)->Unit(), a);
    EXPECT_EQ((Roster(1, 4)->State().modeWord >> 12) & 1u, 1u);
    EXPECT_EQ(Roster(1, 4)->State().stageFlagByte, 1);
    EXPECT_EQ(Roster(2, 1)->Unit(), b) << "kind 2 is outside mask 2";

    // 0xFF leaves the switch byte; an unrelated key finds nobody.
    table[0].switchByte = 0xFF;
    table[0].robotKey = 30;
    Roster(1, 4)->State().stageFlagByte = 3;
    LoadSortieTable(table, 2);
    EXPECT_EQ(Roster(1, 4)->State().stageFlagByte, 3);
    EXPECT_EQ(Roster(1, 4)->Unit(), nullptr);
}

TEST(RelatedRobotKeys, EqualOrInOneGroup) {
    struct Case {
        int16_t a, b;
        bool related;
    };
    for (const Case& c : {Case{10, 11, true}, Case{12, 10, true}, Case{20, 23, true}, Case{30, 31, true},
                          Case{10, 20, false}, Case{11, 31, false}, Case{5, 5, true}, Case{-1, -1, true},
                          Case{5, 6, false}, Case{-1, 10, false}}) {
        EXPECT_EQ(IsRobotKeyRelated(c.a, c.b), c.related) << c.a << " " << c.b;
    }
}

}  // namespace
