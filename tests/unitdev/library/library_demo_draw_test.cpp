// The intermission's system and library window drawn over the demo skin with the demo's English system texts, on
// the recording context: the library page's seven entries with the one under the cursor highlighted, its
// description and its focus frame over the entry's pointer area; the system page's rows, gauges and the cursor bar
// one measured row pitch lower per row, the platoon name dimmed until the name may be changed.
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "draw2d/screen_fade.h"
#include "intermission/settings/settings_window.h"
#include "support/demo_draw_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"
#include "unitdev/library/library_window.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace librarydrawtest {
namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;
using namespace dialoginput;
using testsupport::kSystemCursorBar;
using testsupport::kSystemGaugeOn;
using testsupport::kSystemHighlight;
using testsupport::kSystemRowPitch;

// The demo skin's fills as the recorder sees them (the colour's bytes reversed, alpha left out).
constexpr uint32_t kFocusFrame = 0x40D0FFu;  // FFD040FF

class LibraryDemoDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        testsupport::StartAuxWindows();
        RegisterLibraryWindowClass();
    }
    void TearDown() override {
        testsupport::EndAuxWindows();
        StopScreenFade();
        DemoSkinDrawTest::TearDown();
    }

    // Opens the window as the intermission does and lets its slide in end.
    static KZT_UIT_SystemWindow_IM& Open(bool library) {
        EXPECT_TRUE(OpenIntermissionSystemWindow(library));
        auto* window = static_cast<KZT_UIT_SystemWindow_IM*>(GetAuxTaskMng().FindTaskByKind(kSystemWindowImTask));
        EXPECT_NE(window, nullptr);
        for (int i = 0; i < 40; ++i) Frame();
        Cues();
        return *window;
    }
    static void Frame(int key = -1) {
        if (key >= 0) Press(key);
        StepIntermissionOptions();
        ClearInput();
    }
    void Step(int key = -1) {
        recorder.Clear();
        Frame(key);
    }
};

TEST_F(LibraryDemoDrawTest, TheLibraryHighlightsTheEntryUnderTheCursorAndFramesItsArea) {
    KZT_UIT_SystemWindow_IM& window = Open(true);
    ASSERT_EQ(window.page, 1);
    // Entry, its label, its description, the pointer area's left and top.
    const struct {
        int32_t entry;
        const char* label;
        const char* description;
        float x, y;
    } cases[] = {
        {0, "Robot encyclopedia", "Look up the robots you have met.", -0.76f, -0.54f},
        {1, "Character encyclopedia", "Look up the characters you have met.", -0.76f, -0.27f},
        {2, "Glossary", "Look up the words of the story.", -0.76f, 0.0f},
        {3, "Names", "Look up the names of the story.", -0.76f, 0.278f},
        {4, "Sound select", "Listen to the music you have heard.", 0.03f, -0.42f},
        {5, "Flow chart", "Look back on the course of the story.", 0.03f, -0.143f},
        {6, "Hints", "See the hints you have seen again.", 0.03f, 0.128f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        window.rows[1] = c.entry;
        Step();
        for (const char* label : {"Library", "Robot encyclopedia", "Character encyclopedia", "Glossary", "Names",
                                  "Sound select", "Flow chart", "Hints"}) {
            EXPECT_TRUE(Drew(label)) << label << " in " << Text();
        }
        EXPECT_TRUE(Drew(c.description));
        EXPECT_EQ(Text(kSystemHighlight), c.label);
        const testsupport::FillBounds frame = Fill(kFocusFrame);
        ASSERT_EQ(frame.draws, 1) << "one focus frame";
        EXPECT_NEAR(frame.minX, c.x, 0.01f);
        EXPECT_NEAR(frame.minY, c.y, 0.01f);
        EXPECT_NEAR(frame.maxX - frame.minX, 0.73f, 0.02f);
    }
    // The Ok and Cancel glyphs: two key caps.
    const std::string drawn = Text();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '['), 2);

    window.rows[1] = 3;
    Step(kRight);  // the move table: 3 -> 0
    Step();
    EXPECT_EQ(Text(kSystemHighlight), "Robot encyclopedia");
}

TEST_F(LibraryDemoDrawTest, TheSystemPageDrawsItsRowsGaugesAndCursor) {
    KZT_UIT_SystemWindow_IM& window = Open(false);
    ASSERT_EQ(window.page, 0);
    EXPECT_NEAR(window.steps[0], kSystemRowPitch, 1e-4f) << "measured from the layout's text";
    window.values[0][0] = 0;
    window.values[0][1] = 4;
    window.values[0][2] = 8;
    window.values[0][4] = 0;
    Step();
    for (const char* text : {"System", "Voice", "Effects", "Music", "Music playback", "From the start", "Continue",
                             "Music for each unit", "Replace the preset music", "Change", "List cursor", "Keep",
                             "Forget", "Game mode", "Standard", "Beginner", "The volume of the voices."}) {
        EXPECT_TRUE(Drew(text)) << text << " in " << Text();
    }
    EXPECT_EQ(Fill(kSystemGaugeOn).draws, 1 + 5 + 9);
    const testsupport::FillBounds row0 = Fill(kSystemCursorBar);
    ASSERT_EQ(row0.draws, 1);
    EXPECT_NEAR(row0.CentreY(), -0.56f, 0.005f) << "row 0: -0.6 .. -0.52";
    // Without game flag 648 the platoon name is dimmed (brightness 64 of 256).
    const std::string dim = testsupport::DrawnAsciiWhere(recorder, [](uint32_t c) { return (c & 0xFFu) < 0x60u; });
    EXPECT_NE(dim.find("Platoon name"), std::string::npos) << dim;

    Step(kDown);
    Step(kDown);
    Step(kDown);  // past the separator
    Step();
    EXPECT_EQ(window.rows[0], 4);
    EXPECT_NEAR(Fill(kSystemCursorBar).CentreY() - row0.CentreY(), 4 * kSystemRowPitch, 0.004f);
    EXPECT_TRUE(Drew("Each theme starts from its beginning."));
    EXPECT_EQ(Text(kSystemHighlight), "From the start");

    GameFlagSet(648);
    Step();
    const std::string dimmed = testsupport::DrawnAsciiWhere(recorder, [](uint32_t c) { return (c & 0xFFu) < 0x60u; });
    EXPECT_EQ(dimmed.find("Platoon name"), std::string::npos) << "the name may be changed";
    GameFlagClear(648);
}

}  // namespace
}  // namespace librarydrawtest
