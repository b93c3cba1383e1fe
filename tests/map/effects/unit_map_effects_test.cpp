// The map effect sequences of squads with a recording effect layer: layer changes, warps, removals and shots down
// in the three skip modes, shakes, the mark fade, the instant move, route moves and point lists, and the phase start.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "data/records/group_record.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_registry.h"
#include "data/providers/map_effect_state.h"
#include "map/effects/mark_fade.h"
#include "map/camera/queued_camera_requests.h"
#include "data/onmap/map_grid.h"
#include "map/movement/move_range_search.h"
#include "map/movement/movement_world.h"
#include "map/movement/unit_route.h"
#include "map/sequence/map_effect_layer.h"
#include "data/providers/unit_map_effects.h"
#include "data/lua/event_skip.h"
#include "support/running_event.h"

namespace {

using rask::mt::TagDun;

// Effects that play for a number of frames (30 unless a test says otherwise), their frame moving by their frame step
// once a frame after the squads' step, as the map loop orders them.
struct PlayedEffect {
    int id;
    float x, height, z;
    // Starts at 0 and moves in TickEffects, after the squads' step. A squad therefore sees frame 0
    // only if it looks in the update that started the effect, and frame 1 in the next.
    int frame = 0;
    // Set through the layer by the code under test. At 10 a 30-frame effect is over after three
    // ticks: 10, 20, 30.
    int step = 1;
    int length = 30;
};
// What the recording layer remembers of one case. Assigning a fresh EffectLog forgets the started
// effects, the special lengths and the full switch together.
struct EffectLog {
    // An effect's index here is the slot number handed to the caller. Ended effects stay in the
    // list, so slot numbers remain valid and the list doubles as the order of starts.
    std::vector<PlayedEffect> slots;
    // Lengths by effect id that replace the default of 30. They are read when an effect starts, so
    // an entry must be in place before that.
    std::map<int, int> lengths;
    // While true, each start is refused with -1, as if no slot were free.
    bool full = false;
};
// The layer's entries are captureless lambdas and cannot hold a log of their own, so they and the
// tests share this one static log.
EffectLog& Effects() {
    static EffectLog log;
    return log;
}
// An effect has ended once its frame reaches its length. With length 30 it plays on frames 0 to
// 29.
bool Playing(const PlayedEffect& e) { return e.frame < e.length; }

// The entries are matched by position, so their order must follow the members of MapEffectLayer. A
// slot argument is used as an index into the log without a range check, so a caller must not pass
// the -1 of a refused start.
constexpr MapEffectLayer kRecordingEffects = {
    [](int id, float x, float y, float z, bool) {
        EffectLog& log = Effects();
        if (log.full) return -1;
        const auto length = log.lengths.find(id);
        log.slots.push_back({id, x, y, z, 0, 1, length != log.lengths.end() ? length->second : 30});
        return static_cast<int>(log.slots.size()) - 1;
    },
    [](int slot) { return Playing(Effects().slots[static_cast<size_t>(slot)]) ? 1 : 0; },
    [](int slot, int step) { Effects().slots[static_cast<size_t>(slot)].step = step; },
    [](int slot) { return Playing(Effects().slots[static_cast<size_t>(slot)]) ? 1 : 0; },
    [](int) { return 0; },
    [](int) {},
    [](int slot) { return Effects().slots[static_cast<size_t>(slot)].frame; },
};

class UnitMapEffectsTest : public movetest::MovementWorld {
protected:
    void SetUp() override {
        movetest::MovementWorld::SetUp();
        // The log is emptied before the layer is installed, so effects of the test before cannot
        // appear among the started ones.
        Effects() = EffectLog{};
        SetMapEffectLayer(&kRecordingEffects);
        ResetEventSkipState();
        ResetComboCount();
    }
    void TearDown() override {
        // The running event goes first, then the skip state and the combo count are reset, so that
        // a skip mode latched by one test does not reach the next.
        event_.reset();
        ResetEventSkipState();
        ResetComboCount();
        // The global layer pointer is taken back here, so no later test reports its effects into
        // this log.
        SetMapEffectLayer(nullptr);
        maptest::ReleaseCameraObjects();
        movetest::MovementWorld::TearDown();
    }

    // The cell x of the last centring request the camera holds (-1 none).
    static int32_t LastCentredX(const MapCameraCtrl& camera) {
        int32_t x = -1;
        for (const MapCameraRequest& request : maptest::QueuedCameraRequests(camera)) {
            // Later requests overwrite earlier ones, so the newest centring wins. The queue is
            // read without being emptied, and a second call sees the old requests again.
            if (request.kind == kCameraCentre) x = request.args.X();
        }
        return x;
    }

    // One frame of the map loop's part: every squad's step, then the effects.
    static void Frame() {
        // The order matters to each frame number expected below: the squads act on the effect's
        // present frame, and only afterwards does the effect move on.
        UpdateUnitMapEffects();
        TickEffects();
    }
    static void TickEffects() {
        for (PlayedEffect& e : Effects().slots) {
            // An ended effect no longer moves, so its frame rests at its length or, with a step
            // above 1, at the first value past it.
            if (Playing(e)) e.frame += e.step;
        }
    }
    // Frames until the squad's step is 0 (at most `limit`); how many ran.
    static int RunToIdle(const TagDun* tag, int limit = 400) {
        int frames = 0;
        // The limit keeps a step that never ends from hanging the test. The caller then gets the
        // limit itself back, which the wave shake case without an end relies on.
        while (GetMapEffectStep(tag) != 0 && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    static std::vector<int> StartedIds() {
        std::vector<int> ids;
        for (const PlayedEffect& e : Effects().slots) ids.push_back(e.id);
        return ids;
    }

    // A squad with a group record of its own.
    TagDun* Squad(int32_t side, int16_t x, int16_t y, uint8_t layer = 1, uint8_t caps = movetest::kCapsGround) {
        TagDun* tag = Mover(side, x, y, 5, caps);
        // The unit keeps a pointer to this record, so the record has to stay where it is while
        // further squads are made.
        tag->Unit()->SetGroupRecord(&records_.emplace_back());
        tag->State().layer = layer;
        return tag;
    }

    // The skip mode as the event layer reads it while an event runs: Skip held fast-forwards, Cancel held latches.
    void UseSkipMode(int32_t mode) {
        // The event has to be running before the polling starts, since the held buttons count as
        // skip input only during one.
        event_.emplace();
        InputManager& input = GetInputManager();
        // Any mode other than fast-forward is asked for by holding Cancel, so callers pass
        // kSkipModeFast or kSkipModeSkip and leave this helper out for normal play.
        input.held = mode == kSkipModeFast ? uint64_t{1} << kActionSkip : uint64_t{1} << kActionCancel;
        // Runs kSkipHoldFrames + 2 polls, past the hold time, so the mode is reached whether or
        // not the first poll counts towards it.
        for (int i = 0; i <= kSkipHoldFrames + 1; ++i) PollSkipInput();
        // The buttons are released without another poll, so the mode just reached stays while the
        // squad's steps run and no held button disturbs them.
        input.held = 0;
        ASSERT_EQ(GetSkipMode(), mode);
    }

    // Drawing positions are in pixels at 64 to a cell, measured to the cell's centre: cell 3 gives
    // 3 x 64 + 32 = 224.
    static float PixelX(const TagMapState& s) {
        float position[3] = {};
        mapfx::GetDrawingPosition(s, position);
        return position[0];
    }
    // The map's y is the third component of the drawing position, not the second.
    static float PixelY(const TagMapState& s) {
        float position[3] = {};
        mapfx::GetDrawingPosition(s, position);
        return position[2];
    }

    // A deque, because adding at its end leaves references to the earlier records valid. A vector
    // could move them and leave the squads with dangling pointers.
    std::deque<RobotGroupRecord> records_;
    // Engaged while an event runs. Resetting it ends the event, and the skip modes need it
    // engaged.
    std::optional<testsupport::RunningEvent> event_;
};

TEST_F(UnitMapEffectsTest, LayerChangesPlayTheirEffectAndEndOnTheNewLayer) {
    struct Case {
        uint8_t from;
        uint8_t to;
        int32_t step;
        int effect;
        int16_t height;  // the idle heights of the new layer
        int16_t shadow;
    };
    // All twelve ordered pairs of the four layers. The heights depend on the new layer alone,
    // while the effect depends on the pair: 2 between layers 0 and 1, 3 for going up to layer 2
    // and for 2 to 0, and 0 for the rest.
    const Case cases[] = {
        {0, 1, 25, 2, 0, 18},  {0, 2, 27, 3, 46, -20}, {0, 3, 31, 0, 8, 18},  {1, 0, 23, 2, -8, 18},
        {1, 2, 42, 3, 46, -20}, {1, 3, 35, 0, 8, 18},  {2, 0, 29, 3, -8, 18}, {2, 1, 40, 0, 0, 18},
        {2, 3, 46, 0, 8, 18},  {3, 0, 33, 0, -8, 18}, {3, 1, 37, 0, 0, 18},  {3, 2, 44, 3, 46, -20},
    };
    TagDun* tag = Squad(4, 3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Effects() = EffectLog{};
        tag->State().layer = c.from;
        Frame();  // idle: the heights of the old layer
        SetMapEffectStep(tag, c.step);
        const int frames = RunToIdle(tag);
        EXPECT_GE(frames, 30) << "the step waits for its effect";
        EXPECT_LT(frames, 40);
        EXPECT_EQ(tag->State().layer, c.to);
        EXPECT_EQ(StartedIds(), std::vector<int>{c.effect});
        // The step has ended, and one more idle frame sets the resting heights of the new layer.
        Frame();
        EXPECT_EQ(tag->State().layerHeight, c.height);
        EXPECT_EQ(tag->State().layerOffset2, c.shadow);
    }
}

TEST_F(UnitMapEffectsTest, LayerChangeHeightsMoveAFewUnitsAFrame) {
    // Heights after frames 1, 2, ... of each change (frame 1 starts the effect).
    struct Case {
        uint8_t from;
        int32_t step;
        std::vector<std::pair<int16_t, int16_t>> heights;
    };
    // The height moves 1 a frame, or 4 a frame to and from layer 2, and stops at its target
    // instead of passing it. From 0 to 2 it goes 40, 44, 46, the last move being 2, while the
    // shadow goes from -18 to -20 and stays.
    const Case cases[] = {
        {1, 23, {{0, 18}, {-1, 18}, {-2, 18}, {-3, 18}, {-4, 18}, {-5, 18}, {-6, 18}, {-7, 18}, {-8, 18}, {-8, 18}}},
        {0, 27, {{-8, 18}, {-4, 14}, {0, 10}, {4, 6}, {8, 2}, {12, -2}, {16, -6}, {20, -10}, {24, -14}, {28, -18},
                 {32, -20}, {36, -20}, {40, -20}, {44, -20}, {46, -20}, {46, -20}}},
        {2, 29, {{46, -20}, {42, -16}, {38, -12}}},
        {0, 31, {{-8, 18}, {-7, 18}, {-6, 18}}},
    };
    TagDun* tag = Squad(4, 3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        tag->State().layer = c.from;
        Frame();
        SetMapEffectStep(tag, c.step);
        for (size_t f = 0; f < c.heights.size(); ++f) {
            Frame();
            EXPECT_EQ(tag->State().layerHeight, c.heights[f].first) << "frame " << f + 1;
            EXPECT_EQ(tag->State().layerOffset2, c.heights[f].second) << "frame " << f + 1;
        }
        // The change is played to its end before the next case, which sets another layer and
        // expects idle heights at its start.
        RunToIdle(tag);
    }
}

TEST_F(UnitMapEffectsTest, LayerChangeEffectsStandOnTheCellAndWaitForAFreeSlot) {
    GetMapGrid().At(3, 3)->height = 8;  // 2.0 world units
    // The squad starts on layer 2, where it is drawn raised, so an effect at 2.0 shows that the
    // cell's height is used and not the squad's.
    TagDun* tag = Squad(4, 3, 3, 2);
    Frame();
    Effects().full = true;
    SetMapEffectStep(tag, 40);
    Frame();
    Frame();
    EXPECT_EQ(GetMapEffectStep(tag), 40) << "no slot: the step stays";
    Effects().full = false;
    Frame();
    // The step moves from 40 to 41 in the frame in which the effect gets its slot. The two refused
    // frames left nothing in the log, so exactly one effect is recorded.
    EXPECT_EQ(GetMapEffectStep(tag), 41);
    ASSERT_EQ(Effects().slots.size(), 1u);
    EXPECT_FLOAT_EQ(Effects().slots[0].x, 1.5f);
    EXPECT_FLOAT_EQ(Effects().slots[0].height, 2.0f) << "layer changes play at the cell's height";
    EXPECT_FLOAT_EQ(Effects().slots[0].z, 1.5f);
}

TEST_F(UnitMapEffectsTest, WarpsHideAndShowTheSquadAtTheirVariantsFrames) {
    struct Case {
        const char* name;
        int32_t kind;
        bool ontoSea;
        // The frame of the departure effect in which the squad vanishes. The show frame below
        // counts within the arrival effect, which starts again from 0.
        int hideFrame;
        int showFrame;
        std::vector<int> effects;
        uint8_t layer;
    };
    const Case cases[] = {
        {"variant 1", kUnitMoveWarp, false, 15, 15, {2, 2}, 1},
        {"variant 2", kUnitMoveWarpSlow, false, 49, 32, {0, 0}, 1},
        {"onto the sea a ground squad takes off", kUnitMoveWarp, true, 15, 15, {2, 2, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Effects() = EffectLog{};
        // The slow warp hides the squad at frame 49 of effect 0, which the default length of 30
        // would never reach.
        Effects().lengths[0] = 60;
        // A new camera for each case starts with an empty queue, so the centring on column 2
        // cannot be one left from the case before.
        MapCameraCtrl& camera = maptest::MakeMapCamera();
        // Columns 2 and 5 of the row are the start and the destination, both sea in the third
        // case. The squad still starts on layer 1, and it is the landing that sends it up.
        SetRow(2, c.ontoSea ? "..s..s" : "......");
        TagDun* tag = Squad(4, 2, 2);
        StartUnitMoveEx(tag, 5, 2, 0, c.kind, 0);
        EXPECT_EQ(GetMapEffectStep(tag), kMapEffectWarp);
        Frame();
        EXPECT_EQ(LastCentredX(camera), 2) << "the camera centres on the squad";
        int hiddenAt = -1;
        int shownAt = -1;
        while (GetMapEffectStep(tag) != 0) {
            const bool visible = mapfx::IsVisible(tag->State());
            // The frame is taken apart here instead of calling Frame(), so that visibility is
            // compared before the effect's frame moves on.
            UpdateUnitMapEffects();
            // The frame of the effect the step saw.
            const PlayedEffect& last = Effects().slots.back();
            if (visible && !mapfx::IsVisible(tag->State())) hiddenAt = last.frame;
            if (!visible && mapfx::IsVisible(tag->State())) shownAt = last.frame;
            TickEffects();
            // At most three effects are expected: departure, arrival and the take-off. A warp that
            // kept starting effects fails here instead of looping on.
            ASSERT_LT(Effects().slots.size(), 4u);
            if (last.frame > 200) break;
        }
        EXPECT_EQ(hiddenAt, c.hideFrame);
        EXPECT_EQ(shownAt, c.showFrame);
        EXPECT_EQ(StartedIds(), c.effects);
        EXPECT_EQ(tag->State().x, 5);
        EXPECT_EQ(LastCentredX(camera), 5) << "then on the destination";
        EXPECT_EQ(tag->State().layer, c.layer);
    }
}

TEST_F(UnitMapEffectsTest, RemovalsAndShotsDownInTheThreeSkipModes) {
    struct Case {
        const char* name;
        int32_t skipMode;
        int32_t step;
        bool keep;
        std::vector<int> effects;
        bool visible;
        bool removed;
        bool onMap;  // the group record's on-map flag afterwards
    };
    const Case cases[] = {
        {"removal", kSkipModeNormal, kMapEffectRemoval, false, {8}, false, true, true},
        {"removal, second kind", kSkipModeNormal, kMapEffectRemovalB, false, {1}, false, true, true},
        {"removal, fast-forward", kSkipModeFast, kMapEffectRemoval, false, {8}, false, true, true},
        {"removal, skipped", kSkipModeSkip, kMapEffectRemovalB, false, {1}, false, true, true},
        {"shot down", kSkipModeNormal, kMapEffectShotDown, false, {1}, false, false, false},
        {"shot down, second kind", kSkipModeNormal, kMapEffectShotDownB, false, {8}, false, false, false},
        {"shot down, kept on the map", kSkipModeNormal, kMapEffectShotDown, true, {1}, true, false, true},
        {"shot down, fast-forward", kSkipModeFast, kMapEffectShotDown, false, {1}, false, false, false},
        {"shot down, skipped: no effect", kSkipModeSkip, kMapEffectShotDownB, false, {}, false, false, false},
        {"shot down, skipped and kept", kSkipModeSkip, kMapEffectShotDown, true, {}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Effects() = EffectLog{};
        // The event of the case before ends first and its latched mode is cleared, so a normal
        // case really runs without skipping.
        event_.reset();
        ResetEventSkipState();
        if (c.skipMode != kSkipModeNormal) UseSkipMode(c.skipMode);
        TagDun* tag = Squad(4, 3, 3);
        RobotGroupRecord* record = tag->Unit()->GetGroupRecord();
        // Bit 0x200000 of the state word is the on-map flag checked at the end. It is set here so
        // that clearing it can be seen.
        record->stateWord = 0x200000;
        // Bit 0x200 keeps a shot down squad on the map: it stays visible and its on-map flag stays
        // set.
        record->flagsWord = c.keep ? 0x200 : 0;
        SetMapEffectStep(tag, c.step);
        const int frames = RunToIdle(tag);
        EXPECT_EQ(StartedIds(), c.effects);
        // Both skip modes run the effect at ten times the speed. A case that starts no effect has
        // nothing to check here.
        for (const PlayedEffect& e : Effects().slots) EXPECT_EQ(e.step, c.skipMode == kSkipModeNormal ? 1 : 10);
        // The comparison relies on the step numbers: both shot down kinds lie at or above
        // kMapEffectShotDown and both removals below it. Removals still play their effect when
        // skipped, so the count of three frames does not apply to them.
        if (c.skipMode == kSkipModeSkip && c.step >= kMapEffectShotDown) {
            EXPECT_EQ(frames, 3) << "16, 17, 18";
        }
        if (c.skipMode == kSkipModeNormal) {
            EXPECT_GT(frames, 30);
        }
        EXPECT_EQ(mapfx::IsVisible(tag->State()), c.visible);
        EXPECT_EQ(mapfx::Removed(tag->State()) != 0, c.removed);
        EXPECT_EQ((record->stateWord & 0x200000) != 0, c.onMap);
    }
}

TEST_F(UnitMapEffectsTest, ShotDownSquadsAreHiddenFromFrame15AndANewComboRecordShowsItsMark) {
    TagDun* tag = Squad(4, 3, 3);
    RobotGroupRecord* record = tag->Unit()->GetGroupRecord();
    record->stateWord = 0x200000;
    SetMapEffectStep(tag, kMapEffectShotDown);
    while ((record->stateWord & 0x200000) != 0 && GetMapEffectStep(tag) != 0) Frame();
    // Frame() has already moved the effect on after the step that cleared the flag, so the frame
    // that step saw is one less than the frame now stored.
    EXPECT_EQ(Effects().slots[0].frame - 1, 15) << "the on-map flag goes at frame 15";

    // A combo of 3 beats the best of 0 on a computer's squad: the combo mark with digit 2, the record stored.
    GetGameProgress().comboCount = 3;
    record->stateWord = 0x200000;
    SetMapEffectStep(tag, kMapEffectShotDown);
    int32_t seen = 0;
    while (GetMapEffectStep(tag) != 53 && seen++ < 100) Frame();
    ASSERT_EQ(GetMapEffectStep(tag), 53);
    // The digit is one less than the combo here: a combo of 3 shows digit 2.
    EXPECT_EQ(GetMarkFade().digit, 2);
    EXPECT_EQ(GetGameProgress().bestCombo, 3);
    RunToIdle(tag);

    // No new record, or the player's own squad: no mark.
    TagDun* player = Squad(0, 5, 5);
    player->Unit()->GetGroupRecord()->stateWord = 0x200000;
    // A combo of 4 would beat the stored best of 3, so the squad's side alone is what withholds
    // the mark and leaves the best at 3.
    GetGameProgress().comboCount = 4;
    SetMapEffectStep(player, kMapEffectShotDown);
    while (GetMapEffectStep(player) != 0) {
        ASSERT_NE(GetMapEffectStep(player), kMapEffectComboMark);
        Frame();
    }
    EXPECT_EQ(GetGameProgress().bestCombo, 3);
}

TEST_F(UnitMapEffectsTest, AppearanceEffectsBySideGroupShowTheSquadFromFrame10) {
    // Side and expected effect: sides 0 and 3 share effect 4, and sides 4, 9 and 15 have one each.
    const std::pair<uint8_t, int> cases[] = {{0, 4}, {3, 4}, {4, 6}, {9, 7}, {15, 5}};
    for (const auto& [side, effect] : cases) {
        SCOPED_TRACE(side);
        Effects() = EffectLog{};
        TagDun* tag = Squad(side, 3, 3);
        SetMapEffectStep(tag, kMapEffectAppearance);
        Frame();
        EXPECT_FALSE(mapfx::IsVisible(tag->State()));
        int shownAt = -1;
        while (GetMapEffectStep(tag) != 0) {
            UpdateUnitMapEffects();
            // Only the first visible frame is kept. The frame is read before TickEffects moves it,
            // so 10 is the number the step itself saw.
            if (shownAt < 0 && mapfx::IsVisible(tag->State())) shownAt = Effects().slots[0].frame;
            TickEffects();
        }
        EXPECT_EQ(StartedIds(), std::vector<int>{effect});
        EXPECT_EQ(shownAt, 10);
    }
}

TEST_F(UnitMapEffectsTest, AnAppearanceWithoutAnEffectShowsTheSquadAndEnds) {
    // The event layer's appear sequence waits for the step to end: with no effect to be had it must end at once.
    TagDun* tag = Squad(4, 3, 3);
    // Each start now gives -1, so the step has no effect whose end it could wait for.
    Effects().full = true;
    SetMapEffectStep(tag, kMapEffectAppearance);
    Frame();
    EXPECT_EQ(GetMapEffectStep(tag), 0);
    EXPECT_TRUE(mapfx::IsVisible(tag->State()));
    EXPECT_EQ(mapfx::EffectSlot(tag->State()), -1);
}

TEST_F(UnitMapEffectsTest, JitterGrowsToElevenThenShrinks) {
    TagDun* tag = Squad(4, 3, 3);
    // The high digit is the shake's mode and the low digit its amplitude: 0x60 is mode 6 starting
    // from amplitude 0.
    mapfx::Shake(tag->State()) = 0x60;
    mapfx::Counter(tag->State()) = 8;
    SetMapEffectStep(tag, kMapEffectShake);
    std::vector<float> offsets;
    while (GetMapEffectStep(tag) != 0 && offsets.size() < 100) {
        Frame();
        offsets.push_back(PixelX(tag->State()) - 224.0f);
    }
    // Counter 8, 7, 6, ...: minus the amplitude when the counter was even, plus when odd.
    ASSERT_EQ(offsets.size(), 22u);
    const std::vector<float> first = {0, 1, -2, 3, -4, 5, -6, 7, -8, 9, -10, 11, -10, 9};
    EXPECT_EQ(std::vector<float>(offsets.begin(), offsets.begin() + 14), first);
    EXPECT_EQ(offsets.back(), 0.0f) << "back on the cell centre";
    EXPECT_EQ(PixelY(tag->State()), 224.0f);
}

TEST_F(UnitMapEffectsTest, WaveShakesFadeByWrapsOfThePhase) {
    struct Case {
        const char* name;
        int32_t step;
        uint8_t shake;
        int frames;                 // until it ends; 0: it does not end
        std::vector<float> offset;  // frames 1 to 5, along x or y
        bool vertical;
    };
    // Counter 64: the phase moves a quarter turn a frame and wraps every fourth frame.
    const Case cases[] = {
        {"mode 2 loses a point of amplitude each wrap", kMapEffectShake, 0x23, 12, {3, 0, -3, 0, 2}, false},
        {"mode 3 is vertical", kMapEffectShake, 0x32, 8, {2, 0, -2, 0, 1}, true},
        {"step 49 adds 2 to the mode", kMapEffectShakeB, 0x02, 8, {2, 0, -2, 0, 1}, false},
        {"mode 4 ends after the wrap from 14", kMapEffectShake, 0x4F, 8, {15, 0, -15, 0, 14}, false},
        {"mode 0 keeps its amplitude", kMapEffectShake, 0x02, 0, {2, 0, -2, 0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagDun* tag = Squad(4, 3, 3);
        mapfx::Shake(tag->State()) = c.shake;
        mapfx::Counter(tag->State()) = 64;
        SetMapEffectStep(tag, c.step);
        for (size_t f = 0; f < c.offset.size(); ++f) {
            Frame();
            const float along = c.vertical ? PixelY(tag->State()) : PixelX(tag->State());
            const float across = c.vertical ? PixelX(tag->State()) : PixelY(tag->State());
            EXPECT_NEAR(along - 224.0f, c.offset[f], 1e-3) << "frame " << f + 1;
            EXPECT_EQ(across, 224.0f);
        }
        const int frames = static_cast<int>(c.offset.size()) + RunToIdle(tag, 100);
        // The case without an end runs its 5 checked frames and then the full limit of 100, which
        // makes 105.
        EXPECT_EQ(frames, c.frames == 0 ? 105 : c.frames);
        // Stops the shake that has no end, so its squad does not go on shaking through the
        // following cases.
        SetMapEffectStep(tag, 0);
    }
}

TEST_F(UnitMapEffectsTest, TheEndOfActionMarkFadesIn10FramesHolds40AndFadesOut16) {
    TagDun* tag = Squad(0, 3, 3);
    SetMapEffectStep(tag, kMapEffectActionEndMark);
    Frame();
    EXPECT_EQ(GetMapEffectStep(tag), 51);
    int growing = 0;
    int held = 0;
    int fading = 0;
    // The starting values are taken after the first frame, so the counts below cover changes from
    // step 51 onwards.
    float alpha = GetMarkFade().alpha;
    int32_t value = GetMarkFade().fadeValue;
    while (GetMapEffectStep(tag) != 0 && growing + held + fading < 200) {
        Frame();
        const MarkFade& fade = GetMarkFade();
        if (fade.alpha > alpha) ++growing;
        // The frame before must have been at full alpha too. The frame that first reaches 1.0
        // therefore counts as growing, and the 10 and the 40 do not overlap.
        if (fade.alpha == 1.0f && fade.fadeValue == 255 && alpha == 1.0f) ++held;
        if (fade.fadeValue < value) ++fading;
        alpha = fade.alpha;
        value = fade.fadeValue;
    }
    EXPECT_EQ(growing, 10);
    EXPECT_EQ(held, 40);
    EXPECT_EQ(fading, 16);
    EXPECT_EQ(GetMarkFade().fadeValue, 0);
    EXPECT_EQ(GetMarkFade().digit, 0);
}

TEST_F(UnitMapEffectsTest, TurboSkipPutsTheSquadThereAndHoldsTheStepFor15Frames) {
    SetRow(2, "......s");
    TagDun* tag = Squad(4, 2, 2);
    GetInputManager().held = uint64_t{1} << kActionEnemyMoveTurbo;
    StartUnitMove(tag, 5, 2, 32, 1, 1, 0, 0);
    EXPECT_EQ(GetMapEffectStep(tag), kMapEffectInstantMove);
    EXPECT_EQ(GetMovementJob(tag), nullptr) << "no route";
    Frame();
    EXPECT_EQ(tag->State().x, 5);
    int32_t cursorX = -1;
    int32_t cursorY = -1;
    GetMapCursorCell(cursorX, cursorY);
    EXPECT_EQ(cursorX, 5);
    // The loop starts at 1 because one frame has already run: 1 + 14 makes the 15 frames in which
    // the step still holds, and the 16th ends it.
    for (int f = 1; f < 15; ++f) Frame();
    EXPECT_EQ(GetMapEffectStep(tag), 55);
    Frame();
    EXPECT_EQ(GetMapEffectStep(tag), 0);
    // The squad moved from land to land and its layer did not change, so no effect was needed.
    EXPECT_TRUE(Effects().slots.empty());

    // A ground squad that jumps onto the sea takes off: effect 3 at once, the air heights at once, layer 2 when
    // the effect has ended.
    StartUnitMove(tag, 6, 2, 32, 0, 1, 0, 0);
    Frame();
    EXPECT_EQ(StartedIds(), std::vector<int>{3});
    EXPECT_EQ(GetMapEffectStep(tag), 39);
    EXPECT_EQ(tag->State().layerHeight, 46);
    EXPECT_EQ(tag->State().layerOffset2, -20);
    RunToIdle(tag);
    EXPECT_EQ(tag->State().layer, 2);

    // Without the button held the move takes a route.
    GetInputManager().held = 0;
    StartUnitMove(tag, 4, 2, 32, 0, 1, 0, 0);
    EXPECT_EQ(GetMapEffectStep(tag), kMapEffectRouteMove);
}

TEST_F(UnitMapEffectsTest, RouteMovesStepBySpeedAndTurboAndLandOnTheTerrainsLayer) {
    SetRow(0, ".....s");
    TagDun* tag = Squad(4, 0, 0, 1, movetest::kCapsGround | movetest::kCapsWater);
    StartUnitMove(tag, 5, 0, 32, 1, 0, 0, 0);
    ASSERT_EQ(GetMapEffectStep(tag), kMapEffectRouteMove);
    EXPECT_EQ(tag->State().facing, kMoveRight);
    EXPECT_EQ(mapfx::CameraFollows(tag->State()), 1);
    ASSERT_NE(GetMovementJob(tag), nullptr);
    Frame();
    // Speed 32 moves the route index by 8 a frame. With Turbo held the next frame adds 16, which
    // gives 24.
    EXPECT_EQ(GetMovementJob(tag)->route.Index(), 8);
    GetInputManager().held = uint64_t{1} << kActionTurbo;
    Frame();
    EXPECT_EQ(GetMovementJob(tag)->route.Index(), 24) << "Turbo: 16 a frame";
    GetInputManager().held = 0;
    RunToIdle(tag);
    EXPECT_EQ(tag->State().x, 5);
    EXPECT_EQ(GetMovementJob(tag), nullptr);
    EXPECT_EQ(tag->State().layer, 2) << "a ground squad ending on the sea goes up";
    EXPECT_EQ(tag->State().layerHeight, 46);

    // Back onto land it comes down; in skip mode the route ends in one frame. The facing stays with flag bit 3.
    UseSkipMode(kSkipModeSkip);
    // The way back runs towards smaller x, so a facing that still points up shows that the move
    // did not turn the squad.
    tag->State().facing = kMoveUp;
    StartUnitMoveEx(tag, 1, 0, 32, kUnitMoveRoute, kUnitMoveKeepFacing);
    EXPECT_EQ(tag->State().facing, kMoveUp);
    EXPECT_EQ(mapfx::CameraFollows(tag->State()), 0);
    EXPECT_EQ(RunToIdle(tag), 1);
    EXPECT_EQ(tag->State().x, 1);
    EXPECT_EQ(tag->State().layer, 1);
    EXPECT_EQ(tag->State().layerHeight, 0);

    // No route: the step does not change.
    SetMapEffectStep(tag, 0);
    ResetMapCellGrid(3, 1);
    StartUnitMove(tag, 30, 0, 32, 0, 0, 0, 0);
    EXPECT_EQ(GetMapEffectStep(tag), 0);
}

TEST_F(UnitMapEffectsTest, TheSpeedUpPartTriplesTheRouteSpeedOutsideEvents) {
    TagDun* tag = Squad(4, 0, 0);
    SetBlankParts();
    // The value 2 in this field is what makes part 7 the speed-up part. The other parts were
    // blanked first, so nothing else changes the speed.
    Part(7).special114 = 2;
    Equip(tag->Unit(), 0, 7);
    for (const bool event : {false, true}) {
        SCOPED_TRACE(event);
        // The event starts in the second pass and stays until TearDown, so the pass without an
        // event has to come first.
        if (event) event_.emplace();
        tag->SetMapXY(0, 0);
        StartUnitMove(tag, 5, 0, 32, 0, 0, 0, 0);
        ASSERT_NE(GetMovementJob(tag), nullptr);
        // Outside an event 32 becomes 96, and at a quarter of the speed per frame the index moves
        // 24 instead of 8.
        EXPECT_EQ(GetMovementJob(tag)->route.Speed(), event ? 32 : 96);
        Frame();
        EXPECT_EQ(GetMovementJob(tag)->route.Index(), event ? 8 : 24);
        RunToIdle(tag);
    }
}

TEST_F(UnitMapEffectsTest, PointListsWalkSegmentByFramesOfTheirLength) {
    TagDun* tag = Squad(4, 0, 0);
    // The walk starts at cell (1, 1) and its one segment leads to (3, 1), the cell of the second
    // entry, where it ends.
    const MovementPathPoint points[] = {{{1, 1, 3, 1}}, {{3, 1, 255, 0}}};
    for (const int32_t step : {kMapEffectPointWalk, kMapEffectPointWalkOffset}) {
        SCOPED_TRACE(step);
        tag->SetMapXY(0, 0);
        ASSERT_TRUE(SetUnitPointList(tag, points));
        mapfx::SegmentSpeed(tag->State()) = 16;
        mapfx::Counter(tag->State()) = 0;
        mapfx::SegmentFrames(tag->State()) = 0;
        mapfx::PointOffsetX(tag->State()) = 0;
        // Set for both steps, but just the offset step applies it: 2 cells are 128 pixels down,
        // and the squad ends on y 3 instead of 1.
        mapfx::PointOffsetY(tag->State()) = 2;
        const float dy = step == kMapEffectPointWalkOffset ? 128.0f : 0.0f;
        SetMapEffectStep(tag, step);
        Frame();
        EXPECT_EQ(tag->State().x, 1);
        EXPECT_EQ(mapfx::SegmentFrames(tag->State()), 8) << "128 pixels at speed 16";
        std::vector<float> xs;
        for (int f = 0; f < 8; ++f) {
            Frame();
            xs.push_back(PixelX(tag->State()));
            EXPECT_EQ(PixelY(tag->State()), 96.0f + dy);
        }
        // Cell 1 has its centre at 96 and each frame adds 16, so eight frames reach 224, the
        // centre of cell 3. The frame after that ends the step and releases the job.
        EXPECT_EQ(xs, (std::vector<float>{112, 128, 144, 160, 176, 192, 208, 224}));
        Frame();
        EXPECT_EQ(GetMapEffectStep(tag), 0);
        EXPECT_EQ(tag->State().x, 3);
        EXPECT_EQ(tag->State().y, step == kMapEffectPointWalkOffset ? 3 : 1);
        EXPECT_EQ(GetMovementJob(tag), nullptr);
    }
}

TEST_F(UnitMapEffectsTest, MovingStepsWithAForeignJobPointerEndWithoutFollowingIt) {
    TagDun* tag = Squad(4, 2, 2);
    // Aligned like a real object and filled with a non-null pattern, so neither a null check nor
    // an alignment check would give the pointer away.
    alignas(8) unsigned char garbage[64];
    std::memset(garbage, 0xAB, sizeof garbage);
    for (const int32_t step : {kMapEffectRouteMove, kMapEffectPointWalk, kMapEffectPointWalkOffset}) {
        // Set again for each step, so that each of the three moving steps meets the foreign
        // pointer and not whatever the step before left there.
        tag->State().movementJob = garbage;
        SetMapEffectStep(tag, step);
        Frame();
        EXPECT_EQ(GetMapEffectStep(tag), 0) << step;
        EXPECT_EQ(tag->State().x, 2);
    }
    // A step that no table holds (a damaged image) ends too.
    SetMapEffectStep(tag, 200);
    Frame();
    EXPECT_EQ(GetMapEffectStep(tag), 0);
    EXPECT_EQ(CountUnitsInMapEffect(), 0);
}

TEST_F(UnitMapEffectsTest, PhaseStartGivesTheActingSidesSquadsTheirActionsAndClearsEveryMultiActionCount) {
    struct Squads {
        TagDun* player;
        TagDun* playerComputer;
        TagDun* ally;
        TagDun* allyComputer;
        TagDun* enemy;
    };
    // Builds new squads for each case, all with two actions and a count of 2 left over, so values
    // set by one phase start cannot pass for those of the next.
    const auto make = [&] {
        Squads s{Squad(0, 0, 0), Squad(0, 1, 0), Squad(2, 2, 0), Squad(2, 3, 0), Squad(5, 4, 0)};
        s.playerComputer->State().aiBits = 1;
        s.allyComputer->State().aiBits = 1;
        s.enemy->State().aiBits = 1;
        for (TagDun* tag : {s.player, s.playerComputer, s.ally, s.allyComputer, s.enemy}) {
            tag->State().stateFlags = 0x10;  // two actions left over
            tag->State().multiActionCount = 2;
            GiveSkill(tag->Unit(), 0, 18);   // three actions a phase
        }
        return s;
    };
    // The actions left are in bits 3 and 4 of the state flags: 0x10 >> 3 gives 2.
    const auto actions = [](const TagDun* tag) { return (tag->State().stateFlags >> 3) & 3u; };
    struct Case {
        int32_t side;
        uint32_t expected[5];  // player, player computer, ally, ally computer, enemy
    };
    // Side 0 gives three actions to both squads of side 0, side 1 to the computer-run squads of
    // sides 0 and 2, and side 2 to the enemy. The others do not keep their 2 but end with 1.
    const Case cases[] = {{0, {3, 3, 1, 1, 1}}, {1, {1, 3, 1, 3, 1}}, {2, {1, 1, 1, 1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const Squads s = make();
        PhaseStart(c.side);
        const TagDun* order[5] = {s.player, s.playerComputer, s.ally, s.allyComputer, s.enemy};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(actions(order[i]), c.expected[i]) << i;
            EXPECT_EQ(order[i]->State().multiActionCount, 0) << i << ": every squad's count starts the phase at 0";
        }
    }
}

}  // namespace
