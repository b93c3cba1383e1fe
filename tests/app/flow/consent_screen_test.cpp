/*
 * Drives a ConsentScreen frame by frame against scripted input, sound and file services and checks
 * tile loading, page turning, accepting, declining and fading. The fixture builds a fresh screen
 * for each test, gives pages 1 and 2 their archives and then resets it. A test puts input into the
 * scripted services and calls Frame, which steps the screen and the fade and clears the presses
 * again. The last test swaps the scripted load functions for the real ones and reads what reaches
 * standard error.
 */
#include "app/flow/consent_screen.h"
#include "app/files/data_file_notice.h"
#include "app/flow/main_sequence_wiring.h"
#include "app/settings/main_graphics.h"
#include "graphics/core/graphics_context.h"
#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "app/progress/game_progress.h"
#include "draw2d/screen_fade.h"
#include "support/data_folder.h"
#include "support/gl_graphics_context.h"
#include "support/scripted_services.h"
#include "support/worker_wait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::Scripted;

constexpr int kEnglishPage = 1;
constexpr int kChinesePage = 2;
constexpr int kEnglishTiles = 20;

class ConsentScreenTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMainSequenceWorld();
        screen = std::make_unique<ConsentScreen>();
        ConsentLoad(*screen);
        SetPage(kEnglishPage, "DATA\\teskdata\\EN\\EULA.CPK", kEnglishTiles);
        SetPage(kChinesePage, "DATA\\teskdata\\CN\\EULA.CPK", 3);
        ConsentReset(*screen);
        // Ten frames of fade-in and five of fade-out: tests run 12 frames before a press that has
        // to count.
        ConsentSetFades(*screen, 10, 5);
    }
    void TearDown() override {
        ConsentRelease(*screen);
        testsupport::ResetMainSequenceWorld();
    }

    // A page as its stage-data entry gives it.
    void SetPage(int page, const char* archive, uint32_t tiles) {
        StageDataPath entry{};
        std::snprintf(entry.path, sizeof entry.path, "%s", archive);
        // The entry's size field carries the page's tile count here, not a number of bytes.
        entry.size = tiles;
        ConsentLoadPage(*screen, page, &entry);
    }

    // One frame as the title runs it: the screen, then the fade service. Returns whether it still runs.
    bool Frame() {
        const bool running = ConsentStep(*screen, 1.0 / 60.0);
        DrawScreenFade();
        // Presses and wheel steps last one frame; the mouse position and its enabled flag stay
        // until a test changes them.
        Scripted().triggered.reset();
        Scripted().mouse.buttonsClicked = 0;
        Scripted().mouse.wheel = 0;
        // Taken every frame, so going over the limit for a single frame would still show at the
        // end of a test.
        maxLoaded = std::max(maxLoaded, ConsentLoadedTileCount(*screen));
        return running;
    }

    // Looks through the whole tile table of each page, past tileCount too, so a tile held beyond a
    // page's end would show up.
    std::set<std::pair<int, int>> LoadedTiles() const {
        std::set<std::pair<int, int>> loaded;
        for (int p = 0; p < kConsentPageCount; ++p) {
            for (int k = 0; k < kConsentMaxTiles; ++k) {
                if (screen->pages[p].tiles[k].loaded) loaded.insert({p, k});
            }
        }
        return loaded;
    }

    void ScrollToFraction(double fraction) {
        // 19 tiles of 8192 and a last one of 5519 make 161167; less 2400, a fraction of 0.85
        // scrolls to 134951.
        const int64_t total = int64_t{kConsentTileHeight} * (kEnglishTiles - 1) + kConsentLastTileHeights[1];
        // ScrollBy is relative: without this a second call in the same test would add to the first
        // position.
        screen->scroll.scroll = 0;
        screen->scroll.ScrollBy(static_cast<int32_t>(fraction * static_cast<double>(total - 2400)));
    }

    std::unique_ptr<ConsentScreen> screen;
    int maxLoaded = 0;
};

TEST_F(ConsentScreenTest, TheLanguageChoosesThePage) {
    // Not a straight mapping: language 2 has page 3, and languages 3 and 4 share page 2.
    const std::vector<std::pair<int, int>> pages = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 2}};
    for (const auto& [language, page] : pages) EXPECT_EQ(ConsentPageForLanguage(language), page) << language;
    EXPECT_EQ(screen->page, kEnglishPage);
    EXPECT_EQ(screen->pages[kEnglishPage].tiles[kEnglishTiles - 1].height, 5519);
    EXPECT_EQ(screen->pages[kEnglishPage].tiles[0].height, 8192);
}

TEST_F(ConsentScreenTest, AtMostEightTilesAreHeldNearestFirst) {
    for (int i = 0; i < 60; ++i) Frame();
    // The first tile of page 2 comes third, before the shown page's third tile, so a turn to that
    // page finds its top already there.
    const std::vector<std::string> expected = {
        "DATA\\teskdata\\EN\\EULA.CPK|ID00000.DDS", "DATA\\teskdata\\EN\\EULA.CPK|ID00001.DDS",
        "DATA\\teskdata\\CN\\EULA.CPK|ID00000.DDS", "DATA\\teskdata\\EN\\EULA.CPK|ID00002.DDS",
        "DATA\\teskdata\\EN\\EULA.CPK|ID00003.DDS", "DATA\\teskdata\\EN\\EULA.CPK|ID00004.DDS",
        "DATA\\teskdata\\EN\\EULA.CPK|ID00005.DDS", "DATA\\teskdata\\EN\\EULA.CPK|ID00006.DDS",
    };
    EXPECT_EQ(Scripted().entryLoads, expected);
    EXPECT_EQ(ConsentLoadedTileCount(*screen), 8);

    // Far down the page: the tiles left behind lose their priority and go after 2/15 second; until then nothing
    // new loads. Then the tiles around the view come in, nearest first.
    screen->scroll.ScrollBy(kConsentTileHeight * 10);
    // Six frames are 0.1 second, short of the 2/15 second (eight frames) after which the old tiles
    // go.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(ConsentLoadedTileCount(*screen), 8);
    EXPECT_FALSE(screen->pages[kEnglishPage].tiles[10].loaded);
    for (int i = 0; i < 60; ++i) Frame();
    // Three tiles on either side of tile 10, and the top of page 2 still held: eight again.
    const std::set<std::pair<int, int>> nearView = {{1, 7},  {1, 8},  {1, 9},  {1, 10},
                                                    {1, 11}, {1, 12}, {1, 13}, {kChinesePage, 0}};
    EXPECT_EQ(LoadedTiles(), nearView);
    // Index 8 is the ninth load, the first one after the jump: the tile in view goes before its
    // neighbours.
    EXPECT_EQ(Scripted().entryLoads[8], "DATA\\teskdata\\EN\\EULA.CPK|ID00010.DDS");
    EXPECT_EQ(maxLoaded, 8);
}

TEST_F(ConsentScreenTest, RightTurnsThePageOnlyOnceNinetyPercentHaveBeenScrolled) {
    for (int i = 0; i < 12; ++i) Frame();
    ScrollToFraction(0.85);
    testsupport::Trigger(kActionBitRight);
    Frame();
    EXPECT_EQ(screen->page, kEnglishPage);
    ScrollToFraction(0.95);
    testsupport::Trigger(kActionBitRight);
    Frame();
    EXPECT_EQ(screen->page, kChinesePage);
    EXPECT_EQ(Scripted().soundEffects.back(), (std::pair<int, int>{0, 5}));
    // The new page starts at its top, so Left waits until it has been read through as well.
    EXPECT_EQ(screen->scroll.scroll, 0);
    testsupport::Trigger(kActionBitLeft);
    Frame();
    EXPECT_EQ(screen->page, kChinesePage);
    // Far more than a page of three tiles can hold, so the page counts as read to its end.
    screen->scroll.ScrollBy(1000000);
    testsupport::Trigger(kActionBitLeft);
    Frame();
    EXPECT_EQ(screen->page, kEnglishPage);
}

TEST_F(ConsentScreenTest, OkAcceptsOnlyAfterTheFadeInAndTheScreenClosesAfterItsFadeOut) {
    // Pressed in the first frame of the fade-in, where it must be ignored.
    testsupport::Trigger(kActionBitOk);
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(screen->closed);
    for (int i = 0; i < 12; ++i) Frame();
    testsupport::Trigger(kActionBitOk);
    // The accepting frame still reports running, because the fade-out has yet to play.
    EXPECT_TRUE(Frame());
    EXPECT_EQ(screen->result, 1);
    EXPECT_EQ(Scripted().soundEffects.back(), (std::pair<int, int>{0, 18}));
    int frames = 0;
    while (Frame() && frames < 20) ++frames;
    EXPECT_EQ(frames, 5);  // the five-frame fade-out; the fade reports finished one frame after its last colour
}

TEST_F(ConsentScreenTest, TheMouseDeclinesAcceptsAndPicksPages) {
    for (int i = 0; i < 12; ++i) Frame();
    Scripted().mouse.enabled = true;
    // Pixels follow from half the screen size: 960 + 0.6 * 960 = 1536 across, 1.75 * 540 = 945
    // down.
    Scripted().mouse.x = 1536;  // x 0.6, y 1.75: the tab of page 3
    Scripted().mouse.y = 945;
    Scripted().mouse.buttonsClicked = 1;
    Frame();
    EXPECT_EQ(screen->page, 3);

    Scripted().mouse.x = 1152;  // x 0.2, y 1.6: decline
    Scripted().mouse.y = 864;
    Scripted().mouse.buttonsClicked = 1;
    Frame();
    EXPECT_TRUE(screen->closed);
    EXPECT_EQ(screen->result, 0);
    EXPECT_EQ(Scripted().soundEffects.back(), (std::pair<int, int>{0, 7}));

    // The reset reopens the closed screen with a new fade-in, which again has to pass before a
    // click counts.
    ConsentReset(*screen);
    for (int i = 0; i < 12; ++i) Frame();
    // Only x changes; y is still 864 from the decline click, as both buttons lie in one row.
    Scripted().mouse.x = 672;  // x -0.3, y 1.6: accept
    Scripted().mouse.buttonsClicked = 1;
    Frame();
    EXPECT_EQ(screen->result, 1);
}

TEST_F(ConsentScreenTest, APageCountFromTheDataIsBoundedByTheList) {
    // Read as a signed number this count would be -1, so a check against the upper limit alone
    // could let it through.
    SetPage(kEnglishPage, "DATA\\teskdata\\EN\\EULA.CPK", 0xFFFFFFFFu);
    ConsentReset(*screen);
    EXPECT_EQ(screen->pages[kEnglishPage].tileCount, kConsentMaxTiles);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_LE(ConsentLoadedTileCount(*screen), 8);
}

// A page of three tiles loaded through the real file layer with a graphics context: tile 0 makes a texture, tile 1's
// bytes make none, tile 2 is not in the pack. Each of the two is named once on standard error with its pack, entry
// and reason, and neither is asked for again on the frames after.
TEST_F(ConsentScreenTest, ATileThatCannotBeShownIsNamedOnceAndNotAskedForAgain) {
    testsupport::DataFolder data;
    contentkit::ArchiveWriter archive;
    archive.Add("ID00000.DDS", contentkit::MakeDemoPicture(8, 8, 0xFFFFFFFFu, 0x000000FFu));
    // Sixty-four equal bytes carry no DDS signature, so the entry is found and read but gives no
    // picture.
    archive.Add("ID00001.DDS", std::vector<uint8_t>(64, 0x5A));
    std::string error;
    ASSERT_TRUE(archive.WriteFile(data.Path() + "/DATA/teskdata/CMN/TERMS.CPK", error)) << error;
    ASSERT_NE(testsupport::SharedGraphicsContext(), nullptr);
    SetGraphicsContextOverride(testsupport::SharedGraphicsContext());
    // Only the five file-load functions become the real ones; input, mouse and sound stay
    // scripted, so Frame works as before.
    MainSequenceServices services = GetMainSequenceServices();
    const MainSequenceServices core = CoreMainSequenceServices();
    services.pumpFileLoads = core.pumpFileLoads;
    services.isLoadLayerBusy = core.isLoadLayerBusy;
    services.startEntryLoad = core.startEntryLoad;
    services.pollEntryLoad = core.pollEntryLoad;
    services.releaseEntryLoad = core.releaseEntryLoad;
    SetMainSequenceServices(services);
    for (int p = 0; p < kConsentPageCount; ++p) ConsentLoadPage(*screen, p, nullptr);
    SetPage(kEnglishPage, "DATA\\teskdata\\CMN\\TERMS.CPK", 3);
    ConsentReset(*screen);
    // Notices already given would keep the ones expected here from being written.
    ResetDataFileNotices();

    testing::internal::CaptureStderr();
    // The real loads need pumping before each frame. Waiting for loadPending to clear as well
    // makes sure that no request is still under way.
    EXPECT_TRUE(testsupport::StepUntil([&] {
        services.pumpFileLoads();
        Frame();
        const ConsentPage& page = screen->pages[kEnglishPage];
        return page.tiles[0].loaded && page.tiles[1].unusable && page.tiles[2].unusable && !screen->loadPending;
    }));
    ResetDataFileNotices();  // a second ask would be named again
    for (int i = 0; i < 30; ++i) {
        services.pumpFileLoads();
        Frame();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    // Each pair is the text naming pack and entry, and the reason that must follow it directly.
    const std::pair<const char*, const char*> notices[] = {
        {"TERMS.CPK/ID00001.DDS: ", "the image is damaged"},
        {"TERMS.CPK/ID00002.DDS: ", "the archive lacks an entry"},
    };
    for (const auto& [entry, why] : notices) {
        // The entry must appear, must not appear again further on, and its reason must start right
        // where the entry text ends.
        const std::size_t at = told.find(entry);
        ASSERT_NE(at, std::string::npos) << told;
        EXPECT_EQ(told.find(entry, at + 1), std::string::npos) << told;
        EXPECT_EQ(told.find(why, at), at + std::strlen(entry)) << told;
    }
    EXPECT_EQ(told.find("ID00000.DDS"), std::string::npos) << told;
    EXPECT_EQ(ConsentLoadedTileCount(*screen), 1);
    // Released while the shared context is still the override and the real load functions are
    // still installed; TearDown releases the screen once more.
    ConsentRelease(*screen);
    ResetCoreEntryLoad();
    SetGraphicsContextOverride(nullptr);
}

}  // namespace
