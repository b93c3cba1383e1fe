// The bonus selection screen over records whose stage packages the add-on scan finds: the initialisation waits for
// the scan with the soft reset locked, a choice is reported or its rewards paid, cancel leaves, and a re-scan keeps
// the cursor.
#include "script/bonus/bonus_select_screen.h"

#include "app/addons/addon_manager.h"
#include "app/boot/system_message.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/archive_writer.h"
#include "contentkit/bonus_record_writer.h"
#include "data/scenario/scenario_table.h"
#include "script/addons/content_scan.h"
#include "script/bonus/bonus_slots.h"
#include "script/flow/progression_services.h"
#include "support/addon_fixture.h"
#include "support/data_folder.h"
#include "support/fresh_progress.h"
#include "support/scenario_table_fixture.h"
#include "support/stage_data_fixture.h"
#include "data/providers/message_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the bonus selection screen frame by frame, with add-on packages on disk, a record table
// and a progress state that the tests adjust. A test usually changes progress or records first,
// calls Ready to step the screen through its initialisation, then sends keys with Choose and reads
// the step's result: 0 to go on, 1 for a reported choice, -1 for leaving. Input, the posted system
// message, the slots and the add-on manager are global, so SetUp and TearDown put them in a known
// state.
constexpr uint64_t kOkKey = uint64_t{1} << 0;
constexpr uint64_t kCancelKey = uint64_t{1} << 1;
constexpr uint64_t kDownKey = uint64_t{1} << 3;

// Each value handed to the soft reset lock, in order. It is a global because the service callback
// in SetUp captures nothing.
std::vector<int32_t> g_screenLocks;

// The package code is "S" and the id, for example S300 for record 300. SetUp writes add-on records
// under the same codes, and that match is what lets the scan find each record's package.
contentkit::BonusRecordEntry ScreenRecord(const char* id, int32_t story, int32_t money) {
    contentkit::BonusRecordEntry r;
    r.id = id;
    r.packageCode = std::string("S") + id;
    r.storyNumber = story;
    r.clearMoney = money;
    r.description = std::string("About ") + id;
    r.title = std::string("Title ") + id;
    return r;
}

class BonusSelectScreenTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testsupport::WriteDemoStageData(folder_, {kMessageStageDataEntry}, error)) << error;
        LoadMessageTexts(nullptr);
        contentkit::ScenarioTableEntry now = testsupport::ScenarioEntry("010", 8, 1);
        // The current story number decides what is locked: against 3, stories 1 and 2 are playable
        // and story 5 is not.
        now.number = 3;
        testsupport::SetScenarioTable({now});
        // Four bytes copy the three digits and their terminator.
        std::memcpy(GetGameProgress().currentScenario, "010", 4);
        InitBonusSlots();
        // 300 playable with money, 301 locked by its story number, 302 playable without rewards.
        const std::vector<contentkit::BonusRecordEntry> records = {ScreenRecord("300", 1, 100),
                                                                   ScreenRecord("301", 5, 0), ScreenRecord("302", 2, 0)};
        const std::vector<uint8_t> file = contentkit::BuildBonusRecordFile(records);
        file_ = std::make_unique<uint8_t[]>(file.size());
        std::memcpy(file_.get(), file.data(), file.size());
        ASSERT_TRUE(SetBonusScenarioRecordsFromFile({file_.get(), file.size()}));

        contentkit::ArchiveWriter archive;
        // One small archive stands behind all three stage packages, as each add-on record below
        // names the same file.
        archive.Add("stage", std::vector<uint8_t>(16, 1));
        ASSERT_TRUE(archive.WriteFile(folder_.Dir() / "DATA/DLC/stages.cpk", error)) << error;
        std::vector<contentkit::AddonRecordParams> stages;
        for (const char* code : {"S300", "S301", "S302"}) {
            char key[kStagePackageKeySize];
            MakeStagePackageKey(code, key);
            stages.push_back({"stage", key, "DLC\\stages.cpk"});
        }
        testsupport::WriteAddonIndex(folder_.Dir(), "JP", {testsupport::AddonDescriptorBytes({"Stages", stages})});
        // The archive and the index must be on disk by now, since the scan looks for them there.
        InitContentScan();

        g_screenLocks.clear();
        ProgressionServices services;
        services.setSoftResetLock = [](int32_t value) { g_screenLocks.push_back(value); };
        SetProgressionServices(services);
        GetSoundManager().Shutdown();
        GetInputManager().enabled = 1;
        Press(0);
        SystemMessageRequest::ResetCurrent();
    }
    // The screen goes before the add-on manager and the tables it was built over. Empty services
    // then replace the recording callback.
    void TearDown() override {
        DestroyBonusSelectScreen();
        DestroyAddonManager();
        SetProgressionServices({});
        Press(0);
        ResetBonusScenarioRecords();
        ResetScenarioTable();
        LoadMessageTexts(nullptr);
    }
    static void Press(uint64_t bits) { GetInputManager().triggered = bits; }
    // Creates the screen and steps it until it is ready.
    BonusSelectScreen& Ready() {
        // An existing screen is stepped on rather than made anew, so a test can call this again
        // after a re-scan or a payment and keep the screen's state. The bound of 100 steps stops a
        // scan that never finishes from hanging the test, and the mode check then fails.
        BonusSelectScreen* screen = GetBonusSelectScreen();
        if (screen == nullptr) screen = CreateBonusSelectScreen();
        for (int i = 0; i < 100 && screen->initialising != 0; ++i) EXPECT_EQ(StepBonusSelectScreen(), 0);
        EXPECT_EQ(screen->mode, kBonusModeReady);
        return *screen;
    }
    // One frame with the keys given, then one without.
    int Choose(uint64_t bits) {
        // The keys are cleared after the step, so the caller's next step sees no press and only
        // carries on what this one began.
        Press(bits);
        const int first = StepBonusSelectScreen();
        Press(0);
        return first;
    }

    testsupport::FreshProgressRecords progress_;
    testsupport::DataFolder folder_;
    std::unique_ptr<uint8_t[]> file_;
};

TEST_F(BonusSelectScreenTest, TheInitialisationWaitsForTheScanWithTheSoftResetLocked) {
    BonusSelectScreen& screen = Ready();
    // One lock and one release: the lock is taken once for the whole wait, not once a frame.
    EXPECT_EQ(g_screenLocks, (std::vector<int32_t>{1, 0}));
    EXPECT_FALSE(IsContentRescanPending());
    ASSERT_EQ(screen.list.count, 3);
    std::vector<int32_t> codes;
    for (const BonusListItem* item : GetBonusItemList().listed) codes.push_back(item->stateCode);
    EXPECT_EQ(codes, (std::vector<int32_t>{kBonusItemPlayable, kBonusItemLocked, kBonusItemPlayable}));
    EXPECT_STREQ(screen.rows[0].title, "Title 300");
    EXPECT_NE(screen.rows[1].label, nullptr);
}

TEST_F(BonusSelectScreenTest, APlayableRowIsReportedAndALockedOneOnlyNotified) {
    BonusSelectScreen& screen = Ready();
    // The choice takes two steps: this one posts the question and returns 0, and the next one
    // reads the answer and reports 1.
    EXPECT_EQ(Choose(kOkKey), 0);
    EXPECT_EQ(SystemMessageRequest::Current().kind, 1);  // a question with the clear rewards
    EXPECT_NE(std::string(SystemMessageRequest::Current().text).find("Title 300"), std::string::npos);
    EXPECT_EQ(StepBonusSelectScreen(), 1);  // the facility accepts at once
    ASSERT_NE(GetChosenBonusItem().record, nullptr);
    EXPECT_STREQ(GetChosenBonusItem().record->id, "300");

    // The locked row: a notice, then the list again.
    screen.subState = kBonusScreenList;
    // From row 0 the cursor moves to row 1, record 301, which is locked because its story 5 is
    // past 3.
    EXPECT_EQ(Choose(kDownKey), 0);
    EXPECT_EQ(Choose(kOkKey), 0);
    EXPECT_EQ(SystemMessageRequest::Current().kind, 3);
    EXPECT_EQ(StepBonusSelectScreen(), 0);
    EXPECT_EQ(screen.subState, kBonusScreenList);
    EXPECT_EQ(Choose(kCancelKey), -1);
}

TEST_F(BonusSelectScreenTest, ALaterLapPaysTheClearRewardsAtOnceAndReinitialises) {
    GetGameProgress().playthroughCount = 1;
    // Progress and slot flags are set before the screen initialises, because the item states come
    // from them. Cleared but not yet taken in this lap gives the state with rewards to take.
    FindBonusSlot("300")->flags = kBonusSlotCleared;
    BonusSelectScreen& screen = Ready();
    ASSERT_EQ(GetBonusItemList().listed[0]->stateCode, kBonusItemRewardsToTake);
    EXPECT_EQ(GetBonusItemList().listed[2]->taken, 1);  // no clear rewards: counts as taken
    const int32_t money = GetGameProgress().money;
    EXPECT_EQ(Choose(kOkKey), 0);
    EXPECT_EQ(StepBonusSelectScreen(), 0);  // paid, not reported
    EXPECT_EQ(GetGameProgress().money, money + 100);
    EXPECT_NE(FindBonusSlot("300")->flags & kBonusSlotTakenThisLap, 0);
    // Paying leads to a reward message first. The step after it starts the initialisation again,
    // so the item's state is worked out anew and changes from rewards to take to rewards taken.
    EXPECT_EQ(screen.subState, kBonusScreenRewardMessage);
    EXPECT_EQ(StepBonusSelectScreen(), 0);
    EXPECT_EQ(screen.initialising, 1);
    Ready();
    EXPECT_EQ(GetBonusItemList().listed[0]->stateCode, kBonusItemRewardsTaken);
}

TEST_F(BonusSelectScreenTest, ARescanWhileListedKeepsTheCursor) {
    BonusSelectScreen& screen = Ready();
    EXPECT_EQ(Choose(kDownKey), 0);
    EXPECT_EQ(Choose(kDownKey), 0);
    ASSERT_EQ(screen.list.cursor, 2);
    // The request alone changes nothing on the screen. The next step notices it, goes back to
    // initialising and marks the cursor to be kept, so row 2 is still selected afterwards and the
    // lock is taken and released a second time.
    RequestContentRescan();
    EXPECT_EQ(StepBonusSelectScreen(), 0);
    EXPECT_EQ(screen.initialising, 1);
    EXPECT_EQ(screen.keepCursor, 1);
    Ready();
    EXPECT_EQ(screen.list.cursor, 2);
    EXPECT_EQ(g_screenLocks, (std::vector<int32_t>{1, 0, 1, 0}));
}

TEST_F(BonusSelectScreenTest, AChoiceWithoutAnItemStaysOnTheList) {
    SetBonusScenarioRecordsFromFile({});  // no records
    BonusSelectScreen& screen = Ready();
    EXPECT_EQ(screen.list.count, 0);
    // The list answers OK with 0 when it is empty, the same number as for its first row, so the
    // screen has to check that an item exists before it takes the choice.
    EXPECT_EQ(Choose(kOkKey), 0);
    EXPECT_EQ(screen.subState, kBonusScreenList);
    EXPECT_EQ(screen.chosen, nullptr);
}

}  // namespace
