// The carry-over selection: the limit by clears and owned parts (emblem parts and kind 0 never counted nor listed),
// the tab lists, the packed selection that closes its gaps in order, the count editor's bounds and cancel, the
// confirm texts by total, the third clear's bonus notice and exit, and the stock rebuilt by ApplyTakeover with the
// TAC stage lowered to its completed tiers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "rules/parts/parts_stock.h"
#include "support/scene_texts.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/general_dialog.h"
#include "unitdev/carryover/takeover_scene.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/scenes/scene_test_input.h"

namespace {

using scenetest::Press;
using scenetest::Sounds;

// Demo part categories are kind % 5.
constexpr int32_t kCat0 = 20;
constexpr int32_t kCat1 = 6;
constexpr int32_t kCat1B = 11;
constexpr int32_t kCat3 = 3;

class TakeoverSceneTest : public testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        const std::vector<contentkit::TextBlockEntry> texts = {
            {"Takeover_Notice_01", {"none1"}, {}}, {"Takeover_Notice_02", {"none2"}, {}},
            {"Takeover_Notice_03", {"full"}, {}},  {"Takeover_Notice_04", {"nothing"}, {}},
            {"Takeover_Notice_05", {"some"}, {}},  {"Takeover_Notice_07", {"bonus"}, {}},
            {"Com_IsItOk", {"ok?"}, {}},          {"Com_LItemTag", {"["}, {}},
            {"Com_RItemTag", {"]"}, {}},          {"Com_Blank", {"-"}, {}},
        };
        testsupport::SetSceneTexts(texts);
        GetMouseState().Reset();
        ResetGeneralDialogs();
        Press(-1);
        Sounds();
    }
    void TearDown() override {
        ResetGeneralDialogs();
        Press(-1);
        Sounds();
        GetGameProgress() = GameProgress{};
    }
    static void SetLap(int32_t lap) { GetGameProgress().playthroughCount = static_cast<uint8_t>(lap); }
    // Starts the scene and lets the list's pop-in finish (no input is taken while a window animates).
    static bool Start() {
        const bool opened = StartTakeover();
        for (int i = 0; i < 6; ++i) DrawTakeover();
        return opened;
    }
    static int Frame(int action = -1) {
        Press(action);
        const int result = DrawTakeover();
        Press(-1);
        return result;
    }
    static std::vector<int32_t> Listed() {
        std::vector<int32_t> kinds;
        const TakeoverScene& s = GetTakeoverScene();
        for (int32_t i = 0; i < s.cursor.candidateCount; ++i) kinds.push_back(s.list[static_cast<size_t>(i)]->stockKind);
        return kinds;
    }
    static std::vector<int32_t> Selected() {
        std::vector<int32_t> kinds;
        for (const TakeoverCandidate* slot : GetTakeoverScene().selection) kinds.push_back(slot != nullptr ? slot->stockKind : 0);
        while (!kinds.empty() && kinds.back() == 0) kinds.pop_back();
        return kinds;
    }
    // Puts the cursor on the listed kind.
    static void Select(int32_t kind) {
        TakeoverScene& s = GetTakeoverScene();
        for (int32_t i = 0; i < s.cursor.candidateCount; ++i) {
            if (s.list[static_cast<size_t>(i)]->stockKind != kind) continue;
            s.cursor.page = i / kTakeoverRowsPerPage;
            s.cursor.y = i % kTakeoverRowsPerPage;
            s.cursor.current = s.list[static_cast<size_t>(i)];
            return;
        }
        ADD_FAILURE() << "kind " << kind << " not listed";
    }
    // Chooses `count` of the kind through the list and the count editor.
    static void Choose(int32_t kind, int32_t count) {
        Select(kind);
        Frame(kActionOk);
        for (int32_t i = 1; i < count; ++i) Frame(kActionRight);
        Frame(kActionOk);
    }
    static std::vector<std::string> DialogLines() {
        const DialogTextBlock& text = GetGeneralDialogText();
        return {text.lines, text.lines + text.lineCount};
    }

    testsupport::World world;
};

TEST_F(TakeoverSceneTest, TheLimitGrowsByFivePerClearUpToTwentyFiveAndSkipsEmblemPartsAndKindZero) {
    struct Case {
        int32_t lap;
        std::vector<std::pair<int32_t, int32_t>> stock;
        int32_t limit;
    };
    const Case cases[] = {
        {1, {{kCat0, 9}, {kCat1, 9}}, 5},
        {2, {{kCat0, 9}, {kCat1, 9}}, 10},
        {5, {{kCat0, 20}, {kCat1, 20}}, 25},
        {9, {{kCat0, 20}, {kCat1, 20}}, 25},
        {1, {{kCat0, 2}, {kCat1, 1}}, 3},                             // fewer owned than the clear allows
        {5, {{kCat0, 2}, {0, 9}, {76, 9}, {78, 9}, {80, 9}}, 2},     // excluded kinds add nothing
        {3, {{81, 4}}, 4},                                           // bonus kinds are ordinary candidates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lap " << c.lap << " limit " << c.limit);
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        SetLap(c.lap);
        for (const auto& [kind, n] : c.stock) AddPartStock(kind, n);
        EXPECT_TRUE(Start());
        EXPECT_EQ(GetTakeoverScene().cursor.limit, c.limit);
        for (int32_t kind : Listed()) {
            EXPECT_NE(kind, 0);
            EXPECT_TRUE(kind < 76 || kind > 80) << kind;
        }
    }
}

TEST_F(TakeoverSceneTest, TabsListOneCategoryByStockKindAndAnEmptyTabRefusesOk) {
    SetLap(1);
    for (int32_t kind : {kCat3, kCat1B, kCat0, kCat1}) AddPartStock(kind, 1);
    AddPartStock(kCat1 + 5 * 4, 0);  // owned none: not listed
    ASSERT_TRUE(Start());
    EXPECT_EQ(Listed(), (std::vector<int32_t>{kCat0, kCat1, kCat1B, kCat3}));
    Frame(kActionNextCatPage);
    EXPECT_EQ(GetTakeoverScene().cursor.tab, 1);
    EXPECT_EQ(Listed(), std::vector<int32_t>{kCat0});
    Frame(kActionNextCatPage);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{kCat1, kCat1B}));
    Frame(kActionNextCatPage);  // category 2: nothing owned
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(GetTakeoverScene().cursor.current, &GetTakeoverScene().placeholder);
    EXPECT_EQ(std::string(GetTakeoverScene().placeholder.name), "-");
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_TRUE(Selected().empty());
    Frame(kActionPrevCatPage);
    Frame(kActionPrevCatPage);
    Frame(kActionPrevCatPage);
    Frame(kActionPrevCatPage);  // wraps from 0 to 4
    EXPECT_EQ(GetTakeoverScene().cursor.tab, 4);
}

TEST_F(TakeoverSceneTest, ChoosingZeroClosesTheGapAndKeepsTheOrder) {
    SetLap(3);
    for (int32_t kind : {kCat0, kCat1, kCat1B, kCat3}) AddPartStock(kind, 5);
    ASSERT_TRUE(Start());
    Choose(kCat3, 2);
    Choose(kCat0, 1);
    Choose(kCat1B, 3);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{kCat3, kCat0, kCat1B}));
    EXPECT_EQ(GetTakeoverScene().cursor.total, 6);
    // Down to 0 in the editor: the part leaves and the later ones move up.
    Select(kCat0);
    Frame(kActionOk);
    Frame(kActionLeft);
    Frame(kActionOk);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{kCat3, kCat1B}));
    EXPECT_EQ(GetTakeoverScene().cursor.total, 5);
    Choose(kCat1, 1);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{kCat3, kCat1B, kCat1}));
    // Special1 empties the selection.
    Sounds();
    Frame(kActionSpecial1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(GetTakeoverScene().cursor.total, 0);
    EXPECT_EQ(GetTakeoverScene().candidates[kCat3].chosen, 0);
    Frame(kActionSpecial1);
    EXPECT_EQ(Sounds(), (std::vector<int>{25, 6}));
}

TEST_F(TakeoverSceneTest, TheCountEditorStaysWithinFreeAndTheLimitAndCancelRestores) {
    SetLap(1);  // limit 5
    AddPartStock(kCat0, 3);
    AddPartStock(kCat1, 9);
    ASSERT_TRUE(Start());
    TakeoverScene& s = GetTakeoverScene();
    Select(kCat0);
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(s.cursor.current->chosen, 1);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    // Each step's sound: above the 3 free the count stays 3 silently, below 0 it stays 0 silently.
    const struct {
        int action;
        int32_t chosen;
        std::vector<int> sounds;
    } steps[] = {
        {kActionRight, 2, {5}}, {kActionRight, 3, {5}}, {kActionRight, 3, {}}, {kActionLeft, 2, {5}},
        {kActionLeft, 1, {5}},  {kActionLeft, 0, {5}},  {kActionLeft, 0, {}},
    };
    for (const auto& step : steps) {
        Frame(step.action);
        EXPECT_EQ(s.candidates[kCat0].chosen, step.chosen);
        EXPECT_EQ(Sounds(), step.sounds) << step.chosen;
    }
    Frame(kActionRight);
    Frame(kActionRight);
    Frame(kActionOk);
    EXPECT_EQ(s.cursor.total, 2);

    // 9 free, limit 5 with 2 taken: the fourth copy goes back with sound 6.
    Select(kCat1);
    Frame(kActionOk);
    Frame(kActionRight);
    Frame(kActionRight);
    Sounds();
    Frame(kActionRight);
    EXPECT_EQ(s.candidates[kCat1].chosen, 3);
    EXPECT_EQ(s.cursor.total, 5);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(TakeoverReachableCount(), 3);
    // Cancel: back to 0, out of the selection.
    Frame(kActionCancel);
    EXPECT_EQ(s.candidates[kCat1].chosen, 0);
    EXPECT_EQ(Selected(), std::vector<int32_t>{kCat0});
    EXPECT_EQ(s.cursor.total, 2);
    EXPECT_EQ(Sounds(), std::vector<int>{7});
    // Cancel of an edit of a chosen part restores its count.
    Select(kCat0);
    Frame(kActionOk);
    Frame(kActionLeft);
    Frame(kActionCancel);
    EXPECT_EQ(s.candidates[kCat0].chosen, 2);
    EXPECT_EQ(Selected(), std::vector<int32_t>{kCat0});
    // With the limit reached an unselected part cannot be chosen; OK on the full total asks at once.
    Select(kCat1);
    Frame(kActionOk);
    Frame(kActionRight);
    Frame(kActionRight);
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{16});
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"full", "ok?"}));
}

TEST_F(TakeoverSceneTest, TheConfirmTextFollowsTheTotalAndNoReturnsToTheList) {
    SetLap(1);
    AddPartStock(kCat0, 9);
    ASSERT_TRUE(Start());
    Frame(kActionCancel);
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"nothing", "none2", "ok?"}));
    Frame(kActionCancel);  // the dialog's no
    EXPECT_EQ(GetTakeoverScene().cursor.exitState, 0);
    Choose(kCat0, 2);
    Sounds();
    Frame(kActionStart);
    EXPECT_EQ(Sounds(), std::vector<int>{16});
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"some", "full", "ok?"}));
    // Yes on the first clear: no bonus notice, the exit runs 40 frames and reports the close once after.
    Frame(kActionOk);
    EXPECT_EQ(GetTakeoverScene().cursor.exitState, 6);
    int frames = 0;
    while (Frame() != -2 && frames < 100) ++frames;
    EXPECT_EQ(frames, 41);
}

TEST_F(TakeoverSceneTest, TheThirdClearShowsTheBonusPartsAndApplyRebuildsTheStock) {
    SetLap(3);
    AddPartStock(kCat0, 4);
    AddPartStock(kCat1, 2);
    AddPartStock(77, 3);
    AddPartStock(82, 1);
    // TAC: tiers 1 and 3 complete, tier 2 missing an option, stage 3.
    TacState& tac = GetTacState();
    for (int32_t i : {1, 2, 3, 4, 5, 7, 8, 9}) tac.obtained[i] = 1;
    tac.stage = 3;
    ASSERT_TRUE(Start());
    Choose(kCat0, 3);
    Frame(kActionCancel);
    Frame(kActionOk);  // yes
    const std::vector<std::string> lines = DialogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "bonus");
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(lines[i].substr(0, 1), "[") << lines[i];
    EXPECT_EQ(GetTakeoverScene().cursor.exitState, 0);
    Frame();
    Frame(kActionOk);
    EXPECT_EQ(GetTakeoverScene().cursor.exitState, 6);
    // Nothing is written before the apply.
    EXPECT_EQ(GetPartStockCount(kCat1), 2);
    ApplyTakeover();
    EXPECT_EQ(GetPartStockCount(kCat0), 3);
    EXPECT_FALSE(IsPartObtained(kCat1));
    EXPECT_FALSE(IsPartObtained(77));
    EXPECT_EQ(GetPartStockCount(82), 1);  // its own copy gone, one bonus copy
    for (int32_t kind = 81; kind <= 86; ++kind) EXPECT_EQ(GetPartStockCount(kind), 1) << kind;
    EXPECT_EQ(tac.stage, 1);
}

TEST_F(TakeoverSceneTest, WithNothingToCarryTheNoticeLeadsToTheExitAndApplyGivesNoBonusBeforeTheThirdClear) {
    SetLap(2);
    AddPartStock(78, 5);  // an emblem part only
    GetTacState().stage = 2;
    for (int32_t i : {1, 2, 3, 4, 5, 6}) GetTacState().obtained[i] = 1;
    EXPECT_FALSE(Start());
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"none1", "none2"}));
    Frame();
    Frame(kActionOk);
    EXPECT_EQ(GetTakeoverScene().cursor.exitState, 6);
    ApplyTakeover();
    for (int32_t kind = 1; kind < kPartStockKinds; ++kind) EXPECT_FALSE(IsPartObtained(kind)) << kind;
    EXPECT_EQ(GetTacStage(), 2);  // both tiers complete
}

TEST(TakeoverDemoTexts, EverySceneTextOfTheCarryOverExistsInEveryLanguage) {
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::size_t> lines = testsupport::DemoTextLineCounts(language, "scene.txt");
        for (const char* key : {"Takeover_Notice_01", "Takeover_Notice_02", "Takeover_Notice_03", "Takeover_Notice_04",
                                "Takeover_Notice_05", "Takeover_Notice_07", "Takeover_Notice_09", "Takeover_Notice_10",
                                "Com_IsItOk", "Com_LItemTag", "Com_RItemTag", "Com_Blank", "Com_Bar11"}) {
            EXPECT_EQ(lines[key], 1u) << key;
        }
    }
}

}  // namespace
