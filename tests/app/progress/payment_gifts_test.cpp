// The stage's payment: the unit bonuses of the player's units on the map, the crystal payout and the won skill
// programs, shown in general dialogs one group at a time; chips and the part come at once, the money when the last
// dialog has closed.
#include "script/payment_gifts.h"

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "intermission/seams/tac_state.h"
#include "rules/parts/parts_stock.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "support/fresh_progress.h"
#include "support/scenario_table_fixture.h"
#include "support/stage_data_fixture.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/disp_dialog.h"
#include "unitdev/rules/tac_customise.h"
#include "app/progress/skill_programs.h"

#include <gmock/gmock.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;


// One dialog as the player saw it: its row and its lines (three per group of the clear report).
struct Shown {
    int32_t id;
    std::vector<std::string> lines;
};

class PaymentGiftsTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        std::string error;
        ASSERT_TRUE(testsupport::LoadDemoMessageTexts(error)) << error;
        InitTacState(GetTacState());
        ResetSkillProgramsForNewGame();
    }
    void TearDown() override {
        InitTacState(GetTacState());
        DialogFixture::TearDown();
    }

    // A unit of the player on the map whose pilot has the id (the payout families are the id's high half) and a
    // kill rank.
    vela::mt::Coordinator* PlayerUnit(uint32_t pilotId) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return nullptr;
        PilotDefinition& definition = definitions_.emplace_back(*unit->pilot->definition);
        definition.pilotId = static_cast<int32_t>(pilotId);
        unit->pilot->definition = &definition;
        unit->pilot->data->killRank = 1;
        GetMainUnitList().Append(unit);
        vela::mt::GetUnitListOnMap().Append(unit);
        return unit;
    }

    static Shown Current() {
        const KZT_UIT_DispDialog* window = GetGeneralDialogWindow(0);
        const DialogTextBlock& text = GetGeneralDialogText();
        Shown shown{window->row != nullptr ? window->row->id : -100, {}};
        const bool grouped = shown.id == kGeneralDialogIds[kDialogClearReport] ||
                             shown.id == kGeneralDialogIds[kDialogClearReport] + 1 ||
                             shown.id == kGeneralDialogIds[kDialogClearReport] + 2;
        const int lines = grouped ? 3 * text.lineCount : text.lineCount;
        for (int i = 0; i < lines; ++i) shown.lines.emplace_back(text.lines[i]);
        return shown;
    }

    // Steps the payment to its end, Ok pressed once a dialog has been open for six frames (past its four frames of
    // opening); each dialog as it opened, with the money at that time. A payment that never ends fails the test.
    static std::vector<Shown> RunToEnd(std::vector<int32_t>* moneyWhileShown = nullptr) {
        std::vector<Shown> shown;
        int idleFrames = 0;
        bool pressedBefore = true;  // the first step opens the first dialog
        for (int frame = 0; frame < 300; ++frame) {
            const bool press = idleFrames >= 6;
            if (press) Press(dialoginput::kOk);
            const bool running = PaymentGiftStep();
            ClearInput();
            if (!running) return shown;
            if (pressedBefore) {
                shown.push_back(Current());
                if (moneyWhileShown != nullptr) moneyWhileShown->push_back(GetMoney());
            }
            idleFrames = press ? 0 : idleFrames + 1;
            pressedBefore = press;
        }
        ADD_FAILURE() << "the payment did not end";
        return shown;
    }

    testsupport::FreshProgressRecords progress_;
    std::deque<PilotDefinition> definitions_;
    testsupport::World world_;
};

TEST_F(PaymentGiftsTest, NothingToPayShowsNothingAndEndsAtOnce) {
    PlayerUnit(0x80010000u);  // no payout family
    EXPECT_FALSE(StartPaymentGifts(true));
    EXPECT_FALSE(PaymentGiftStep());
    EXPECT_EQ(GetMoney(), 0);
    EXPECT_EQ(GetChips(), 0);
    EXPECT_EQ(GetGeneralDialogWindow(0)->row, nullptr);
}

TEST_F(PaymentGiftsTest, UnitBonusesShareADialogAndTheCrystalPayoutFollowsAlone) {
    PlayerUnit(0xC6500003u);  // the parts payout
    PlayerUnit(0xA8600002u);  // the money payout
    GetTacState().obtained[4] = 1;
    GetTacState().damageTotal = 24680;  // a twentieth: 1234 credits
    const int32_t partsBefore = GetPartStockCount(54);

    ASSERT_TRUE(StartPaymentGifts(true));
    EXPECT_EQ(GetPartStockCount(54), partsBefore + 1) << "the part is added when the rewards are built";
    std::vector<int32_t> money;
    const std::vector<Shown> shown = RunToEnd(&money);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, kGeneralDialogIds[kDialogClearReport] + 1) << "two groups: the second row";
    // The names are the master data's (an id without a name record reads the table's first).
    const std::string pilots[2] = {GetPilotNameById(static_cast<int32_t>(0xC6500003u)),
                                   GetPilotNameById(static_cast<int32_t>(0xA8600002u))};
    EXPECT_THAT(shown[0].lines,
                ElementsAre(pilots[0] + " found", "the part \"" + std::string(GetPartName(54)) + "\",",
                            "now in the stock.", pilots[1] + " raised funds:", "30000 credits,",
                            "paid with the reward."));
    EXPECT_EQ(shown[1].id, kGeneralDialogIds[kDialogClearReport]);
    EXPECT_THAT(shown[1].lines, ElementsAre("The crystal converted the damage dealt", "into credits:",
                                            "Credits: \u3000\u3000１２３４"));
    EXPECT_THAT(money, ElementsAre(0, 0)) << "no money while the dialogs are open";
    EXPECT_EQ(GetMoney(), 30000 + 1234);
}

TEST_F(PaymentGiftsTest, SkillChipsComeAtOnceWithAnEmptyThirdLine) {
    PlayerUnit(0xBBC00001u);  // the chips payout, kill rank 1: 100 chips
    ASSERT_TRUE(StartPaymentGifts(true));
    EXPECT_EQ(GetChips(), 100);
    const std::vector<Shown> shown = RunToEnd();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0].lines,
                ElementsAre("The president's skill earned 100 chips", "(100 chips added).", ""));
    EXPECT_EQ(GetChips(), 100);
}

TEST_F(PaymentGiftsTest, APartTheFullStockCannotTakeIsNotAnnounced) {
    PlayerUnit(0xC6500003u);
    AddPartStock(54, kPartStockMax);
    EXPECT_FALSE(StartPaymentGifts(true));
    EXPECT_EQ(GetPartStockCount(54), kPartStockMax);
}

TEST_F(PaymentGiftsTest, WonSkillProgramsAreShownAfterTheGiftsAndThenDelivered) {
    GetTacState().obtained[4] = 1;
    GetTacState().damageTotal = 200;  // 10 credits
    AddSkillProgramPending(3, 2);
    AddSkillProgramPending(7, 1);
    ASSERT_TRUE(StartPaymentGifts(true));
    EXPECT_EQ(GetSkillProgramPending(3), 2) << "delivered only at the end";
    const std::vector<Shown> shown = RunToEnd();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].id, kGeneralDialogIds[kDialogClearReport]);
    EXPECT_EQ(shown[1].id, kGeneralDialogIds[kDialogSkillProgram]);
    EXPECT_EQ(shown[2].id, kGeneralDialogIds[kDialogSkillProgram]);
    EXPECT_EQ(GetSkillProgramPending(3), 0);
    EXPECT_EQ(GetGameProgress().skillPrograms[3].stock, 2);
    EXPECT_EQ(GetGameProgress().skillPrograms[7].stock, 1);
    EXPECT_EQ(GetMoney(), 10);
}

TEST_F(PaymentGiftsTest, TheBeginnerBonusIsADialogOfItsOwnBeforeTheUnitBonuses) {
    contentkit::ScenarioTableEntry entry = testsupport::ScenarioEntry("017", 0, 1);
    entry.number = 17;  // the first row of the clear bonus: 30000 credits and 100 chips
    testsupport::SetScenarioTable({entry});
    std::strncpy(GetGameProgress().currentScenario, "017", sizeof GetGameProgress().currentScenario - 1);
    GetGameProgress().gameMode = 2;
    PlayerUnit(0xA8600002u);
    ASSERT_TRUE(StartPaymentGifts(true));
    EXPECT_EQ(GetChips(), 100) << "the chips come at once";
    std::vector<int32_t> money;
    const std::vector<Shown> shown = RunToEnd(&money);
    ASSERT_EQ(shown.size(), 2u);
    // Each amount goes into the line whose tag it fills: the chips line shows the chips, the money line the money.
    EXPECT_THAT(shown[0].lines,
                ElementsAre("A bonus for the beginner's course:", "Chips: 100", "Credits: 30000"));
    EXPECT_EQ(shown[1].lines.size(), 3u) << "the money payout follows";
    EXPECT_THAT(money, ElementsAre(0, 0));
    EXPECT_EQ(GetMoney(), 30000 + 30000);
    testsupport::SetScenarioTable({});
}

// The demo's gift pilots in the player's squads at a stage end: the president (no kill rank: half the chips), the scavenger and the sponsor
// with 60 kills each, counted as battles count them (the kill rank comes at 60, the kills count for the stage too);
// the crystal options 4 (a twentieth of the damage dealt in credits) and 5 (10 chips for each kill of the stage).
// The three unit gifts share one dialog of nine lines with the master data's names; the crystals follow alone.
TEST_F(PaymentGiftsTest, TheDemoGiftPilotsPayEveryGiftAtTheStageEnd) {
    std::vector<vela::mt::Coordinator*> units;
    for (const contentkit::DemoRosterUnit& gift : contentkit::kDemoGiftUnits) {
        vela::mt::Coordinator* unit = world_.MakeUnit(gift.robotId, gift.pilotId);
        ASSERT_NE(unit, nullptr) << std::hex << gift.pilotId;
        GetMainUnitList().Append(unit);
        vela::mt::GetUnitListOnMap().Append(unit);
        // Each in a squad of the player's roster, as a sortie places it.
        ASSERT_NE(world_.PutInSquad(unit, 1, static_cast<int32_t>(units.size()) + 1), nullptr);
        units.push_back(unit);
    }
    AddKillCount(units[1]->pilot, 60, 1);
    AddKillCount(units[2]->pilot, 60, 1);
    ASSERT_EQ(units[1]->pilot->data->killRank, 1);
    ASSERT_EQ(units[2]->pilot->data->killRank, 1);
    GetTacState().obtained[4] = 1;
    GetTacState().obtained[5] = 1;
    AddTacDamageTotal(24680);
    const int32_t partsBefore = GetPartStockCount(54);

    ASSERT_TRUE(StartPaymentGifts(true));
    EXPECT_EQ(GetChips(), 50 + 1200) << "the skill's and the crystal's chips come at once";
    EXPECT_EQ(GetPartStockCount(54), partsBefore + 1);
    std::vector<int32_t> money;
    const std::vector<Shown> shown = RunToEnd(&money);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, kGeneralDialogIds[kDialogClearReport] + 2) << "three groups: the third row";
    EXPECT_THAT(shown[0].lines,
                ElementsAre("The president's skill earned 50 chips", "(50 chips added).", "", "Bram Tolley found",
                            "the part \"" + std::string(GetPartName(54)) + "\",", "now in the stock.",
                            "Lena Quist raised funds:", "30000 credits,", "paid with the reward."));
    EXPECT_EQ(shown[1].id, kGeneralDialogIds[kDialogClearReport] + 1);
    EXPECT_THAT(shown[1].lines,
                ElementsAre("The crystal converted the damage dealt", "into credits:", "Credits: \u3000\u3000１２３４",
                            "The crystal converted the enemies shot down", "into chips:",
                            "Chips: \u3000\u3000１２００"));
    EXPECT_THAT(money, ElementsAre(0, 0));
    EXPECT_EQ(GetMoney(), 30000 + 1234);
    EXPECT_EQ(GetChips(), 1250);
}

TEST_F(PaymentGiftsTest, WithoutWaitingEverythingIsAddedAndNothingShown) {
    PlayerUnit(0xA8600002u);
    AddSkillProgramPending(3, 1);
    EXPECT_FALSE(StartPaymentGifts(false));
    EXPECT_EQ(GetMoney(), 30000);
    EXPECT_EQ(GetGameProgress().skillPrograms[3].stock, 1);
    EXPECT_FALSE(PaymentGiftStep());
    EXPECT_EQ(GetGeneralDialogWindow(0)->row, nullptr);
}

}  // namespace
