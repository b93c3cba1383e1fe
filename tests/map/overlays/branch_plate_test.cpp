// The branch plate on effect packages and language images written by the test: its tables, the refused kinds and
// numbers, "Ok" skipping ahead (kind 3 to frame 460, the other kinds to 240 and then out), the end at frame 650 with
// a 60-frame fade, and the image copy that accepts only 768 x 512 RGBA8 textures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "contentkit/dds_writer.h"
#include "contentkit/effect_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "draw2d/texture_group.h"
#include "graphics/core/texture.h"
#include "draw2d/providers/boot_logo.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "contentkit/startup_content.h"
#include "map/overlays/branch_plate.h"
#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "platform/gpu/texture.h"
#include "support/bgm_sound_fixture.h"
#include "support/effect_data.h"

namespace {

// Effects 269..274: untextured, 700 frames each (past the plate's last frame 650).
std::string PlateEffectSource() {
    std::string s = "preload 0\n";
    for (int id = 269; id <= 274; ++id) {
        s += "effect " + std::to_string(id) + "\nframes 700\nsprite 0-699 0 0 4 4 untextured\n";
    }
    return s;
}

// The plate's effect depends on the language an earlier test may have chosen: the plate tests run in Japanese
// (index 0) and give the choice back as found.
struct JapaneseWhileAlive {
    JapaneseWhileAlive() { GetSystemProgress().language = 0; }
    ~JapaneseWhileAlive() { GetSystemProgress().language = saved; }
    JapaneseWhileAlive(const JapaneseWhileAlive&) = delete;
    JapaneseWhileAlive& operator=(const JapaneseWhileAlive&) = delete;
    decltype(SystemProgress::language) saved = GetSystemProgress().language;
};

class BranchPlateTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::EffectSourceSet set;
        std::string error;
        ASSERT_TRUE(contentkit::ParseEffectSource(PlateEffectSource(), set, error)) << error;
        contentkit::ArchiveWriter packages;
        contentkit::ArchiveWriter textures;
        contentkit::AddEffectPackages(set, packages, textures);
        ASSERT_TRUE(packages.WriteFile(data_.Dir() / "data/anime/effps4.cpk", error)) << error;
        ASSERT_TRUE(textures.WriteFile(data_.Dir() / "data/anime/effwin.cpk", error)) << error;
        ASSERT_TRUE(testsupport::WriteLanguageTestImages(data_.Path(), {kEffectSharedImageId, 120, 121, 122, 123},
                                                         error))
            << error;
        // The sound configuration and a BGM bank with a cue for every table row, for the tests that start the sound.
        testsupport::WriteBgmSoundData(data_.Path(), kBgmRowCount);
        testsupport::DataFolder::RestartFileLayer();
        LoadEffectArchive();
        GetInputManager().enabled = 1;
        // Music requests an earlier test left queued would hold the plate before its effect starts.
        GetSoundManager().Reset();
    }
    void TearDown() override {
        if (soundStarted_) ShutdownSound();
        FreeBranchPlate();
        StopScreenFade();
        GetSoundManager().Reset();
        GetInputManager().triggered = 0;
        GetInputManager().enabled = 0;
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        Draw2DTest::TearDown();
    }
    // One frame as the event layer and the map loop run it; "Ok" pressed in this frame when asked.
    static int32_t Frame(bool ok = false) {
        GetInputManager().triggered = ok ? uint64_t{1} << kActionOk : 0;
        const int32_t running = UpdateScenarioTitlePlate();
        PumpFileLoadOnce();
        LoadEffectPackagesNow();
        UpdateEffectSlots(0);
        DrawScreenFade();
        return running;
    }
    // The sound manager without a device, with BGM replacements at their own ids and no BGM table (every id plays
    // as itself).
    void StartSound() {
        testsupport::StartSoundWithoutDevice();
        ClearBgmTable();
        ResetBgmSettings();
        soundStarted_ = true;
    }
    bool soundStarted_ = false;
    JapaneseWhileAlive language_;
    static int32_t State() { return GetBranchPlate() != nullptr ? GetBranchPlate()->state : 0; }
    static int PlateFrame() { return GetEffectFrame(GetBranchPlate()->slot); }
    // Frames until the plate plays (state 6) with the effect at `frame`.
    static void PlayUntilFrame(int frame) {
        for (int i = 0; i < 1000 && !(State() == 6 && PlateFrame() >= frame); ++i) ASSERT_EQ(Frame(), 1);
        ASSERT_EQ(State(), 6);
        ASSERT_EQ(PlateFrame(), frame);
    }
    // Frames from the fade's start until the plate has ended.
    static int FramesToEnd() {
        int frames = 0;
        while (frames < 1000 && Frame() == 1) ++frames;
        return frames;
    }
};

TEST(BranchPlateTables, EffectsTextureSetsAndCharacterTexturesByKindAndNumber) {
    struct Case {
        int32_t kind, number, language, effect, set, character;
    };
    const Case cases[] = {
        {0, 9, 0, 269, 120, 6},  {0, 10, 0, 270, 120, 6}, {1, 3, 0, 271, 120, 6}, {2, 3, 0, 272, 123, 5},
        {3, 3, 0, 273, 121, 3},  {4, 3, 0, 274, 122, 4},  {0, 0, 1, 275, 120, 6}, {0, 99, 1, 276, 120, 6},
        {4, 50, 1, 280, 122, 4}, {3, 3, 2, 273, 121, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " number " + std::to_string(c.number) + " language " +
                     std::to_string(c.language));
        EXPECT_EQ(BranchPlateEffectId(c.kind, c.number, c.language), c.effect);
        EXPECT_EQ(BranchPlateTextureSet(c.kind, c.number), c.set);
        EXPECT_EQ(BranchPlateCharacterTexture(c.kind), c.character);
    }
}

class BranchPlateRefusal : public testing::Test {
protected:
    void TearDown() override { FreeBranchPlate(); }

private:
    JapaneseWhileAlive language_;
};

TEST_F(BranchPlateRefusal, NumbersOutside0To99AndUnknownKindsStartNothing) {
    const int32_t refused[][2] = {{100, 0}, {255, 3}, {-1, 1}, {5, 5}, {5, -1}};
    for (const auto& r : refused) {
        StartScenarioTitlePlate(0, -1, r[0], r[1]);
        EXPECT_EQ(GetBranchPlate(), nullptr) << "number " << r[0] << " kind " << r[1];
        EXPECT_EQ(UpdateScenarioTitlePlate(), 0);
    }
    StartScenarioTitlePlate(0, -1, 99, 0);
    ASSERT_NE(GetBranchPlate(), nullptr) << "99 is the last number taken";
    EXPECT_EQ(GetBranchPlate()->effectId, 270);
    FreeBranchPlate();
    EXPECT_EQ(UpdateScenarioTitlePlate(), 0);
}

TEST_F(BranchPlateTest, TheEffectWaitsStoppedUntilTheImagesAreWrittenAndTheMusicIsRequested) {
    StartScenarioTitlePlate(2, -1, 12, 3);
    ASSERT_EQ(State(), 1);
    ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(State(), 2);
    const EffectSlot* slot = GetEffectSlot(GetBranchPlate()->slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->id, 273);
    EXPECT_EQ(slot->frameStep, 0) << "not running yet";
    EXPECT_EQ(slot->loop, 0) << "finishes at its end";
    // Three frames of waiting once the package is in, then the images and the music.
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 3);
    EXPECT_NE(slot->set1, nullptr) << "the plate's texture set is the effect's";
    EXPECT_EQ(slot->set1->count, 17);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 6);
    EXPECT_EQ(slot->frameStep, 1);
    EXPECT_EQ(slot->frame, 1) << "started and stepped once";
}

TEST_F(BranchPlateTest, Kind3JumpsTo460OnOkAndFadesOutAt650) {
    StartScenarioTitlePlate(2, -1, 12, 3);
    PlayUntilFrame(100);
    ASSERT_EQ(Frame(true), 1);
    EXPECT_EQ(PlateFrame(), 461) << "set to 460, then stepped once";
    ASSERT_EQ(Frame(true), 1);
    EXPECT_EQ(PlateFrame(), 462) << "a second press past 460 changes nothing";
    PlayUntilFrame(649);
    ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 6) << "frame 649 plays on";
    ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 7) << "frame 650 starts the ending";
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    const int frames = FramesToEnd();
    EXPECT_GE(frames, 60) << "the fade's 60 frames";
    EXPECT_LE(frames, 63);
    EXPECT_EQ(GetBranchPlate(), nullptr) << "freed";
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff) << "the fade is reset";
}

TEST_F(BranchPlateTest, Kind1JumpsTo240OnOkAndASecondPressEndsIt) {
    StartScenarioTitlePlate(2, -1, 12, 1);
    PlayUntilFrame(100);
    ASSERT_EQ(Frame(true), 1);
    EXPECT_EQ(PlateFrame(), 241);
    EXPECT_EQ(State(), 6);
    ASSERT_EQ(Frame(true), 1);
    EXPECT_EQ(State(), 7) << "past 240 a press starts the ending at once";
    EXPECT_GT(FramesToEnd(), 0);
    EXPECT_EQ(GetBranchPlate(), nullptr);
}

// A texture group of one RGBA8 picture of one colour.
void LoadPlainTexture(uint32_t width, uint32_t height, uint8_t value, TextureGroup& group) {
    const std::vector<uint8_t> pixels(std::size_t{width} * height * 4, value);
    const std::vector<uint8_t> dds = contentkit::WriteDdsRgba8(width, height, pixels);
    ASSERT_EQ(LoadTextureGroupFromMemory(dds.data(), dds.size(), &group), 0);
}

uint8_t FirstAndLastByte(sce::SampleUtil::Graphics::Texture* texture, uint8_t& last) {
    auto* storage = dynamic_cast<sce::SampleUtil::Graphics::Impl::TextureImpl*>(texture)->GetStorage();
    std::vector<uint8_t> bytes(std::size_t{kBranchPlateImageWidth} * kBranchPlateImageHeight * 4);
    EXPECT_EQ(storage->GetGpuTexture()->ReadPixels(0, bytes.data(), 0), plat::gpu::kOk);
    last = bytes.back();
    return bytes.front();
}

TEST_F(BranchPlateTest, ImagesAreCopiedOnlyBetween768By512Rgba8Textures) {
    TextureGroup from, to, small;
    LoadPlainTexture(kBranchPlateImageWidth, kBranchPlateImageHeight, 200, from);
    LoadPlainTexture(kBranchPlateImageWidth, kBranchPlateImageHeight, 10, to);
    LoadPlainTexture(16, 16, 99, small);
    EXPECT_FALSE(CopyPlateImage(small.textures[0], to.textures[0])) << "a smaller source";
    EXPECT_FALSE(CopyPlateImage(from.textures[0], small.textures[0])) << "a smaller target";
    EXPECT_FALSE(CopyPlateImage(nullptr, to.textures[0]));
    uint8_t last = 0;
    EXPECT_EQ(FirstAndLastByte(to.textures[0], last), 10) << "untouched by the refused copies";
    EXPECT_EQ(last, 10);
    ASSERT_TRUE(CopyPlateImage(from.textures[0], to.textures[0]));
    EXPECT_EQ(FirstAndLastByte(to.textures[0], last), 200);
    EXPECT_EQ(last, 200) << "every row, to the last byte";
    ReleaseTextureGroup(&from);
    ReleaseTextureGroup(&to);
    ReleaseTextureGroup(&small);
}

TEST_F(BranchPlateTest, Bgm120IsRequestedPausedAndTheEffectStartsOnceTheSoundManagerHasTakenIt) {
    StartSound();
    StartScenarioTitlePlate(2, -1, 12, 3);
    for (int i = 0; i < 20 && State() != 4; ++i) ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(State(), 4);
    // The request, seen in the ring before the frame's sound update hands it on.
    ASSERT_EQ(UpdateScenarioTitlePlate(), 1);
    ASSERT_EQ(State(), 5);
    const std::vector<testsupport::QueuedBgmPlay> plays = testsupport::QueuedBgmPlays();
    ASSERT_EQ(plays.size(), 1u) << "one play request";
    EXPECT_EQ(plays[0].sourceKind, 0);
    EXPECT_EQ(plays[0].cue, 120);
    EXPECT_EQ(plays[0].startPaused, 1) << "waits for the resume";
    EXPECT_EQ(plays[0].startMs, 0) << "from the beginning";
    // Once the play is taken from the ring the music is resumed and the effect runs.
    for (int i = 0; i < 20 && State() == 5; ++i) ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(State(), 6);
    EXPECT_TRUE(testsupport::QueuedBgmPlays().empty());
    const SoundCommandRing& ring = GetSoundManager().Ring(kSoundRingBgm);
    const bool resumed = (ring.head != ring.tail && ring.slots[ring.head].code == kSoundResumeBgm) ||
                         ring.current.code == kSoundResumeBgm;
    EXPECT_TRUE(resumed) << "the resume follows the play";
    EXPECT_EQ(GetEffectSlot(GetBranchPlate()->slot)->frameStep, 1);
}

// Kind 0 writes the number's digits into plate textures 4 (units) and 5 (tens, from 10). Texture n of the plate's
// set 120 is a 768 x 512 picture filled with the byte 100 + n, so each copy is told by its value.
TEST_F(BranchPlateTest, KindZeroCopiesTheDigitsOfItsNumberIntoPlateTextures4And5) {
    constexpr int kSet = 120;
    const int count = GetLanguageTextureCounts(GetLanguageIndex())[kSet];
    ASSERT_EQ(count, 17);
    contentkit::ArchiveWriter language;
    for (const int id : {kEffectSharedImageId, 121, 122, 123}) {
        const int n = GetLanguageTextureCounts(GetLanguageIndex())[static_cast<std::size_t>(id)];
        for (int k = 0; k < n; ++k) {
            language.Add(contentkit::TextureImageName(id, n, k), contentkit::MakeDemoPicture(16, 16, 0xFFu, 0xFFu));
        }
    }
    // Full size: the plate textures 4 to 6 and the digits 3 and 7 (textures 10 and 14); the others small (the copy
    // leaves a texture of another size alone, so a digit taken from one would show as a texture left unchanged).
    for (int k = 0; k < count; ++k) {
        const bool full = (k >= 4 && k <= 6) || k == 10 || k == 14;
        const uint32_t width = full ? kBranchPlateImageWidth : 16;
        const uint32_t height = full ? kBranchPlateImageHeight : 16;
        const std::vector<uint8_t> pixels(std::size_t{width} * height * 4, static_cast<uint8_t>(100 + k));
        language.Add(contentkit::TextureImageName(kSet, count, k), contentkit::WriteDdsRgba8(width, height, pixels));
    }
    std::string error;
    ASSERT_TRUE(language.WriteFile(
        data_.Dir() / contentkit::GamePathToRelative(GetLanguageTexturePackPath(GetLanguageIndex())), error))
        << error;
    testsupport::DataFolder::RestartFileLayer();

    struct Case {
        int32_t number;
        uint8_t units, tens;  // the bytes of plate textures 4 and 5 once written
    } const cases[] = {
        {37, 100 + 7 + 7, 100 + 7 + 3},
        {7, 100 + 7 + 7, 100 + 5},  // below 10: texture 5 keeps its own picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("number " + std::to_string(c.number));
        StartScenarioTitlePlate(2, -1, c.number, 0);
        for (int i = 0; i < 20 && State() != 3; ++i) ASSERT_EQ(Frame(), 1);
        ASSERT_EQ(State(), 3);
        const TextureGroup* set = GetEffectSlot(GetBranchPlate()->slot)->set1;
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->count, count);
        uint8_t last = 0;
        EXPECT_EQ(FirstAndLastByte(set->textures[4], last), c.units);
        EXPECT_EQ(last, c.units);
        EXPECT_EQ(FirstAndLastByte(set->textures[5], last), c.tens);
        EXPECT_EQ(last, c.tens);
        EXPECT_EQ(FirstAndLastByte(set->textures[6], last), 106) << "the character's texture: no character image";
        FreeBranchPlate();
    }
}

}  // namespace
