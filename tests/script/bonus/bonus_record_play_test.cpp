// A bonus record scenario played over the stage backup: the reward block it carries (first clear or repeat), the
// entry through soft reset 7 and the leaving through soft reset 8, which pays the rewards into the restored progress.
#include "script/bonus/bonus_record_play.h"
#include "script/addons/content_scan.h"

#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "contentkit/bonus_record_writer.h"
#include "rules/parts/parts_stock.h"
#include "data/providers/bonus_records.h"
#include "script/bonus/bonus_slots.h"
#include "data/event_manager.h"
#include "script/flow/progression_services.h"
#include "app/files/stage_package.h"
#include "support/fresh_progress.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The service lambdas below capture nothing and reach the running test through these two globals.
// The pointer leads to the fixture's own log and is null outside a test.
std::vector<std::string>* g_log = nullptr;
// Stands in for the stage backup: the bytes put in when a scenario starts are handed back when it
// is left.
std::vector<uint8_t> g_backupExtra;

void Log(const std::string& line) {
    if (g_log != nullptr) g_log->push_back(line);
}

class BonusRecordPlayTest : public testing::Test {
protected:
    void SetUp() override {
        g_log = &log_;
        g_backupExtra.clear();
        ProgressionServices services;
        // Resets are written down and not carried out, so a test has to call the entering and
        // leaving steps itself, in the order the resets would lead to them.
        services.requestSoftReset = [](uint32_t reason) { Log("reset " + std::to_string(reason)); };
        services.copyGameStateBackup = [](uint32_t flags) { Log("copy " + std::to_string(flags)); };
        services.takeStageBackupWith = [](const void* extra, std::size_t length) {
            const auto* bytes = static_cast<const uint8_t*>(extra);
            g_backupExtra.assign(bytes, bytes + length);
            Log("take backup " + std::to_string(length));
        };
        services.restoreStageBackupInto = [](void* out, std::size_t length) {
            // The smaller of the two lengths is copied, so neither the stored bytes nor the
            // caller's block is overrun if their sizes differ.
            std::memcpy(out, g_backupExtra.data(), std::min(length, g_backupExtra.size()));
            Log("restore backup");
        };
        SetProgressionServices(services);
        InitBonusSlots();
        contentkit::BonusRecordEntry side;
        side.id = "300";
        side.clearMoney = 20000;
        side.clearTacP = 30;
        side.clearParts[0] = 0x6;  // kinds 1 and 2
        side.repeatMoney = 5000;
        side.repeatTacP = 10;
        // Id 399 has a valid record but no bonus slot, which separates a missing slot from a
        // missing record in the last test.
        contentkit::BonusRecordEntry outside = side;
        outside.id = "399";
        const contentkit::BonusRecordEntry records[] = {side, outside};
        ASSERT_TRUE(SetBonusScenarioRecordsFromFile(contentkit::BuildBonusRecordFile(records)));
    }
    void TearDown() override {
        SetProgressionServices(ProgressionServices{});
        g_log = nullptr;
        ResetBonusScenarioRecords();
        DestroyEventManager();
        DestroyStagePackages();
    }
    // The bytes are copied into a zeroed block and not cast, as a byte vector promises no object
    // of that type. If the size is wrong the check reports it and the rest stays zero.
    BonusRewardBlock Block() const {
        BonusRewardBlock block{};
        EXPECT_EQ(g_backupExtra.size(), sizeof block);
        std::memcpy(&block, g_backupExtra.data(), std::min(sizeof block, g_backupExtra.size()));
        return block;
    }

    std::vector<std::string> log_;
    testsupport::FreshProgressRecords records_;
};

TEST_F(BonusRecordPlayTest, AFirstClearCarriesTheClearRewardsThroughTheBackupAndPaysThemOnLeaving) {
    testsupport::StageScriptsFolder stages({"300"});
    ASSERT_TRUE(StartBonusRecordScenario(FindBonusScenarioRecord("300")));
    // The backup has to come before the reset, since it is what carries the rewards across. The 80
    // is the size of the reward block.
    EXPECT_EQ(log_, (std::vector<std::string>{"take backup 80", "reset 7"}));
    const BonusRewardBlock block = Block();
    EXPECT_STREQ(block.id, "300");
    EXPECT_EQ(block.money, 20000);
    EXPECT_EQ(block.tacP, 30);
    // The record's set 0x6 has bits 1 and 2, which become the list 1, 2 and then 0 as its end.
    EXPECT_EQ(block.parts[0], 1);
    EXPECT_EQ(block.parts[1], 2);
    EXPECT_EQ(block.parts[2], 0);

    log_.clear();
    // Flag 33 and the rescan request are put in place so that the entry can be seen to clear the
    // one and finish the other.
    GameFlagSet(33);
    RequestContentRescan();
    EnterBonusRecordScenario();
    EXPECT_STREQ(GetGameProgress().currentScenario, "300");
    EXPECT_STREQ(GetGameProgress().nextScenario, "300");
    EXPECT_EQ(GameFlagGet(33), 0);
    EXPECT_EQ(GetMainSequence(), kSeqNextScenarioLoad);
    EXPECT_EQ(log_, (std::vector<std::string>{"copy 13"}));
    EXPECT_FALSE(IsContentRescanPending());  // the pending scan ran to its end
    // No real reset runs between entering and leaving here, so the test drops the event manager
    // and the stage packages itself.
    DestroyEventManager();
    DestroyStagePackages();

    log_.clear();
    // The rewards come from the restored block, not from the record. They are paid after the
    // restore, because progress put back later would wipe them out.
    LeaveBonusRecordScenario();
    EXPECT_EQ(log_, (std::vector<std::string>{"restore backup"}));
    EXPECT_EQ(GetGameProgress().money, 20000);
    EXPECT_EQ(GetGameProgress().chips, 30);
    EXPECT_EQ(GetPartStockCount(1), 1);
    EXPECT_EQ(GetPartStockCount(2), 1);
    // A first clear with parts sets bits 0 to 3. Bit 1 stands for the parts, and the repeat play
    // below, which pays none, ends at 0x0D without it.
    EXPECT_EQ(FindBonusSlot("300")->flags, 0x0F);
    EXPECT_EQ(GetMainSequence(), kSeqBonusCheckReset);
}

TEST_F(BonusRecordPlayTest, ARepeatPlayCarriesTheRepeatRewardsWithoutParts) {
    // The cleared bit is what turns the start to the repeat rewards: 5000 and 10 in place of 20000
    // and 30, with an empty part list.
    FindBonusSlot("300")->flags = kBonusSlotCleared;
    ASSERT_TRUE(StartBonusRecordScenario(FindBonusScenarioRecord("300")));
    const BonusRewardBlock block = Block();
    EXPECT_EQ(block.money, 5000);
    EXPECT_EQ(block.tacP, 10);
    EXPECT_EQ(block.parts[0], 0);
    LeaveBonusRecordScenario();
    EXPECT_EQ(GetGameProgress().money, 5000);
    EXPECT_EQ(GetPartStockCount(1), 0);
    EXPECT_EQ(FindBonusSlot("300")->flags, 0x0D);  // parts bit as it was
}

TEST_F(BonusRecordPlayTest, ARecordWithoutASlotOrNoRecordIsNotStarted) {
    EXPECT_FALSE(StartBonusRecordScenario(FindBonusScenarioRecord("399")));
    EXPECT_FALSE(StartBonusRecordScenario(nullptr));
    // The refusal comes before any side effect, so neither a backup nor a reset has been asked
    // for.
    EXPECT_TRUE(log_.empty());
}

}  // namespace
