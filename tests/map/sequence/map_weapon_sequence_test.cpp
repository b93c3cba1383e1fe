// The map-weapon sequence against a camera that is never updated (the test serves its requests and ends its zoom),
// a recording effect layer and the sound manager's command rings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/settings/map_services.h"
#include "app/progress/option_settings.h"
#include "battle/prep/battle_prep.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "data/records/master_rows.h"
#include "map/camera/queued_camera_requests.h"
#include "data/providers/map_effect_state.h"
#include "data/onmap/map_grid.h"
#include "map/map_markers.h"
#include "map/map_weapon_attack.h"
#include "map/sequence/computer_turns.h"
#include "map/sequence/map_effect_layer.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "map/map_world.h"
#include "platform/os/random.h"
#include "map/providers/event_stage_record.h"

namespace {

// The literals have their top bit set, so they are unsigned and need the cast; as int32_t these
// pilot ids are negative numbers.
constexpr int32_t kDemoPilot = static_cast<int32_t>(0xC8D0001Au);         // the male protagonist's first pilot
constexpr int32_t kDemoHeroinePilot = static_cast<int32_t>(0xC8E0001Au);  // the female one's

// One recorded start call: the effect id and its world position. The fifth argument of the start
// function is not kept.
struct WeaponEffect {
    int id;
    float x, y, z;
};
// Every effect started; an effect plays until the test ends it.
struct WeaponEffects {
    // In call order, and entries stay after their effect has ended, so tests can check what was
    // started and where.
    std::vector<WeaponEffect> started;
    // Keyed by effect id, not by instance: two running effects with the same id count as one.
    // Clearing the set ends everything that plays.
    std::set<int> playing;
    // While set, a start returns -1 and records nothing, as if the layer had no free instance.
    bool slotsFull = false;
};
// The layer is a table of plain function pointers, which carry no object, so the recording has to
// be global. SetUp clears it, and a test that loops over cases must clear it for each one.
WeaponEffects g_weaponEffects;

// Returns the index of the new entry in started as the instance number: the first effect gets 0,
// the second 1.
int StartWeaponEffect(int id, float x, float y, float z, bool) {
    if (g_weaponEffects.slotsFull) return -1;
    g_weaponEffects.started.push_back({id, x, y, z});
    g_weaponEffects.playing.insert(id);
    return static_cast<int>(g_weaponEffects.started.size()) - 1;
}
int WeaponEffectInUse(int) { return 1; }
void WeaponEffectStep(int, int) {}
int WeaponEffectState(int) { return 1; }
// This count is what holds the sequence in its effect steps: it reads 1 while the id is in playing
// and 0 once the test has cleared the set. The other queries return constants.
int CountWeaponEffect(int id) { return g_weaponEffects.playing.count(id) != 0 ? 1 : 0; }
void WeaponEffectMute(int) {}
int WeaponEffectFrame(int) { return 0; }
// The entries are matched to the fields by position. Several of them share the signature int(int),
// so two swapped entries would still compile and answer the wrong question.
constexpr MapEffectLayer kWeaponEffectLayer = {StartWeaponEffect, WeaponEffectInUse, WeaponEffectStep,
                                               WeaponEffectState, CountWeaponEffect, WeaponEffectMute,
                                               WeaponEffectFrame};

// Drives the sequence one call at a time. A test fills the shared attack with Attacker, arms it
// with ArmMapWeaponAttack, then calls MapWeaponSequence, which returns the step it has reached, 0
// when it is over. Between calls the test plays the part of camera, sound and effects:
// ServeCamera, EndZoom, emptying playing and resetting the sound manager each release one kind of
// wait.
class MapWeaponSequenceTest : public maptest::MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        g_weaponEffects = WeaponEffects{};
        SetMapEffectLayer(&kWeaponEffectLayer);
        // The sequence state is global and outlives a test, so a step or voice cue left by the
        // previous one would leak into this one.
        GetMapWeaponSequenceState() = MapWeaponSequenceState{};
        ResetEventStageRecord();
        GetSoundManager().Reset();
        SetMapOverlayOption(1);
    }
    void TearDown() override {
        // Options are global as well; a cursor setting left at 1 would change the camera requests
        // of later tests.
        SetOptionByte(OptionByte::CursorMoveStyle, 0);
        SetOptionByte(OptionByte::CursorMove, 0);
        // Detaches the recording table so that later tests do not start effects into it.
        SetMapEffectLayer(nullptr);
        GetSoundManager().Reset();
        ResetEventStageRecord();
        ReleaseMapProjection();
        // The base goes last, mirroring SetUp, where it comes first.
        MapWorld::TearDown();
    }

    // An attacker of the demo pilot at (3, 4), armed with a map weapon of the kind and animation byte.
    rask::mt::TagDun* Attacker(uint8_t kind, uint8_t animation, uint8_t facing = 0) {
        vela::mt::Coordinator* unit = Make(kDemoPilot);
        rask::mt::TagDun* tag = Place(unit, 0, 3, 4);
        tag->State().facing = facing;
        // The one weapon_ member is rewritten by each call, so a second call also changes the
        // weapon an earlier attack points to.
        weapon_.mapWeaponKind = kind;
        weapon_.mapAnimation = animation;
        MapWeaponAttack& attack = GetMapWeaponAttack();
        // Cleared as a whole first, so nothing from an earlier attack survives in fields not set
        // below.
        attack = MapWeaponAttack{};
        attack.kind = kind;
        attack.attackerTag = tag;
        attack.attackerUnit = unit;
        // The attack borrows pointers to the tag's own state and to weapon_; it owns neither, so
        // both must outlive the sequence run.
        attack.attackerState = &tag->State();
        attack.weapon = &weapon_;
        // The target cell is set for both kinds used here, but the kind decides whether it is
        // visited: with kind 1 the sequence goes from step 5 to 8, with kind 2 it passes through
        // 6, 65 and 7.
        attack.targetX = 9;
        attack.targetY = 2;
        return tag;
    }

    // Serves the camera's queued requests, as its update would.
    static void ServeCamera(MapCameraCtrl& camera) { camera.readIndex = camera.writeIndex; }
    // Bit 0 marks a zoom in progress. Clearing it leaves zoomTarget alone, so a test can still
    // read where the zoom was heading.
    static void EndZoom(MapCameraCtrl& camera) { camera.moveFlags &= ~1u; }

    // Runs the sequence with every wait served at once: the steps it returned.
    std::vector<int32_t> RunServed(MapCameraCtrl& camera) {
        std::vector<int32_t> steps;
        // The bound turns a sequence that never finishes into a failed comparison of steps instead
        // of a hanging test.
        for (int i = 0; i < 40; ++i) {
            const int32_t step = MapWeaponSequence();
            steps.push_back(step);
            // The closing 0 is recorded before leaving, so callers can check that the run really
            // ended.
            if (step == 0) break;
            ServeCamera(camera);
            EndZoom(camera);
            g_weaponEffects.playing.clear();
            // Drops the pending voice command, which would otherwise hold the sequence at step 4.
            GetSoundManager().Reset();
        }
        return steps;
    }

    // The shared attack keeps a pointer to this member, so it is valid for the length of one test.
    WeaponRecord weapon_{};
};

TEST_F(MapWeaponSequenceTest, AnAttackAroundTheUserWaitsForCameraZoomVoiceAndEffectThenRestoresEverything) {
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    // An arbitrary value unlike the closest zoom, so saving and restoring it can be told apart.
    camera.zoom = 40000;
    SetOptionByte(OptionByte::CursorMoveStyle, 0);
        SetOptionByte(OptionByte::CursorMove, 1);
    rask::mt::TagDun* tag = Attacker(1, 0);
    // The unit starts hidden, yet the end of the sequence shows it; the checks below pin both the
    // moment and the result.
    mapfx::SetVisible(tag->State(), false);
    // Differs from the 1 of SetUp and from the 0 used during the effect, so the final 3 can only
    // be the saved value.
    SetMapOverlayOption(3);
    GetEventStageRecord().markers[0] = {5, 6};
    ShowMarkers();
    // The battle BGM request takes the first number (no BGM bank here: the event layer's fallback draws one), the
    // voice the second: seed 2 gives 45, then 29216, even: the first cue.
    plat::os::GameRandom().Seed(2);

    // Nothing may draw a random number between the seeding and this call, or the voice would get
    // another number and perhaps the other cue.
    ASSERT_TRUE(ArmMapWeaponAttack());
    EXPECT_EQ(MapWeaponSequence(), 2);
    const std::vector<MapCameraRequest> requests = maptest::QueuedCameraRequests(camera);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, kCameraCentre);
    EXPECT_EQ(requests[0].args.X(), 3);
    EXPECT_EQ(requests[0].args.Y(), 4);
    EXPECT_EQ(requests[0].args.WordAt(1), 1) << "exact centre";
    EXPECT_EQ(requests[0].args.WordAt(2), 1) << "step mode 2: the map settings' cursor-move option (1)";
    EXPECT_EQ(GetMapWeaponSequenceState().savedZoom, 40000);

    EXPECT_EQ(MapWeaponSequence(), 2) << "the zoom waits for the centring";
    // Bit 0 still clear: no zoom has begun while the centring request is unread.
    EXPECT_EQ(camera.moveFlags & 1u, 0u);
    ServeCamera(camera);
    EXPECT_EQ(MapWeaponSequence(), 2);
    EXPECT_EQ(camera.zoomTarget, kMapZoomClosest);
    EXPECT_EQ(MapWeaponSequence(), 2) << "the zoom plays";
    EndZoom(camera);
    EXPECT_EQ(MapWeaponSequence(), 3);

    EXPECT_EQ(MapWeaponSequence(), 4);
    EXPECT_EQ(GetMapWeaponSequenceState().voiceCue, 3);
    EXPECT_EQ(GetSoundManager().CountPendingVoiceCommands(kSoundPlayVoice, 0), 1);
    EXPECT_EQ(MapWeaponSequence(), 4) << "the animation waits for the voice";
    // Emptying the command rings stands for the voice having finished.
    GetSoundManager().Reset();

    // One call starts the effect and clears the view for it: cursor, overlay and marker highlight
    // all go together.
    EXPECT_EQ(MapWeaponSequence(), 5);
    EXPECT_EQ(camera.cursorShown, 0);
    EXPECT_EQ(GetMapOverlayOption(), 0);
    EXPECT_TRUE(GetMapAreaHighlight(kMarkerHighlight).Cells().empty());
    ASSERT_EQ(g_weaponEffects.started.size(), 1u);
    // Row 4, facing 0 (offset 1) under quadrant 1 (offset 3): 115 + (1 + 3) mod 4. Cell (3, 4)'s centre is pixel
    // (224, 288): world (1.5, 2.0).
    EXPECT_EQ(g_weaponEffects.started[0].id, 115);
    // In these numbers world is half the cell index: 3 gives 1.5 and 4 gives 2.0.
    EXPECT_FLOAT_EQ(g_weaponEffects.started[0].x, 1.5f);
    EXPECT_FLOAT_EQ(g_weaponEffects.started[0].z, 2.0f);

    EXPECT_EQ(MapWeaponSequence(), 5) << "the effect plays";
    g_weaponEffects.playing.clear();
    EXPECT_EQ(MapWeaponSequence(), 8) << "no target cell: steps 6, 65 and 7 are skipped";
    EXPECT_EQ(camera.zoomTarget, 40000);
    EXPECT_EQ(MapWeaponSequence(), 8) << "the zoom back plays";
    // Still hidden during the zoom back; the unit is shown by the same call that restores cursor,
    // overlay and markers.
    EXPECT_FALSE(mapfx::IsVisible(tag->State()));
    EndZoom(camera);
    EXPECT_EQ(MapWeaponSequence(), 0);
    EXPECT_EQ(camera.cursorShown, 1);
    EXPECT_EQ(GetMapOverlayOption(), 3);
    ASSERT_EQ(GetMapAreaHighlight(kMarkerHighlight).Cells().size(), 1u);
    EXPECT_EQ(GetMapAreaHighlight(kMarkerHighlight).Cells()[0].x, 5);
    EXPECT_TRUE(mapfx::IsVisible(tag->State()));
    EXPECT_EQ(MapWeaponSequence(), 0) << "an idle sequence stays idle";
}

TEST_F(MapWeaponSequenceTest, AnAttackAimedAtACellPlaysTheSecondEffectThere) {
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    Attacker(2, 10);
    ASSERT_TRUE(ArmMapWeaponAttack());
    // Step 2 appears twice even with all waits served: one call queues the centring, the next
    // starts the zoom, and the third moves on to 3.
    EXPECT_EQ(RunServed(camera), (std::vector<int32_t>{2, 2, 3, 4, 5, 6, 65, 7, 8, 0}));
    ASSERT_EQ(g_weaponEffects.started.size(), 2u);
    EXPECT_EQ(g_weaponEffects.started[0].id, 123) << "row 10 is not directional";
    // The second effect of every row is 0, at the target cell (9, 2): pixel (608, 160), world (4.5, 1.0).
    EXPECT_EQ(g_weaponEffects.started[1].id, 0);
    EXPECT_FLOAT_EQ(g_weaponEffects.started[1].x, 4.5f);
    EXPECT_FLOAT_EQ(g_weaponEffects.started[1].z, 1.0f);

    // Step 65 waits for the centring on the target cell.
    ASSERT_TRUE(ArmMapWeaponAttack());
    // Jumps past the first effect to test the second centring alone. This must follow the arming,
    // which sets the step itself.
    GetMapWeaponSequenceState().step = 6;
    EXPECT_EQ(MapWeaponSequence(), 65);
    const std::vector<MapCameraRequest> requests = maptest::QueuedCameraRequests(camera);
    ASSERT_FALSE(requests.empty());
    // The newest request is the one that matters here.
    EXPECT_EQ(requests.back().args.X(), 9);
    EXPECT_EQ(requests.back().args.Y(), 2);
    // The request is still unread, so the step repeats.
    EXPECT_EQ(MapWeaponSequence(), 65);
    ServeCamera(camera);
    EXPECT_EQ(MapWeaponSequence(), 7);
}

TEST_F(MapWeaponSequenceTest, TheAnimationRowFacingAndCameraQuadrantChooseTheEffect) {
    struct Case {
        uint8_t animation;
        uint8_t facing;
        float yaw;  // quadrant: 45 -> 1, 135 -> 2, 225 -> 3, 315 -> 0
        // For row 4 this is 115 plus (facing offset + quadrant offset) mod 4. Facings 0, 1, 2, 3
        // give 1, 0, 3, 2; quadrants 1, 2, 3, 0 give 3, 2, 1, 4.
        int expected;
    };
    const Case cases[] = {
        {0, 0, 45, 115},   // byte 0 plays row 4: offsets 1 + 3
        {4, 1, 45, 118},   // 0 + 3
        {4, 2, 45, 117},   // 3 + 3 = 6 -> 2
        {4, 3, 45, 116},   // 2 + 3 = 5 -> 1
        {4, 0, 315, 116},  // 1 + 4 = 5 -> 1
        {4, 0, 135, 118},  // 1 + 2
        {4, 2, 225, 115},  // 3 + 1 = 4 -> 0
        {5, 0, 45, 119},   {11, 1, 45, 186}, {12, 0, 135, 114}, {10, 3, 315, 123}, {36, 2, 225, 166},
        {37, 1, 45, 170},  {3, 0, 45, 0},    {200, 1, 45, 118},  // no row 200: row 4
    };
    // This test makes no map camera; the yaw that selects the quadrant is written straight into
    // the projection.
    MapProjection& projection = CreateMapProjection(7);
    for (const Case& c : cases) {
        SCOPED_TRACE("animation " + std::to_string(c.animation) + " facing " + std::to_string(c.facing) + " yaw " +
                     std::to_string(c.yaw));
        projection.camera.pose.yawDegrees = c.yaw;
        // Without this, started[0] would still be the effect of the first case.
        g_weaponEffects = WeaponEffects{};
        Attacker(1, c.animation, c.facing);
        ArmMapWeaponAttack();
        // Step 4 is the one that starts the effect. Entering there skips camera and voice, and
        // with no voice command pending it does not wait.
        GetMapWeaponSequenceState().step = 4;
        MapWeaponSequence();
        ASSERT_EQ(g_weaponEffects.started.size(), 1u);
        EXPECT_EQ(g_weaponEffects.started[0].id, c.expected);
    }
}

TEST_F(MapWeaponSequenceTest, AnimationBytesAndVoiceRows) {
    struct Case {
        // An int rather than uint8_t, so a failure message prints a number and not a character.
        int byte;
        bool animated;
        int32_t index;
    };
    // 37 and 38 sit on either side of the upper limit. A byte without an animation still yields a
    // usable index, 4, so the two functions must not be taken as one check.
    for (const Case& c : {Case{0, false, 4}, Case{10, true, 10}, Case{37, true, 37}, Case{38, false, 4},
                          Case{255, false, 4}}) {
        WeaponRecord record{};
        record.mapAnimation = static_cast<uint8_t>(c.byte);
        EXPECT_EQ(HasMapWeaponAnimation(&record), c.animated) << c.byte;
        EXPECT_EQ(MapWeaponAnimationIndex(&record), c.index) << c.byte;
    }
    EXPECT_FALSE(HasMapWeaponAnimation(nullptr));

    // The hero calls out, whichever protagonist flies as the hero; the pilot of the first row no longer does.
    for (const int32_t hero : {kDemoPilot, kDemoHeroinePilot}) {
        const MapWeaponVoiceRow* row = FindMapWeaponVoice(4, hero);
        ASSERT_NE(row, nullptr) << hero;
        // Entry 0 is the cue for an even random number, entry 1 for an odd one.
        EXPECT_EQ(row->cues[0], 3);
        EXPECT_EQ(row->cues[1], 4);
    }
    EXPECT_EQ(FindMapWeaponVoice(4, static_cast<int32_t>(0x8010001Au)), nullptr) << "Ren";
    EXPECT_EQ(FindMapWeaponVoice(4, static_cast<int32_t>(0x80010000u)), nullptr) << "another pilot";
    EXPECT_EQ(FindMapWeaponVoice(0, kDemoPilot), nullptr) << "index 0 has no table";
    EXPECT_EQ(FindMapWeaponVoice(40, kDemoPilot), nullptr) << "above 37: the table of index 1";

    // The random number's low bit picks the cue; another pilot calls nothing and the sequence goes on. The battle
    // BGM request before the voice takes the first number (no BGM bank here: the event layer's fallback draws).
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    struct VoiceCase {
        // 29216 is even and gives cue 3; 18467 is odd and gives cue 4.
        uint32_t seed;  // the second number: seed 2 gives 29216, seed 1 gives 18467
        int32_t pilot;
        int32_t cue;
    };
    for (const VoiceCase& c : {VoiceCase{2, kDemoPilot, 3}, VoiceCase{1, kDemoPilot, 4},
                               VoiceCase{1, static_cast<int32_t>(0x80010000u), -1}}) {
        Attacker(1, 0);
        vela::mt::Coordinator* unit = Make(c.pilot);
        // Replaces the unit after Attacker has filled in the demo pilot's. The tag stays that of
        // the demo pilot, so the case shows that the voice is looked up from attackerUnit.
        GetMapWeaponAttack().attackerUnit = unit;
        plat::os::GameRandom().Seed(c.seed);
        ArmMapWeaponAttack();
        const std::vector<int32_t> steps = RunServed(camera);
        EXPECT_EQ(steps.back(), 0);
        // The cue stays readable after the sequence has ended; -1 means no voice was called.
        EXPECT_EQ(GetMapWeaponSequenceState().voiceCue, c.cue) << c.seed;
    }
}

TEST_F(MapWeaponSequenceTest, WithoutACameraOrAFreeEffectSlotTheSequenceStillEnds) {
    g_weaponEffects.slotsFull = true;
    Attacker(1, 4);
    ArmMapWeaponAttack();
    std::vector<int32_t> steps;
    // Stops at the first 0, or after 20 calls if the sequence never ends.
    for (int i = 0; i < 20 && (steps.empty() || steps.back() != 0); ++i) {
        steps.push_back(MapWeaponSequence());
        // The voice is still requested without a camera, so its command has to be cleared here
        // too.
        GetSoundManager().Reset();
    }
    // No camera: nothing to wait for; no free slot: no instance plays, so the wait ends at once.
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 2, 3, 4, 5, 8, 0}));
    EXPECT_TRUE(g_weaponEffects.started.empty());

    // Written directly into the state, since no normal run reaches such a step.
    GetMapWeaponSequenceState().step = 42;
    EXPECT_EQ(MapWeaponSequence(), 0) << "a step the sequence does not have ends it";
}

TEST_F(MapWeaponSequenceTest, APlayerMapWeaponWithAnAnimationGoesToTheMapWeaponState) {
    rask::mt::TagDun* tag = Attacker(2, 10);
    GetMapSequenceContext().actingSide = 0;
    GetBattlePrepState().SetAttacker(tag, 0, 0);
    // Starts from a different state, so the check below proves that StartMapAttack made the
    // change.
    SetMapSequenceState(kMapSeqResume, kMapSeqKeepContinue);
    StartMapAttack(0, nullptr);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqMapWeapon);
    // Armed but not yet run: the first call of the sequence would move on to step 2.
    EXPECT_EQ(GetMapWeaponSequenceState().step, 1);
}

}  // namespace
