// The two waits for map animations through the map task manager: the animation end-wait plays its effect on a
// point, on a list of units one after another (the camera on each) or on all of them at once, where a busy effect
// loader holds back all but the first; the tag-animation wait plays a squad array's plates to their end. Each calls
// back once at the end and then ends.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "map/camera/queued_camera_requests.h"
#include "map/plates/map_plates.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/map_window_world.h"

namespace {

// The effect slots as the end-wait sees them: every start gets the next slot; a slot plays until a test ends it.
struct FakeWaitEffects {
    // Kept in start order, so an entry's index is also the slot number that FakeWaitStart returned
    // for it.
    std::vector<std::array<float, 3>> starts;  // x, height, z
    std::vector<int> ids;
    // A test ends an effect by pushing its slot number here. Slots stay ended until SetUp replaces
    // the whole struct.
    std::vector<int> endedSlots;
    bool loaderBusy = false;
};
FakeWaitEffects g_waitFx;

// The slot is the size after the push minus one: the first start gives 0, the second 1.
int FakeWaitStart(int id, int, float x, float height, float z) {
    g_waitFx.ids.push_back(id);
    g_waitFx.starts.push_back({x, height, z});
    return static_cast<int>(g_waitFx.starts.size()) - 1;
}
// Answers 0 for a slot listed as ended and 1 for any other, so an effect plays on until its test
// says otherwise.
int FakeWaitState(int slot) {
    for (const int ended : g_waitFx.endedSlots) {
        if (ended == slot) return 0;
    }
    return 1;
}
bool FakeWaitLoaderBusy() { return g_waitFx.loaderBusy; }
constexpr AnimWaitEffectLayer kFakeWaitLayer{FakeWaitStart, FakeWaitState, FakeWaitLoaderBusy};

bool FakePlateInUse(int) { return false; }
bool FakePlateBusy() { return false; }
// No plate gets an effect slot: the start gives -1, and the in-use and busy queries answer false.
int FakePlateStart(int, int, float, float) { return -1; }
void FakePlateNoOp(int) {}
void FakePlatePosition(int, float, float) {}
void FakePlateStep(int, int) {}
constexpr PlateEffectLayer kQuietPlates{FakePlateStart, FakePlatePosition, FakePlateNoOp, FakePlateStep,
                                        FakePlateInUse, FakePlateBusy,     FakePlateBusy};

// Shared by both end callbacks, so SetUp has to zero it before each test.
int g_endCalls = 0;
void* g_endArgument = nullptr;
int CountEnd(KZT_UITask*) {
    ++g_endCalls;
    return kTaskFinished;
}
int CountTagEnd(KZT_UITask*, void* argument) {
    ++g_endCalls;
    g_endArgument = argument;
    return kTaskFinished;
}

class MapAnimWaitsTest : public mapwindowtest::MapWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        g_waitFx = FakeWaitEffects{};
        g_endCalls = 0;
        g_endArgument = nullptr;
        SetAnimWaitEffectLayer(&kFakeWaitLayer);
        SetPlateEffectLayer(&kQuietPlates);
    }
    void TearDown() override {
        SetAnimWaitEffectLayer(nullptr);
        SetPlateEffectLayer(nullptr);
        MapWindowWorld::TearDown();
    }
    // Sets onEnd itself, so callers fill in only the rest. By the time it returns the wait has run
    // one frame, and the first start is already recorded. The check on the task is an EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value.
    static KZT_UITask* OpenWait(AnimEndWaitParams& params) {
        params.onEnd = CountEnd;
        KZT_UITask* task = OpenUITask(GetMapTaskMng(), kAnimEndWaitTask, &params, nullptr);
        EXPECT_NE(task, nullptr);
        Frame();  // opened this frame: it first runs in the next
        return task;
    }
    static bool WaitListed() { return GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask) != nullptr; }
    // Leaves out the height at index 1. The index is not checked, so tests assert the number of
    // starts first.
    static std::array<float, 2> StartXZ(size_t n) { return {g_waitFx.starts[n][0], g_waitFx.starts[n][2]}; }
};

TEST_F(MapAnimWaitsTest, TheEndWaitPlaysOnItsPointAndCallsBackOnceWhenTheEffectHasEnded) {
    AnimEndWaitParams params;
    params.animation = 9;
    params.modeWord = kAnimWaitAtPosition;
    params.x = 3.0f;
    params.y = 0.5f;
    params.z = 2.0f;
    params.command = 4;
    KZT_UITask* wait = OpenWait(params);
    ASSERT_EQ(g_waitFx.starts.size(), 1u);
    EXPECT_EQ(g_waitFx.ids[0], 9);
    EXPECT_EQ(g_waitFx.starts[0], (std::array<float, 3>{3.0f, 0.5f, 2.0f}));
    EXPECT_EQ(GetAnimEndWaitCommand(wait), 4);
    // Slot 0 still reports playing, so however many frames pass the wait must stay listed without
    // calling back.
    Frame();
    Frame();
    EXPECT_TRUE(WaitListed());
    EXPECT_EQ(g_endCalls, 0);
    g_waitFx.endedSlots.push_back(0);
    Frame();
    Frame();
    EXPECT_EQ(g_endCalls, 1);
    EXPECT_FALSE(WaitListed());
}

TEST_F(MapAnimWaitsTest, OnAListTheEffectPlaysOnOneUnitAfterAnotherWithTheCameraOnEach) {
    // Made before the wait opens, so that the request for the first unit is queued as well.
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    CoordinatorListMng units;
    units.Append(Mover(0, 2, 4)->Unit());
    units.Append(Mover(0, 6, 8)->Unit());
    AnimEndWaitParams params;
    params.animation = 5;
    params.units = &units;
    OpenWait(params);
    ASSERT_EQ(g_waitFx.starts.size(), 1u);
    // The effect stands at half the cell numbers: cell (2, 4) gives x 1.0 and z 2.0.
    EXPECT_EQ(StartXZ(0), (std::array<float, 2>{1.0f, 2.0f}));
    g_waitFx.endedSlots.push_back(0);
    Frame();  // the first has ended
    Frame();  // the second starts
    ASSERT_EQ(g_waitFx.starts.size(), 2u);
    EXPECT_EQ(StartXZ(1), (std::array<float, 2>{3.0f, 4.0f}));
    const std::vector<MapCameraRequest> requests = maptest::QueuedCameraRequests(camera);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].kind, kCameraCentre);
    // The camera request carries the cell (6, 8) itself, not the halved position the effect was
    // started at.
    EXPECT_EQ(requests[1].args.X(), 6);
    EXPECT_EQ(requests[1].args.Y(), 8);
    EXPECT_EQ(g_endCalls, 0);
    g_waitFx.endedSlots.push_back(1);
    Frame();
    Frame();
    EXPECT_EQ(g_endCalls, 1);
    EXPECT_FALSE(WaitListed());
}

TEST_F(MapAnimWaitsTest, AllAtOnceABusyLoaderHoldsBackEveryUnitButTheFirstUntilItIsIdle) {
    CoordinatorListMng units;
    for (const int16_t x : {1, 3, 5}) units.Append(Mover(0, x, 0)->Unit());
    AnimEndWaitParams params;
    params.animation = 7;
    params.modeWord = kAnimWaitAllUnitsAtOnce;
    params.units = &units;
    // Has to be set before OpenWait, which already runs the frame in which the first effect
    // starts.
    g_waitFx.loaderBusy = true;
    OpenWait(params);
    EXPECT_EQ(g_waitFx.starts.size(), 1u);
    Frame();
    EXPECT_EQ(g_waitFx.starts.size(), 1u) << "the loader is still busy";
    g_waitFx.loaderBusy = false;
    // One frame with an idle loader is enough to start both units held back.
    Frame();
    ASSERT_EQ(g_waitFx.starts.size(), 3u);
    EXPECT_EQ(StartXZ(1), (std::array<float, 2>{1.5f, 0.0f}));
    EXPECT_EQ(StartXZ(2), (std::array<float, 2>{2.5f, 0.0f}));
    // Only the first unit's slot ends. Slots 1 and 2 still report playing, yet the callback is
    // expected.
    g_waitFx.endedSlots.push_back(0);
    Frame();
    Frame();
    EXPECT_EQ(g_endCalls, 1);
    EXPECT_EQ(g_waitFx.starts.size(), 3u);
}

TEST_F(MapAnimWaitsTest, TheTagAnimationWaitPlaysEveryPlateThenCallsBackAndReleasesTheArray) {
    TagMapAnimationArray animations;
    ASSERT_TRUE(animations.Allocate(2));
    for (int32_t i = 0; i < 2; ++i) {
        animations[i].squad = Mover(0, static_cast<int16_t>(i), 0);
        ASSERT_TRUE(animations[i].AllocRecords(1));
        animations[i].records[0].name = "Plate";
    }
    int argument = 0;
    TagAnimationWaitParams params{&animations, 2, CountTagEnd, &argument};
    ASSERT_NE(OpenUITask(GetMapTaskMng(), kTagAnimationWaitTask, &params, nullptr), nullptr);
    // The records now belong to the wait, so the test must not touch the entries of its local
    // array from here on.
    EXPECT_FALSE(animations.HasBlock()) << "the wait took the array over";
    Frame();
    Frame();
    EXPECT_NE(GetMapPlateState(), nullptr) << "the plates play";
    int frames = 0;
    // The limit of 20 frames keeps a wait that never ends from hanging the test; the last check
    // then fails instead.
    while (GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask) != nullptr && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(g_endCalls, 1);
    // Compares addresses: the callback must get back the very pointer put in the parameters.
    EXPECT_EQ(g_endArgument, &argument);
    EXPECT_EQ(GetMapPlateState(), nullptr);
    EXPECT_LT(frames, 20);
}

}  // namespace
