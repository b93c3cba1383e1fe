#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/memory.h"
#include "contentkit/master_data_set.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "draw2d/draw2d_fixture.h"
#include "map/plates/map_plates.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "support/map_piece_fixture.h"
#include "support/master_data_fixture.h"
#include "support/recording_context_2d.h"
#include "support/skin_source_fixture.h"

namespace {

// The effect slots as the plates see them: one slot that stays in use for a set number of frames once released.
struct FakePlateEffects {
    int startResult = 7;
    int framesInUse = 0;  // checks of inUse that still answer true
    std::vector<int> startedIds;
    std::vector<int> startedModes;
    std::vector<std::array<float, 2>> positions;
    std::vector<int> frameSteps;
    int releases = 0;
    bool loaderBusy = false;
};
FakePlateEffects g_fx;

int FakeStartHeld(int id, int mode, float, float) {
    g_fx.startedIds.push_back(id);
    g_fx.startedModes.push_back(mode);
    return g_fx.startResult;
}
void FakeSetPosition(int, float x, float y) { g_fx.positions.push_back({x, y}); }
void FakeRelease(int) { ++g_fx.releases; }
void FakeSetFrameStep(int, int step) { g_fx.frameSteps.push_back(step); }
bool FakeInUse(int) { return g_fx.framesInUse-- > 0; }
bool FakeLoaderBusy() { return g_fx.loaderBusy; }
bool FakeFileLoadBusy() { return false; }

constexpr PlateEffectLayer kFakeLayer{FakeStartHeld, FakeSetPosition, FakeRelease,     FakeSetFrameStep,
                                      FakeInUse,     FakeLoaderBusy,  FakeFileLoadBusy};

OneTagAnimation Caption(const char* name) {
    OneTagAnimation record;
    record.effectMode = 1;
    record.name = name;
    return record;
}

OneTagAnimation GaugeRecord(int32_t hpBefore, int32_t hpAfter, int32_t hpMax, int32_t enBefore, int32_t enAfter,
                            int32_t enMax) {
    OneTagAnimation record = Caption("Repair");
    record.effectId = 42;
    record.executed = 1;
    record.gauge = 1;
    record.hpBefore = hpBefore;
    record.hpAfter = hpAfter;
    record.hpMax = hpMax;
    record.enBefore = enBefore;
    record.enAfter = enAfter;
    record.enMax = enMax;
    return record;
}

void SetRecords(TagMapAnimation& tag, std::initializer_list<OneTagAnimation> records) {
    ASSERT_TRUE(tag.AllocRecords(static_cast<int32_t>(records.size())));
    int32_t i = 0;
    for (const OneTagAnimation& record : records) tag.records[i++] = record;
}

class MapPlatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fx = FakePlateEffects{};
        SetPlateEffectLayer(&kFakeLayer);
        savedEnabled_ = GetInputManager().enabled;
        GetInputManager().enabled = 1;
        GetInputManager().held = 0;
    }
    void TearDown() override {
        ReleaseMapPlates();
        SetPlateEffectLayer(nullptr);
        GetInputManager().held = 0;
        GetInputManager().enabled = savedEnabled_;
    }
    decltype(GetInputManager().enabled) savedEnabled_{};
    static void HoldTurbo(bool on) { GetInputManager().held = on ? uint64_t{1} << kActionTurbo : 0; }

    // Frames until UpdateMapPlates reports the end (capped).
    static int FramesToEnd() {
        for (int frame = 1; frame <= 2000; ++frame) {
            if (UpdateMapPlates() == 1) return frame;
        }
        return -1;
    }
};

TEST_F(MapPlatesTest, ANullListAllocatesNothingAndAStartedRunIsRegisteredUntilReleased) {
    const int before = CountRegisteredAllocations();
    EXPECT_EQ(StartMapPlates(nullptr, 1), -1);
    EXPECT_EQ(GetMapPlateState(), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), before);

    TagMapAnimation tag;
    SetRecords(tag, {Caption("A")});
    const int withRecords = CountRegisteredAllocations();
    ASSERT_EQ(StartMapPlates(&tag, 1), 1);
    ASSERT_NE(GetMapPlateState(), nullptr);
    EXPECT_EQ(GetMapPlateState()->effectHandle, -1);
    EXPECT_EQ(GetMapPlateState()->startPending, 1);
    EXPECT_EQ(CountRegisteredAllocations(), withRecords + 1);

    // The soft reset frees a run it interrupts; a second release does nothing.
    ReleaseMapPlatesOnReset();
    EXPECT_EQ(GetMapPlateState(), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), withRecords);
    ReleaseMapPlates();
    EXPECT_EQ(CountRegisteredAllocations(), withRecords);
}

TEST_F(MapPlatesTest, TwoSquadsOfThreeRecordsShowSixPlatesInOrderWithEachSquadsFacing) {
    rask::mt::TagDun ally;
    rask::mt::TagDun enemy;
    ally.State().side = 1;
    enemy.State().side = 5;
    std::array<TagMapAnimation, 2> tags;
    tags[0].squad = &ally;
    SetRecords(tags[0], {Caption("a1"), Caption("a2"), Caption("a3")});
    tags[1].squad = &enemy;
    SetRecords(tags[1], {Caption("e1"), Caption("e2"), Caption("e3")});
    const int before = CountRegisteredAllocations();
    ASSERT_EQ(StartMapPlates(tags.data(), 2), 1);

    // Records without the executed flag start no effect and end after one frame each.
    const std::array<const char*, 6> expected{"a1", "a2", "a3", "e1", "e2", "e3"};
    const std::array<uint8_t, 6> sides{1, 1, 1, 5, 5, 5};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MapPlateState* state = GetMapPlateState();
        ASSERT_NE(state, nullptr) << "plate " << i;
        EXPECT_STREQ(state->record->name, expected[i]);
        EXPECT_EQ(state->sideCode, sides[i]);
        EXPECT_EQ(UpdateMapPlates(), i + 1 == expected.size() ? 1 : 0) << "plate " << i;
    }
    EXPECT_EQ(GetMapPlateState(), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), before);
    EXPECT_TRUE(g_fx.startedIds.empty());
}

TEST_F(MapPlatesTest, ARecordWithoutExecutedFlagEndsAfterOneFrameWithOrWithoutItsGaugeFlag) {
    for (const uint8_t gauge : {uint8_t{0}, uint8_t{1}}) {
        TagMapAnimation tag;
        OneTagAnimation record = GaugeRecord(100, 200, 300, 10, 20, 30);
        record.executed = 0;
        record.gauge = gauge;
        SetRecords(tag, {record});
        ASSERT_EQ(StartMapPlates(&tag, 1), 1);
        EXPECT_EQ(FramesToEnd(), 1) << "gauge flag " << int{gauge};
    }
    EXPECT_TRUE(g_fx.startedIds.empty());
}

TEST_F(MapPlatesTest, TheEffectStartsHeldIsReleasedAtOnceAndIsWaitedFor) {
    TagMapAnimation tag;
    OneTagAnimation record = Caption("Focus");
    record.effectId = 42;
    record.executed = 1;
    SetRecords(tag, {record});
    g_fx.framesInUse = 8;
    ASSERT_EQ(StartMapPlates(&tag, 1), 1);
    HoldTurbo(true);

    EXPECT_EQ(FramesToEnd(), 5);
    ASSERT_EQ(g_fx.startedIds, std::vector<int>{42});
    EXPECT_EQ(g_fx.startedModes, std::vector<int>{1});
    // Mode 1 places the effect relative to the screen's centre: (960, 550) is (0, 10).
    ASSERT_EQ(g_fx.positions.size(), 1u);
    EXPECT_FLOAT_EQ(g_fx.positions[0][0], 0.0f);
    EXPECT_FLOAT_EQ(g_fx.positions[0][1], 10.0f);
    EXPECT_EQ(g_fx.releases, 1);
    // Two in-use checks a frame (update, then plate): the effect runs on frames 1 to 4 and the plate ends on frame 5.
    // Its frame counter only reached 4, so Turbo quickened nothing.
    EXPECT_TRUE(g_fx.frameSteps.empty());
}

TEST_F(MapPlatesTest, TurboQuickensAnEffectOnlyAfterItsFifthFrame) {
    TagMapAnimation tag;
    OneTagAnimation record = Caption("Focus");
    record.executed = 1;
    SetRecords(tag, {record});
    g_fx.framesInUse = 1000;
    ASSERT_EQ(StartMapPlates(&tag, 1), 1);
    for (int frame = 1; frame <= 5; ++frame) EXPECT_EQ(UpdateMapPlates(), 0);
    EXPECT_TRUE(g_fx.frameSteps.empty());
    EXPECT_EQ(GetMapPlateState()->effectFrames, 5);
    HoldTurbo(true);
    UpdateMapPlates();
    HoldTurbo(false);
    UpdateMapPlates();
    EXPECT_EQ(g_fx.frameSteps, (std::vector<int>{4, 1}));
    EXPECT_EQ(GetMapPlateState()->effectFrames, 5);
}

TEST_F(MapPlatesTest, NoEffectIsStartedWhileTheLoaderIsBusy) {
    TagMapAnimation tag;
    OneTagAnimation record = Caption("Focus");
    record.executed = 1;
    SetRecords(tag, {record});
    g_fx.loaderBusy = true;
    ASSERT_EQ(StartMapPlates(&tag, 1), 1);
    EXPECT_EQ(FramesToEnd(), 1);
    EXPECT_TRUE(g_fx.startedIds.empty());
}

// Frame numbers of a gauge run from its set-up: the first frame the HP leaves its start, the first frame it shows the
// target, and the frame RunPlateGauge reports the end.
struct GaugeTimeline {
    int slideStart = 0;
    int atTarget = 0;
    int end = 0;
};

GaugeTimeline RunGauge(MapPlateState& state) {
    GaugeTimeline timeline;
    PlateGauge& gauge = state.gauge;
    for (int frame = 1; frame <= 1000; ++frame) {
        const int result = RunPlateGauge(gauge, 960.0f, 600.0f);
        if (timeline.slideStart == 0 && gauge.hpShown != gauge.hpStart) timeline.slideStart = frame;
        if (timeline.atTarget == 0 && gauge.hpShown == gauge.hpTarget) timeline.atTarget = frame;
        if (result == 1) {
            timeline.end = frame;
            break;
        }
    }
    return timeline;
}

TEST_F(MapPlatesTest, GaugePhasesLastSixtyFramesAndTurboSlidesFourTimesAsFast) {
    struct Case {
        bool turbo;
        int slideStart, atTarget, end;
    };
    // Without Turbo: numbers 1-60, wait 61-120, slide 121-180, hold 181-240, done on 241. With Turbo the timed phases
    // count down by 2 (30 frames each) and the slide steps by 4: 15 frames between start and target.
    for (const Case c : {Case{false, 121, 180, 241}, Case{true, 61, 76, 107}}) {
        TagMapAnimation tag;
        SetRecords(tag, {GaugeRecord(1000, 4000, 5000, 50, 20, 100)});
        ASSERT_EQ(StartMapPlates(&tag, 1), 1);
        SetUpPlateGauge(*GetMapPlateState());
        HoldTurbo(c.turbo);
        const GaugeTimeline timeline = RunGauge(*GetMapPlateState());
        EXPECT_EQ(timeline.slideStart, c.slideStart) << "turbo " << c.turbo;
        EXPECT_EQ(timeline.atTarget, c.atTarget) << "turbo " << c.turbo;
        EXPECT_EQ(timeline.end, c.end) << "turbo " << c.turbo;
        const PlateGauge& gauge = GetMapPlateState()->gauge;
        EXPECT_EQ(gauge.program.values, (std::array<int32_t, 4>{4000, 5000, 20, 100}));
        EXPECT_FLOAT_EQ(gauge.program.ratios[0], 0.8f);
        EXPECT_FLOAT_EQ(gauge.program.ratios[1], 0.2f);
        ReleaseMapPlates();
    }
}

TEST_F(MapPlatesTest, GaugeSetUpClampsTargetsAndMeasuresTheChanges) {
    TagMapAnimation tag;
    SetRecords(tag, {GaugeRecord(4500, 6000, 5000, 30, -10, 0)});
    ASSERT_EQ(StartMapPlates(&tag, 1), 1);
    MapPlateState& state = *GetMapPlateState();
    SetUpPlateGauge(state);
    const PlateGauge& gauge = state.gauge;
    EXPECT_FLOAT_EQ(gauge.hpTarget, 5000.0f);
    EXPECT_FLOAT_EQ(gauge.enTarget, 0.0f);
    EXPECT_EQ(gauge.enMax, 1);
    EXPECT_FLOAT_EQ(gauge.hpChange, 500.0f);
    EXPECT_FLOAT_EQ(gauge.enChange, 30.0f);
    EXPECT_EQ(gauge.program.values[0], 4500);
    EXPECT_EQ(gauge.program.values[2], 30);
    EXPECT_EQ(gauge.timer, 60);
    EXPECT_FLOAT_EQ(gauge.elapsed, 1.0f);
}

TEST_F(MapPlatesTest, ASlidingGaugeShowsOneHpWhileTheUnitHasAFractionLeft) {
    TagMapAnimation tag;
    SetRecords(tag, {GaugeRecord(0, 30, 100, 0, 30, 100)});
    ASSERT_EQ(StartMapPlates(&tag, 1), 1);
    MapPlateState& state = *GetMapPlateState();
    SetUpPlateGauge(state);
    // Numbers and wait take 120 frames; the first sliding frame shows 30 / 60 = 0.5.
    for (int frame = 1; frame <= 121; ++frame) RunPlateGauge(state.gauge, 960.0f, 600.0f);
    EXPECT_FLOAT_EQ(state.gauge.hpShown, 0.5f);
    EXPECT_EQ(state.gauge.program.values[0], 1);
    EXPECT_EQ(state.gauge.program.values[2], 0);
}

TEST_F(MapPlatesTest, APlateWithAGaugeEndsOnceTheEffectAndTheGaugeHaveRun) {
    struct Case {
        int startResult;
        int framesInUse;
        int expected;
    };
    // A started effect in use on frames 1 and 2 (two checks each), then the gauge's 241 frames from frame 3. An effect
    // that cannot be started is not waited for: the gauge still runs from the record's values.
    for (const Case c : {Case{7, 4, 243}, Case{-1, 0, 241}}) {
        g_fx = FakePlateEffects{};
        g_fx.startResult = c.startResult;
        g_fx.framesInUse = c.framesInUse;
        TagMapAnimation tag;
        SetRecords(tag, {GaugeRecord(1000, 4000, 5000, 50, 20, 100)});
        ASSERT_EQ(StartMapPlates(&tag, 1), 1);
        int frames = 0;
        int32_t lastHp = -1;
        while (frames < 2000) {
            ++frames;
            const bool done = UpdateMapPlates() == 1;
            if (!done) lastHp = GetMapPlateState()->gauge.program.values[0];
            if (done) break;
        }
        EXPECT_EQ(frames, c.expected) << "start result " << c.startResult;
        EXPECT_EQ(lastHp, 4000) << "start result " << c.startResult;
    }
}

TEST(TagAnimationRecordsTest, RecordArraysAreRegisteredWhileTheyLiveAndAnEmptyOneHoldsOnlyItsBlock) {
    const int before = CountRegisteredAllocations();
    {
        TagMapAnimation tag;
        EXPECT_FALSE(tag.records.HasBlock());
        ASSERT_TRUE(tag.AllocRecords(0));
        EXPECT_TRUE(tag.records.HasBlock());
        EXPECT_EQ(tag.records.size(), 0);
        EXPECT_EQ(CountRegisteredAllocations(), before + 1);
        // A new allocation replaces the old block; the records come cleared.
        ASSERT_TRUE(tag.AllocRecords(3));
        EXPECT_EQ(tag.records.size(), 3);
        EXPECT_EQ(CountRegisteredAllocations(), before + 1);
        for (const OneTagAnimation& record : tag.records.Items()) {
            EXPECT_EQ(record.name, nullptr);
            EXPECT_EQ(record.executed, 0);
            EXPECT_EQ(record.spiritCode, 0);
        }
        EXPECT_FALSE(tag.AllocRecords(-1));
        EXPECT_FALSE(tag.records.HasBlock());
        EXPECT_EQ(CountRegisteredAllocations(), before);
        rask::mt::TagDun squad;
        TagMapAnimation scripted(&squad, 2);
        EXPECT_EQ(scripted.squad, &squad);
        EXPECT_EQ(scripted.records.size(), 2);
        EXPECT_EQ(CountRegisteredAllocations(), before + 1);
    }
    EXPECT_EQ(CountRegisteredAllocations(), before);
}

TEST(TagAnimationRecordsTest, ReleasingASquadArrayReleasesEverySquadsRecordsAndThenTheSquads) {
    const int before = CountRegisteredAllocations();
    TagMapAnimationArray squads;
    ASSERT_TRUE(squads.Allocate(2));
    ASSERT_TRUE(squads[0].AllocRecords(3));
    ASSERT_TRUE(squads[1].AllocRecords(1));
    EXPECT_EQ(CountRegisteredAllocations(), before + 3);
    // A moved array keeps one owner of the blocks.
    TagMapAnimationArray owner = std::move(squads);
    EXPECT_FALSE(squads.HasBlock());
    EXPECT_EQ(owner.size(), 2);
    owner.Release();
    EXPECT_EQ(CountRegisteredAllocations(), before);
    EXPECT_EQ(owner.size(), 0);
}

// What the gauge's two skin programs read, through recording programs in two free program slots: the amount program
// a number in the data word, the gauge program four integers through the data pointer.
constexpr int kAmountSlot = 24;
constexpr int kGaugeSlot = 35;
std::vector<int32_t> g_amounts;
std::vector<std::array<int32_t, 4>> g_gaugeValues;
void RecordAmount(KZT_Skin&, SkinRecord, DrawParam* param) { g_amounts.push_back(skinprog::UserWord(param)); }
void RecordGauge(KZT_Skin&, SkinRecord, DrawParam* param) {
    std::array<int32_t, 4> values{};
    std::memcpy(values.data(), param->userData, sizeof values);
    g_gaugeValues.push_back(values);
}
// The two recording programs and a skin naming them, dropped again at the end.
struct RecordingPlatePrograms {
    RecordingPlatePrograms() {
        g_amounts.clear();
        g_gaugeValues.clear();
        RegisterSkinProgram(kAmountSlot, RecordAmount);
        RegisterSkinProgram(kGaugeSlot, RecordGauge);
    }
    ~RecordingPlatePrograms() {
        RegisterSkinProgram(kAmountSlot, nullptr);
        RegisterSkinProgram(kGaugeSlot, nullptr);
        InitSkinManager();
    }
};

TEST_F(MapPlatesTest, TheAmountProgramReadsTheChangeFromTheDataWordAndTheGaugeProgramTheFourValues) {
    const RecordingPlatePrograms programs;
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource("program KZPK_HP_SJ_28 id=24\nend\nprogram KZPK_HP_Gauge_SS21 id=35\nend\n",
                                           error))
        << error;
    TagMapAnimation tag;
    SetRecords(tag, {GaugeRecord(1000, 4000, 5000, 50, 20, 100)});
    ASSERT_EQ(StartMapPlates(&tag, 1), 1);
    MapPlateState& state = *GetMapPlateState();
    SetUpPlateGauge(state);
    state.gauge.skin = GetSystemSkin();
    ASSERT_NE(state.gauge.skin, nullptr);
    // The numbers phase: HP 3000 up, EN 30 down, each frame.
    RunPlateGauge(state.gauge, 960.0f, 600.0f);
    EXPECT_EQ(g_amounts, (std::vector<int32_t>{3000, 30}));
    EXPECT_TRUE(g_gaugeValues.empty());
    // Frame 61 ends the numbers; from frame 62 the wait before the slide shows the gauges at the start values.
    for (int frame = 2; frame <= 62; ++frame) RunPlateGauge(state.gauge, 960.0f, 600.0f);
    ASSERT_FALSE(g_gaugeValues.empty());
    EXPECT_EQ(g_gaugeValues.back(), (std::array<int32_t, 4>{1000, 5000, 50, 100}));
}

// The plate's icon as the 2D layer receives it: an ally whose robot has a small icon and an enemy whose robot has a
// large one, each squad's first member drawn at the sheet's own size standing on the plate's icon point.
class MapPlateIconTest : public draw2dtest::Draw2DTest {
protected:
    static constexpr int32_t kSmallRow = 300;  // cell column 4, cell row 5 of its sheet
    static constexpr int32_t kLargeRow = 301;  // cell column 5, cell row 5
    static constexpr int32_t kSmallRobot = 42;
    static constexpr int32_t kLargeRobot = 43;

    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        if (HasFatalFailure()) return;
        g_fx = FakePlateEffects{};
        SetPlateEffectLayer(&kFakeLayer);
        std::string error;
        ASSERT_TRUE(testsupport::LoadMapPiecesFrom(data_, testsupport::SmallIconPieces({kLargeRow}), error)) << error;
        contentkit::MasterDataSet set;
        set.AddRobot(kSmallRobot, 0, "Small icon").mapIconKey = kSmallRow;
        set.AddRobot(kLargeRobot, 0, "Large icon").mapIconKey = kLargeRow;
        testsupport::LoadMasterDataInMemory(set);
    }
    void TearDown() override {
        ReleaseMapPlates();
        SetPlateEffectLayer(nullptr);
        testsupport::ResetMasterData();
        ReleaseMapPieces();
        Draw2DTest::TearDown();
    }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(MapPlateIconTest, EachSquadsFirstRobotStandsOnTheIconPointAtItsSheetsOwnSize) {
    RobotDefinition smallDefinition{};
    smallDefinition.robotId = kSmallRobot;
    RobotDefinition largeDefinition{};
    largeDefinition.robotId = kLargeRobot;
    RobotObject smallRobot{&smallDefinition, nullptr, nullptr};
    RobotObject largeRobot{&largeDefinition, nullptr, nullptr};
    vela::mt::Coordinator allyUnit;
    allyUnit.robot = &smallRobot;
    vela::mt::Coordinator enemyUnit;
    enemyUnit.robot = &largeRobot;
    rask::mt::TagDun ally;
    rask::mt::TagDun enemy;
    ally.State().side = 1;
    enemy.State().side = 5;
    ally.PutInSlot(0, &allyUnit);
    enemy.PutInSlot(0, &enemyUnit);
    std::array<TagMapAnimation, 2> tags;
    tags[0].squad = &ally;
    tags[1].squad = &enemy;
    SetRecords(tags[0], {OneTagAnimation{}});  // no caption: the icon is the plate's only draw
    SetRecords(tags[1], {OneTagAnimation{}});
    ASSERT_EQ(StartMapPlates(tags.data(), 2), 1);

    // By hand: 128 pixels high with its bottom centre at (960, 600); the large icon twice as wide. The ally faces
    // frame 0 (u from cell column 4 x 512); the enemy (side above 3) frame 1, the large icon's first image mirrored
    // (cell column 5 x 512 = 2560, so its left edge shows u 2816).
    const struct {
        const char* squad;
        testsupport::IconBox box;
    } cases[] = {
        {"ally", {896, 472, 1024, 600, 2048, 640, 2176, 768}},
        {"enemy", {832, 472, 1088, 600, 2816, 640, 2560, 768}},
    };
    for (const auto& c : cases) {
        recorder.Clear();
        UpdateMapPlates();
        draw2d::FlushDraws();
        ASSERT_EQ(recorder.draws.size(), 1u) << c.squad;
        EXPECT_EQ(testsupport::IconBoxOf(recorder.draws[0].vertices), c.box) << c.squad;
    }
    EXPECT_EQ(GetMapPlateState(), nullptr);
}

}  // namespace
