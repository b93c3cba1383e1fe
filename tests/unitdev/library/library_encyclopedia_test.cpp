// The intermission's library over the demo's encyclopedia, with the encyclopedia's start, step and close registered
// as the program registers them: each of the four dictionary rows opens its index (the characters, robots and
// keywords in the intermission's kind, the works in the library kind), "Cancel" closes it with its fade and the
// library's window wakes again with the encyclopedia released.
#include "unitdev/library/library_window.h"

#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "data/scenario/keyword_data_builder.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "encyclopedia/pages/page_bindings.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_fading.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/page_test_dictionary.h"
#include "encyclopedia/entries/seen_bits.h"
#include "intermission/settings/settings_window.h"
#include "support/data_folder.h"
#include "support/scripted_services.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"
#include "unitdev/records/records_input.h"
#include "unitdev/status/status_encyclopedia.h"

#include <gtest/gtest.h>

#include <string>

namespace library_encyclopedia_test {

// Runs the real encyclopedia inside the library's executor entry, one simulated frame at a time.
// SetUp puts the three encyclopedia calls where the library looks for them; a key given to Frame
// reaches the window, whose entry fades out, starts the encyclopedia and steps it until Cancel
// ends it. What the test sees comes from shared state: the auxiliary task manager, the screen fade
// and the director's current page. Because these outlive a test, TearDown closes the tasks before
// the encyclopedia they step, then puts the saved calls back.
class LibraryEncyclopediaTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(encytest::UseEnglishDemoContent(folder_, error)) << error;
        // Ids 0 to 31 count as seen in the robot, character and keyword sets; the works get no
        // bits here.
        for (int32_t i = 0; i < 32; ++i) {
            seen_bits::Set(seen_bits::RobotBits(), i);
            seen_bits::Set(seen_bits::CharacterBits(), i);
            seen_bits::Set(seen_bits::KeywordBits(), i);
        }
        testsupport::InstallScriptedServices();
        InitUITaskSystem();
        RegisterLibraryWindowClass();
        GetGameProgress() = GameProgress{};
        // The old calls must be read before the next line replaces them, or TearDown would have
        // nothing to put back.
        saved_ = GetStatusEncyclopediaCalls();
        SetStatusEncyclopediaCalls({StartEncyclopedia, StepEncyclopedia, CloseEncyclopedia});
        recordstest::ClearInput();
    }
    void TearDown() override {
        GetAuxTaskMng().CloseAll();
        GetAuxTaskMng().Reset();
        // A passing test has closed the encyclopedia already; this call covers one that stopped at
        // a failed ASSERT with a page still open.
        CloseEncyclopedia();
        MtA::Ency::Fading::DestroyInstance();
        SetStatusEncyclopediaCalls(saved_);
        StopScreenFade();
        recordstest::ClearInput();
        SetMainSequenceServices(DefaultMainSequenceServices());
        vela::mt::KeywordDataBuilder::DestroyInstance();
        encytest::ReleaseDemoPageState();
        GetSystemProgress().language = 0;
    }
    // One frame: the manager's step, the frame's fade draw and a file read.
    static void Frame(int key = -1) {
        // A key lasts exactly one frame: it is pressed before the step and cleared at the end, and
        // -1 presses nothing.
        if (key >= 0) recordstest::Press(key);
        StepIntermissionOptions();
        DrawScreenFade();
        PumpFileLoadOnce();
        recordstest::ClearInput();
    }
    // Frames until the condition holds; false after 600.
    template <typename Condition>
    static bool FramesUntil(Condition condition) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all.
        for (int i = 0; i < 600; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // The director is used without a null check, so Instance() has to give one even after the
    // close, when the page is expected to be null.
    static MtA::Ency::Object* Page() { return MtA::Ency::Director::Instance()->page; }
    static bool EntryRunning() { return GetAuxTaskMng().FindTaskByKind(37) != nullptr; }

    testsupport::DataFolder folder_;
    StatusEncyclopediaCalls saved_;
};

TEST_F(LibraryEncyclopediaTest, EachDictionaryRowOpensItsIndexAndCancelWakesTheLibrary) {
    const struct {
        int32_t row;
        int openKind;
        int32_t pageKind;
        const char* title;
    } rows[] = {{0, 3, 1, "ロボット大図鑑"}, {1, 3, 0, "キャラクター事典"}, {2, 3, 2, "用語事典"}, {3, 1, 7, "作品紹介"}};
    ASSERT_TRUE(OpenIntermissionSystemWindow(true));
    auto* window = static_cast<KZT_UIT_SystemWindow_IM*>(GetAuxTaskMng().FindTaskByKind(kSystemWindowImTask));
    ASSERT_NE(window, nullptr);
    Frame();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        // The cursor of page 1, the library page, is set directly, so the test does not depend on
        // the move table.
        window->rows[1] = r.row;
        Frame(dialoginput::kOk);
        ASSERT_TRUE(EntryRunning());
        ASSERT_TRUE(FramesUntil([] { return Page() != nullptr; })) << "the index opens once the screen is black";
        EXPECT_EQ(GetEncyclopediaOpenKind(), r.openKind);
        EXPECT_EQ(Page()->PageData()->Title(), r.title);
        EXPECT_EQ(window->stateFlags & 3, 3) << "the window waits for the encyclopedia";
        MtA::Ency::Object* page = Page();
        // Bindings are compared by address with the table for the page kind, so an equal copy
        // would not pass.
        ASSERT_TRUE(FramesUntil([&] { return page->Input()->Bindings() == GetIndexBindings(r.pageKind); }))
            << "the index's bindings once the switch fade is over";

        Frame(dialoginput::kCancel);
        ASSERT_TRUE(FramesUntil([] { return !EntryRunning(); })) << "the close fade ran and the entry ended";
        EXPECT_EQ(Page(), nullptr) << "the encyclopedia was closed";
        EXPECT_EQ(window->stateFlags & 3, 0) << "the window is awake again";
        // The entry ends while the screen is still fading back in; waiting here lets the next
        // row's Ok start from a finished fade.
        ASSERT_TRUE(FramesUntil([] { return GetScreenFadeState() != kScreenFadeRunning; }));
    }
}

}  // namespace library_encyclopedia_test
