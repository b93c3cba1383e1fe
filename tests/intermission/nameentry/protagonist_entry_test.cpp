// The protagonist entry: scene lists, the stage switches and the commit into the progress record, the selection's
// strict mouse boundary, the name menu's blood-type row, the birthday panel's calendar moves, and the platoon-name
// entry's outcomes, and both entry objects standing in the allocation registry while they live.
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "base/memory.h"
#include "intermission/nameentry/name_filter.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "support/word_list_fixture.h"
#include "intermission/protagonist_entry.h"
#include "script/presentation_scenes.h"
#include "support/fake_picture_files.h"
#include "support/input_fixture.h"
#include "support/master_data_fixture.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace NameEntry;

// ---- Scene lists ----

struct Probe {
    std::vector<std::string> calls;
    int32_t bResult = 0;
    int32_t A1() { calls.push_back("A1"); return 0; }
    int32_t B1() { calls.push_back("B1"); return bResult; }
    int32_t A2() { calls.push_back("A2"); return 0; }
    int32_t B2() { calls.push_back("B2"); return 7; }
};

pelk::tools::SceneC<Probe> Entry(Probe& owner, int32_t key, int32_t (Probe::*a)(), int32_t (Probe::*b)(), bool on) {
    pelk::tools::SceneC<Probe> entry;
    entry.key = key;
    entry.owner = &owner;
    entry.callbackA = a;
    entry.callbackB = b;
    entry.enableA = entry.enableB = on ? 1 : 0;
    return entry;
}

TEST(SceneList, RunsInInsertionOrderAndOnlyTheFirstReportingBCounts) {
    Probe probe;
    pelk::tools::SceneCManager<Probe> list;
    EXPECT_EQ(list.AddScene(Entry(probe, 4, &Probe::A1, &Probe::B1, true)), 4);
    EXPECT_EQ(list.AddScene(Entry(probe, 2, &Probe::A2, &Probe::B2, true)), 2);
    EXPECT_EQ(list.AddScene(Entry(probe, 2, &Probe::A2, &Probe::B2, true), true), -1);  // key present: refused

    probe.bResult = 3;
    EXPECT_EQ(pelk::tools::RunSceneList(list), 3);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"A1", "B1", "A2"}));  // B2 is not called

    probe.calls.clear();
    probe.bResult = 0;
    EXPECT_EQ(pelk::tools::RunSceneList(list), 7);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"A1", "B1", "A2", "B2"}));

    probe.calls.clear();
    list.Find(4)->RunA();  // Find does not move the cursor
    static_cast<pelk::tools::SceneC<Probe>*>(list.Find(4))->enableA = 0;
    static_cast<pelk::tools::SceneC<Probe>*>(list.Find(4))->enableB = 0;
    EXPECT_EQ(pelk::tools::RunSceneList(list), 7);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"A1", "A2", "B2"}));

    list.Remove(4);
    EXPECT_EQ(list.Find(4), nullptr);
    EXPECT_NE(list.GoFirst(), nullptr);
    EXPECT_EQ(list.GoNext(), nullptr);
    EXPECT_EQ(list.GoNext(), nullptr);
}

// ---- The entry ----

constexpr int32_t kMalePilot = static_cast<int32_t>(0xC8D0001Au);
constexpr int32_t kFemalePilot = static_cast<int32_t>(0xC8E0001Au);

int g_entryDialogAnswer = -1;
int EntryDialog(int, const char*, const char*) { return g_entryDialogAnswer; }

class ProtagonistEntryTest : public testsupport::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        testsupport::LoadPilotNames({{kMalePilot, {"Kai", "Aoba", "Kaito"}, 1}, {kFemalePilot, {"Rin", "Mori", "Rina"}, 0}});
        InitProtagonistRecords();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        GetSystemProgress().language = 1;
        SetNameDialogStep(&EntryDialog);
        g_entryDialogAnswer = -1;
        SetMainSequence(kSeqProtagonistEntry);
        Mouse().enabled = 0;
        CreateProtagonistEntry();
    }
    void TearDown() override {
        ReleaseNameEntryScenes();
        SetNameDialogStep(nullptr);
        testsupport::ResetMasterData();
        InitProtagonistRecords();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        InputFixture::TearDown();
    }

    // One frame of the entry with these actions triggered (and repeated).
    int32_t Step(std::initializer_list<int> actions = {}) {
        Frame();
        InputManager& input = Manager();
        input.enabled = 1;
        for (int action : actions) {
            input.triggered |= uint64_t{1} << action;
            input.repeated |= uint64_t{1} << action;
        }
        return RunProtagonistEntry(nullptr);
    }
    // One frame with the mouse at (x, y) of the 1920 x 1080 space, moved this frame or clicked there.
    int32_t StepMouse(int32_t x, int32_t y, bool moved, bool clicked) {
        Frame();
        Manager().enabled = 1;
        MouseState& mouse = Mouse();
        mouse.enabled = 1;
        mouse.posX = x;
        mouse.posY = y;
        mouse.moved = moved ? 1 : 0;
        mouse.buttonsClicked = clicked ? 1 : 0;
        return RunProtagonistEntry(nullptr);
    }
    static ProtagonistName& Names() { return GetProtagonistEntry()->name; }
    void MenuTo(int32_t item) {
        while (Names().cursor.y != item) Step({kActionDown});
    }
    static const ProtagonistNameRecord& Record(int i) { return GetGameProgress().protagonists[i]; }

    testsupport::FakePictureFiles pictures_;
};

TEST_F(ProtagonistEntryTest, UntouchedDefaultsOfTheMaleProtagonistSetFlagTwo) {
    const int registered = CountRegisteredAllocations();
    EXPECT_EQ(GetEntryStage(), 0);
    EXPECT_EQ(GetSelectedProtagonist(), 1);
    EXPECT_EQ(Step({kActionOk}), 0);
    EXPECT_EQ(GetEntryStage(), 1);
    MenuTo(kItemGameStart);
    EXPECT_EQ(Step({kActionOk}), kEntryFinished);
    EXPECT_EQ(GetProtagonistEntry(), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), registered - 1) << "the finished entry left the registry";
    EXPECT_EQ(GetMainSequence(), kSeqFirstScenarioStart);
    EXPECT_EQ(GameFlagGet(2), 1);
    EXPECT_EQ(GameFlagGet(67), 1);
    EXPECT_EQ(GetGameProgress().protagonistKey, 1);
    EXPECT_EQ(GetGameProgress().protagonistVariant, 0);
    EXPECT_STREQ(Record(1).name, "Kai");
    EXPECT_STREQ(Record(1).secondText, "Aoba");
    EXPECT_STREQ(Record(1).thirdText, "Kaito");
    EXPECT_EQ(Record(1).flag, 1);
    EXPECT_EQ(Record(1).birthdayDay, 13);
    EXPECT_EQ(Record(1).birthdayMonth, 12);
}

TEST_F(ProtagonistEntryTest, CommitComparesNamesAndNameOrderOnly) {
    struct Case {
        const char* what;
        void (*change)(ProtagonistSlot&);
        int flag2;
    };
    const Case cases[] = {
        {"birthday", [](ProtagonistSlot& s) { s.month = 11; s.day = 30; }, 1},
        {"blood type", [](ProtagonistSlot& s) { s.bloodType = 3; }, 1},
        {"name order", [](ProtagonistSlot& s) { s.nameOrder = 0; }, 0},
        {"nickname", [](ProtagonistSlot& s) { s.nickname = "Kaz"; }, 0},
        {"given name longer", [](ProtagonistSlot& s) { s.givenName = "Kaitoo"; }, 0},
    };
    for (const Case& c : cases) {
        GameFlagClear(2);
        CreateProtagonistEntry();
        Step({kActionOk});
        c.change(Names().slots[1]);
        MenuTo(kItemGameStart);
        ASSERT_EQ(Step({kActionOk}), kEntryFinished) << c.what;
        EXPECT_EQ(GameFlagGet(2), c.flag2) << c.what;
    }
    // The last birthday case stored day 30 and month 11 of the slot as 31 and 12.
    CreateProtagonistEntry();
    Step({kActionOk});
    Names().slots[1].month = 11;
    Names().slots[1].day = 30;
    MenuTo(kItemGameStart);
    Step({kActionOk});
    EXPECT_EQ(Record(1).birthdayDay, 31);
    EXPECT_EQ(Record(1).birthdayMonth, 12);
}

TEST_F(ProtagonistEntryTest, BackingOutAndChoosingTheOtherCommitsOnlyThatOne) {
    Step({kActionLeft});  // cursor to the female protagonist
    Step({kActionOk});
    EXPECT_EQ(GetSelectedProtagonist(), 0);
    Names().slots[0].nickname = "Edited";
    EXPECT_EQ(Step({kActionCancel}), 1);
    EXPECT_EQ(GetEntryStage(), 0);
    EXPECT_EQ(Names().slots[0].nickname, "Edited");  // kept for a later choice
    Step({kActionRight});
    Step({kActionOk});
    EXPECT_EQ(GetSelectedProtagonist(), 1);
    MenuTo(kItemGameStart);
    EXPECT_EQ(Step({kActionOk}), kEntryFinished);
    EXPECT_EQ(GameFlagGet(67), 1);
    EXPECT_STREQ(Record(1).name, "Kai");
    EXPECT_STRNE(Record(0).name, "Edited");
    // The protagonist not chosen keeps a whole record of her defaults, birthday included.
    EXPECT_STREQ(Record(0).thirdText, "Rina");
    EXPECT_EQ(Record(0).birthdayMonth, 2);
    EXPECT_EQ(Record(0).birthdayDay, 4);
}

TEST_F(ProtagonistEntryTest, TheFemaleProtagonistClearsFlag67) {
    GameFlagSet(67);
    Step({kActionRight});  // 1 wraps to 0
    Step({kActionOk});
    MenuTo(kItemGameStart);
    EXPECT_EQ(Step({kActionOk}), kEntryFinished);
    EXPECT_EQ(GameFlagGet(67), 0);
    EXPECT_EQ(GameFlagGet(2), 1);
    EXPECT_EQ(GetGameProgress().protagonistKey, 0);
    EXPECT_EQ(GetGameProgress().protagonistVariant, 1);
    EXPECT_STREQ(Record(0).thirdText, "Rina");
    EXPECT_EQ(Record(0).birthdayMonth, 2);
    EXPECT_EQ(Record(0).birthdayDay, 4);
    EXPECT_EQ(Record(0).profile, 3);
}

TEST_F(ProtagonistEntryTest, SelectionMouseBoundaryIsStrict) {
    const pelk::CursorBase& cursor = GetProtagonistEntry()->select.cursor;
    StepMouse(960, 500, true, false);  // mx exactly 1.0: a hover there changes nothing
    EXPECT_EQ(cursor.x, 1);
    StepMouse(961, 500, true, false);
    EXPECT_EQ(cursor.x, 0);
    StepMouse(959, 500, true, false);
    EXPECT_EQ(cursor.x, 1);
    StepMouse(960, 500, false, true);
    EXPECT_EQ(GetEntryStage(), 1);
    EXPECT_EQ(GetSelectedProtagonist(), 0);  // a click there chooses the female protagonist
}

TEST_F(ProtagonistEntryTest, BloodTypeRowClicks) {
    Step({kActionOk});
    struct Case {
        int32_t x;
        int8_t blood;
    };
    // y 751 is my 0.39, row 4. mx 1.73 (between the parts), 1.55 (left part), 1.90 (right part), from blood type 0
    // of the male protagonist.
    const Case cases[] = {{1661, 0}, {1488, 3}, {1824, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepMouse(c.x, 751, false, true), 1);
        EXPECT_EQ(Names().cursor.y, kItemBloodType);
        EXPECT_EQ(Names().slots[1].bloodType, c.blood) << c.x;
    }
    // A click on "GAME START!" (row 5, my 0.7) finishes the entry.
    EXPECT_EQ(StepMouse(1661, 918, false, true), kEntryFinished);
}

TEST_F(ProtagonistEntryTest, BirthdayMovesAndClamping) {
    struct Case {
        int8_t month;
        int8_t day;
        int action;
        int8_t expectedMonth;
        int8_t expectedDay;
    };
    const Case cases[] = {
        {1, 2, kActionUp, 1, 23},          // February: 30 is past 28
        {3, 27, kActionDown, 3, 6},        // April: 34 is past 29
        {0, 30, kActionRight, 0, 28},      // the last day of a 31-day month
        {0, 27, kActionRight, 0, 21},      // right edge crossed
        {0, 7, kActionLeft, 0, 13},        // left edge crossed
        {0, 0, kActionLeft, 0, 6},
        {2, 30, kActionPrevious, 1, 28},   // March 31 to February
        {11, 5, kActionNext, 0, 5},        // December wraps to January
        {0, 5, kActionPrevious, 11, 5},
    };
    Step({kActionOk});
    MenuTo(kItemBirthday);
    Step({kActionOk});
    ASSERT_EQ(Names().birthdayPanel, 1);
    for (const Case& c : cases) {
        ProtagonistSlot& slot = Names().slots[1];
        slot.monthEdit = c.month;
        slot.dayEdit = c.day;
        Step({c.action});
        EXPECT_EQ(slot.monthEdit, c.expectedMonth) << int(c.month) << "/" << int(c.day) << " action " << c.action;
        EXPECT_EQ(slot.dayEdit, c.expectedDay) << int(c.month) << "/" << int(c.day) << " action " << c.action;
    }
    // Cancel keeps the committed date; Ok takes the edit values.
    Step({kActionCancel});
    EXPECT_EQ(Names().birthdayPanel, 0);
    EXPECT_EQ(Names().slots[1].month, 11);
    EXPECT_EQ(Names().slots[1].day, 12);
    Step({kActionOk});  // the menu reopens the panel from the edit values
    EXPECT_EQ(Names().slots[1].monthEdit, 11);
    Step({kActionOk});
    EXPECT_EQ(Names().slots[1].month, 11);
    EXPECT_EQ(Names().slots[1].day, 5);
}

TEST_F(ProtagonistEntryTest, TheEntryObjectsStandInTheAllocationRegistryWhileTheyLive) {
    const int withEntry = CountRegisteredAllocations();
    OpenPlatoonName();
    EXPECT_EQ(CountRegisteredAllocations(), withEntry + 1);
    OpenPlatoonName();
    EXPECT_EQ(CountRegisteredAllocations(), withEntry + 1) << "a second open replaces the object";
    FinishPlatoonName();
    EXPECT_EQ(CountRegisteredAllocations(), withEntry);

    OpenPlatoonName();
    // The soft reset's release takes both objects out, so the registry's release of every block never frees them.
    ReleaseNameEntryScenes();
    EXPECT_EQ(CountRegisteredAllocations(), withEntry - 1);
    EXPECT_EQ(GetProtagonistEntry(), nullptr);
}

TEST(BirthdayHeader, WrapsAroundTheYear) {
    EXPECT_EQ(BirthdayHeaderMonths(0), (std::array<int32_t, 3>{12, 1, 2}));
    EXPECT_EQ(BirthdayHeaderMonths(11), (std::array<int32_t, 3>{11, 12, 1}));
    EXPECT_EQ(BirthdayHeaderMonths(5), (std::array<int32_t, 3>{5, 6, 7}));
    EXPECT_EQ(DaysInMonth(1), 29);  // February always has 29
}

TEST_F(ProtagonistEntryTest, NameFieldTakesTheTypedText) {
    Step({kActionOk});
    Step({kActionOk});  // item 0 opens the family-name input
    EXPECT_EQ(Names().input.state, kInputOpen);
    EXPECT_STREQ(Names().input.text.data(), "Aoba");
    Step({kActionDown});  // the menu does not take input while the text input is open
    EXPECT_EQ(Names().cursor.y, 0);
    Text("x");
    g_entryDialogAnswer = 0;
    Step();
    g_entryDialogAnswer = -1;
    EXPECT_EQ(Names().slots[1].familyName, "Aobax");
    EXPECT_EQ(Names().slots[1].editFamilyName, "Aoba");
    Step();
    Step({kActionDown});
    EXPECT_EQ(Names().cursor.y, 1);

    // Started, the typed name stands in the male protagonist's record (offset 7725) of the progress bytes.
    MenuTo(kItemGameStart);
    EXPECT_EQ(Step({kActionOk}), kEntryFinished);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&GetGameProgress());
    EXPECT_EQ(bytes[657], 1);
    EXPECT_EQ(bytes[658], 0);
    EXPECT_EQ(bytes[7725], 1);                                                      // name order
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 7725 + 1), "Kai");           // nickname
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 7725 + 82), "Aobax");        // family name
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 7725 + 171), "Kaito");       // given name
    EXPECT_EQ(bytes[7725 + 268], 13);
    EXPECT_EQ(bytes[7725 + 269], 12);
    EXPECT_EQ(GameFlagGet(2), 0);  // the family name differs from the default
}

// ---- Platoon name ----

class PlatoonNameTest : public testsupport::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        std::memcpy(GetGameProgress().affiliationName, "Hounds", 7);
        GetSystemProgress().language = 1;
        SetNameDialogStep(&EntryDialog);
        g_entryDialogAnswer = -1;
        ClearWordLists();
        testsupport::InstallWordLists({"bad"}, {});
    }
    void TearDown() override {
        ReleaseNameEntryScenes();
        SetNameDialogStep(nullptr);
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        ClearWordLists();
        GetWordListDictionary().Clear(true);
        InputFixture::TearDown();
    }
    // Types the text (at most 31 bytes) and answers the dialog: the poll result.
    int32_t TypeAndAnswer(const char* text, int answer) {
        Text(text);
        g_entryDialogAnswer = answer;
        Frame();
        int32_t r = PollPlatoonName();
        g_entryDialogAnswer = -1;
        return r;
    }
};

TEST_F(PlatoonNameTest, AcceptedCancelledAndCutOnACharacter) {
    OpenPlatoonName();
    EXPECT_EQ(PollPlatoonName(), kInputOpen);
    EXPECT_EQ(TypeAndAnswer("!", 0), kInputConfirmed);
    EXPECT_EQ(FinishPlatoonName(), kInputClosed);
    EXPECT_STREQ(GetGameProgress().affiliationName, "Hounds!");

    OpenPlatoonName();
    EXPECT_EQ(TypeAndAnswer("x", 1), kInputCancelled);
    EXPECT_EQ(FinishPlatoonName(), kInputClosed);
    EXPECT_STREQ(GetGameProgress().affiliationName, "Hounds!");

    // 18 characters fit the field's limit; their 35 bytes are cut after the last whole character.
    std::memset(GetGameProgress().affiliationName, 0, sizeof(GameProgress::affiliationName));
    OpenPlatoonName();
    std::string typed = "a";
    for (int i = 0; i < 8; ++i) typed += "\xC3\xA9";
    Text(typed.c_str());
    std::string rest;
    for (int i = 0; i < 9; ++i) rest += "\xC3\xA9";
    typed += rest;
    EXPECT_EQ(TypeAndAnswer(rest.c_str(), 0), kInputConfirmed);
    FinishPlatoonName();
    EXPECT_EQ(std::string(GetGameProgress().affiliationName), typed.substr(0, 31));
}

TEST_F(PlatoonNameTest, RefusedNameLeavesTheStoredNameAndReportsTheRefusal) {
    OpenPlatoonName();
    EXPECT_EQ(TypeAndAnswer("!bad", 0), kInputRefused);  // "Hounds!bad": a whole filter word
    EXPECT_EQ(PollPlatoonName(), kInputClosed);
    EXPECT_EQ(FinishPlatoonName(), kInputRefused);
    EXPECT_STREQ(GetGameProgress().affiliationName, "Hounds");
}

TEST_F(PlatoonNameTest, TheScriptsEntryEndsWithTwoWhicheverWayAndReportsTheRefusalWhenTaken) {
    OpenPlatoonNameEntry();
    EXPECT_EQ(PollPlatoonNameEntry(), 1);
    Text("!bad");
    g_entryDialogAnswer = 0;
    Frame();
    EXPECT_EQ(PollPlatoonNameEntry(), 2) << "refused: ended";
    g_entryDialogAnswer = -1;
    EXPECT_EQ(TakePlatoonName(), kInputRefused);
    EXPECT_STREQ(GetGameProgress().affiliationName, "Hounds");

    OpenPlatoonNameEntry();
    g_entryDialogAnswer = 1;
    Frame();
    EXPECT_EQ(PollPlatoonNameEntry(), 2) << "left with Back: ended";
    g_entryDialogAnswer = -1;
    EXPECT_EQ(TakePlatoonName(), kInputClosed);
    EXPECT_STREQ(GetGameProgress().affiliationName, "Hounds");
}

}  // namespace
