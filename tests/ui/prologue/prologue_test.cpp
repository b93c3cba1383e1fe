// The prologue screen, frame by frame, on the demo prologue packs and on data given through the current stage's
// package (its "plg" entry, loaded before the prologue opens): the line ring, fast-forward, skip, the UTF-8 typewriter, the picture lists, the glyph size of a second
// opening, refused data and the end that waits for the BGM.
#include "ui/prologue/prologue_manager.h"

#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "contentkit/demo.h"
#include "contentkit/prologue_writer.h"
#include "contentkit/stage_archive_writer.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "draw2d/effect/effect_slots.h"
#include "app/files/stage_package.h"
#include "support/bgm_sound_fixture.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

bool g_fastForward = false;
bool g_skip = false;
bool FastForwardHeld() { return g_fastForward; }
bool SkipPressed() { return g_skip; }
constexpr PrologueInput kTestInput{&FastForwardHeld, &SkipPressed};

// The current stage of the prologue tests.
constexpr const char* kPrologueStage = "plgst";

// Writes the stage archive with the stage's "plg" entry (none for null) and loads the entry, so the prologue's
// request is served at once; the entry's bytes as the package holds them.
const uint8_t* UseStagePackage(const std::string& folder, const std::vector<uint8_t>* plg) {
    DestroyStagePackages();
    testsupport::SetCurrentStage(kPrologueStage);
    contentkit::StageSource stage{kPrologueStage, {}};
    if (plg != nullptr) stage.entries.push_back({"plg", *plg, 2});
    EXPECT_TRUE(testsupport::WriteStageArchive(folder, {stage}));
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    RequestStageEntry(kPrologueStage, "plg", &bytes, &size);
    EXPECT_TRUE(testsupport::PumpStagePackages());
    return bytes;
}

contentkit::PrologueSource Crawl(int pitch) {
    contentkit::PrologueSource s;
    s.header.textLength = 32;
    s.header.glyphWidth = 40;
    s.header.glyphHeight = 40;
    s.header.pitch = static_cast<int8_t>(pitch);
    s.header.fastForward = 4;
    s.header.scrollSpeed = 2.0f;
    s.header.endWait = 10;
    for (int n = 0; n < 40; ++n) s.lines.push_back({"line " + std::to_string(n), {}});
    return s;
}

class PrologueTest : public testing::Test {
protected:
    void SetUp() override {
        SetPrologueInput(&kTestInput);
        g_fastForward = false;
        g_skip = false;
        UseStagePackage(folder.Path(), nullptr);
        GetSoundManager().Reset();
    }
    void TearDown() override {
        ClosePrologue();
        SetPrologueInput(nullptr);
        DestroyStagePackages();
        // Without a device no time passes for a fade-out to end: the started manager is taken down, not reset.
        if (soundStarted_) ShutdownSound();
        GetSoundManager().Reset();
    }

    // The sound manager with a BGM bank of a cue for every table row, for the cases that watch the crawl's BGM.
    void StartSound() {
        testsupport::WriteBgmSoundData(folder.Path(), 131);
        testsupport::StartSoundWithoutDevice();
        soundStarted_ = true;
    }
    // The cue of the last BGM play waiting in the sound manager's ring; -1 for none.
    static int32_t LastQueuedBgm() {
        const std::vector<testsupport::QueuedBgmPlay> plays = testsupport::QueuedBgmPlays();
        return plays.empty() ? -1 : plays.back().cue;
    }

    // Gives the stage package a "plg" entry with the block.
    void UsePackageData(const contentkit::PrologueSource& source) {
        block_ = contentkit::WritePrologue(source);
        packageBytes_ = UseStagePackage(folder.Path(), &block_);
    }

    // Frames until the crawl runs (the sound manager running its commands once a frame when it is started); false
    // after `limit`.
    bool RunUntilRunning(int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            if (GetPrologueManager() != nullptr && GetPrologueManager()->state == kPrologueRunning) return true;
            UpdatePrologue();
            if (soundStarted_) UpdateSound();
        }
        return false;
    }

    testsupport::DataFolder folder;
    bool soundStarted_ = false;
    std::vector<uint8_t> block_;
    const uint8_t* packageBytes_ = nullptr;
};

TEST_F(PrologueTest, TheLineRingHoldsAScreenOfLines) {
    for (const auto& [pitch, size] : {std::pair{60, 20}, std::pair{0, 19}}) {
        SCOPED_TRACE(pitch);
        UsePackageData(Crawl(pitch));
        OpenPrologue(3);
        ASSERT_TRUE(RunUntilRunning());
        EXPECT_EQ(GetPrologueManager()->ringSize, size);
        EXPECT_TRUE(GetPrologueManager()->packageOwned);
        // Prologue 3 shows pictures 2 and 3.
        EXPECT_EQ(GetPrologueManager()->pictureCount, 2);
        ClosePrologue();
    }
}

TEST_F(PrologueTest, FastForwardMovesFourTimesAsFastButNotInPrologueSeven) {
    for (const int id : {3, 7}) {
        SCOPED_TRACE(id);
        UsePackageData(Crawl(60));
        OpenPrologue(id);
        ASSERT_TRUE(RunUntilRunning());
        KZT_PrologueMng& m = *GetPrologueManager();
        const float before = m.topY;
        g_fastForward = true;
        UpdatePrologue();
        EXPECT_FLOAT_EQ(before - m.topY, id == 7 ? 2.0f : 8.0f);
        EXPECT_EQ(m.Step(), id == 7 ? 1 : 4);
        g_fastForward = false;
        ClosePrologue();
    }
}

TEST_F(PrologueTest, TheGlyphSizeIsReducedOnceForEveryOpening) {
    UsePackageData(Crawl(60));
    for (int opening = 0; opening < 2; ++opening) {
        OpenPrologue(3);
        ASSERT_TRUE(RunUntilRunning());
        EXPECT_EQ(GetPrologueManager()->header.glyphWidth, 32);
        EXPECT_EQ(GetPrologueManager()->header.glyphHeight, 32);
        ClosePrologue();
    }
    ASSERT_NE(packageBytes_, nullptr);
    EXPECT_EQ(packageBytes_[4], 40);  // the package's data stays as it is
}

TEST_F(PrologueTest, SkippingFadesOutOverSixtyFramesAndEndsOnceTheBgmHasStopped) {
    UsePackageData(Crawl(60));
    OpenPrologue(3);
    ASSERT_TRUE(RunUntilRunning());
    g_skip = true;
    UpdatePrologue();
    g_skip = false;
    KZT_PrologueMng& m = *GetPrologueManager();
    EXPECT_EQ(m.skipCounter, 59);
    EXPECT_EQ(GetSoundManager().CountPendingCommands(kSoundStopBgm), 1);
    for (int i = 0; i < 59; ++i) UpdatePrologue();
    EXPECT_TRUE(m.done);
    // A BGM still queued keeps the end waiting.
    SoundPayload play{};
    GetSoundManager().PostCommand(kSoundPlayBgm, play);
    int frames = 0;
    while (frames < 30 && !UpdatePrologue()) ++frames;
    EXPECT_EQ(frames, 30);
    ASSERT_NE(GetPrologueManager(), nullptr);
    EXPECT_EQ(GetPrologueManager()->state, kPrologueEnded);
    GetSoundManager().Reset();
    EXPECT_TRUE(UpdatePrologue());
    EXPECT_EQ(GetPrologueManager(), nullptr);
    EXPECT_TRUE(UpdatePrologue());  // no prologue: finished at once
}

TEST_F(PrologueTest, AnEntryArrivingAfterTheCloseIsHarmless) {
    UsePackageData(Crawl(60));
    DestroyStagePackages();  // the entry must be read again
    OpenPrologue(3);
    UpdatePrologue();
    UpdatePrologue();  // the request is queued and waits for the file layer
    ASSERT_TRUE(UpdateStagePackageLoads(nullptr));
    ClosePrologue();
    EXPECT_TRUE(testsupport::PumpStagePackages());  // served into the layer's own storage, not the closed prologue
    EXPECT_EQ(GetStagePackageEntryState(kPrologueStage, "plg"), kStageEntryReady);
}

TEST_F(PrologueTest, TheTypewriterRevealsWholeUtf8Characters) {
    contentkit::PrologueSource s = Crawl(60);
    s.lines.clear();
    s.lines.push_back({"あいうえ", {}});  // four characters of three bytes each
    s.lines.push_back({"next", {}});
    s.lines[0].command.type = 19;
    s.lines[0].command.length = 3;
    s.header.flags = 1;  // the first screen's commands run at once
    UsePackageData(s);
    OpenPrologue(3);
    ASSERT_TRUE(RunUntilRunning());
    KZT_PrologueMng& m = *GetPrologueManager();
    ASSERT_EQ(m.typeInterval, 3);
    ASSERT_EQ(m.typeSlot, 0);
    EXPECT_EQ(m.wait, 8 * 3);  // four plus four characters, three frames each
    std::vector<int> chars;
    for (int frame = 0; frame < 13; ++frame) {
        UpdatePrologue();
        chars.push_back(m.typeSlot == 0 ? m.typeChars : 10 + m.typeChars);
    }
    EXPECT_EQ(chars, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 10}));
}

TEST_F(PrologueTest, PrologueThirtyFiveUsesTheListAndEntryOfTwentyNine) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoPrologues({std::string(source) + "/content/demo", folder.Path()}, error))
        << error;
    testsupport::DataFolder::RestartFileLayer();
    StartSound();
    OpenPrologue(35);
    ASSERT_TRUE(RunUntilRunning());
    KZT_PrologueMng& m = *GetPrologueManager();
    EXPECT_FALSE(m.packageOwned);
    EXPECT_EQ(m.data.Text(0), "Prologue 29");
    EXPECT_EQ(m.pictureCount, 1);
    EXPECT_EQ(m.current, 0);
    EXPECT_NE(m.pictures[0], nullptr);  // picture 7 of the common pack
    // The demo's BGM index 0 asked for the first entry of the prologue's BGM list, which the sound manager took.
    EXPECT_EQ(GetSoundManager().Bgm().cueId, kPrologueBgm[0]);
    ClosePrologue();
}

// The first demo stage's own crawl: its prologue source becomes the stage's "plg" entry, loaded on request, in each
// language's archive with that language's text; the male route's first stage, which repeats it, shows the same.
TEST(DemoStagePrologue, TheFirstStagesCrawlIsItsOwnInEachLanguage) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::vector<std::pair<const char*, std::string>> titles = {{"EN", "The Gate at Harrow Ford"},
                                                                     {"JP", "ハロウ浅瀬の城門"}};
    for (const auto& [language, title] : titles) {
        std::vector<contentkit::StageSource> stages;
        std::string error;
        ASSERT_TRUE(contentkit::ReadDemoStages(std::string(source) + "/content/demo", stages, error, language)) << error;
        for (const std::string id : {"002a", "001a"}) {
            SCOPED_TRACE(id);
            const auto stage = std::find_if(stages.begin(), stages.end(), [&id](const auto& s) { return s.id == id; });
            ASSERT_NE(stage, stages.end());
            const auto plg = std::find_if(stage->entries.begin(), stage->entries.end(),
                                          [](const auto& e) { return e.name == "plg"; });
            ASSERT_NE(plg, stage->entries.end()) << language;
            EXPECT_EQ(plg->loadMode, 2) << language;
            PrologueData data;
            ASSERT_TRUE(data.Bind({plg->bytes.data(), plg->bytes.size()})) << language;
            EXPECT_EQ(data.Text(0), title) << language;
            EXPECT_GT(data.LineCount(), 10) << language;
        }
    }
}

TEST_F(PrologueTest, DataThatDoesNotFitIsRefused) {
    contentkit::PrologueSource s = Crawl(60);
    std::vector<uint8_t> bytes = contentkit::WritePrologue(s);
    bytes.resize(bytes.size() - 1);  // the last line is cut
    PrologueData view;
    EXPECT_FALSE(view.Bind(bytes));
    std::vector<uint8_t> unterminated = contentkit::WritePrologue(s);
    for (int i = 0; i < 32; ++i) unterminated[kPrologueHeaderSize + i] = 'x';
    EXPECT_FALSE(view.Bind(unterminated));
    EXPECT_FALSE(view.Bind({}));
    EXPECT_EQ(view.Text(0), "");
    // A refused package entry and no language pack: the prologue ends at once.
    contentkit::PrologueSource good = Crawl(60);
    const std::vector<uint8_t> goodBytes = contentkit::WritePrologue(good);
    // (With data but no picture pack, the pictures are missing and draw as black.)
    UseStagePackage(folder.Path(), &goodBytes);
    OpenPrologue(1);
    ASSERT_TRUE(RunUntilRunning());
    EXPECT_EQ(GetPrologueManager()->pictureCount, 2);
    EXPECT_EQ(GetPrologueManager()->pictures[0], nullptr);
    UpdatePrologue();
    ClosePrologue();
    block_ = bytes;
    UseStagePackage(folder.Path(), &block_);
    OpenPrologue(3);
    bool finished = false;
    for (int i = 0; i < 20 && !finished; ++i) finished = UpdatePrologue();
    EXPECT_TRUE(finished);
}

TEST_F(PrologueTest, ALineTriggersAsItEntersTheScreen) {
    StartSound();
    contentkit::PrologueSource s = Crawl(60);
    s.lines[0].command.picture = 1;  // picture 0
    s.lines[1].command.picture = 2;  // picture 1, cross-faded over 10 frames
    s.lines[1].command.pictureFade = 10;
    s.lines[2].command.type = 17;  // BGM: an index outside the table plays nothing
    s.lines[2].command.a = 1;
    s.lines[2].command.b = 9;
    s.lines[3].command.type = 7;  // wait 20 frames
    s.lines[3].command.length = 20;
    UsePackageData(s);
    OpenPrologue(1);  // pictures 0 and 1
    ASSERT_TRUE(RunUntilRunning());
    KZT_PrologueMng& m = *GetPrologueManager();
    EXPECT_EQ(m.current, 0);
    EXPECT_EQ(m.currentAlpha, 255);
    for (int frame = 0; frame < 30; ++frame) UpdatePrologue();
    EXPECT_EQ(m.current, 0);
    UpdatePrologue();  // past 60 pixels scrolled: line 1 enters
    EXPECT_EQ(m.current, 1);
    EXPECT_EQ(m.previous, 0);
    for (int frame = 0; frame < 10; ++frame) UpdatePrologue();
    EXPECT_EQ(m.currentAlpha, 255);
    GetSoundManager().Reset();
    ASSERT_EQ(LastQueuedBgm(), -1);
    for (int frame = 0; frame < 60; ++frame) UpdatePrologue();
    EXPECT_EQ(LastQueuedBgm(), -1);
    // Line 3 has entered: the text stands for the wait.
    EXPECT_GT(m.wait, 0);
    const float y = m.topY;
    UpdatePrologue();
    EXPECT_EQ(m.topY, y);
}

// The crawl drawn on the recording context, its glyphs read back through a fake atlas.
class PrologueDrawTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        // The task fixtures of this program leave a 2D library made without a graphics context.
        DestroyGLibInstance();
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        SetPrologueInput(&kTestInput);
        g_fastForward = false;
        g_skip = false;
        UseStagePackage(data_.Path(), nullptr);
        GetSoundManager().Reset();
    }
    void TearDown() override {
        ClosePrologue();
        SetPrologueInput(nullptr);
        DestroyStagePackages();
        GetSoundManager().Reset();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    using Glyph = std::tuple<char32_t, float, float>;  // code, left, top
    // The glyphs of the frame after `frames` frames of a crawl of the pitch, fast enough to fill the screen.
    std::vector<Glyph> GlyphsAfter(int pitch, int frames) {
        contentkit::PrologueSource s = Crawl(pitch);
        s.header.scrollSpeed = 200.0f;
        const std::vector<uint8_t> block = contentkit::WritePrologue(s);
        UseStagePackage(data_.Path(), &block);
        OpenPrologue(3);
        std::vector<Glyph> glyphs;
        for (int i = 0; i < 100 && (GetPrologueManager() == nullptr || GetPrologueManager()->state != 14); ++i) {
            UpdatePrologue();
        }
        if (GetPrologueManager() == nullptr || GetPrologueManager()->state != 14) {
            ADD_FAILURE() << "the crawl did not start";
            return glyphs;
        }
        for (int frame = 0; frame < frames; ++frame) UpdatePrologue();
        recorder.Clear();
        UpdatePrologue();
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kCodes)) {
            glyphs.emplace_back(g.code, g.x, g.y);
        }
        ClosePrologue();
        return glyphs;
    }

    static inline const std::u32string kCodes = U"line 0123456789";
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(PrologueDrawTest, APitchOfZeroDrawsTheLinesAsAPitchOf62Does) {
    const std::vector<Glyph> zero = GlyphsAfter(0, 5);
    const std::vector<Glyph> sixtyTwo = GlyphsAfter(62, 5);
    std::vector<float> rows;
    for (const Glyph& g : sixtyTwo) {
        if (std::find(rows.begin(), rows.end(), std::get<2>(g)) == rows.end()) rows.push_back(std::get<2>(g));
    }
    EXPECT_GT(rows.size(), 5u);  // a screen of lines, one row each
    EXPECT_EQ(zero, sixtyTwo);
}

}  // namespace
