// The protagonist entry's screens drawn over the demo skin and its English scene texts on the recording context:
// the selection's title and description of the protagonist under the cursor, the name menu's tag at the cursor row
// with the Start key beside the full name and the blood-type arrows only on that item, and the birthday panel's
// Previous and Next keys and the day cursor at the edited day's cell.
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "contentkit/dds_writer.h"
#include "dialogue/text/demo_skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/protagonist_entry.h"
#include "intermission/scenekit/text_table.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace NameEntry;

const std::u32string kDrawCodes =
    U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .[]/!";

// The demo skin's fills as the recorder sees them (the colour's bytes reversed, alpha left out).
constexpr uint32_t kTagFill = 0x20C0F0u;           // F0C02060
constexpr uint32_t kDayCursor = 0x80FF40u;         // 40FF8060
constexpr uint32_t kBloodArrows = 0x40A0FFu;       // FFA040FF
constexpr uint32_t kSelectionBack = 0x281810u;     // 101828FF
constexpr uint32_t kSelectionFrame = 0xFFC040u;    // 40C0FF20

constexpr int32_t kDrawMalePilot = static_cast<int32_t>(0xC8D0001Au);
constexpr int32_t kDrawFemalePilot = static_cast<int32_t>(0xC8E0001Au);

std::vector<uint8_t> SolidPicture() {
    std::vector<uint8_t> rgba;
    for (int k = 0; k < 64; ++k) rgba.insert(rgba.end(), {90, 90, 90, 255});
    return contentkit::WriteDdsRgba8(8, 8, rgba);
}

// The bounds of every vertex drawn in one fill colour.
struct Bounds {
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    int draws = 0;
    float CentreX() const { return (minX + maxX) / 2; }
    float CentreY() const { return (minY + maxY) / 2; }
};

class EntryDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kDrawCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(messagetexttest::UseDemoSkin(error)) << error;
        testsupport::SetDemoSceneTexts();
        files.realTextures = true;
        for (int i = 0; i < 4; ++i) {
            files.Put("DATA\\corvan\\default.cpk", "ID0000" + std::to_string(i) + ".DDS", SolidPicture());
        }
        testsupport::LoadPilotNames(
            {{kDrawMalePilot, {"Kai", "Aoba", "Kaito"}, 1}, {kDrawFemalePilot, {"Rin", "Mori", "Rina"}, 0}});
        InitProtagonistRecords();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        GetSystemProgress().language = 1;
        SetMainSequence(kSeqProtagonistEntry);
        InputManager& input = GetInputManager();
        input.activeFamily = InputDeviceFamily::KeyboardMouse;
        input.enabled = 1;
        GetMouseState().enabled = 0;
        CreateProtagonistEntry();
        UpdateImagePools();
    }
    void TearDown() override {
        ReleaseNameEntryScenes();
        files.ReleaseAll();
        testsupport::ResetMasterData();
        InitProtagonistRecords();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        GetInputManager().triggered = GetInputManager().repeated = 0;
        TextTable::Clear();
        messagetexttest::DropSkin();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // One frame of the entry with these actions triggered; what it drew is in the recorder.
    void Step(std::initializer_list<int> actions = {}) {
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = 0;
        for (int action : actions) {
            input.triggered |= uint64_t{1} << action;
            input.repeated |= uint64_t{1} << action;
        }
        recorder.Clear();
        RunProtagonistEntry(nullptr);
    }
    std::u32string Text() const { return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kDrawCodes)); }
    Bounds Fill(uint32_t colour) const {
        Bounds b;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            if (draw.fragmentProgram == 17 || draw.vertices.empty() || (draw.vertices[0].color & 0xFFFFFFu) != colour) {
                continue;
            }
            ++b.draws;
            for (const Vertex2D& v : draw.vertices) {
                b.minX = std::min(b.minX, v.x);
                b.maxX = std::max(b.maxX, v.x);
                b.minY = std::min(b.minY, v.y);
                b.maxY = std::max(b.maxY, v.y);
            }
        }
        return b;
    }
    static std::u32string KeyCap(int code) {
        char name[64] = {};
        GetKeyboardDevice().GetKeyName(code, name);
        const std::string text = "[" + std::string(name).substr(0, 9) + "]";
        return std::u32string(text.begin(), text.end());
    }
    static ProtagonistName& Names() { return GetProtagonistEntry()->name; }
    static bool Contains(const std::u32string& text, const std::u32string& part) {
        return text.find(part) != std::u32string::npos;
    }

    testsupport::FakePictureFiles files;
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(EntryDrawTest, TheSelectionShowsTheTextsOfTheProtagonistUnderTheCursor) {
    Step();
    std::u32string text = Text();
    EXPECT_TRUE(Contains(text, U"Male protagonist")) << std::string(text.begin(), text.end());
    EXPECT_TRUE(Contains(text, U"A young commander of a mercenary unit."));
    EXPECT_TRUE(Contains(text, U"He leads his comrades with a cool head."));
    EXPECT_FALSE(Contains(text, U"Female"));
    EXPECT_GT(Fill(kSelectionBack).draws, 0);
    EXPECT_GT(Fill(kSelectionFrame).draws, 0);

    Step({kActionLeft});  // input after the draw: the female texts from the next frame on
    Step();
    text = Text();
    EXPECT_TRUE(Contains(text, U"Female protagonist"));
    EXPECT_TRUE(Contains(text, U"She leads her comrades with keen instinct."));
    EXPECT_FALSE(Contains(text, U"cool head"));
}

TEST_F(EntryDrawTest, TheSelectionWaitsForItsPictures) {
    files.holdLoads = true;
    ReleaseNameEntryScenes();
    files.ReleaseAll();
    CreateProtagonistEntry();
    Step();
    EXPECT_EQ(Fill(kSelectionBack).draws, 0);
    EXPECT_TRUE(Text().empty());
    files.Deliver();
    UpdateImagePools();
    Step();
    EXPECT_GT(Fill(kSelectionBack).draws, 0);
    EXPECT_TRUE(Contains(Text(), U"Male protagonist"));
}

TEST_F(EntryDrawTest, TheMenuTagFollowsTheCursorRowWithTheStartKeyBesideTheFullName) {
    Step({kActionOk});
    ASSERT_EQ(GetEntryStage(), 1);
    Step();
    // Row 0 at (1920, 251): the tag's box -0.52..-0.02 x -0.08..0.02 moved to (1, 251 / 540 - 1).
    Bounds tag = Fill(kTagFill);
    ASSERT_GT(tag.draws, 0);
    EXPECT_NEAR(tag.CentreX(), 0.73f, 0.01f);
    const float row0 = tag.CentreY();
    EXPECT_NEAR(std::abs(row0), 0.565f, 0.01f);
    const std::u32string text = Text();
    EXPECT_TRUE(Contains(text, KeyCap(input_binding_names::KSpace))) << std::string(text.begin(), text.end());
    EXPECT_EQ(Fill(kBloodArrows).draws, 0);

    // Rows 2 (473) and 4 (753); the blood-type arrows only on item 4.
    const struct {
        int32_t item;
        float y;
        bool arrows;
    } rows[] = {{2, 473.0f / 540.0f - 1.0f - 0.03f, false}, {4, 753.0f / 540.0f - 1.0f - 0.03f, true}};
    for (const auto& row : rows) {
        while (Names().cursor.y != row.item) Step({kActionDown});
        Step();
        tag = Fill(kTagFill);
        ASSERT_GT(tag.draws, 0) << row.item;
        // The same sense as row 0 (the recorder may count y upwards).
        EXPECT_NEAR(tag.CentreY() * (row0 < 0 ? 1.0f : -1.0f), row.y, 0.01f) << row.item;
        EXPECT_EQ(Fill(kBloodArrows).draws > 0, row.arrows) << row.item;
        EXPECT_TRUE(Contains(Text(), KeyCap(input_binding_names::KSpace))) << row.item;
    }
}

TEST_F(EntryDrawTest, TheBirthdayPanelShowsThePageKeysAndTheDayCursorAtTheEditedDay) {
    Step({kActionOk});
    while (Names().cursor.y != kItemBirthday) Step({kActionDown});
    Step({kActionOk});
    ASSERT_EQ(Names().birthdayPanel, 1);
    Step();
    const std::u32string text = Text();
    const std::size_t previous = text.find(KeyCap(input_binding_names::KQ));
    const std::size_t next = text.find(KeyCap(input_binding_names::KE));
    ASSERT_NE(previous, std::u32string::npos) << std::string(text.begin(), text.end());
    ASSERT_NE(next, std::u32string::npos);
    EXPECT_LT(previous, next);  // sub-part 0 Previous, then sub-part 1 Next

    // December 13 (d = 12): column 5, row 1; the cursor box 0..0.103 x 0..0.111 at
    // (0.16770834 * 5 - 0.56145835, 0.12777779 - 0.055555556).
    const ProtagonistSlot& slot = Names().slots[1];
    ASSERT_EQ(slot.dayEdit, 12);
    const Bounds cursor = Fill(kDayCursor);
    ASSERT_GT(cursor.draws, 0);
    EXPECT_NEAR(cursor.CentreX(), 0.27708335f + 0.0515f, 0.01f);
    EXPECT_NEAR(std::abs(cursor.CentreY()), 0.07222223f + 0.0555f, 0.01f);

    // Right moves the cursor one column on.
    Step({kActionRight});
    Step();
    EXPECT_NEAR(Fill(kDayCursor).CentreX(), 0.27708335f + 0.16770834f + 0.0515f, 0.01f);
}

}  // namespace
