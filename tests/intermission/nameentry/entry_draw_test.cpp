// The protagonist entry's screens drawn over the demo skin and its English scene texts on the recording context:
// the selection's title and description of the protagonist under the cursor, the name menu's tag at the cursor row
// with the Start key beside the full name and the blood-type arrows only on that item, every text of the menu on the
// screen, and the birthday panel's Previous and Next keys and the day cursor at the edited day's cell.
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "contentkit/dds_writer.h"
#include "data/windows/pilot_display.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/protagonist_entry.h"
#include "rules/providers/text_table.h"
#include "support/demo_draw_fixture.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"
#include "support/scene_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace NameEntry;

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

// The demo skin and its English scene texts, two pilots and their pictures, the entry created.
class EntryDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        testsupport::SetDemoSceneTexts();
        files.realTextures = true;
        for (int i = 0; i < 4; ++i) {
            files.Put("DATA\\corvan\\default.cpk", "ID0000" + std::to_string(i) + ".DDS", SolidPicture());
        }
        testsupport::LoadPilotNames(
            {{kDrawMalePilot, {"Kai", "Aoba", "Kaito"}, 1}, {kDrawFemalePilot, {"Rin", "Mori", "Rina"}, 0}});
        InitProtagonistRecords();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        SetMainSequence(kSeqProtagonistEntry);
        GetInputManager().enabled = 1;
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
        DemoSkinDrawTest::TearDown();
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
    static std::string KeyCap(int code) {
        char name[64] = {};
        GetKeyboardDevice().GetKeyName(code, name);
        return "[" + std::string(name).substr(0, 9) + "]";
    }
    static ProtagonistName& Names() { return GetProtagonistEntry()->name; }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    testsupport::FakePictureFiles files;
};

TEST_F(EntryDrawTest, TheSelectionShowsTheTextsOfTheProtagonistUnderTheCursor) {
    Step();
    std::string text = Text();
    EXPECT_TRUE(Contains(text, "Male protagonist")) << text;
    EXPECT_TRUE(Contains(text, "A young commander of a mercenary unit."));
    EXPECT_TRUE(Contains(text, "He leads his comrades with a cool head."));
    EXPECT_FALSE(Contains(text, "Female"));
    EXPECT_GT(Fill(kSelectionBack).draws, 0);
    EXPECT_GT(Fill(kSelectionFrame).draws, 0);

    Step({kActionLeft});  // input after the draw: the female texts from the next frame on
    Step();
    text = Text();
    EXPECT_TRUE(Contains(text, "Female protagonist"));
    EXPECT_TRUE(Contains(text, "She leads her comrades with keen instinct."));
    EXPECT_FALSE(Contains(text, "cool head"));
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
    EXPECT_TRUE(Contains(Text(), "Male protagonist"));
}

TEST_F(EntryDrawTest, TheMenuTagFollowsTheCursorRowWithTheStartKeyBesideTheFullName) {
    Step({kActionOk});
    ASSERT_EQ(GetEntryStage(), 1);
    Step();
    // Row 0 at (1920, 251): the tag's box -0.52..-0.02 x -0.08..0.02 moved to (1, 251 / 540 - 1).
    testsupport::FillBounds tag = Fill(kTagFill);
    ASSERT_GT(tag.draws, 0);
    EXPECT_NEAR(tag.CentreX(), 0.73f, 0.01f);
    const float row0 = tag.CentreY();
    EXPECT_NEAR(std::abs(row0), 0.565f, 0.01f);
    const std::string text = Text();
    EXPECT_TRUE(Contains(text, KeyCap(input_binding_names::KSpace))) << text;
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

// The name menu's texts all lie on the screen, and the Start key stands apart from the full name it swaps.
TEST_F(EntryDrawTest, TheMenuKeepsItsTextsOnTheScreenAndTheStartKeyClearOfTheFullName) {
    Step({kActionOk});
    ASSERT_EQ(GetEntryStage(), 1);
    // The longest names English takes (eight characters each).
    Names().slots[1].familyName = "Ashworth";
    Names().slots[1].givenName = "Benedict";
    Step();
    const std::vector<texttest::DrawnGlyph> glyphs =
        texttest::DrawnGlyphs(recorder, testsupport::PrintableAsciiCodes());
    ASSERT_FALSE(glyphs.empty());
    std::string drawn;
    for (const texttest::DrawnGlyph& g : glyphs) {
        drawn += static_cast<char>(g.code);
        // Each glyph's cell along its foot (a slanted cell's top corner is blank).
        EXPECT_GE(g.x, -1.0f) << static_cast<char>(g.code) << " runs past the screen's left edge";
        EXPECT_LE(g.right, 1.0f) << static_cast<char>(g.code) << " runs past the screen's right edge";
    }
    // The Start key's cap and the full name (the family and given names in the male protagonist's name order), each
    // as the run of glyphs drawn for it; spaces draw no glyph.
    const auto box = [&](const std::string& text) {
        testsupport::FillBounds b;
        const std::size_t at = drawn.find(text);
        EXPECT_NE(at, std::string::npos) << text << " in " << drawn;
        for (std::size_t i = at; at != std::string::npos && i < at + text.size(); ++i) {
            b.minX = std::min(b.minX, glyphs[i].x);
            b.maxX = std::max(b.maxX, glyphs[i].right);
            b.minY = std::min(b.minY, std::min(glyphs[i].y, glyphs[i].bottom));
            b.maxY = std::max(b.maxY, std::max(glyphs[i].y, glyphs[i].bottom));
            ++b.draws;
        }
        return b;
    };
    const ProtagonistSlot& hero = Names().slots[1];
    std::array<char, 64> composed{};
    ComposeNameToBuffer(hero.nameOrder, hero.familyName.c_str(), hero.givenName.c_str(), composed.data(),
                        static_cast<int32_t>(composed.size()));
    std::string fullName(composed.data());
    std::erase(fullName, ' ');
    ASSERT_TRUE(fullName == "AshworthBenedict" || fullName == "BenedictAshworth") << fullName;
    const testsupport::FillBounds key = box(KeyCap(input_binding_names::KSpace));
    const testsupport::FillBounds name = box(fullName);
    ASSERT_GT(key.draws, 0);
    ASSERT_GT(name.draws, 0);
    const bool apart = key.minX > name.maxX || key.maxX < name.minX || key.minY > name.maxY || key.maxY < name.minY;
    EXPECT_TRUE(apart) << "the Start key overlaps the full name";
}

TEST_F(EntryDrawTest, TheBirthdayPanelShowsThePageKeysAndTheDayCursorAtTheEditedDay) {
    Step({kActionOk});
    while (Names().cursor.y != kItemBirthday) Step({kActionDown});
    Step({kActionOk});
    ASSERT_EQ(Names().birthdayPanel, 1);
    Step();
    const std::string text = Text();
    const std::size_t previous = text.find(KeyCap(input_binding_names::KQ));
    const std::size_t next = text.find(KeyCap(input_binding_names::KE));
    ASSERT_NE(previous, std::string::npos) << text;
    ASSERT_NE(next, std::string::npos);
    EXPECT_LT(previous, next);  // sub-part 0 Previous, then sub-part 1 Next

    // December 13 (d = 12): column 5, row 1; the cursor box 0..0.103 x 0..0.111 at
    // (0.16770834 * 5 - 0.56145835, 0.12777779 - 0.055555556).
    const ProtagonistSlot& slot = Names().slots[1];
    ASSERT_EQ(slot.dayEdit, 12);
    const testsupport::FillBounds cursor = Fill(kDayCursor);
    ASSERT_GT(cursor.draws, 0);
    EXPECT_NEAR(cursor.CentreX(), 0.27708335f + 0.0515f, 0.01f);
    EXPECT_NEAR(std::abs(cursor.CentreY()), 0.07222223f + 0.0555f, 0.01f);

    // Right moves the cursor one column on.
    Step({kActionRight});
    Step();
    EXPECT_NEAR(Fill(kDayCursor).CentreX(), 0.27708335f + 0.16770834f + 0.0515f, 0.01f);
}

}  // namespace
