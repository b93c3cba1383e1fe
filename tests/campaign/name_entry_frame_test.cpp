// The name menu of a new game read back at 960 x 540 with the glyph atlas: the chosen protagonist's full name (its
// text's pixels, those that go with the atlas and come back with it) stands inside the strip at the top of the
// menu's panel (the strip's own fill colour, read along a row of it), with the Start key's cap under it. With
// DUN_FRAME_SHOT_DIR set, the frame is written there as a picture.
#include "campaign/frame_png.h"
#include "campaign/frame_pixels.h"
#include "campaign/text_campaign_fixture.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "data/game_manager.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "intermission/protagonist_entry.h"
#include "rules/providers/text_table.h"
#include "support/scene_texts.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace campaign {
namespace {

// The demo skin's strip fill (203040, opaque), a row through it and the rows above the Start key's cap at this size.
constexpr draw2dtest::Pixel kStripFill{0x20, 0x30, 0x40, 0xFF};
constexpr int32_t kStripRow = 10;
constexpr int32_t kNameRowsEnd = 48;

bool Near(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b) { return PixelNear(a, b, 4); }

class NameEntryFrameTest : public TextCampaignFixture {
protected:
    void SetUp() override {
        TextCampaignFixture::SetUp();
        if (HasFatalFailure()) return;
        // Start-up reads the protagonists' default names from the master data, and the scene texts (the full
        // name's separator among them).
        GameManager::Instance();
        InitProtagonistRecords();
        testsupport::SetDemoSceneTexts();
    }
    void TearDown() override {
        // The entry left standing goes before the registered blocks it lives in.
        ReleaseNameEntryScenes();
        TextCampaignFixture::TearDown();
        InitProtagonistRecords();  // without master data: the empty names again
        TextTable::Clear();
    }
};

TEST_F(NameEntryFrameTest, TheFullNameStandsInsideItsStrip) {
    ASSERT_TRUE(ReachTitleMenu());
    testsupport::Scripted().gameModeAnswer = 0;
    Press(kActionBitOk);  // new game
    ASSERT_TRUE(FramesUntil([] {
        if (NameEntry::GetProtagonistEntry() != nullptr && NameEntry::GetEntryStage() == 1) return true;
        testsupport::TriggerProtagonistEntryStart();
        return false;
    }, 600)) << "the name menu";
    for (int n = 0; n < 30; ++n) Frame();  // its slide comes to rest

    const AtlasFrames frames = ReadFramesAroundEmptyAtlas();
    ShootFrame("name_menu", kShotWidth, kShotHeight, frames.with);
    // The full name's pixels in the rows above the key's cap.
    PixelRect name{clientWidth_, kNameRowsEnd, 0, 0};
    for (int32_t y = 0; y < kNameRowsEnd; ++y) {
        for (int32_t x = 0; x < clientWidth_; ++x) {
            const auto i = static_cast<std::size_t>(y * clientWidth_ + x);
            const draw2dtest::Pixel& with = frames.with[i];
            if (PixelNear(with, frames.without[i], 16) || !PixelNear(with, frames.withAgain[i], 16)) {
                continue;
            }
            name = {std::min(name.left, x), std::min(name.top, y), std::max(name.right, x + 1),
                    std::max(name.bottom, y + 1)};
        }
    }
    ASSERT_LT(name.left, name.right) << "no full name drawn";
    // The strip along its row, from the name's middle outwards.
    const auto at = [&](int32_t x) {
        return frames.without[static_cast<std::size_t>(kStripRow * clientWidth_ + x)];
    };
    const int32_t middle = (name.left + name.right) / 2;
    ASSERT_TRUE(Near(at(middle), kStripFill)) << "no strip behind the full name's middle";
    int32_t left = middle, right = middle;
    while (left > 0 && Near(at(left - 1), kStripFill)) --left;
    while (right + 1 < clientWidth_ && Near(at(right + 1), kStripFill)) ++right;
    EXPECT_GE(name.left, left) << "the full name runs out of its strip on the left";
    EXPECT_LE(name.right, right + 1) << "the full name runs out of its strip on the right";
    EXPECT_LT(right + 1, clientWidth_) << "the strip runs off the screen";
    // And down a column near its right end, clear of the name.
    const auto below = [&](int32_t y) {
        return frames.without[static_cast<std::size_t>(y * clientWidth_ + right - 2)];
    };
    ASSERT_TRUE(Near(below(kStripRow), kStripFill));
    int32_t top = kStripRow, bottom = kStripRow;
    while (top > 0 && Near(below(top - 1), kStripFill)) --top;
    while (bottom + 1 < clientHeight_ && Near(below(bottom + 1), kStripFill)) ++bottom;
    EXPECT_GE(name.top, top) << "the full name runs out of its strip at the top";
    EXPECT_LE(name.bottom, bottom + 1) << "the full name runs out of its strip at the bottom";
}

}  // namespace
}  // namespace campaign
