// Key help: the help rows of a key, the key-help window, the help-message pop-up's frame protocol and the
// game-mode prompt, with a small system-text dictionary and scripted input.
#include "base/memory.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "contentkit/skin_source.h"
#include "contentkit/text_block_writer.h"
#include "draw2d/skin/skin_fixture.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "support/se_requests.h"
#include "ui/tasks/task_fixture.h"
#include "ui/ui_tasks.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace uitasktest {
namespace {

using testing::ElementsAre;

constexpr uint64_t Bit(int n) { return uint64_t{1} << n; }

std::vector<int> RequestedSe() { return testsupport::RequestedSeCues(); }

class KeyHelpTest : public TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        const std::vector<contentkit::TextBlockEntry> entries = {
            {"HELP_A", {"Move", "Select", "Back", " ", "Menu"}, {0, 0, 0, 0}},
            {"HELP_A_HINTS", {"Cursor", "\u3000", "Close"}, {}},
            {"HELP_B", {"Other"}, {0, 0, 1, 0}},
            {"HELP_NO_LAYOUT", {"Nothing"}, {0, 0, 4, 0}},
            {"BTKW_GAMEMODE_BEGINNER", {"For beginners"}, {}},
        };
        const std::vector<uint8_t> block = contentkit::BuildTextBlock(entries);
        auto* bytes = static_cast<uint8_t*>(AlignedAlloc16(block.size()));
        std::memcpy(bytes, block.data(), block.size());
        SysTextDictionary& dictionary = GetMainSysTextDictionary();
        dictionary.Clear(true);
        const int32_t count = dictionary.Attach(bytes, static_cast<uint32_t>(block.size()));
        ASSERT_EQ(count, static_cast<int32_t>(entries.size()));
        dictionary.BuildIndex(static_cast<uint32_t>(count));
        ClearHelpMessage();
        ResetHelpMessageShown();
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(0);
    }
    void TearDown() override {
        ClearHelpMessage();
        ResetHelpMessageShown();
        GetMainSysTextDictionary().Clear(true);
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(0);
        TaskFixture::TearDown();
    }
    // The buttons pressed this frame.
    static void Press(uint64_t bits) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered = bits;
    }
    // One frame of the pop-up as the main sequence and the UI layer run it.
    static void PopUpFrame() {
        ResetKeyHelpHints();
        UpdateHelpMessage();
        RestoreHelpMessageInput();
    }
};

TEST_F(KeyHelpTest, BlankLinesLeaveTheirRowEmpty) {
    EXPECT_THAT(GetHelpRows("HELP_A", 10),
                ElementsAre(testing::StrEq("Move"), testing::StrEq("Select"), testing::StrEq("Back"), nullptr,
                            testing::StrEq("Menu"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    // A lone full-width space is blank as well; rows past the last line asked for stay empty.
    const auto hints = GetHelpRows("HELP_A_HINTS", 1);
    EXPECT_STREQ(hints[0], "Cursor");
    EXPECT_EQ(hints[1], nullptr);
    EXPECT_EQ(hints[2], nullptr);
    EXPECT_EQ(GetHelpRows(nullptr, 10)[0], nullptr);
}

TEST_F(KeyHelpTest, TheWindowReadsItsClosingButtonsFromTheFifthUpdate) {
    for (int bit : {0, 1, 24}) {
        KZT_UIT_KeyHelp window;
        ScriptedTask parent;
        window.Open(nullptr, nullptr);
        window.textKey = "HELP_A";
        window.parent = &parent;
        parent.skipThisFrame = 0;
        EXPECT_EQ(window.shown, 1);
        Press(Bit(bit));
        for (int update = 1; update <= 4; ++update) EXPECT_EQ(window.Update(0), kTaskKeepRunning) << bit;
        EXPECT_EQ(window.Update(0), kTaskFinished) << bit;
        EXPECT_EQ(parent.skipThisFrame, 1);
        window.Close(0);
        EXPECT_EQ(window.shown, 0);
        EXPECT_EQ(window.textKey, nullptr);
    }
    // Other buttons do not close it; with input off it waits.
    KZT_UIT_KeyHelp window;
    int32_t index = 7;
    window.Open(&index, nullptr);
    EXPECT_EQ(window.messageIndex, 7);
    window.textKey = "HELP_A";
    Press(Bit(2) | Bit(3));
    for (int update = 1; update <= 6; ++update) EXPECT_EQ(window.Update(0), kTaskKeepRunning);
    window.AddStateFlags(kTaskInputOff);
    Press(Bit(0));
    EXPECT_EQ(window.Update(0), kTaskKeepRunning);
}

TEST_F(KeyHelpTest, AWindowWithoutAHelpLayoutClosesAtOnce) {
    for (const char* key : {static_cast<const char*>(nullptr), "UNKNOWN_KEY", "HELP_NO_LAYOUT"}) {
        KZT_UIT_KeyHelp window;
        window.Open(nullptr, nullptr);
        window.textKey = key;
        EXPECT_EQ(window.Update(0), kTaskFinished) << (key != nullptr ? key : "null");
    }
}

TEST_F(KeyHelpTest, ThePopUpShowsTheLatestKeyOnceAndTakesTheMouseDuringTheFrame) {
    OpenHelpMessage("HELP_A");
    OpenHelpMessage("HELP_B");
    EXPECT_STREQ(GetHelpMessageRequest().textKey, "HELP_B");
    EXPECT_TRUE(IsHelpMessageShown());
    Press(Bit(1));
    for (int frame = 1; frame <= 4; ++frame) {
        ResetKeyHelpHints();
        EXPECT_EQ(GetMouseState().enabled, 0) << frame;  // the screens behind see no mouse
        EXPECT_EQ(GetInputManager().mouseEnabled, 0) << frame;
        UpdateHelpMessage();
        EXPECT_STREQ(GetKeyHelpWindow().textKey, "HELP_B");
        EXPECT_EQ(GetKeyHelpWindow().shown, 1);
        RestoreHelpMessageInput();
        EXPECT_EQ(GetMouseState().enabled, 1) << frame;
        EXPECT_EQ(GetInputManager().mouseEnabled, 1) << frame;
    }
    PopUpFrame();
    EXPECT_EQ(GetHelpMessageRequest().textKey, nullptr);
    EXPECT_EQ(GetKeyHelpWindow().shown, 0);
    EXPECT_FALSE(IsHelpMessageShown());
    // The decide sound of opening (one per frame's batch) and the cancel sound of closing.
    EXPECT_THAT(RequestedSe(), ElementsAre(18, 7));
    // Done: later frames neither show it again nor touch the mouse.
    PopUpFrame();
    ResetKeyHelpHints();
    EXPECT_EQ(GetKeyHelpWindow().shown, 0);
    EXPECT_EQ(GetMouseState().enabled, 1);
    EXPECT_EQ(GetHelpMessageRequest().inputLatched, 0);
}

TEST_F(KeyHelpTest, KeysTheSystemTextLacksAreRefused) {
    EXPECT_EQ(OpenHelpMessageWithResult("UNKNOWN_KEY"), -1);
    EXPECT_EQ(OpenHelpMessageWithResult(nullptr), -1);
    EXPECT_EQ(GetHelpMessageRequest().textKey, nullptr);
    EXPECT_FALSE(IsHelpMessageShown());
    EXPECT_TRUE(RequestedSe().empty());
    // So nothing is left darkening the screen.
    PopUpFrame();
    EXPECT_EQ(GetKeyHelpWindow().shown, 0);
}

TEST_F(KeyHelpTest, APopUpByIndexOnlyPlaysTheCancelSound) {
    // An index request has no text: done in its first frame.
    ClearHelpMessage();
    EXPECT_FALSE(IsHelpMessageIndexPending());
    EXPECT_TRUE(DrawHelpMessageByIndex(false, 3));
    EXPECT_EQ(GetKeyHelpWindow().shown, 0);
}

struct PromptCase {
    bool two;
    int32_t start;
    uint64_t pressed;
    int32_t choice;  // afterwards
    int result;
};

TEST_F(KeyHelpTest, GameModePromptKeys) {
    const PromptCase cases[] = {
        {false, 0, Bit(2), 2, -1}, {false, 2, Bit(3), 0, -1}, {false, 1, Bit(2), 0, -1},
        {true, 0, Bit(2), 1, -1},  {true, 1, Bit(3), 0, -1},  {false, 2, Bit(0), 2, 2},
        {false, 1, Bit(1), 1, -2}, {false, 1, 0, 1, -1},
    };
    for (const PromptCase& c : cases) {
        int32_t choice = c.start;
        Press(c.pressed);
        EXPECT_EQ(UpdateGameModePrompt(choice, c.two), c.result) << c.two << " " << c.start << " " << c.pressed;
        EXPECT_EQ(choice, c.choice) << c.two << " " << c.start << " " << c.pressed;
    }
}

TEST_F(KeyHelpTest, GameModePromptMouse) {
    MouseState& mouse = GetMouseState();
    int32_t choice = 2;
    // y' = 270 / 540 - 1 = -0.5: inside row 0 of three (-0.8 to -0.43).
    mouse.posY = 270;
    mouse.buttonsClicked = 1;
    EXPECT_EQ(UpdateGameModePrompt(choice, false), 0);
    EXPECT_EQ(choice, 0);
    // A move over row 1 (-0.39 to -0.02) selects it without choosing.
    mouse.buttonsClicked = 0;
    mouse.posY = 432;
    mouse.moved = 1;
    EXPECT_EQ(UpdateGameModePrompt(choice, false), -1);
    EXPECT_EQ(choice, 1);
    // Between the rows nothing changes; with the mouse off neither.
    mouse.posY = 318;  // y' = -0.411
    mouse.buttonsClicked = 1;
    EXPECT_EQ(UpdateGameModePrompt(choice, false), -1);
    mouse.posY = 270;
    mouse.enabled = 0;
    EXPECT_EQ(UpdateGameModePrompt(choice, false), -1);
    EXPECT_EQ(choice, 1);
    EXPECT_THAT(RequestedSe(), ElementsAre(18, 5));
}

// The demo skin holds what the help callbacks and the prompt draw into: in every help layout the key column (callback
// 1) and the hint column (callback 2) with their text sub-parts and a line pitch, and the prompt's rows.
TEST(DemoHelpLayouts, EveryHelpTypeAndThePromptHaveTheirParts) {
    contentkit::SkinBuilder builder;
    std::string error;
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    const std::string path =
        (source != nullptr ? std::string(source) + "/" : std::string()) + "content/demo/skin/skin.txt";
    ASSERT_TRUE(contentkit::ReadSkinSourceFile(path, builder, error)) << error;
    KZT_Skin* skin = skintest::Bind(builder);
    ASSERT_NE(skin, nullptr);
    struct Layout {
        const char* name;
        int keyTexts, hintTexts;  // text sub-parts the callbacks draw into
        bool pitch;               // rows one line pitch apart
    };
    const Layout layouts[] = {{"KZFK_Help_Key_PS3_a", 2, 1, true},
                              {"KZFK_Help_Key_PS3_b", 2, 1, true},
                              {"KZFK_Help_Key_PS3_c", 16, 7, false},
                              {"KZFK_Help_Key_PS3_d", 2, 1, true}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        SkinRecord part = skin->FindByName(2, layout.name);
        ASSERT_NE(part, nullptr);
        for (int callback : {1, 2}) {
            SkinRecord column = nullptr;
            for (int m = 0; SkinRecord sub = skin->FindSubPart(part, skinfmt::kTablePartGroup, m); ++m) {
                if (sub[15] == callback) column = sub;
            }
            ASSERT_NE(column, nullptr) << callback;
            SkinRecord group = skin->GetSubPartTarget(column);
            const int texts = callback == 1 ? layout.keyTexts : layout.hintTexts;
            for (int t = 0; t < texts; ++t) EXPECT_NE(skin->FindSubPart(group, skinfmt::kTableText, t), nullptr) << t;
            if (layout.pitch) {
                EXPECT_GT(GetLayoutLinePitch(skin->FindSubPart(group, skinfmt::kTableText, 0)), 0.05f);
            }
        }
    }
    const std::pair<const char*, int> prompts[] = {{"KZFK_LinkB_SinarioEntrance", 3},
                                                   {"KZFK_LinkB_SinarioEntrance_x2", 2}};
    for (const auto& [name, rows] : prompts) {
        SkinRecord part = skin->FindByName(2, name);
        ASSERT_NE(part, nullptr) << name;
        SkinRecord body = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, 0));
        ASSERT_NE(body, nullptr) << name;
        EXPECT_NE(skin->FindSubPart(body, skinfmt::kTableText, 0), nullptr) << name;
        for (int row = 0; row < rows; ++row) EXPECT_NE(skin->FindSubPart(body, skinfmt::kTablePartGroup, row), nullptr);
        EXPECT_EQ(skin->FindSubPart(body, skinfmt::kTablePartGroup, rows), nullptr) << name;
    }
    skintest::Unbind();
}

}  // namespace
}  // namespace uitasktest
