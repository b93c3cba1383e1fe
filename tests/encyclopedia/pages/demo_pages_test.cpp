// A page object of each dictionary over the demo's content, run frame by frame with input as the devices give it and
// drawn through the demo skin into the 2D layer: the index comes in, the first entry opens and its description
// arrives from the stored entries and is drawn, back to the index, and the page closes; the frames of a built page,
// drawing included, allocate nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <string_view>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "contentkit/scenario_content.h"
#include "data/master/data_from_file.h"
#include "data/scenario/keyword_data_builder.h"
#include "dialogue/files/message_files.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/desc_data.h"
#include "encyclopedia/entries/dictionary_descriptors.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_drawers.h"
#include "encyclopedia/pages/page_fading.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/page_test_dictionary.h"
#include "encyclopedia/entries/raw_data.h"
#include "encyclopedia/entries/seen_bits.h"
#include "encyclopedia/entries/spoiler_text.h"
#include "intermission/pictures/image_record_pool.h"
#include "dialogue/text/demo_skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/demo_draw_fixture.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"
#include "support/recording_context_2d.h"

namespace {

using namespace MtA::Ency;

constexpr uint64_t KeyBit(int action) { return uint64_t{1} << action; }

// A text with each run of one character cut to one: an outlined text draws every glyph several times in a row.
std::string Squeezed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (out.empty() || out.back() != c) out += c;
    }
    return out;
}

class DemoPagesTest : public draw2dtest::Draw2DTest {
protected:
    // A 2D library made by a test without a graphics context would be taken over as it is.
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        Reset();
        encytest::ClearInput();
        texttest::LoadFakeAtlas(testsupport::PrintableAsciiCodes());
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(messagetexttest::UseDemoSkin(error)) << error;
        savedColumn_ = GetSystemSkin()->textColumn;
        GetSystemSkin()->textColumn = 1;  // English
        ASSERT_TRUE(encytest::UseEnglishDemoContent(data_, error)) << error;
        pictures.realTextures = true;
        for (int32_t i = 0; i < 32; ++i) {
            seen_bits::Set(seen_bits::CharacterBits(), i);
            seen_bits::Set(seen_bits::RobotBits(), i);
            seen_bits::Set(seen_bits::KeywordBits(), i);
        }
    }
    void TearDown() override {
        encytest::ClearInput();
        GetInputManager().enabled = 0;
        Reset();
        pictures.ReleaseAll();
        if (KZT_Skin* skin = GetSystemSkin()) skin->textColumn = savedColumn_;
        messagetexttest::DropSkin();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    static void Reset() {
        ReleaseCreatorObject();
        encytest::ReleaseDemoPageState();
        Fading::DestroyInstance();
        Director::DestroyInstance();
        StopScreenFade();
    }
    // One frame: input, file loads, screen fade, the page, drawn into the 2D layer's frame.
    static bool Frame(Object& page, uint64_t triggered = 0) {
        BeginFrame2D();
        BeginOffScreenDraw();
        SetVirtualScreen(4);
        GetInputManager().triggered = triggered;
        PumpFileLoadOnce();
        DrawScreenFade();
        UpdateImagePools();
        const bool alive = page.Step();
        GetInputManager().triggered = 0;
        EndFrame2D(1.0f, 1);
        return alive;
    }
    // Frames until the condition holds (at most 500) -> whether it did.
    template <typename Condition>
    static bool RunUntil(Object& page, Condition condition) {
        for (int i = 0; i < 500; ++i) {
            if (condition()) return true;
            if (!Frame(page)) return condition();
        }
        return false;
    }

    // Index, first entry, back, close, on the page the factory builds for the kind; the block's texts are checked by
    // the caller.
    void RunPage(int32_t kind) {
        Object* built = CreatePage(*CreatorObject::Instance(), kind, -1);
        ASSERT_NE(built, nullptr);
        Object& page = *built;
        Director::Instance()->page = &page;
        ASSERT_TRUE(page.OpenIndex(kind));
        ASSERT_TRUE(RunUntil(page, [&] { return page.Input()->Bindings() == GetIndexBindings(kind); }));
        EXPECT_GT(page.PageData()->Entries().CountNamed(), 0);
        {
            testsupport::RecordingGraphicsContext2D recorder;
            ASSERT_TRUE(Frame(page));
            indexDrawn = testsupport::DrawnAscii(recorder);
        }
        // The index's frames allocate nothing either.
        const uint64_t indexAllocations = CountHeapAllocations();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame(page));
        EXPECT_EQ(CountHeapAllocations(), indexAllocations);
        const IndicesEntry::Entry* first = page.PageData()->Entries().GetEntry(0);
        ASSERT_NE(first->name, nullptr);
        EXPECT_NE(Squeezed(indexDrawn).find(Squeezed(first->name)), std::string::npos)
            << "the first entry listed: " << indexDrawn;

        ASSERT_TRUE(Frame(page, KeyBit(kActionOk)));
        EXPECT_EQ(page.openCount, 2);
        ASSERT_TRUE(RunUntil(page, [&] { return page.PageData()->descriptionPending == 0; }));
        block = page.PageData()->block;
        EXPECT_EQ(page.DescDrawer()->hidden, 0);
        // Once the page is built, its frames allocate nothing.
        const uint64_t allocations = CountHeapAllocations();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame(page));
        EXPECT_EQ(CountHeapAllocations(), allocations);
        // What one frame of the entry draws.
        {
            testsupport::RecordingGraphicsContext2D recorder;
            ASSERT_TRUE(Frame(page));
            drawn = testsupport::DrawnAscii(recorder);
        }

        ASSERT_TRUE(Frame(page, KeyBit(kActionCancel)));
        EXPECT_EQ(page.openCount, 1);
        EXPECT_EQ(page.IndexDrawer()->hidden, 0);
        ASSERT_TRUE(Frame(page, KeyBit(kActionCancel)));
        EXPECT_EQ(page.closing, 1);
        EXPECT_TRUE(RunUntil(page, [] { return false; }) == false);
        EXPECT_FALSE(page.Step()) << "the page has ended";
        Director::Instance()->page = nullptr;
        ReleaseCreatorObject();
        Fading::DestroyInstance();  // closing the encyclopedia deletes the sequencer with its last fade
    }

    testsupport::FakePictureFiles pictures;
    DescriptionBlock block;
    std::string indexDrawn;  // the ASCII glyphs of one frame of the index (its first entry checked by RunPage)
    std::string drawn;       // and of the entry

private:
    int32_t savedColumn_ = 0;
};

TEST_F(DemoPagesTest, CharacterPageOpensItsFirstEntryWithPortrait) {
    RunPage(0);
    ASSERT_NE(block.texts[1], nullptr);
    EXPECT_STREQ(block.texts[1], "Ren Aoba") << "the first by reading";
    ASSERT_NE(block.comment, nullptr);
    EXPECT_EQ(std::strncmp(block.comment, "A young pilot", 13), 0) << "the same entry's description: " << block.comment;
    EXPECT_EQ(block.ready, 1) << "the portrait is ready";
    // The whole page: the name (outlined), nickname, actor and work, the key caps of its two marks, the comment.
    const std::string page = Squeezed(drawn);
    const std::string texts = Squeezed(std::string(block.texts[1]) + block.texts[5] + block.texts[6] + block.texts[0]);
    const std::string comment = Squeezed(block.comment);
    ASSERT_EQ(page.rfind(texts, 0), 0u) << drawn;
    ASSERT_GE(page.size(), texts.size() + comment.size()) << drawn;
    EXPECT_EQ(page.substr(page.size() - comment.size()), comment) << drawn;
    const std::string marks = page.substr(texts.size(), page.size() - texts.size() - comment.size());
    EXPECT_TRUE(std::regex_match(marks, std::regex(R"(\[[^\]]+\]\[[^\]]+\])"))) << "two key caps: " << marks;
}

TEST_F(DemoPagesTest, RobotPageOpensItsFirstEntryWithPicture) {
    encytest::ServeDefaultRobotPicture(pictures);
    RunPage(1);
    ASSERT_NE(block.texts[1], nullptr);
    EXPECT_STREQ(block.texts[1], "Vanguard");
    ASSERT_NE(block.comment, nullptr);
    EXPECT_EQ(std::strncmp(block.comment, "The coast guard's newest frame", 30), 0) << block.comment;
    EXPECT_EQ(block.ready, 1);
    EXPECT_NE(Squeezed(drawn).find(Squeezed(block.texts[1])), std::string::npos) << drawn;
    EXPECT_NE(Squeezed(drawn).find(Squeezed(block.comment)), std::string::npos) << drawn;
}

TEST_F(DemoPagesTest, KeywordAndWorksPagesOpenTheirFirstEntries) {
    RunPage(2);
    ASSERT_NE(block.texts[7], nullptr);
    EXPECT_EQ(std::strncmp(block.texts[7], "EN keyword", 10), 0) << block.texts[7];
    EXPECT_EQ(block.commentLines, 11);
    EXPECT_NE(Squeezed(drawn).find(Squeezed(block.texts[7])), std::string::npos) << drawn;

    RunPage(7);
    ASSERT_NE(block.comment, nullptr);
    EXPECT_EQ(std::strncmp(block.comment, "One summer of raids", 19), 0) << "the last work first: " << block.comment;
    EXPECT_EQ(block.commentLines, 12);
    EXPECT_NE(Squeezed(drawn).find(Squeezed(block.comment)), std::string::npos) << drawn;
}

}  // namespace
