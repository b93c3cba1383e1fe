// The gift tables of the event scripts: the reader with its keywords, the result of a table under its conditions,
// the message gifts prepared from the demo's message texts and the demo master data, the gift window's pages and
// the command that applies the result once the window has closed.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "rules/parts/parts_stock.h"
#include "script/gifts/gift_records.h"
#include "script/gifts/gift_result.h"
#include "script/mapview/script_runner.h"
#include "support/stage_data_fixture.h"
#include "support/world_fixture.h"
#include "support/kept_input.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/general_dialog.h"
#include "data/providers/message_text.h"

namespace {

// Eight pairs of flag number and wanted value; a pair of -1,-1 asks for nothing. The fields are
// read by position, so unused pairs must still be written out, as in "50,1, -1,-1, ...", which
// asks for flag 50 to be set.
const std::string kAlways = "-1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1";

// One gift of a table: always-true conditions, no flag to write, the difficulty, kind and values, then shown.
std::string Gift(const std::string& kindAndValues, int shown, const std::string& difficulty = "NONE",
                 const std::string& conditions = kAlways, const std::string& flag = "-1, 0") {
    // Field order is what gives the values their meaning: sixteen condition numbers, the flag to
    // write with its value, the difficulty, the kind with its values, then shown. The difficulty
    // gets its quotes here, but the kind must bring its own, because the values that follow it
    // differ in number from kind to kind.
    return conditions + ", " + flag + ", \"" + difficulty + "\", " + kindAndValues + ", " + std::to_string(shown);
}

// Gifts are laid flat in one Lua table rather than nested, so the count after the version says how
// many to read: two gifts give {"100", 2, first gift's fields, second gift's fields}.
std::string Table(const std::vector<std::string>& gifts, const std::string& version = "100") {
    std::string table = "{\"" + version + "\", " + std::to_string(gifts.size());
    for (const std::string& gift : gifts) table += ", " + gift;
    return table + "}";
}

// The pages the player saw, each as its lines joined by " / ", one entry per page.
std::vector<std::string>& SeenPages() {
    // Static because ConfirmEachFrame is a plain function without access to the fixture. It
    // outlives a test, so Clear has to empty it.
    static std::vector<std::string> pages;
    return pages;
}

// Each frame the player reads the open page and confirms it.
void ConfirmEachFrame() {
    const DialogTextBlock& text = GetGeneralDialogText();
    std::string page;
    for (int i = 0; i < text.lineCount; ++i) page += (i == 0 ? "" : " / ") + std::string(text.lines[i]);
    // A page still open in the next frame is recorded once, but two equal pages in a row would
    // merge too. A text block with no lines counts as an empty page.
    if (SeenPages().empty() || SeenPages().back() != page) SeenPages().push_back(page);
    InputManager& input = GetInputManager();
    input.enabled = 1;
    // Replaces the whole trigger mask, so Ok is the sole input of the frame. The bit stays set
    // until something clears it, which is why Clear resets it.
    input.triggered = uint64_t{1} << dialoginput::kOk;
}

class GiftCommandsTest : public testing::Test {
protected:
    testsupport::KeptInput input_;
    // The message texts are loaded once and shared by the tests of the suite. They live outside
    // the fixture, so Clear leaves them alone and the suite's teardown drops them.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(testsupport::LoadDemoMessageTexts(error)) << error;
    }
    static void TearDownTestSuite() { LoadMessageTexts(nullptr); }

    void SetUp() override {
        // Progress, dialogs and input are global, so they are reset before the test as well as
        // after it; the checks below compare absolute amounts such as 300 credits.
        Clear();
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override { Clear(); }
    static void Clear() {
        GetGameProgress() = GameProgress{};
        ResetGeneralDialogs();
        GetInputManager().triggered = 0;
        SeenPages().clear();
    }

    // The records the table gives (read as SC_GIFT_EXEC_B reads it).
    std::vector<GiftRecord> Read(const std::string& table) {
        lua_State* state = runner_.host.MainState();
        // With the stack emptied first, the returned table lands at index 1, where a command finds
        // its first argument.
        lua_settop(state, 0);
        EXPECT_EQ(luaL_dostring(state, ("return " + table).c_str()), LUA_OK);
        // Two passes: an empty destination yields the number of gifts, and the second call fills
        // records of that size. A refused table gives a count of zero or less, so the second call
        // is skipped and the list stays empty.
        const int32_t count = ReadGiftTable(state, {});
        std::vector<GiftRecord> records(count > 0 ? static_cast<std::size_t>(count) : 0);
        const int32_t read = records.empty() ? 0 : ReadGiftTable(state, records);
        lua_settop(state, 0);
        records.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
        return records;
    }
    // Stops short of ApplyGiftResult, so stocks are still untouched. The flag a gift writes for
    // itself is already set on return, as the conditions test shows.
    GiftResult Build(const std::string& table) {
        const std::vector<GiftRecord> gifts = Read(table);
        GiftResult result;
        BuildGiftResult(gifts, result);
        return result;
    }

    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{ConfirmEachFrame};
};

TEST_F(GiftCommandsTest, KeywordsGiveDifficultiesAndKinds) {
    struct Case {
        const char* text;
        int32_t difficulty;
    };
    // Words must match whole and in the same case. The scripts' spelling is BEGINER with one N, so
    // BEGINNER and hard both fall back to 0, the value of NONE, without an error.
    for (const Case& c : {Case{"NONE", 0}, Case{"HARD", 1}, Case{"NORMAL", 2}, Case{"BEGINER", 3}, Case{"NOT_HARD", 4},
                          Case{"NOT_NORMAL", 5}, Case{"NOT_BEGINER", 6}, Case{"BEGINNER", 0}, Case{"hard", 0}}) {
        EXPECT_EQ(GiftDifficultyOfKeyword(c.text), c.difficulty) << c.text;
    }
    EXPECT_EQ(GiftDifficultyOfKeyword(nullptr), 0);
    EXPECT_EQ(GiftKindOfKeyword("MONEY"), kGiftMoney);
    EXPECT_EQ(GiftKindOfKeyword("MESS_TACP_SIMPLE"), kGiftMessChipsSimple);
    EXPECT_EQ(GiftKindOfKeyword("PARTS_DLC"), kGiftPartsWithCount);
    EXPECT_EQ(GiftKindOfKeyword("GFLAG"), kGiftGameFlag);
    // An unlisted kind gets a value of its own, and a longer word does not match the kind it
    // begins with.
    EXPECT_EQ(GiftKindOfKeyword("MONEYS"), kGiftUnknown);
}

TEST_F(GiftCommandsTest, TheReaderRefusesOldVersionsAndStartsEveryRecordEmpty) {
    EXPECT_TRUE(Read(Table({Gift("\"MONEY\", 100", 1)}, "99")).empty());
    EXPECT_TRUE(Read("{}").empty());
    // A chip and a flag gift after a money gift and a message: the table gives them no amount, item or text.
    const std::vector<GiftRecord> gifts = Read(Table({Gift("\"MONEY\", 500", 1), Gift("\"MESSAGE\", \"Hello\"", 1),
                                                      Gift("\"ZCHIP\"", 1), Gift("\"GFLAG\"", 0)}));
    ASSERT_EQ(gifts.size(), 4u);
    EXPECT_EQ(gifts[0].amount, 500);
    EXPECT_STREQ(gifts[1].message, "Hello");
    // The text of a plain MESSAGE is ready straight after reading, before any result is built.
    EXPECT_STREQ(gifts[1].prepared, "Hello");
    EXPECT_EQ(gifts[2].kind, kGiftRecordChips);
    EXPECT_EQ(gifts[2].amount, 0);
    EXPECT_STREQ(gifts[2].message, "");
    EXPECT_EQ(gifts[3].kind, kGiftGameFlag);
    EXPECT_EQ(gifts[3].itemId, 0);
    EXPECT_EQ(gifts[3].shown, 0);
}

TEST_F(GiftCommandsTest, MoneyShownAndNotShownAddsBothAndShowsOne) {
    const GiftResult result = Build(Table({Gift("\"MONEY\", 100", 1), Gift("\"MONEY\", 100", 0)}));
    EXPECT_EQ(result.money, 200);
    // The total sums both gifts, 100 + 100 = 200, while the shown amount takes just the gift whose
    // last field is 1.
    EXPECT_EQ(result.shownMoney, 100);
    EXPECT_EQ(result.somethingToShow, 1);
    EXPECT_EQ(result.messagesPresent, 0);
    const GiftResult hidden = Build(Table({Gift("\"MONEY\", 100", 0), Gift("\"TACPOINT\", 30", 0)}));
    EXPECT_EQ(hidden.money, 100);
    EXPECT_EQ(hidden.chips, 30);
    EXPECT_EQ(hidden.somethingToShow, 0);
}

TEST_F(GiftCommandsTest, ConditionsAndDifficultySkipGiftsAndAppliedGiftsWriteTheirFlag) {
    GameFlagSet(50);
    GetGameProgress().gameMode = 0;  // normal
    const std::string flag50Set = "50,1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1";
    const std::string flag51Set = "51,1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1";
    const std::string flag2000 = "2000,1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1";
    const GiftResult result = Build(Table({
        Gift("\"MONEY\", 1", 0, "NONE", flag50Set, "60, 1"),
        Gift("\"MONEY\", 10", 0, "NONE", flag51Set, "61, 1"),  // flag 51 is clear: skipped, 61 not written
        Gift("\"MONEY\", 100", 0, "HARD"),
        Gift("\"MONEY\", 1000", 0, "NOT_BEGINER", flag2000, "50, 0"),  // a flag beyond the game's holds
    }));
    // 1 + 1000: the second gift fails its condition and the third wants HARD while the mode is
    // normal. Gifts run in table order, so the first still sees flag 50 set before the fourth
    // clears it.
    EXPECT_EQ(result.money, 1001);
    EXPECT_EQ(GameFlagGet(60), 1);
    EXPECT_EQ(GameFlagGet(61), 0);
    EXPECT_EQ(GameFlagGet(50), 0) << "the last gift's flag write clears it";
}

TEST_F(GiftCommandsTest, ItemListsKeepSixteenAndShowFourPartsThatAreNotHidden) {
    std::vector<std::string> gifts;
    // Parts 1 to 17, two of each, with part 2 hidden: one more than the list of sixteen holds.
    for (int i = 0; i < 17; ++i) gifts.push_back(Gift("\"PARTS\", " + std::to_string(i + 1) + ", 2", i == 1 ? 0 : 1));
    gifts.push_back(Gift("\"PARTS_DLC\", 8, 3", 1));
    gifts.push_back(Gift("\"SKILLPRG\", 4, 2", 0));
    const GiftResult result = Build(Table(gifts));
    EXPECT_EQ(result.parts[15].id, 16);
    EXPECT_EQ(result.parts[1].hidden, 1);
    EXPECT_EQ(result.partsWithCount[0].id, 8);
    EXPECT_EQ(result.skillPrograms[0].id, 4);
    // The hidden part takes none of the four shown places, so these are parts 1, 3, 4 and 5.
    ASSERT_EQ(result.shownPartCount, 4);
    EXPECT_STREQ(result.shownParts[0].name, "Hull Plate I");
    EXPECT_STREQ(result.shownParts[1].name, "Servo Kit I") << "part 2 is hidden";
    EXPECT_EQ(result.shownParts[1].displayValue, 3);
    EXPECT_EQ(result.shownParts[3].amount, 2);

    ApplyGiftResult(result);
    EXPECT_EQ(GetPartStockCount(16), 2);
    EXPECT_EQ(GetPartStockCount(17), 0) << "the 17th part did not fit";
    // Part 8 came by both routes: 3 from the list with counts and 2 from the plain list.
    EXPECT_EQ(GetPartStockCount(8), 3 + 2);
    EXPECT_EQ(GetGameProgress().skillPrograms[4].stock, 2);
    EXPECT_EQ(GetGameProgress().skillPrograms[4].total, 2) << "a gift counts toward the total";
}

TEST_F(GiftCommandsTest, AGameFlagGiftOutsideTheScriptFlagsIsRefused) {
    std::vector<GiftRecord> gifts = Read(Table({Gift("\"GFLAG\"", 0), Gift("\"GFLAG\"", 0), Gift("\"GFLAG\"", 0)}));
    ASSERT_EQ(gifts.size(), 3u);
    // The table's GFLAG carries no number, so the ids are set by hand: 1158 is the highest
    // accepted, 1159 the first beyond it, and -3 lies below the range.
    gifts[0].itemId = 1158;
    gifts[1].itemId = 1159;
    gifts[2].itemId = -3;
    GiftResult result;
    BuildGiftResult(gifts, result);
    ApplyGiftResult(result);
    EXPECT_EQ(GameFlagGet(1158), 1);
    EXPECT_EQ(GameFlagGet(1159), 0);
    // The -1 comes from BuildGiftResult; ApplyGiftResult also accepts a const result, so it does
    // not write this.
    EXPECT_EQ(result.gameFlags[1].id, -1);
}

TEST_F(GiftCommandsTest, MessageGiftsArePreparedFromTheirKeys) {
    struct Case {
        std::string kindAndValues;
        std::vector<std::string> lines;
    };
    // In MESS_PARTS a -1 is an empty place and is skipped wherever it stands: 5, -1, 7 names two
    // parts in the plural wording, and -1, 9, -1 names one in the singular. The doubled
    // backslashes reach Lua as \n, which makes the line breaks; a fifth line is dropped.
    const Case cases[] = {
        {"\"MESS_PARTS\", 5, -1, 7", {"Parts received: Hull Plate II and Servo Kit II."}},
        {"\"MESS_PARTS\", -1, 9, -1", {"Part received: Hull Plate III."}},
        {"\"MESS_TACP\", 40", {"Your merits were exchanged", "for 40 chips."}},
        {"\"MESS_MONEY\", 2500", {"Received in exchange: 2500 credits."}},
        {"\"MESS_FACTORY\"", {"The factory is open to you now."}},
        {"\"MESSAGE\", \"One\\nTwo\\nThree\\nFour\\nFive\"", {"One", "Two", "Three", "Four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindAndValues);
        const GiftResult result = Build(Table({Gift(c.kindAndValues, 1)}));
        ASSERT_EQ(result.messageCount, 1);
        EXPECT_EQ(result.messagesPresent, 1);
        // Messages have a flag of their own and leave this one clear even with shown set to 1, so
        // code deciding whether to open the window must look at both.
        EXPECT_EQ(result.somethingToShow, 0);
        std::vector<std::string> lines;
        for (int i = 0; i < result.messages[0].lineCount; ++i) lines.emplace_back(result.messages[0].lines[i]);
        EXPECT_EQ(lines, c.lines);
    }
    std::vector<std::string> many(17, Gift("\"MESS_LECTURE\"", 1));
    EXPECT_EQ(Build(Table(many)).messageCount, 16);
}

TEST_F(GiftCommandsTest, TheCommandAppliesAtOnceWithNothingToShowAndAfterTheWindowOtherwise) {
    // Run returns the frames the script took. Neither gift is shown and there is no message, so no
    // window opens and the money is there after 0 frames.
    EXPECT_EQ(runner_.Run("SC_GIFT_EXEC_B(" + Table({Gift("\"MONEY\", 300", 0), Gift("\"ZCHIP\"", 0)}) + ")"), 0);
    EXPECT_EQ(GetGameProgress().money, 300);

    // An items page and two message pages, one confirmed each frame; the frame that closes the last page applies
    // the result and is the first of the 60 that follow.
    const std::string table = Table({Gift("\"MONEY\", 100", 1), Gift("\"MESS_FACTORY\"", 1),
                                     Gift("\"MESS_LECTURE\"", 1), Gift("\"PARTS\", 3, 1", 1)});
    const int frames = runner_.Run("SC_GIFT_EXEC_B(" + table + ")");
    EXPECT_EQ(frames, 1 + 2 + 60);
    // At least three, because the callback would also record a page without lines once the window
    // is closed.
    ASSERT_GE(SeenPages().size(), 3u);
    // Money and the part share the first page although the part comes last in the table: shown
    // items are gathered ahead of the messages.
    EXPECT_EQ(SeenPages()[0], "Credits: 100 / Part: Servo Kit I, 1");
    EXPECT_EQ(SeenPages()[1], "The factory is open to you now.");
    EXPECT_EQ(SeenPages()[2], "New lectures can be attended.");
    // 300 from the first command plus 100 from this one; progress is not reset between two runs in
    // a test.
    EXPECT_EQ(GetGameProgress().money, 400);
    EXPECT_EQ(GetPartStockCount(3), 1);
}

}  // namespace
