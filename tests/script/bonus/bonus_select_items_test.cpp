// The bonus selection's items: state codes, marks and labels in the first and later laps, the taken rule, the
// description's part names and the pack records left out, over records made from a file and the demo message texts.
#include "script/bonus/bonus_select_items.h"
#include "app/progress/game_progress.h"
#include "contentkit/bonus_record_writer.h"
#include "script/bonus/bonus_slots.h"
#include "support/fresh_progress.h"
#include "support/scenario_table_fixture.h"
#include "support/stage_data_fixture.h"
#include "data/providers/message_text.h"
#include "data/scenario/scenario_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

contentkit::BonusRecordEntry ItemRecord(const char* id, int32_t story) {
    contentkit::BonusRecordEntry r;
    r.id = id;
    r.storyNumber = story;
    r.description = std::string("About ") + id;
    return r;
}

class BonusSelectItemsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testsupport::LoadDemoMessageTexts(error)) << error;
        contentkit::ScenarioTableEntry now = testsupport::ScenarioEntry("010", 8, 1);
        now.number = 3;
        testsupport::SetScenarioTable({now});
        std::memcpy(GetGameProgress().currentScenario, "010", 4);
        InitBonusSlots();
        std::vector<contentkit::BonusRecordEntry> records;
        records.push_back(ItemRecord("300", 5));  // no rewards
        records.push_back(ItemRecord("301", 1));
        records.back().clearParts[0] = 0x3e;  // kinds 1..5
        records.push_back(ItemRecord("302", 1));
        records.back().packCode = "P1";
        records.push_back(ItemRecord("303", 1));
        records.back().clearMoney = 100;
        const std::vector<uint8_t> file = contentkit::BuildBonusRecordFile(records);
        file_ = std::make_unique<uint8_t[]>(file.size());
        std::memcpy(file_.get(), file.data(), file.size());
        ASSERT_TRUE(SetBonusScenarioRecordsFromFile({file_.get(), file.size()}));
    }
    void TearDown() override {
        ResetBonusScenarioRecords();
        ResetScenarioTable();
        LoadMessageTexts(nullptr);
    }
    static void SlotFlags(const char* id, uint8_t flags) { FindBonusSlot(id)->flags = flags; }
    // The list with every item's package present and known but the ones given.
    static BonusItemList& List() {
        BonusItemList& list = GetBonusItemList();
        for (BonusListItem& item : list.items) item.present = item.known = 1;
        return list;
    }
    static std::vector<int32_t> Codes(const BonusItemList& list) {
        std::vector<int32_t> codes;
        for (const BonusListItem& item : list.items) codes.push_back(item.stateCode);
        return codes;
    }

    testsupport::FreshProgressRecords progress_;
    std::unique_ptr<uint8_t[]> file_;
};

TEST_F(BonusSelectItemsTest, FirstLapLocksByTheCurrentStoryNumberAndOffersReplays) {
    SlotFlags("301", kBonusSlotCleared | kBonusSlotPartsGiven);
    SlotFlags("303", kBonusSlotCleared);
    BonusItemList& list = List();
    list.items[3].present = 0;  // its package failed
    ReadBonusItemSlots(list);
    RefreshBonusItemStates(list);
    // 300 story 5 > 3: locked; 301 cleared: replay; 302 a pack: never listed; 303 failed.
    EXPECT_EQ(Codes(list), (std::vector<int32_t>{4, 6, 9, 3}));
    EXPECT_EQ(list.listed, (std::vector<BonusListItem*>{&list.items[0], &list.items[1], &list.items[3]}));
    EXPECT_EQ(list.items[0].mark, 2);
    EXPECT_EQ(list.items[1].mark, 4);  // first lap: taken is slot bit 1
    EXPECT_EQ(list.items[3].mark, 3);
    EXPECT_EQ(list.items[0].labelKind, 1);
    EXPECT_STREQ(list.items[0].label, "After story 5");
    EXPECT_STREQ(list.items[1].label, "\uFF2F\uFF2B");
    EXPECT_STREQ(list.items[0].description, "About 300\n\nNo bonus");
    // Five parts: three names (dashes without master data) and "etc...".
    EXPECT_STREQ(list.items[1].description,
                 "About 301\n\n\u30FC\u30FC\u30FC\u30FC\uFF0F\u30FC\u30FC\u30FC\u30FC\uFF0F\u30FC\u30FC\u30FC\u30FC"
                 "\uFF0Fetc...");
    // Not known: not listed.
    list.items[0].known = 0;
    RefreshBonusItemStates(list);
    EXPECT_EQ(list.listed.size(), 2u);
    EXPECT_EQ(list.items[0].listed, 0);
}

TEST_F(BonusSelectItemsTest, LaterLapsLockOnlyPast100AndPayClearRewardsUntilTaken) {
    GetGameProgress().playthroughCount = 1;
    SlotFlags("300", kBonusSlotCleared);                          // no rewards at all: counts as taken
    SlotFlags("301", kBonusSlotCleared | kBonusSlotPartsGiven);  // rewards of this lap not taken
    SlotFlags("303", kBonusSlotCleared | kBonusSlotTakenThisLap);
    BonusItemList& list = List();
    ReadBonusItemSlots(list);
    RefreshBonusItemStates(list);
    EXPECT_EQ(Codes(list), (std::vector<int32_t>{8, 7, 9, 8}));
    EXPECT_EQ(list.items[0].labelKind, 2);
    EXPECT_EQ(list.items[1].mark, 3);
    // Not cleared: playable.
    SlotFlags("301", 0);
    list.items[1].cleared = 0;
    ReadBonusItemSlots(list);
    RefreshBonusItemStates(list);
    EXPECT_EQ(list.items[1].stateCode, 5);
}

TEST_F(BonusSelectItemsTest, ReloadingTheRecordsReleasesTheList) {
    BonusItemList* first = &GetBonusItemList();
    EXPECT_EQ(first->items.size(), 4u);
    ResetBonusScenarioRecords();
    ASSERT_FALSE(SetBonusScenarioRecordsFromFile({file_.get(), 0}));
    EXPECT_TRUE(GetBonusItemList().items.empty());
}

}  // namespace
