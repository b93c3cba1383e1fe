// Keywords in message lines: locating a marked word, the holder's titles and commentaries under the lock and
// clear rules, and the store of drawn keyword positions with its source records and list positions.
#include "dialogue/engine/scene_services.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/keyword_locator.h"
#include "dialogue/keywords/message_keyword_exec.h"
#include "dialogue/keywords/save_keyword_pos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/le_bytes.h"
#include "contentkit/scenario_file_writer.h"
#include "data/master/runtime_build.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/scenario/scenario_executor.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/widgets/widget_factory.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "encyclopedia/entries/spoiler_text.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/se_requests.h"
#include "support/stage_archive_fixture.h"

namespace {

using MtA::CSaveKeywordPos;
using MtA::KeywordHolderAtEvent;
using MtA::KeywordPosition;

// Two measures are checked side by side: column and length count characters that are shown, while
// byteOffset counts raw bytes with markers. A caller that mixes them up goes wrong as soon as a
// line has a second keyword or a character of several bytes.
TEST(KeywordLocateTest, ColumnsCountOnlyTheVisibleCharacters) {
    struct Case {
        const char* text;
        int32_t n;
        bool found;
        // Stays empty in the rows that expect no keyword; the loop leaves such a row before it
        // compares positions.
        KeywordPosition at;
    };
    // Positions worked by hand: {line, column, length, byte offset of the word in its line}.
    const Case cases[] = {
        {"ab$kwbCD$kwe", 0, true, {0, 2, 2, 6}},
        // The second keyword stands at raw column 12; the first one's two markers (8 characters) are not shown.
        {"a$kwbX$kwe b$kwbYZ$kwe", 1, true, {0, 4, 2, 16}},
        {"line one\nxy$kwb\xe3\x81\x82\xe3\x81\x84$kwe!", 0, true, {1, 2, 2, 6}},
        {"\xe3\x81\x82$kwbW$kwe", 0, true, {0, 1, 1, 7}},
        {"no keyword", 0, false, {}},
        {"$kwbopen only", 0, false, {}},
        {"$kwb$kwe", 0, false, {}},
        {"$kwbA$kwe", 1, false, {}},
    };
    // The second row traced: a, X, the space and b are shown before YZ, so the column is 4, while
    // its bytes start at 12 plus the 4 of the opening marker, 16. In the fourth row one three-byte
    // character and a marker give column 1 but byte 7. An unclosed marker, an empty word and an
    // index past the last keyword are all not found.
    for (const Case& c : cases) {
        MtA::Keyword keyword;
        keyword.SetText(c.text);
        KeywordPosition at;
        ASSERT_EQ(keyword.Locate(c.n, at), c.found) << c.text;
        if (!c.found) continue;
        EXPECT_EQ(at.line, c.at.line) << c.text;
        EXPECT_EQ(at.column, c.at.column) << c.text;
        EXPECT_EQ(at.length, c.at.length) << c.text;
        EXPECT_EQ(at.byteOffset, c.at.byteOffset) << c.text;
    }
    MtA::Keyword twice;
    twice.SetText("a$kwbX$kwe b$kwbYZ$kwe");
    KeywordPosition raw;
    // FindPosition gives the raw column, 12, with the first keyword's two markers still counted.
    // Locate takes those 8 characters off and gets 4.
    ASSERT_TRUE(twice.FindPosition(1, raw));
    EXPECT_EQ(raw.column, 12);
    EXPECT_STREQ(twice.GetWord(1), "YZ");
}

// Keyword records built from a keyword definition file, and command records whose keyword lists come from a Lua
// scene set, as the game reads both.
class KeywordHolderTest : public ::testing::Test {
protected:
    // Carried by the keyword Vault alone, and cleared again in TearDown because game flags outlast
    // a test.
    static constexpr int32_t kLockFlag = 77;
    // Four lines more than the 11 rows a commentary shows at most, so the text has to scroll.
    static constexpr const char* kFifteenLines = "L0\nL1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\nL10\nL11\nL12\nL13\nL14";

    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteSceneLuaUtility(folder_));
        // An earlier case's scenario load may have left the builder's wanted list full.
        vela::mt::KeywordDataBuilder::DestroyInstance();
        BuildKeywords();
        ResetGameProgress(0);
        // This value selects the commentary text: 0 gives the one before the first clear and 1 the
        // one after it. It belongs to the system progress, so it is set apart from the game
        // progress reset above.
        GetSystemProgress().playthroughData[0] = 0;
    }
    void TearDown() override {
        // Everything dropped here is shared by the process. The members folder_, tagged_ and file_
        // are destroyed only after TearDown returns, so the keyword texts and file bytes still
        // exist while their users go away.
        KeywordHolderAtEvent::DestroyInstance();
        CSaveKeywordPos::DestroyInstance();
        MtA::CGetKeywordSrcData::DestroyInstance();
        vela::mt::DataSetupByLuaCsFile::DestroyInstance();
        vela::mt::KeywordDataBuilder::DestroyInstance();
        rask::mt::DataOfRuntimeBuild::Destroy();
        DestroyStagePackages();
        ReleaseSpoilerBuffer();
        GetSystemProgress().playthroughData[0] = 0;
        GameFlagClear(kLockFlag);
    }

    void BuildKeywords() {
        std::vector<uint8_t> constants;
        for (uint32_t v : {0u, 0u, 5u}) contentkit::PutU32(constants, v);
        rask::mt::DataOfRuntimeBuild::Instance()->SetEncyclopediaTable(19, constants.data(), 3);
        const std::string tagged = std::string(kSpoilerMarker) + " Later.";
        // The definition below takes a plain character pointer, so the text is put into a member
        // that lasts as long as the fixture.
        tagged_ = tagged;
        // The last two texts of a row are the commentaries before and after the first clear, then
        // come the lock flag, with -1 for none, and the id that a line's list names. Core has the
        // marker with more text after it and Gate the marker alone, the two ways an after text can
        // build on the before text.
        const contentkit::KeywordDefinition keywords[] = {
            {{"Ion", "ion", "Before ion.", "After ion."}, -1, 0},
            {{"Core", "core", "Before core.", tagged_.c_str()}, -1, 1},
            {{"Gate", "gate", "Before gate.", std::string(kSpoilerMarker).c_str()}, -1, 2},
            {{"Vault", "vault", "Locked text.", "Locked text."}, kLockFlag, 3},
            {{"Long", "long", kFifteenLines, kFifteenLines}, -1, 4},
        };
        file_ = contentkit::BuildKeywordDefinitionFile(keywords);
        // The wanted ids are entered before Build reads the definition file. Id 9, used by a test
        // below, is left out of both and so stands for an unknown keyword.
        for (int32_t id = 0; id < 5; ++id) ASSERT_TRUE(vela::mt::KeywordDataBuilder::Instance()->AddWantedId(id));
        ASSERT_EQ(vela::mt::KeywordDataBuilder::Instance()->Build(file_.data(), file_.size()), 1);
    }

    // The commands of a scene set whose records carry the given lines and keyword lists.
    const EvSrcRecord* LoadLines(const std::string& records) {
        // The chunk supplies the two helpers that report a keyword list's size and ids, then one
        // scene closed by record 126. The given records are pasted right before that record, so
        // the last one must end with a comma or the Lua table will not parse.
        const std::string chunk = R"(
            function get_kwid_info(t) return #t, t end
            function get_each_kwid(t) for _, id in ipairs(t) do add_keyword_id(id) end end
            function GetScenarioDataFromLuaFile() return {{ )" + records + R"( {126} }} end
        )";
        // The checks here are EXPECT and not ASSERT because a fatal assertion needs a function
        // that returns void.
        EXPECT_TRUE(testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("st01", {{"sdemo", chunk}})}));
        vela::mt::DataSetupByLuaCsFile* setup = vela::mt::DataSetupByLuaCsFile::Instance();
        setup->LoadChunk("st01", "sdemo");
        // LoadChunk starts the load; the packages are pumped until it is done, and only then can
        // Run find the chunk.
        EXPECT_TRUE(testsupport::PumpStagePackages());
        EXPECT_TRUE(setup->Run("st01", 1, 1));
        // The commands come from the setup singleton, which TearDown destroys, so a test must not
        // keep the pointer beyond its own body.
        return setup->GetCommands();
    }

    testsupport::DataFolder folder_;
    std::string tagged_;
    std::vector<uint8_t> file_;
};

TEST_F(KeywordHolderTest, TitlesAndCommentariesFollowTheLockAndTheFirstClear) {
    const EvSrcRecord* lines = LoadLines(R"(
        {0, 0, 0, 0, "The $kwbIon$kwe and the $kwbCore$kwe.", 0, {0, 1, 2, 3, 9}},
        {0, 0, 0, 0, "No list."},
    )");
    KeywordHolderAtEvent& holder = *KeywordHolderAtEvent::Instance();
    // A record without a keyword list is refused and the count stays 0, so callers can use the
    // result to tell whether there is anything to open.
    EXPECT_FALSE(holder.SetRecord(&lines[1]));
    EXPECT_EQ(holder.Count(0), 0);
    ASSERT_TRUE(holder.SetRecord(&lines[0]));
    // The count is the length of the list, 5, and not the number of marked words in the text,
    // which is 2.
    ASSERT_EQ(holder.Count(0), 5);
    EXPECT_EQ(holder.Count(1), 0);
    // A record number outside the range gives 0, just as an empty one does.
    EXPECT_EQ(holder.Count(16), 0);

    EXPECT_STREQ(holder.GetTitle(0, 1), "Core");
    EXPECT_STREQ(holder.GetCommentary(0, 1), "Before core.") << "before the first clear";
    EXPECT_EQ(holder.GetTitle(0, 3), nullptr) << "locked while flag 77 is clear";
    EXPECT_EQ(holder.GetCommentary(0, 3), nullptr);
    // Index 4 is inside the list but names id 9, which has no record; index 5 is past the list.
    // Both give null, as a locked keyword does, so a caller must handle a null title even below
    // Count().
    EXPECT_EQ(holder.GetTitle(0, 4), nullptr) << "an unknown id";
    EXPECT_EQ(holder.GetTitle(0, 5), nullptr);
    // The record is not set again after the flag changes: the lock is looked up when a title is
    // asked for, and the first clear below works in the same way.
    GameFlagSet(kLockFlag);
    EXPECT_STREQ(holder.GetTitle(0, 3), "Vault");
    EXPECT_STREQ(holder.GetCommentary(0, 3), "Locked text.");

    GetSystemProgress().playthroughData[0] = 1;
    EXPECT_STREQ(holder.GetCommentary(0, 0), "After ion.");
    // The marker is replaced by the before text, so 'Before core.' and ' Later.' join into one
    // commentary. With nothing behind the marker, as for Gate, the before text is left as it is.
    EXPECT_STREQ(holder.GetCommentary(0, 1), "Before core. Later.") << "the tag continues the before-clear text";
    EXPECT_STREQ(holder.GetCommentary(0, 2), "Before gate.") << "the tag alone";

    // The word is cut from the marked text of the line, whereas GetTitle goes through the id list
    // to the keyword's record; here they happen to agree.
    EXPECT_STREQ(holder.GetWord(0, 1), "Core");
    KeywordPosition at;
    ASSERT_TRUE(holder.Locate(0, 1, at));
    // Counted out: 'The ' is 4, 'Ion' makes 7, ' and ' 12 and 'the ' 16. The markers around Ion
    // are left out of the count.
    EXPECT_EQ(at.column, 16) << "'The Ion and the ' is 16 visible characters";
    EXPECT_FALSE(holder.Locate(1, 0, at));
}

TEST_F(KeywordHolderTest, StoredPositionsKnowTheirRecordAndListPlace) {
    const EvSrcRecord* lines = LoadLines(R"(
        {0, 0, 0, 0, "$kwbIon$kwe", 0, {0}},
        {0, 0, 0, 0, "$kwbCore$kwe $kwbGate$kwe $kwbIon$kwe", 0, {1, 2, 0}},
    )");
    CSaveKeywordPos& store = *CSaveKeywordPos::Instance();
    MessageTextStyle style;
    style.sizes[MessageTextStyle::kSpacing1] = 20;
    style.sizes[MessageTextStyle::kPitch1] = 30;
    // Add has no argument for the line a word comes from; it takes the record set here. Set must
    // therefore come before the words of a line, and again when the line changes.
    MtA::CGetKeywordSrcData::Instance()->Set(&lines[0]);
    ASSERT_EQ(store.Add("Ion", style, 10, 40), CSaveKeywordPos::kStored);
    MtA::CGetKeywordSrcData::Instance()->Set(&lines[1]);
    for (const char* word : {"Core", "Gate", "Ion"}) ASSERT_EQ(store.Add(word, style, 0, 70), CSaveKeywordPos::kStored);
    MtA::CGetKeywordSrcData::Instance()->Clear();
    // An empty word is refused and uses up no entry, so the count stays at the four words stored
    // above.
    EXPECT_EQ(store.Add("", style, 0, 0), CSaveKeywordPos::kNoWord);
    EXPECT_EQ(store.Count(), 4);

    const MtA::SavedKeywordPos* first = store.Get(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, 40);
    EXPECT_EQ(first->length, 6);
    EXPECT_EQ(first->charSpacing, 20);
    EXPECT_EQ(first->linePitch, 30);
    EXPECT_EQ(first->source, &lines[0]);
    // Ion is third in the list {1, 2, 0}, hence place 2. The same word in entry 0 belongs to
    // another record, so the title alone would not tell the two apart.
    EXPECT_EQ(store.Get(3)->keywordIndex, 2) << "the list place whose title is the word";
    EXPECT_EQ(store.Get(4), nullptr);
    EXPECT_EQ(store.Get(-1), nullptr);
    // Null comes back both past the stored count and past the 256 entries the store can hold, and
    // for a negative number too.
    EXPECT_EQ(store.Get(256), nullptr);

    // Entry 0: a one-id list. Entries 1..3: their places counted back to the entry of the other record.
    const char* titles[] = {"Ion", "Core", "Gate", "Ion"};
    for (int32_t n = 0; n < 4; ++n) {
        // Entry 3 traced: entries 2 and 1 have the same source and entry 0 another, so it is two
        // after the first of its line. Place 2 of {1, 2, 0} is id 0, Ion. This relies on the words
        // of a line being stored together and in list order.
        const vela::mt::KeywordRecord* keyword = store.GetKeywordRecord(n);
        ASSERT_NE(keyword, nullptr) << n;
        EXPECT_STREQ(keyword->texts[vela::mt::kKeywordName], titles[n]) << n;
    }
    EXPECT_EQ(store.GetKeywordRecord(4), nullptr);

    // While locked, the store turns a valid word away with its own result code, so a caller can
    // tell a lock from a full store.
    store.SetLocked(true);
    EXPECT_EQ(store.Add("Ion", style, 0, 0), CSaveKeywordPos::kLocked);
    store.SetLocked(false);
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.Get(0), nullptr);
}

// The executors stepped frame by frame with the input a frame leaves, and the sound effects they ask for.
class KeywordExecTest : public KeywordHolderTest {
protected:
    void SetUp() override {
        KeywordHolderTest::SetUp();
        GetSoundManager().Shutdown();
        OpenSoundGate();
        // Style record 14 is shared by the process, so it is copied before the lines below change
        // it and put back in TearDown.
        saved_ = *GetStyleRecordAt(14);
        // The commentary style as a skin fills it: a 300-pixel box with a 20-pixel pitch holds 15 rows.
        GetStyleRecordAt(14)->boxTop = -150;
        GetStyleRecordAt(14)->boxBottom = 150;
        GetStyleRecordAt(14)->sizes[MessageTextStyle::kPitch1] = 20;
        Input(0);
    }
    void TearDown() override {
        Input(0);
        *GetStyleRecordAt(14) = saved_;
        // The executors go before the base TearDown, which destroys the keyword holder and the
        // position store they work with.
        MtA::KeywordExec::DestroyInstance();
        MtA::KeywordExecAtBackLog::DestroyInstance();
        GetSoundManager().Shutdown();
        KeywordHolderTest::TearDown();
    }
    // Writes the complete input of one frame, including a wheel and clicks of zero, so nothing
    // from the step before leaks in. A test that needs the wheel has to set it after this call.
    static void Input(uint64_t triggered, uint64_t repeated = 0) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.mouseEnabled = 1;
        input.triggered = triggered;
        input.repeated = repeated;
        input.held = 0;
        // The wheel and the clicks count only with the mouse on.
        GetMouseState().enabled = 1;
        GetMouseState().wheel = 0;
        GetMouseState().buttonsClicked = 0;
    }
    // The shifted one is 64 bits wide, since the input masks are and an action number may be above
    // 31.
    static uint64_t Bit(int action) { return uint64_t{1} << action; }
    // One frame of the executor with the input; the input is gone afterwards.
    static int32_t Frame(MtA::KeywordExec& exec, const EvSrcRecord* line, uint64_t triggered = 0, uint64_t repeated = 0) {
        Input(triggered, repeated);
        const int32_t result = exec.Run(line);
        // Clears the press once the step is over, so a later call to Run sees a key only when the
        // test gives it one.
        Input(0);
        return result;
    }
    static std::vector<int> Cues() {
        std::vector<int> cues = testsupport::RequestedSeCues();
        // Reading the cues also empties them: the sound manager is restarted, so the next call
        // reports just what was requested since. A bare Cues() in a test throws away sounds that
        // are of no interest there.
        GetSoundManager().Shutdown();
        OpenSoundGate();
        return cues;
    }

    MessageTextStyle saved_;
};

// The commentary window's marker lives exactly as long as the message executor.
TEST_F(KeywordExecTest, TheCommentaryMarkerComesAndGoesWithTheMessageExecutor) {
    // An earlier user may have left the executor alive, so it is destroyed first to start from a
    // known state.
    DestroyMessageKeywordExec();
    EXPECT_FALSE(MtA::KeywordCommentaryWindow::Exists());
    MtA::KeywordExec::Instance();
    EXPECT_TRUE(MtA::KeywordCommentaryWindow::Exists());
    MtA::KeywordExec::Instance();
    EXPECT_TRUE(MtA::KeywordCommentaryWindow::Exists());
    DestroyMessageKeywordExec();
    EXPECT_FALSE(MtA::KeywordCommentaryWindow::Exists());
}

TEST_F(KeywordExecTest, OneKeywordOpensItsCommentaryAtOnceAndCancelClosesIt) {
    const EvSrcRecord* lines = LoadLines(R"(
        {0, 0, 0, 0, "The $kwbIon$kwe.", 0, {0}},
        {0, 0, 0, 0, "No keyword."},
    )");
    MtA::KeywordExec& exec = *MtA::KeywordExec::Instance();
    // The open action alone is not enough: without a keyword list the executor stays idle.
    EXPECT_EQ(Frame(exec, &lines[1], Bit(kActionBacklog)), MtA::KeywordExec::kRunIdle) << "nothing to open";
    EXPECT_EQ(Frame(exec, &lines[0]), MtA::KeywordExec::kRunIdle) << "no open action";

    // With a single keyword there is nothing to choose, so the list state is passed over. The
    // press starts the opening, and two more frames lead to the view state.
    EXPECT_EQ(Frame(exec, &lines[0], Bit(kActionBacklog)), MtA::KeywordExec::kRunGoing);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(Frame(exec, &lines[0]), MtA::KeywordExec::kRunGoing);  // the highlight, then the commentary's load
    EXPECT_EQ(Frame(exec, &lines[0]), MtA::KeywordExec::kRunGoing);
    EXPECT_TRUE(exec.HasOpened());
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kView);
    EXPECT_EQ(exec.TotalLines(), 1);
    // The smaller of two limits counts: the box of 300 pixels at a pitch of 20 has room for 15
    // rows, but 11 is the most that are used. The commentary's single line does not reduce this
    // number.
    EXPECT_EQ(exec.Rows(), 11) << "15 rows fit, 11 at most";
    EXPECT_EQ(Frame(exec, &lines[0]), MtA::KeywordExec::kRunGoing);
    // HasOpened is true for just the frame in which the commentary opens; code that reacts to it
    // has to look in every frame or it misses the signal.
    EXPECT_FALSE(exec.HasOpened()) << "a signal of one step";
    EXPECT_NE(exec.State().flags & MtA::KeywordExec::kCommentaryShown, 0u);

    // Cancel ends the run within the same frame. IsClosing is still true while IsRunning is
    // already false, so the two must not be treated as opposites.
    EXPECT_EQ(Frame(exec, &lines[0], Bit(kActionCancel)), MtA::KeywordExec::kRunIdle);
    EXPECT_TRUE(exec.IsClosing());
    EXPECT_FALSE(exec.IsRunning());
    EXPECT_EQ(Cues(), std::vector<int>{7});
}

// The message layer's run goes through the encyclopedia's link control, which runs the message executor: the key
// opens the line's one keyword at once, the commentary opens two frames later and cancel closes it.
TEST_F(KeywordExecTest, TheMessageLayersRunOpensTheKeywordThroughTheLinkControl) {
    const EvSrcRecord* lines = LoadLines(R"(
        {0, 0, 0, 0, "The $kwbIon$kwe.", 0, {0}},
    )");
    using Facade = rask::mt::KeywordExec;
    ControlEncyclopedicExe::DestroyInstance();
    // The control is created anew, enabled and given open input before its first run, so no row or
    // executor is left over from earlier use.
    ControlEncyclopedicExe::OnEnable();
    ControlEncyclopedicExe::OnInputOpen();
    ASSERT_TRUE(MtA::KeywordHolderAtEvent::Instance()->SetRecord(&lines[0]));  // as the engine holds each line
    // The counterpart of Frame, but through the facade, whose results here are 1 for idle and 2
    // for running.
    auto run = [&](uint64_t triggered) {
        Input(triggered);
        const int32_t result = Facade::Run(&lines[0]);
        Input(0);
        return result;
    };
    EXPECT_EQ(run(0), 1) << "no key: the control stays idle";
    // kStateCount is the state of an executor that has not run yet, which proves that the control
    // did not pass the idle frame on to it.
    EXPECT_EQ(MtA::KeywordExec::Instance()->CurrentState(), MtA::KeywordExec::kStateCount) << "never run";

    EXPECT_EQ(run(Bit(kActionBacklog)), 2);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(ControlEncyclopedicExe::Instance()->GetCursorExecutor(), MtA::KeywordExec::Instance());
    // The control hands the key to the executor within the same frame, so no frame is lost
    // compared with running the executor directly: enter now, open two frames later.
    EXPECT_EQ(MtA::KeywordExec::Instance()->CurrentState(), MtA::KeywordExec::kEnter);
    EXPECT_EQ(run(0), 2);
    EXPECT_FALSE(Facade::HasOpened());
    EXPECT_EQ(run(0), 2);
    EXPECT_TRUE(Facade::HasOpened()) << "the commentary opened in this frame";
    EXPECT_TRUE(Facade::IsActive());
    EXPECT_TRUE(Facade::IsPending());
    EXPECT_EQ(run(0), 2);
    EXPECT_FALSE(Facade::HasOpened());

    // The executor's end reaches the control in the same frame, so the facade goes straight from 2
    // to 1, and neither pending nor active stays set.
    EXPECT_EQ(run(Bit(kActionCancel)), 1) << "closed: the executor and the control are idle";
    EXPECT_EQ(Cues(), std::vector<int>{7});
    EXPECT_FALSE(Facade::IsPending());
    EXPECT_FALSE(Facade::IsActive());
    EXPECT_EQ(ControlEncyclopedicExe::Instance()->Row(), 0);
    Facade::DestroyInstance();
    ControlEncyclopedicExe::DestroyInstance();
}

TEST_F(KeywordExecTest, WithThreeKeywordsNextWrapsAndCancelClosesTheList) {
    const EvSrcRecord* lines = LoadLines(R"(
        {0, 0, 0, 0, "$kwbIon$kwe, $kwbCore$kwe and $kwbVault$kwe", 0, {0, 1, 3}},
    )");
    MtA::KeywordExec& exec = *MtA::KeywordExec::Instance();
    ASSERT_EQ(Frame(exec, lines, Bit(kActionBacklog)), MtA::KeywordExec::kRunGoing);
    // More than one keyword leads to the list first; no commentary opens until a keyword is
    // confirmed there.
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kList);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    // From 0 the selection goes to 1, to 2 and round to 0. Cues() empties the requests on each
    // pass, so a single 5 means one sound for each step.
    for (int32_t expected : {1, 2, 0}) {
        Frame(exec, lines, Bit(kActionNext));
        EXPECT_EQ(exec.Selected(), expected);
        EXPECT_EQ(Cues(), std::vector<int>{5}) << expected;
    }
    Frame(exec, lines, Bit(kActionPrevious));
    EXPECT_EQ(exec.Selected(), 2) << "back from the first to the last";
    EXPECT_EQ(Cues(), std::vector<int>{5});

    // The locked third keyword: its commentary opens as a frame without title or lines.
    Frame(exec, lines, Bit(kActionBacklog));
    // From the list the commentary opens in the frame of the press, without the highlight frame
    // that a single keyword has. A locked keyword opens too, so drawing code must cope with a null
    // title and 0 lines.
    EXPECT_TRUE(exec.HasOpened());
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kListLoad);
    EXPECT_EQ(exec.GetTitle(2), nullptr);
    EXPECT_EQ(exec.TotalLines(), 0);
    Frame(exec, lines);
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kListView);
    // In the view, Next moves the selection with the same wrap, from 2 to 0, and loads that
    // keyword's text; the total of 1 line is Ion's commentary.
    Frame(exec, lines, Bit(kActionNext));
    EXPECT_EQ(exec.Selected(), 0) << "Next pages to the next keyword's commentary";
    EXPECT_EQ(exec.TotalLines(), 1);
    Cues();

    // Cancel goes back one level at a time: the first press returns to the list and keeps the run
    // going, the second ends it.
    EXPECT_EQ(Frame(exec, lines, Bit(kActionCancel)), MtA::KeywordExec::kRunGoing);
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kList) << "the commentary closes back to the list";
    EXPECT_TRUE(exec.IsClosing());
    EXPECT_EQ(Cues(), std::vector<int>{7});
    EXPECT_EQ(Frame(exec, lines, Bit(kActionCancel)), MtA::KeywordExec::kRunIdle);
    EXPECT_FALSE(exec.HasOpened());
    EXPECT_EQ(Cues(), std::vector<int>{7});
}

TEST_F(KeywordExecTest, AFifteenLineCommentaryScrollsUntilItsLastLineShows) {
    const EvSrcRecord* lines = LoadLines(R"( {0, 0, 0, 0, "$kwbLong$kwe", 0, {4}}, )");
    MtA::KeywordExec& exec = *MtA::KeywordExec::Instance();
    // Three frames with the key in the first one only: enter, load, view.
    for (int i = 0; i < 3; ++i) Frame(exec, lines, i == 0 ? Bit(kActionBacklog) : 0);
    ASSERT_EQ(exec.CurrentState(), MtA::KeywordExec::kView);
    EXPECT_EQ(exec.FirstLine(), 0);
    EXPECT_EQ(exec.Rows(), 11) << "lines 0 to 10";
    EXPECT_EQ(exec.TotalLines(), 15);
    // The scroll key acts through the repeated input. Six steps are two more than there is room
    // for: the first line stops at 15 lines less 11 rows, which is 4.
    for (int i = 0; i < 6; ++i) Frame(exec, lines, 0, Bit(kActionDown));
    EXPECT_EQ(exec.FirstLine(), 4) << "lines 4 to 14: the last line is shown";
    GetMouseState().wheel = 1;  // turned up
    // Run is called directly because Frame would go through Input and set the wheel back to 0.
    exec.Run(lines);
    EXPECT_EQ(exec.FirstLine(), 3);
}

TEST_F(KeywordExecTest, TheBackLogExecutorOpensOverTheStoredPositions) {
    const EvSrcRecord* lines = LoadLines(R"(
        {0, 0, 0, 0, "$kwbIon$kwe", 0, {0}},
        {0, 0, 0, 0, "$kwbCore$kwe", 0, {1}},
    )");
    MtA::CSaveKeywordPos& store = *MtA::CSaveKeywordPos::Instance();
    MessageTextStyle style;
    style.sizes[MessageTextStyle::kSpacing1] = 20;
    for (int i = 0; i < 2; ++i) {
        MtA::CGetKeywordSrcData::Instance()->Set(&lines[i]);
        // The two words are stored at y 40 and 70 with different source lines; the checks below
        // tell the entries apart by these values.
        ASSERT_EQ(store.Add(i == 0 ? "Ion" : "Core", style, 100, 40 + 30 * i), CSaveKeywordPos::kStored);
    }
    MtA::CGetKeywordSrcData::Instance()->Clear();

    MtA::KeywordExecAtBackLog& exec = *MtA::KeywordExecAtBackLog::Instance();
    // As a link executor, before it opens: a link per stored position, ordered by its y.
    rask::mt::BaseEncyclopedicExe& links = exec;
    // The links can be read before the executor opens, so the link control can sort them while
    // nothing is shown.
    EXPECT_EQ(links.GetLinkCount(), 2);
    float key = 0;
    ASSERT_TRUE(links.GetLinkSortKey(1, key));
    EXPECT_FLOAT_EQ(key, 70.0f);
    EXPECT_FALSE(links.GetLinkSortKey(2, key));
    EXPECT_FALSE(links.IsBusy());

    // No line is passed: this executor takes its words and their source lines from the store.
    ASSERT_EQ(Frame(exec, nullptr, Bit(kActionBacklog)), MtA::KeywordExec::kRunGoing);
    EXPECT_TRUE(links.IsBusy());
    EXPECT_TRUE(links.IsSelecting()) << "opened in this frame";
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kList) << "two positions: the list";
    EXPECT_EQ(exec.OpenedCount(), 2);
    int32_t y = 0;
    EXPECT_TRUE(exec.GetPositionY(1, y));
    EXPECT_EQ(y, 70);
    EXPECT_FALSE(exec.GetPositionY(2, y));

    Frame(exec, nullptr, Bit(kActionNext));
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    exec.GetHighlightRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 100);
    // Entry 1 is stored at y 70 and the rectangle begins at 73. Its width of 80 is the fallback
    // for a word whose drawn width is unknown: four characters times 20.
    EXPECT_EQ(y0, 73) << "three below the stored y";
    EXPECT_EQ(x1 - x0, 80) << "nothing measured (no font): four characters at spacing 20";
    // Comparing with a std::string compares the characters; two plain pointers would compare only
    // the addresses.
    EXPECT_EQ(exec.GetTitle(exec.Selected()), std::string("Core"));
    Frame(exec, nullptr, Bit(kActionBacklog));
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kListView);
    EXPECT_TRUE(exec.HasOpened());
    // Opening puts the source record of the stored word into the holder, and the commentary is
    // then read from there by the usual lock and clear rules.
    EXPECT_EQ(MtA::KeywordHolderAtEvent::Instance()->Record(0), &lines[1]) << "the holder takes the word's line";
    Cues();

    Frame(exec, nullptr, Bit(kActionCancel));
    EXPECT_EQ(exec.CurrentState(), MtA::KeywordExec::kList);
    EXPECT_EQ(Cues(), std::vector<int>{7});
    EXPECT_EQ(Frame(exec, nullptr, Bit(kActionCancel)), MtA::KeywordExec::kRunIdle);
    // Ending the run drops the opened positions, but not the store itself, which is why it is
    // cleared separately below before the last check.
    EXPECT_EQ(exec.OpenedCount(), 0);
    EXPECT_EQ(Cues(), std::vector<int>{7}) << "the list's second cancel sound is the same cue in one frame";

    store.Clear();
    EXPECT_EQ(Frame(exec, nullptr, Bit(kActionBacklog)), MtA::KeywordExec::kRunIdle) << "no stored positions";
}

TEST_F(KeywordExecTest, TheHighlightStandsAtTheVisibleColumnOrThePlacedX) {
    const EvSrcRecord* lines = LoadLines(R"(
        {0, 0, 0, 0, "a $kwbIon$kwe b $kwbCore$kwe", 0, {0, 1}},
        {1, 0, 0, 0, "line one\nab $kwbGate$kwe", 0, {2}},
    )");
    // Positions pushed for drawn words take priority over computed ones, so any that remain would
    // hide the column arithmetic tested first.
    rask::mt::KeywordExec::DestroyInstance();  // no keyword placed by a drawn text
    // The story-demo window position flag clear: the lower window's keywords are drawn 360 pixels lower.
    const bool flagWas = rask::mt::SDemoWindowPositionInfo::Instance()->GetPositionFlag();
    // The flag can only be toggled and is shared by the process, so its old value is kept and
    // restored at the end.
    if (flagWas) rask::mt::SDemoWindowPositionInfo::Toggle();
    ASSERT_FALSE(rask::mt::SDemoWindowPositionInfo::Instance()->GetPositionFlag());
    MtA::KeywordExec& exec = *MtA::KeywordExec::Instance();
    struct Case {
        const EvSrcRecord* line;
        int32_t selected;
        const MessageTextStyle* style;  // a map event: the alternative body style for the lower window
        // The column and row are the visible place of the word in its text, and lowered is the
        // number of pixels added to y.
        int32_t column, row, lowered;
    };
    const Case cases[] = {
        {&lines[0], 1, GetMapBodyStyleAlt(), 8, 0, 360},  // "a Ion b " (raw column 16 less two markers)
        {&lines[1], 0, GetMapBodyStyle(), 3, 1, 0},
    };
    for (const Case& c : cases) {
        exec.Run(c.line);
        // The rectangle is worked out from the line in the holder and the selection, so both are
        // put in place by hand. ResetHighlight then makes the executor compute it anew instead of
        // keeping the one from the pass before.
        ASSERT_TRUE(MtA::KeywordHolderAtEvent::Instance()->SetRecord(c.line));
        exec.State().selected = static_cast<uint8_t>(c.selected);
        exec.ResetHighlight();
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        exec.GetHighlightRect(x0, y0, x1, y1);
        // For the first case, 'a ' gives 2, 'Ion' 5 and ' b ' 8, so x is the style's x plus 8
        // spacings. In the second, 'ab ' on the second line gives column 3, and y moves down by
        // one pitch.
        EXPECT_EQ(x0, c.style->x + c.column * c.style->Spacing1()) << c.line->text;
        EXPECT_EQ(y0, c.style->y + c.row * c.style->Pitch1() + 1 + c.lowered) << c.line->text;
    }
    // The line in the holder is still the second one, with its one keyword selected, so this
    // position belongs to Gate and replaces the computed x.
    rask::mt::KeywordExec::Instance()->PushKeywordPosition({0, 555});
    exec.ResetHighlight();
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    exec.GetHighlightRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 555) << "the x where the text placed the keyword";
    ASSERT_TRUE(exec.GetHighlightRectAt(0, x0, y0, x1, y1));
    EXPECT_EQ(x0, 555) << "the one keyword of the held line";
    EXPECT_FALSE(exec.GetHighlightRectAt(1, x0, y0, x1, y1)) << "past the count";
    // The same rectangle as the link control reads it, in floats.
    float left = 0, top = 0, right = 0, bottom = 0;
    // The link control's query agrees with GetHighlightRectAt in its range as well: index 1 fails
    // in both, as the held line has one keyword.
    ASSERT_TRUE(exec.GetLinkRect(0, nullptr, left, top, right, bottom));
    EXPECT_FLOAT_EQ(left, 555.0f);
    EXPECT_FLOAT_EQ(bottom, static_cast<float>(y1));
    EXPECT_FALSE(exec.GetLinkRect(1, nullptr, left, top, right, bottom));
    EXPECT_EQ(exec.GetLinkCount(), 1);
    // Dimmed or not, the highlight is the keyword widget's preset colour over the same rectangle.
    vela::mt::Widget& widget = *vela::mt::WidgetFactory::Instance()->GetKeywordHighlightWidget();
    for (const bool dim : {true, false}) {
        // Both corners are overwritten before the draw, so the values found afterwards come from
        // this call and not from the pass before.
        widget.SetCorner(0, {0.0f, 0.0f, 65535.0f});
        widget.SetCorner(1, {0.0f, 0.0f, 65535.0f});
        ASSERT_TRUE(exec.DrawHighlightAt(0, dim));
        EXPECT_EQ(widget.GetCorner(0).colour, 0xC0C81C69u) << dim;
        EXPECT_EQ(widget.GetCorner(0).position.x, 555.0f) << dim;
        EXPECT_EQ(widget.GetCorner(1).position.y, static_cast<float>(y1)) << dim;
    }
    rask::mt::KeywordExec::DestroyInstance();
    if (flagWas) rask::mt::SDemoWindowPositionInfo::Toggle();
}

TEST_F(KeywordHolderTest, TheStoreTakes256WordsAndThenRefuses) {
    CSaveKeywordPos& store = *CSaveKeywordPos::Instance();
    const MessageTextStyle style;
    // The same word is stored 256 times: duplicates are not merged, and the running x shows which
    // entry holds which call.
    for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(store.Add("w", style, i, 0), CSaveKeywordPos::kStored) << i;
    // A full store refuses the new word and keeps the old ones, as the last entry's x of 255
    // shows.
    EXPECT_EQ(store.Add("w", style, 0, 0), CSaveKeywordPos::kFull);
    EXPECT_EQ(store.Get(255)->x, 255);
    // Clear makes the entries free again, so the next word is stored at entry 0 and not behind the
    // old ones.
    store.Clear();
    EXPECT_EQ(store.Add("again", style, 5, 0), CSaveKeywordPos::kStored);
    EXPECT_EQ(store.Get(0)->x, 5) << "the first free entry of the kept blocks";
}

}  // namespace
