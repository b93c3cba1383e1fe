// The production unlocks: each row's condition, tested only by its own check row; the triggers that fill the context
// and run those rows; the tracking switch; and the notices, shown one at a time after the emblem awards.
#include <functional>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "data/records/tag_map_state.h"
#include "data/squads/tag_dun.h"
#include "intermission/seams/tac_state.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/upgrade_accessors.h"
#include "support/scene_texts.h"
#include "unitdev/progress/production_unlocks.h"
#include "unitdev/progress/unlock_fixture.h"

namespace {

using unlocktest::LonePilot;
using unlocktest::UnlockTest;

class ProductionUnlockTest : public UnlockTest {};

TEST_F(ProductionUnlockTest, EachRowIsMetOnlyByItsOwnCheckRow) {
    LonePilot pilot;
    RobotDefinition robotDefinition{};
    RobotData robotData{};
    RobotObject robot{&robotDefinition, &robotData, nullptr};
    struct Case {
        int32_t row;
        int32_t checkRow;
        std::function<void(UnlockContext&)> event;
    };
    const std::vector<Case> cases = {
        {0, 1, [](UnlockContext& c) { c.scenarioIndex = unlocktest::kChapterElevenEnd; }},
        {1, 1, [](UnlockContext& c) { c.scenarioIndex = unlocktest::kChapterElevenEnd; }},
        {2, 8, [](UnlockContext&) {  // obtained: the stock count byte 0 (an addition would run row 8 itself)
             for (int kind : {42, 43, 44}) reinterpret_cast<int8_t*>(&GetGameProgress().ruleEntries[kind])[0] = 0;
         }},
        {4, 2, [](UnlockContext& c) { c.battleSummary.specialFlags = kAchievementPlayerNearlyDown; }},
        {5, 14, [](UnlockContext& c) { c.valueA = 5; }},
        {6, 3, [&](UnlockContext& c) {  // stats 1, 4, 6 (stored at 0, 5, 3)
             pilot.data = PilotData{};
             pilot.data.stats[0] = pilot.data.stats[5] = pilot.data.stats[3] = 200;
             c.pilot = &pilot.pilot;
         }},
        {7, 3, [&](UnlockContext& c) {  // stats 2, 4, 6 (stored at 1, 5, 3)
             pilot.data = PilotData{};
             pilot.data.stats[1] = pilot.data.stats[5] = pilot.data.stats[3] = 200;
             c.pilot = &pilot.pilot;
         }},
        {8, 2, [](UnlockContext& c) { c.battleSummary.largestDamage = 15000; }},
        {9, 2, [](UnlockContext& c) { c.battleSummary.distance = 10; }},
        {10, 13, [](UnlockContext&) { GetGameProgress().carryChips = 10000; }},
        {11, 15, [&](UnlockContext& c) {
             SetUpgradeLevelOfKind(robotData, 0, 10);
             SetUpgradeLevelOfKind(robotData, 1, 10);
             c.robot = &robot;
         }},
        {12, 2, [](UnlockContext& c) {
             c.battleSummary.flags = kAchievementMapWeapon;
             c.battleSummary.kills = 5;
         }},
        {13, 17, [](UnlockContext& c) { c.spiritKind = 16; }},
        {14, 12, [](UnlockContext&) { GetGameProgress().carryMoney = 3000000; }},
        {15, 6, [](UnlockContext& c) { c.valueA = 5; }},
        {16, 7, [](UnlockContext&) { GameFlagSet(44); }},  // the iron emblem
        {17, 16, [](UnlockContext& c) { c.valueA = 2; }},
        {18, 11, [](UnlockContext& c) { c.valueA = 10; }},
        {19, 3, [&](UnlockContext& c) {
             pilot.data = PilotData{};
             pilot.data.maxSp = 120;
             c.pilot = &pilot.pilot;
         }},
        {20, 9, [](UnlockContext&) { AddSkillProgramStock(17, 0, false); }},  // a gift makes kind 17 available
        {21, 10, [](UnlockContext& c) {
             c.marker = 0;
             c.valueA = 90;
         }},
        {22, 4, [](UnlockContext& c) { c.valueA = 10; }},
        {23, 5, [](UnlockContext& c) { c.valueB = 3; }},
    };
    for (const Case& c : cases) {
        NewGame();
        UnlockContext context;
        context.valueA = -1;  // what no condition takes (row 21 excepted, whose cases set it)
        context.marker = 1;
        c.event(context);
        for (int32_t other = 1; other <= kUnlockCheckRowCount; ++other) {
            if (other != c.checkRow) RunUnlockEvaluator(context, other);
        }
        EXPECT_FALSE(Met(c.row)) << "row " << c.row << " met by another check row";
        RunUnlockEvaluator(context, c.checkRow);
        EXPECT_TRUE(Met(c.row)) << "row " << c.row;
        EXPECT_FALSE(Noticed(c.row)) << c.row;
    }
}

TEST_F(ProductionUnlockTest, ConditionsNeedTheirWholeThreshold) {
    LonePilot pilot;
    pilot.data.maxSp = 119;
    UnlockContext context;
    context.pilot = &pilot.pilot;
    context.battleSummary.largestDamage = 14999;
    context.battleSummary.distance = 9;
    context.battleSummary.flags = kAchievementMapWeapon;
    context.battleSummary.kills = 4;
    context.valueA = 91;  // Will above 90
    context.valueB = 2;
    GetGameProgress().carryChips = 9999;
    GetGameProgress().carryMoney = 2999999;
    AddPartStock(42, 1);
    AddPartStock(43, 1);  // 44 never obtained
    for (int32_t row = 1; row <= 18; ++row) RunUnlockEvaluator(context, row);
    for (int32_t row : {2, 8, 9, 10, 12, 14, 19, 21, 23}) EXPECT_FALSE(Met(row)) << row;
    RunUnlockEvaluator(context, 19);  // above 18: nothing
    RunUnlockEvaluator(context, -1);
    EXPECT_EQ(CountProductionConditionsMet(), 4);  // rows 5, 15, 18 and 22 take valueA 91
}

TEST_F(ProductionUnlockTest, TheTableAndTheFullScan) {
    const ProductionUnlockRow* first = GetProductionRow(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 1);
    EXPECT_EQ(first->partId, 61);
    EXPECT_EQ(first->price, 800);
    EXPECT_EQ(first->metFlag, 956);
    EXPECT_EQ(first->noticeFlag, 980);
    EXPECT_EQ(first->purchasedFlag, 1004);
    const ProductionUnlockRow* last = GetProductionRow(23);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->partId, 62);
    EXPECT_EQ(last->metFlag, 979);
    EXPECT_EQ(last->purchasedFlag, 1027);
    EXPECT_STREQ(last->hintKey, "PARTS_KAIHOU_FACTORY_23");
    EXPECT_STREQ(last->conditionKey, "PARTS_ZYOUKEN_PRODUCT_23");
    EXPECT_STREQ(last->noticeKey, "PARTS_KAIHOU_PRODUCT_23");
    EXPECT_STREQ(last->obtainedKey, "PARTS_KAIHOU_GET_23");
    EXPECT_STREQ(GetProductionRow(8)->noticeKey, "PARTS_KAIHOU_PRODUCT_08");
    EXPECT_EQ(GetProductionRow(22)->price, 1800);
    EXPECT_EQ(GetProductionRow(24), nullptr);
    EXPECT_EQ(GetProductionRow(-1), nullptr);

    // The full scan tests every row with one context.
    UnlockContext context;
    context.valueA = 2;
    RunUnlockEvaluator(context, 0);
    EXPECT_TRUE(Met(17));  // valueA == 2
    EXPECT_TRUE(Met(21));  // marker 0, Will 2
    EXPECT_EQ(CountProductionConditionsMet(), 2);

    GameFlagSet(1004 + 3);
    GameFlagSet(1004 + 20);
    EXPECT_EQ(CountProductionPurchased(), 2);
}

TEST_F(ProductionUnlockTest, TriggersRecordTheirFieldsAndRunTheirRows) {
    NotifyValueForUnlocks(unlocktest::kChapterElevenEnd);  // one completion meets rows 0 and 1 together
    EXPECT_TRUE(Met(0));
    EXPECT_TRUE(Met(1));
    EXPECT_EQ(GetUnlockContext().scenarioIndex, unlocktest::kChapterElevenEnd);

    AddPartStock(42, 1);
    AddPartStockBoth(43, 2);
    EXPECT_FALSE(Met(2));
    AddPartStock(44, 1);  // the third consumable kind obtained
    EXPECT_TRUE(Met(2));

    AddChips(9999, 0);
    EXPECT_FALSE(Met(10));
    AddChips(1, 1);  // not counted in the total
    EXPECT_FALSE(Met(10));
    AddChips(1, 0);
    EXPECT_TRUE(Met(10));
    AddMoney(3000000, 0);
    EXPECT_TRUE(Met(14));

    SetTacStage(GetTacState(), 3);  // tells the tracking
    EXPECT_EQ(GetUnlockContext().valueB, 3);
    EXPECT_EQ(GetUnlockContext().valueA, 0);  // productions bought
    EXPECT_TRUE(Met(23));
    SetTacStage(GetTacState(), 0);

    rask::mt::TagDun tag;
    NotifyCounterCommandForUnlocks(nullptr, 2, 0);
    EXPECT_FALSE(Met(17));
    NotifyCounterCommandForUnlocks(&tag, 2, 0);
    EXPECT_EQ(GetUnlockContext().tag, &tag);
    EXPECT_TRUE(Met(17));

    NotifyUnitValuesForUnlocks(&tag, 9, 10);
    EXPECT_TRUE(Met(18));

    LonePilot pilot;
    pilot.data.maxSp = 120;
    NotifyPilotLevelUp(&pilot.pilot);
    EXPECT_TRUE(Met(19));
    NotifyUnitChangeForUnlocks(&pilot.pilot, 100, 90);  // an enemy pilot's Will down to 90
    EXPECT_EQ(GetUnlockContext().marker, 0);
    EXPECT_TRUE(Met(21));

    RobotDefinition definition{};
    RobotData data{};
    RobotObject robot{&definition, &data, nullptr};
    SetUpgradeLevelOfKind(data, 0, 10);
    SetUpgradeLevelOfKind(data, 1, 9);
    NotifyUpgradeForUnlocks(&robot);
    EXPECT_FALSE(Met(11));
    SetUpgradeLevelOfKind(data, 1, 10);
    NotifyUpgradeForUnlocks(&robot);
    EXPECT_EQ(GetUnlockContext().robot, &robot);
    EXPECT_TRUE(Met(11));

    // The spirit trigger counts only a caster squad of side 0.
    tag.State().side = 4;
    NotifySpiritCommandUsed(16, &tag, nullptr);
    EXPECT_FALSE(Met(13));
    tag.State().side = 0;
    NotifySpiritCommandUsed(16, &tag, nullptr);
    EXPECT_TRUE(Met(13));
}

TEST_F(ProductionUnlockTest, WithTrackingOffOnlyGameClearsNoticesAndSilentAwardsRun) {
    GameFlagSet(956 + 4);  // row 4 met
    GameFlagSet(36);       // the iron emblem's condition
    DisableUnlockTracking();
    LonePilot pilot;
    pilot.data.maxSp = 120;
    NotifyPilotLevelUp(&pilot.pilot);
    NotifyValueForUnlocks(unlocktest::kChapterElevenEnd);
    NotifyProductionPurchased();
    AddChips(50000, 0);
    EXPECT_EQ(GetUnlockContext().pilot, nullptr);
    EXPECT_EQ(CountProductionConditionsMet(), 1);
    EXPECT_FALSE(Unlocked(23));  // the purchase achievement stays locked
    EXPECT_EQ(GameFlagGet(34), 0);  // no silver emblem condition

    NotifyGameClear();
    EXPECT_TRUE(Noticed(4));
    EXPECT_EQ(GameFlagGet(44), 1);     // the iron emblem set
    EXPECT_FALSE(IsPartObtained(76));  // without its reward part
    EXPECT_FALSE(Unlocked(5));

    ResumeUnlockTracking();
    GetSystemProgress().routeCleared[0] = 1;
    NotifyGameClear();
    EXPECT_TRUE(Unlocked(5));
    EXPECT_FALSE(Unlocked(1));  // one story finished
    GetSystemProgress().routeCleared[1] = 1;
    NotifyGameClear();
    EXPECT_TRUE(Unlocked(1));
}

TEST_F(ProductionUnlockTest, NoticesFollowTheEmblemAwardsOneAtATimeLowestRowFirst) {
    const std::vector<contentkit::TextBlockEntry> texts = {
        {"PARTS_KAIHOU_PRODUCT_04", {"four"}, {}},
        {"PARTS_KAIHOU_PRODUCT_08", {"eight"}, {}},
        {"PARTS_KAIHOU_PRODUCT_16", {"sixteen"}, {}},
    };
    testsupport::SetSceneTexts(texts);
    UnlockContext context;
    context.battleSummary.specialFlags = kAchievementPlayerNearlyDown;
    context.battleSummary.largestDamage = 20000;
    RunUnlockEvaluator(context, 2);  // rows 4 and 8 at once
    GameFlagSet(38);                 // the bronze emblem is due too

    // Without game flag 207 nothing is shown and the rows stay pending.
    EXPECT_EQ(StepProductionUnlockNotice(), -1);
    EXPECT_FALSE(IsProductionNoticePending());
    GameFlagSet(207);
    EXPECT_TRUE(IsAwardNoticePending());

    EXPECT_FALSE(StepAwardNotices());  // the emblem window
    EXPECT_EQ(GameFlagGet(46), 1);
    EXPECT_TRUE(Met(16));  // the award itself meets row 16 (an emblem obtained)
    EXPECT_FALSE(Noticed(4));
    PressOk();
    EXPECT_FALSE(StepAwardNotices());  // closed
    // Then the notices, each waiting for the player: rows 4, 8 and 16 in that order.
    for (int32_t row : {4, 8, 16}) {
        ClearInput();
        EXPECT_FALSE(StepAwardNotices());
        EXPECT_FALSE(StepAwardNotices());
        EXPECT_FALSE(Noticed(row)) << row;
        PressOk();
        EXPECT_FALSE(StepAwardNotices());
        EXPECT_TRUE(Noticed(row)) << row;
    }
    EXPECT_EQ(CountProductionConditionsMet(), 3);
    ClearInput();
    EXPECT_TRUE(StepAwardNotices());
    EXPECT_FALSE(IsAwardNoticePending());

    // A row met again keeps its one notice.
    RunUnlockEvaluator(context, 2);
    EXPECT_FALSE(IsProductionNoticePending());
    EXPECT_EQ(StepProductionUnlockNotice(), -1);
}

}  // namespace
