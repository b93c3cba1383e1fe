// The event-picture loader: stage-data files loaded one after another from the packs the locator names, releases
// while loading, the full table and slot numbers outside it, and pictures on the effect player (start values,
// packages loaded on demand, a refused start, the release through the effect's finish).
#include "script/events/event_picture_loader.h"

#include "app/files/file_loader.h"
#include "base/memory.h"
#include "contentkit/effect_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "app/files/stage_data_path.h"
#include "support/data_folder.h"
#include "support/stage_data_fixture.h"
#include "data/providers/message_text.h"
#include "rules/robots/robot_ability_texts.h"
#include "data/scenario/scenario_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Three files of distinct bytes, all four long: the message texts and the robot ability texts share the language
// pack (entries 0 and 1), the scenario table lies in the common pack.
const std::vector<uint8_t> kMessageBytes = {'m', 's', 'g', 0};
const std::vector<uint8_t> kAbilityBytes = {'a', 'b', 'l', 0};
const std::vector<uint8_t> kScenarioBytes = {'s', 'c', 'n', 0};

std::string Bytes(const uint8_t* data, std::size_t size) {
    return data == nullptr ? "(null)" : std::string(reinterpret_cast<const char*>(data), size);
}
std::string Bytes(const std::vector<uint8_t>& data) { return Bytes(data.data(), data.size()); }

using States = std::array<int32_t, 3>;

class EventPictureDataTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testsupport::WriteStageData(folder_,
                                                {{kMessageStageDataEntry, kMessageBytes},
                                                 {kRobotAbilityTextStageEntry, kAbilityBytes},
                                                 {kStageDataScenarioTableEntry, kScenarioBytes}},
                                                error))
            << error;
        loader_.Init();
    }
    void TearDown() override {
        loader_.ReleaseAllSlots();
        for (int i = 0; i < 2000 && loader_.IsLoaderBusy(); ++i) Frame();
    }

    // One frame of the owner: the loader's step, then the file layer's.
    void Frame() {
        loader_.UpdateLoader();
        PumpFileLoadOnce();
    }
    States StatesOf(int a, int b, int c) const { return {loader_.SlotState(a), loader_.SlotState(b), loader_.SlotState(c)}; }

    testsupport::DataFolder folder_;
    EventPictureLoader loader_;
};

TEST_F(EventPictureDataTest, ThreeFilesLoadOneAfterAnotherEachFromItsOwnEntry) {
    const int message = loader_.RequestDataFile(kMessageStageDataEntry);
    const int ability = loader_.RequestDataFile(kRobotAbilityTextStageEntry);
    const int scenario = loader_.RequestDataFile(kStageDataScenarioTableEntry);
    EXPECT_EQ(message, 0);
    EXPECT_EQ(ability, 1);
    EXPECT_EQ(scenario, 2);
    EXPECT_TRUE(loader_.IsLoaderBusy());
    EXPECT_EQ(loader_.GetLoadedData(message), nullptr);

    // Every change of the three states, frame by frame: never two loads at once, each next one starting in the
    // call that finds the one before it finished.
    std::vector<States> seen;
    for (int i = 0; i < 2000 && loader_.IsLoaderBusy(); ++i) {
        loader_.UpdateLoader();
        const States now = StatesOf(message, ability, scenario);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        PumpFileLoadOnce();
    }
    const std::vector<States> expected = {{1, 0, 0}, {2, 1, 0}, {2, 2, 1}, {2, 2, 2}};
    EXPECT_EQ(seen, expected);

    // Ready slots do not keep the loader busy; each holds its own entry's bytes (the ability texts are entry 1 of
    // the pack that holds the message texts at entry 0).
    EXPECT_FALSE(loader_.IsLoaderBusy());
    EXPECT_EQ(Bytes(loader_.GetLoadedData(message), kMessageBytes.size()), Bytes(kMessageBytes));
    EXPECT_EQ(Bytes(loader_.GetLoadedData(ability), kAbilityBytes.size()), Bytes(kAbilityBytes));
    EXPECT_EQ(Bytes(loader_.GetLoadedData(scenario), kScenarioBytes.size()), Bytes(kScenarioBytes));
    EXPECT_EQ(loader_.GetPictureHandle(message), -1);  // not a picture

    // A released ready slot is free after the next step and its number is handed out again.
    loader_.ReleaseSlot(ability);
    EXPECT_TRUE(loader_.IsLoaderBusy());
    EXPECT_EQ(loader_.GetLoadedData(ability), nullptr);
    Frame();
    EXPECT_EQ(loader_.SlotState(ability), kEventPictureFree);
    EXPECT_FALSE(loader_.IsLoaderBusy());
    EXPECT_EQ(loader_.RequestDataFile(kMessageStageDataEntry), ability);
}

TEST_F(EventPictureDataTest, ASlotReleasedBeforeItIsReadyNeverReportsReady) {
    for (const bool releaseWhileLoading : {false, true}) {
        SCOPED_TRACE(releaseWhileLoading ? "released while loading" : "released while requested");
        const int slot = loader_.RequestDataFile(kMessageStageDataEntry);
        if (releaseWhileLoading) {
            loader_.UpdateLoader();
            ASSERT_EQ(loader_.SlotState(slot), kEventPictureLoading);
        }
        loader_.ReleaseSlot(slot);
        int frames = 0;
        for (; frames < 2000 && loader_.IsLoaderBusy(); ++frames) {
            EXPECT_NE(loader_.SlotState(slot), kEventPictureReady);
            EXPECT_EQ(loader_.GetLoadedData(slot), nullptr);
            Frame();
        }
        EXPECT_GT(frames, 1);
        EXPECT_EQ(loader_.SlotState(slot), kEventPictureFree);
        EXPECT_EQ(IsFileLoadBusy(), 0);
    }
}

TEST_F(EventPictureDataTest, AFullTableAndSlotNumbersOutsideItAreRefused) {
    // A number no pack holds takes no slot.
    EXPECT_EQ(loader_.RequestDataFile(3), -1);
    EXPECT_EQ(loader_.RequestDataFile(kStageDataNumberCount), -1);
    EXPECT_EQ(loader_.RequestDataFile(-1), -1);
    for (int i = 0; i < kEventPictureSlotCount; ++i) {
        EXPECT_EQ(loader_.RequestPicture(0, 3, 1, kEffectGroupAll, -1, -1, -1, 0), i);
    }
    EXPECT_EQ(loader_.RequestPicture(0, 3, 1, kEffectGroupAll, -1, -1, -1, 0), -1);
    EXPECT_EQ(loader_.RequestDataFile(kMessageStageDataEntry), -1);
    for (const int outside : {-1, kEventPictureSlotCount, 1000}) {
        loader_.ReleaseSlot(outside);
        EXPECT_EQ(loader_.GetLoadedData(outside), nullptr);
        EXPECT_EQ(loader_.GetPictureHandle(outside), -1);
        EXPECT_EQ(loader_.SlotState(outside), kEventPictureFree);
    }
    // Init frees every slot again (none has started).
    loader_.Init();
    EXPECT_FALSE(loader_.IsLoaderBusy());
}

TEST_F(EventPictureDataTest, ALoaderDeletedWithReadyDataFreesIt) {
    const int before = CountRegisteredAllocations();
    {
        EventPictureLoader loader;
        loader.Init();
        const int slot = loader.RequestDataFile(kMessageStageDataEntry);
        for (int i = 0; i < 2000 && loader.IsLoaderBusy(); ++i) {
            loader.UpdateLoader();
            PumpFileLoadOnce();
        }
        ASSERT_NE(loader.GetLoadedData(slot), nullptr);
        EXPECT_EQ(CountRegisteredAllocations(), before + 1);
    }
    EXPECT_EQ(CountRegisteredAllocations(), before);
}

// Effects 2 and 3, ten frames each, loaded on demand (nothing is preloaded).
constexpr const char* kPictureEffects =
    "preload 0\n"
    "effect 2\nframes 10\nsprite 0-9 0 0 4 4 untextured\n"
    "effect 3\nframes 10\nsprite 0-9 0 0 4 4 untextured\n";

class EventPictureEffectTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::EffectSourceSet set;
        std::string error;
        ASSERT_TRUE(contentkit::ParseEffectSource(kPictureEffects, set, error)) << error;
        contentkit::ArchiveWriter packages;
        contentkit::ArchiveWriter textures;
        contentkit::AddEffectPackages(set, packages, textures);
        ASSERT_TRUE(packages.WriteFile(data_.Dir() / "data/anime/effps4.cpk", error)) << error;
        ASSERT_TRUE(textures.WriteFile(data_.Dir() / "data/anime/effwin.cpk", error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        ResetEffectSystem();
        loader_.Init();
    }
    void TearDown() override {
        loader_.ReleaseAllSlots();
        for (int i = 0; i < 2000 && loader_.IsLoaderBusy(); ++i) Frame();
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        Draw2DTest::TearDown();
    }

    // One frame of the game as the loader sees it: the loader's step, the effect player's package loader and slots,
    // the file layer.
    void Frame() {
        loader_.UpdateLoader();
        UpdateEffectPackageLoader();
        UpdateEffectSlots(kEffectGroupAll);
        PumpFileLoadOnce();
    }

    EventPictureLoader loader_;
};

TEST_F(EventPictureEffectTest, APictureStartsPausedWithTheStartValuesItWasGiven) {
    struct Case {
        int startFrame, frameLimit, loopStart;
        int frame, limit, loop;  // the effect slot's values after the start
    };
    const Case cases[] = {
        {-1, -1, -1, 0, kEffectNoFrameLimit, 0},  // the effect's own values
        {3, 7, 2, 3, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startFrame);
        const int slot = loader_.RequestPicture(2, 3, 1, kEffectGroupAll, c.startFrame, c.frameLimit, c.loopStart, 1);
        EXPECT_EQ(loader_.GetPictureHandle(slot), -1);  // starts on the next step
        loader_.UpdateLoader();
        const int handle = loader_.GetPictureHandle(slot);
        ASSERT_GE(handle, 0);
        EXPECT_EQ(loader_.SlotState(slot), kEventPictureLoading);
        int frames = 0;
        for (; frames < 2000 && loader_.SlotState(slot) != kEventPictureReady; ++frames) Frame();
        EXPECT_EQ(loader_.SlotState(slot), kEventPictureReady);
        EXPECT_FALSE(loader_.IsLoaderBusy());
        const EffectSlot& effect = *GetEffectSlot(handle);
        EXPECT_EQ(effect.state, kEffectStatePlaying);
        EXPECT_EQ(effect.pause, 1);  // paused: the frame has not moved while the package loaded
        EXPECT_EQ(effect.frame, c.frame);
        EXPECT_EQ(effect.frameLimit, c.limit);
        EXPECT_EQ(effect.loopStart, c.loop);
        EXPECT_EQ(effect.loop, 1);

        // The release finishes the effect; the slot is free once the effect has gone idle.
        loader_.ReleaseSlot(slot);
        frames = 0;
        for (; frames < 50 && loader_.IsLoaderBusy(); ++frames) Frame();
        EXPECT_GT(frames, 1);
        EXPECT_EQ(loader_.SlotState(slot), kEventPictureFree);
        EXPECT_EQ(IsEffectSlotInUse(handle), 0);
    }
}

TEST_F(EventPictureEffectTest, APictureWhosePackageLoadsHoldsTheSlotsAfterIt) {
    const int first = loader_.RequestPicture(2, 3, 1, kEffectGroupAll, -1, -1, -1, 0);
    const int second = loader_.RequestPicture(2, 3, 1, kEffectGroupAll, -1, -1, -1, 0);
    loader_.UpdateLoader();
    const int handle = loader_.GetPictureHandle(first);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(GetEffectState(handle), kEffectStateWaitPackage);
    int frames = 0;
    for (; frames < 2000 && loader_.SlotState(first) != kEventPictureReady; ++frames) {
        EXPECT_EQ(loader_.SlotState(second), kEventPictureRequested);  // not visited while the first one loads
        Frame();
    }
    EXPECT_GT(frames, 1);
    // The call that found the first ready went on and started the second, whose package is loaded by now.
    EXPECT_EQ(loader_.SlotState(second), kEventPictureLoading);
    EXPECT_EQ(GetEffectState(loader_.GetPictureHandle(second)), kEffectStatePlaying);
    loader_.UpdateLoader();
    EXPECT_EQ(loader_.SlotState(second), kEventPictureReady);
}

TEST_F(EventPictureEffectTest, APictureThatCannotStartFreesItsSlot) {
    // While the effect player loads a package nothing else starts.
    const int busy = StartEffect(2, 3, 0, 0, 0, 1, kEffectGroupAll, 0, -1, 0, nullptr, 1.0f, 255, 255, 255, 255);
    ASSERT_GE(busy, 0);
    const int slot = loader_.RequestPicture(3, 3, 1, kEffectGroupAll, -1, -1, -1, 0);
    loader_.UpdateLoader();
    EXPECT_EQ(loader_.SlotState(slot), kEventPictureFree);
    EXPECT_EQ(loader_.GetPictureHandle(slot), -1);
    EXPECT_FALSE(loader_.IsLoaderBusy());
    LoadEffectPackagesNow();
}

}  // namespace
