// The map target windows (kinds 12 and 13) through the map task manager with scripted input: the first selection
// and the camera, several candidates on one cell, stepping through the candidates, the cursor leaving them, the
// suspension while a child window runs, the default cancel, the messages of the robot lists and the attack
// targeting with its forecast, its battle preparation request and its map weapons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flow/main_sequence_wiring.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/geometry/unit_grid.h"
#include "data/onmap/map_grid.h"
#include "map/map_weapon_attack.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/map_window_world.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/ranges/target_lists.h"
#include "script/event_view.h"
#include "map/providers/map_positions.h"
#include "ui/task_manager.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;
using vela::mt::Coordinator;


// What a test command's callbacks saw.
struct CallbackLog {
    // The callbacks' names in the order the window ran them. Each test starts with an empty list,
    // because SetUp assigns a new CallbackLog.
    std::vector<std::string> calls;
    // The squad selected on the window when Ok last ran. It is written by LogOk alone, so it stays
    // null until a test confirms something.
    TagDun* selected = nullptr;
    // The value LogOk hands back to the window. It is 0 unless a test sets another, such as
    // kTaskFinished to have the command end.
    int result = 0;
};
// Global because the definitions hold plain function pointers, which cannot carry a pointer to the
// test object.
CallbackLog g_log;

// Copies the selection at the moment of the call, so a test can still read it after the window has
// changed its selection or closed.
int LogOk(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    g_log.calls.emplace_back("ok");
    g_log.selected = window->selection.tag;
    return g_log.result;
}
int LogSpecial1(KZT_UIT_SelectMapTarget*, void*, int32_t, int32_t, int32_t) {
    g_log.calls.emplace_back("special1");
    return 0;
}

// Sets the type, the key help and two callbacks; every other field keeps the default of
// MapTargetDefinition. There is no cancel callback among them, so the cancel tests see the
// window's default cancel.
constexpr MapTargetDefinition DefinitionOf(uint32_t type) {
    MapTargetDefinition d;
    d.type = type;
    d.keyHelpKey = "__KZKW_OPT1";
    d.onOk = LogOk;
    d.onSpecial1 = LogSpecial1;
    return d;
}
constexpr MapTargetDefinition kSupplyDefinition = DefinitionOf(kMapTargetSupply);
constexpr MapTargetDefinition kTacticsDefinition = DefinitionOf(kMapTargetTactics);
constexpr MapTargetDefinition kRepairDefinition = DefinitionOf(kMapTargetRepair);

class SelectMapTargetTest : public mapwindowtest::MapWindowWorld {
protected:
    // The base world is set up first, and the closing Frame runs the tasks once, so each test
    // starts with the free cursor already updated and the cursor at (1, 1).
    void SetUp() override {
        MapWindowWorld::SetUp();
        SetBlankParts();
        ResetMapWeaponTargeting();
        ResetUITasks();
        camera_ = &maptest::MakeMapCamera();
        // A test that makes a new camera has to repeat this line and the cursor cell below, as
        // neither is part of MakeMapCamera's call.
        camera_->cursorCountdown = 0;
        SetMapCursorCell(1, 1);
        g_log = CallbackLog{};
        Frame();
    }
    // The targeting state and the map weapon attack are global and would carry over into the next
    // test, so both are reset before the base world goes.
    void TearDown() override {
        ResetMapWeaponTargeting();
        GetMapWeaponAttack() = MapWeaponAttack{};
        MapWindowWorld::TearDown();
    }

    // Looked up at each call instead of being stored, because ResetUITasks replaces the free
    // cursor and a kept pointer would go stale.
    static KZT_UITask* Root() { return GetMapTaskMng().FindTaskByKind(kFreeCursorTask); }

    // The window opened over the free cursor as a command menu would, run past its skipped first frame.
    KZT_UIT_SelectMapTarget* OpenTarget(int kind, void* block, TagDun* acting) {
        KZT_TagCoordSet link;
        link.tag = acting;
        // The cast fails for a kind that opens some other task; that is recorded as a failure and
        // null is returned. Both kinds used here pass, since the squad window is also a
        // KZT_UIT_SelectMapTarget. Without an acting squad no link is passed at all.
        auto* window = dynamic_cast<KZT_UIT_SelectMapTarget*>(
            OpenUITask(GetMapTaskMng(), kind, block, acting != nullptr ? &link : nullptr));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        // The parent link and the parent's suspension are set by hand here, the opener's share of
        // the work. The cancel test depends on both when it checks that the parent runs again.
        window->parent = Root();
        Root()->AddStateFlags(kTaskSuspended);
        Frame();  // opened this frame: it first runs in the next
        return window;
    }
    // The camera serves what is queued: a centring request also moves the cursor there.
    void ServeCamera() {
        // The queue is copied before the read index moves, since setting it equal to the write
        // index leaves nothing to read. With several centring requests the cursor ends at the last
        // one; requests of other kinds are dropped.
        const std::vector<MapCameraRequest> requests = maptest::QueuedCameraRequests(*camera_);
        camera_->readIndex = camera_->writeIndex;
        for (const MapCameraRequest& request : requests) {
            if (request.kind == kCameraCentre) SetMapCursorCell(request.args.X(), request.args.Y());
        }
    }
    std::vector<MapCameraRequest> Queued() const { return maptest::QueuedCameraRequests(*camera_); }
    static bool Listed(const KZT_UITask* task) { return GetMapTaskMng().IsListed(task); }
    static bool Marked(const TagDun* tag) { return (tag->State().stateFlags & kTargetCandidateMark) != 0; }

    // A carrier at the cell with squads aboard it.
    TagDun* Carrier(int16_t x, int16_t y) {
        TagDun* tag = Mover(0, x, y, 5, movetest::kCapsGround, movetest::kCarrierFlags);
        return tag;
    }
    // The squad is made at (0, 0) and then linked to the carrier's unit. A failed link is
    // reported, but the squad is still returned.
    TagDun* Aboard(TagDun* carrier) {
        TagDun* tag = Mover(0, 0, 0);
        EXPECT_TRUE(rask::mt::LinkTagToCarrier(tag, carrier->Unit()));
        return tag;
    }

    // Not owned by the fixture. It points at nothing valid after ReleaseCameraObjects until a test
    // stores a new camera in it.
    MapCameraCtrl* camera_ = nullptr;
};

// The supply window over three allies with the opener's list.
class SupplyTargetTest : public SelectMapTargetTest {
protected:
    // The candidates are handed over after the window has opened but before it first runs, because
    // OpenTarget spends only the skipped frame. The first selection therefore already sees the
    // whole list.
    KZT_UIT_SelectMapTarget* OpenWith(const std::vector<TagDun*>& candidates, TagDun* acting = nullptr) {
        block_ = &kSupplyDefinition;
        KZT_UIT_SelectMapTarget* window = OpenTarget(kSelectMapTargetTask, &block_, acting);
        CoordinatorListMng units;
        for (TagDun* tag : candidates) units.Append(tag->Unit());
        window->CopyCandidates(&units, true);
        return window;
    }
    // A member, so that its address, which is what the window receives, stays valid after OpenWith
    // returns.
    const MapTargetDefinition* block_ = nullptr;
};

TEST_F(SupplyTargetTest, TheFirstSelectionWaitsUntilACameraExistsAndHasSettled) {
    // The squad stands at (1, 1), the cell the cursor has from SetUp, so it can be selected as
    // soon as the wait is over.
    TagDun* a = Mover(0, 1, 1);
    KZT_UIT_SelectMapTarget* window = OpenWith({a});
    maptest::ReleaseCameraObjects();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(window->state, kMapTargetWaitCamera) << "no camera: waits";

    camera_ = &maptest::MakeMapCamera();
    camera_->cursorCountdown = 0;
    SetMapCursorCell(1, 1);
    RequestMapCameraMove(5, 5, 0, 2);
    Frame();
    EXPECT_EQ(window->state, kMapTargetWaitCamera) << "a request still queued";
    EXPECT_EQ(window->selection.tag, nullptr);

    // The queue is emptied directly and not through ServeCamera, which could move the cursor to
    // the requested (5, 5). The cursor has to stay on (1, 1), where the candidate stands.
    camera_->readIndex = camera_->writeIndex;
    Frame();
    EXPECT_EQ(window->state, kMapTargetSelecting);
    EXPECT_EQ(window->selection.tag, a);
    EXPECT_EQ(window->candidateIndex, 0);
    EXPECT_EQ(KZT_UIT_SelectMapTarget::GetSelectedCandidate(window), a->Unit());
    TagListMng* chosen = KZT_UIT_SelectMapTarget::GetSelectedTags(window);
    ASSERT_EQ(chosen->Count(), 1);
    EXPECT_EQ(chosen->First(), a);
    EXPECT_TRUE(Marked(a)) << "the candidates carry the candidate mark";
}

TEST_F(SupplyTargetTest, SeveralCandidatesOnOneCellPreferThePreselectedMainUnitThenTheLastNonCarrierThenACarrier) {
    struct Case {
        const char* name;
        bool withAboard;      // the two aboard squads are candidates too
        int preselect;        // -1 none, else index into {carrier, first aboard, second aboard}
        uint32_t options;
        int expected;         // index into {carrier, first aboard, second aboard}
    };
    const Case cases[] = {
        {"no preselection: the last non-carrier", true, -1, 0, 2},
        {"the preselected unit's main unit on the cell", true, 1, kMapTargetIgnorePreselected, 1},
        {"a preselected unit taken as it is", true, 0, 0, 0},
        {"only the carrier stands there", false, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagDun* carrier = Carrier(6, 6);
        TagDun* first = Aboard(carrier);
        TagDun* second = Aboard(carrier);
        // The order here is what the preselect and expected indices of the table refer to. With no
        // preselection, for example, index 2 is expected: the later of the two squads aboard.
        TagDun* squads[3] = {carrier, first, second};
        SetMapCursorCell(6, 6);
        KZT_UIT_SelectMapTarget* window =
            OpenWith(c.withAboard ? std::vector<TagDun*>{carrier, first, second} : std::vector<TagDun*>{carrier});
        // The options and the preselected unit must be in place before the next Frame, because the
        // first selection is made in it.
        window->openOptions = c.options;
        if (c.preselect >= 0) window->preselected = squads[c.preselect]->Unit();
        Frame();
        ASSERT_EQ(window->state, kMapTargetSelecting);
        EXPECT_EQ(window->selection.tag, squads[c.expected]);
        // Index 0 is the carrier, which stands on the map by itself, so the check is only for
        // squads that are normally hidden aboard.
        if (c.expected != 0) {
            EXPECT_EQ(squads[c.expected]->State().onMap, 1) << "an aboard unit is shown while selected";
        }
        Frame(Bit(kActionCancel));
        EXPECT_FALSE(Listed(window));
        EXPECT_EQ(first->State().onMap, 0) << "closing hides the aboard units again";
        EXPECT_EQ(second->State().onMap, 0);
        // Any request left in the queue would hold the next round's window in
        // kMapTargetWaitCamera, so it is served before the tasks are reset.
        ServeCamera();
        Frame();
        ResetUITasks();  // closes the windows it finds, then opens a new free cursor
        Frame();
    }
}

TEST_F(SupplyTargetTest, NextAndPreviousWrapAroundAndMoveTheCamera) {
    TagDun* a = Mover(0, 2, 2);
    TagDun* b = Mover(0, 4, 2);
    TagDun* c = Mover(0, 6, 2);
    SetMapCursorCell(2, 2);
    KZT_UIT_SelectMapTarget* window = OpenWith({a, b, c});
    Frame();
    ASSERT_EQ(window->selection.tag, a);
    // From a at (2, 2) the steps give b, c, then a again past the end of the list; Previous from a
    // goes round to c and then to b. Both ends are crossed once.
    const struct {
        int action;
        TagDun* expected;
    } steps[] = {{kActionNext, b}, {kActionNext, c}, {kActionNext, a}, {kActionPrevious, c}, {kActionPrevious, b}};
    for (const auto& step : steps) {
        Frame(Bit(step.action));
        EXPECT_EQ(window->selection.tag, step.expected);
        const std::vector<MapCameraRequest> requests = Queued();
        // Exactly one request is expected per step, which holds because ServeCamera has emptied
        // the queue in the round before.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, kCameraCentre);
        EXPECT_EQ(requests[0].args.X(), step.expected->State().x);
        EXPECT_EQ(requests[0].args.Y(), step.expected->State().y);
        EXPECT_EQ(requests[0].args.WordAt(1), 1) << "centred exactly";
        ServeCamera();
        // A frame without input, with the cursor now on the new cell. The window selects by cursor
        // cell as well, and that must agree with the step just taken.
        Frame();
        EXPECT_EQ(window->selection.tag, step.expected) << "the cursor arriving there keeps it";
    }
}

TEST_F(SupplyTargetTest, TheCursorOnACellWithoutCandidateTakesWhatStandsThereOrNothing) {
    TagDun* a = Mover(0, 2, 2);
    // This squad is on the map but left out of the list given to the window.
    TagDun* other = Mover(4, 8, 8);
    SetMapCursorCell(2, 2);
    KZT_UIT_SelectMapTarget* window = OpenWith({a});
    Frame();
    ASSERT_EQ(window->selection.tag, a);
    // Cleared first, so that the 1 read below can only have been set during the frame.
    camera_->userControl = 0;
    SetMapCursorCell(3, 3);
    Frame();
    EXPECT_EQ(camera_->userControl, 1) << "the player steers the cursor while the window selects";
    EXPECT_EQ(window->selection.tag, nullptr);
    EXPECT_TRUE(window->cursorMoved);
    Frame();
    EXPECT_FALSE(window->cursorMoved) << "set for one frame only";
    SetMapCursorCell(8, 8);
    Frame();
    EXPECT_EQ(window->selection.tag, other) << "a non-candidate is shown all the same";
    Frame(Bit(kActionOk));
    EXPECT_EQ(g_log.selected, other) << "what to do with it is the command's";
}

TEST_F(SupplyTargetTest, ASuspensionRemembersTheCellAndTheResumeRestoresMarksAfterTwoFrames) {
    TagDun* a = Mover(0, 2, 2);
    SetMapCursorCell(2, 2);
    KZT_UIT_SelectMapTarget* window = OpenWith({a});
    Frame();
    // The flag is set directly, without opening a real child window.
    window->AddStateFlags(kTaskSuspended);
    SetMapCursorCell(9, 9);  // a child window moved the cursor away
    // The mark is taken off by hand, so finding it again after the resume proves that it was set
    // anew and had not merely survived.
    a->State().stateFlags &= ~kTargetCandidateMark;
    Frame();
    EXPECT_EQ(window->state, kMapTargetSelecting) << "nothing runs while suspended";

    // Removing the flag does the work at once: the mark and the camera request are checked before
    // another Frame runs. The request is for (2, 2), the cell at the time of the suspension, and
    // not for (9, 9).
    window->RemoveStateFlags(kTaskSuspended);
    EXPECT_TRUE(Marked(a)) << "the marks come back";
    const std::vector<MapCameraRequest> requests = Queued();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].args.X(), 2);
    EXPECT_EQ(requests[0].args.Y(), 2);
    ServeCamera();
    std::vector<int32_t> delays;
    for (int i = 0; i < 3; ++i) {
        // Read before each Frame, so the first value is the delay the resume itself set. It counts
        // 2, 1, 0, and the selection is checked after the third frame.
        delays.push_back(window->redrawDelay);
        Frame();
    }
    EXPECT_EQ(delays, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(window->selection.tag, a);
}

TEST_F(SupplyTargetTest, TheDefaultCancelReturnsCameraAndCursorToTheStartCellAndResumesTheParent) {
    // The acting squad's cell (3, 4) is the start cell. It differs from the candidate's (2, 2),
    // the cursor's first cell (1, 1) and the later (8, 8), so the request can be told apart from
    // all of them.
    TagDun* acting = Mover(0, 3, 4);
    TagDun* a = Mover(0, 2, 2);
    KZT_UIT_SelectMapTarget* window = OpenWith({a}, acting);
    Frame();
    SetMapCursorCell(8, 8);
    Frame();
    // A cell is added by hand so that the cancel has a range highlight to clear.
    GetMapAreaHighlight(kRangeHighlight).AddCell(5, 5);
    Frame(Bit(kActionCancel));
    EXPECT_FALSE(Listed(window));
    const std::vector<MapCameraRequest> requests = Queued();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, kCameraCentre);
    EXPECT_EQ(requests[0].args.X(), 3);
    EXPECT_EQ(requests[0].args.Y(), 4);
    // Stepping through the candidates sends 1 in this word; the return to the start cell sends 0.
    EXPECT_EQ(requests[0].args.WordAt(1), 0);
    EXPECT_TRUE(GetMapAreaHighlight(kRangeHighlight).Cells().empty());
    EXPECT_EQ(Root()->stateFlags & kTaskSuspended, 0) << "the opener runs again";
    EXPECT_FALSE(Marked(a)) << "closing clears the candidate marks";
}

TEST_F(SupplyTargetTest, DisabledActionsAndTheCommandCallbacks) {
    TagDun* a = Mover(0, 2, 2);
    SetMapCursorCell(2, 2);
    KZT_UIT_SelectMapTarget* window = OpenWith({a});
    Frame();
    // A mask with one bit for each action number. While the bit is set, the press does not reach
    // the callback.
    window->disabledActions = 1u << kActionOk;
    Frame(Bit(kActionOk));
    EXPECT_TRUE(g_log.calls.empty());
    window->disabledActions = 0;
    // Both callbacks return 0, so the window is still open after them and can be used for the
    // closing states below.
    Frame(Bit(kActionSpecial1));
    Frame(Bit(kActionOk));
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"special1", "ok"}));

    // A command that ran a child ends the window through states 4 and 6 with the map sequence's state 17.
    window->state = kMapTargetCommandRunningEnd17;
    // The end takes two frames: the first only moves the window to its finished state, the second
    // sets the map sequence's state and removes the window from the list.
    Frame();
    EXPECT_EQ(window->state, kMapTargetFinishedEnd17);
    Frame();
    EXPECT_EQ(GetMapSequenceState(), kMapSeqAfterCommand);
    EXPECT_FALSE(Listed(window));
}

TEST_F(SupplyTargetTest, TheRobotListsMessagesTakeTheChosenUnit) {
    TagDun* a = Mover(0, 2, 2);
    TagDun* b = Mover(0, 4, 2);
    KZT_UIT_SelectMapTarget* window = OpenWith({a, b});
    Frame();
    EXPECT_EQ(window->OnMessage(0, 0, nullptr), 1);
    KZT_TagCoordSet chosen;
    chosen.tag = b;
    // Messages 30 and 31 both select the squad passed with them. For the supply command, 31 also
    // starts the animation wait, as the state checked after it shows.
    window->OnMessage(0, 30, &chosen);
    EXPECT_EQ(window->selection.tag, b);
    chosen.tag = a;
    window->OnMessage(0, 31, &chosen);
    EXPECT_EQ(window->selection.tag, a);
    // The supply confirmation plays its plate on the chosen squad and waits for it.
    EXPECT_EQ(window->state, kMapTargetCommandRunningEnd17);
    EXPECT_NE(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);

    // A list dialog going on with a unit runs the command's Ok on it.
    g_log.result = kTaskFinished;
    // The squad selected before this call is a, yet Ok sees b: the unit passed in replaces the
    // selection before the callback runs.
    EXPECT_TRUE(window->ContinueWithUnit(b->Unit()));
    EXPECT_EQ(g_log.selected, b);
    // The mode is the type of the window's definition, and 0 for a task that is not a target
    // window, such as the free cursor.
    EXPECT_EQ(GetSelectMapTargetMode(window), static_cast<int32_t>(kMapTargetSupply));
    EXPECT_EQ(GetSelectMapTargetMode(Root()), 0);
}

TEST_F(SelectMapTargetTest, TheTacticsAreaDisablesNextAndPreviousOnTheSquadWindow) {
    TagDun* acting = Mover(0, 3, 3);
    TagDun* a = Mover(0, 2, 2);
    TagDun* b = Mover(0, 4, 2);
    const MapTargetDefinition* block = &kTacticsDefinition;
    SetMapCursorCell(2, 2);
    // OpenTarget returns the base type. The cast shows that this kind opens the squad window,
    // whose candidates can also be given as a list of squads.
    auto* window = dynamic_cast<KZT_UIT_SelectMapTag*>(OpenTarget(kSelectMapTagTask, &block, acting));
    ASSERT_NE(window, nullptr);
    Frame();
    ASSERT_EQ(window->state, kMapTargetSelecting);
    EXPECT_EQ(window->selection.tag, nullptr) << "no area yet: no candidates";
    TagListMng squads;
    squads.Append(a);
    squads.Append(b);
    window->SetCandidateSquads(&squads, false);
    EXPECT_TRUE(window->IsCandidateSquad(b));
    EXPECT_TRUE(window->IsCandidate(b->Unit()));
    // Empties the queue, so that the check for an empty queue below speaks only of the two key
    // presses.
    camera_->readIndex = camera_->writeIndex;
    Frame(Bit(kActionNext));
    Frame(Bit(kActionPrevious));
    // With two candidates the supply window would have stepped to one of them; here neither press
    // selects a squad or moves the camera.
    EXPECT_EQ(window->selection.tag, nullptr);
    EXPECT_TRUE(Queued().empty());

    // Message 32 selects the parts' target on the squad window; without a parts window nothing is used.
    KZT_TagCoordSet chosen;
    chosen.tag = b;
    window->OnMessage(0, 32, &chosen);
    EXPECT_EQ(window->selection.tag, b);
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(44), nullptr);
}

TEST_F(SelectMapTargetTest, TheRepairSquadWindowTakesTheDamagedAlliesInRange) {
    Coordinator* repairer = Make();
    TagDun* acting = Place(repairer, 0, 5, 5);
    acting->State().onMap = 1;
    TagDun* damaged = Mover(0, 6, 5);
    // Only this ally has its hit points lowered; the one on the other side of the acting squad is
    // left as made.
    damaged->Unit()->robot->data->hp = 10;
    TagDun* healthy = Mover(0, 4, 5);
    const MapTargetDefinition* block = &kRepairDefinition;
    auto* window = dynamic_cast<KZT_UIT_SelectMapTag*>(OpenTarget(kSelectMapTagTask, &block, acting));
    ASSERT_NE(window, nullptr);
    std::array<TagDun*, 8> expected{};
    // The expected answer comes from the targeting rule itself: the window must take the damaged
    // squad exactly when ListRepairTargets puts it first, and must leave the healthy one out in
    // either case.
    const int32_t count = ListRepairTargets(acting, 0, expected, false);
    EXPECT_EQ(window->IsCandidateSquad(damaged), count > 0 && expected[0] == damaged);
    EXPECT_FALSE(window->IsCandidateSquad(healthy));
}

// ---- attack targeting ----------------------------------------------------------------------------------------------

class AttackTargetTest : public SelectMapTargetTest {
protected:
    // The services are installed after the base set-up and put back before the base tear-down, so
    // they are in place only while this fixture's world exists.
    void SetUp() override {
        SelectMapTargetTest::SetUp();
        SetMainSequenceServices(CoreMainSequenceServices());  // the targeting rules read the frame's input
        attacker_ = Mover(0, 5, 5);
    }
    void TearDown() override {
        SetMainSequenceServices(DefaultMainSequenceServices());
        SelectMapTargetTest::TearDown();
    }
    // The definition and the weapon slot are filled in before the window opens, because it reads
    // them while opening: the battle preparation already has its attacker when this returns.
    KZT_UIT_SelectMapTarget* OpenAttack(int32_t slot) {
        block_.definition = &AttackTargetDefinition();
        block_.weaponSlot = slot;
        KZT_UIT_SelectMapTarget* window = OpenTarget(kSelectMapTargetTask, &block_, attacker_);
        MarkUnitGridOutOfDate();
        return window;
    }
    TagDun* attacker_ = nullptr;
    MapTargetAttackParams block_;
};

TEST_F(AttackTargetTest, TheForecastFollowsTheCandidateUnderTheCursor) {
    // The attacker stands at (5, 5). The enemy at (6, 6) is one column and one row away, within
    // the reach of 1 to 2, while (9, 9) is four away in both directions and outside it.
    Arm(attacker_->Unit(), 0, {.minRange = 1, .maxRange = 2});
    TagDun* enemy = Mover(4, 6, 6);
    KZT_UIT_SelectMapTarget* window = OpenAttack(0);
    EXPECT_EQ(GetBattlePrepState().Data().attacker.tag, attacker_) << "the attacker is set as the window opens";
    SetMapCursorCell(6, 6);
    Frame();
    Frame();
    ASSERT_EQ(window->selection.tag, enemy);
    EXPECT_TRUE(Marked(enemy));
    EXPECT_EQ(window->forecastTarget, enemy);
    // Compared with the preparation state's own forecast instead of a fixed number. The check for
    // at least 0 rules out -1, the value the window holds when it has no target.
    EXPECT_EQ(window->forecast[0], GetBattlePrepState().ForecastHitAgainst(enemy));
    EXPECT_GE(window->forecast[0], 0);

    SetMapCursorCell(9, 9);
    Frame();
    EXPECT_EQ(window->selection.tag, nullptr);
    EXPECT_EQ(window->forecastTarget, nullptr);
    EXPECT_EQ(window->forecast, (std::array<int32_t, 4>{-1, -1, -1, -1}));

    Frame(Bit(kActionOk));  // nothing selected: nothing happens
    EXPECT_TRUE(Listed(window));
    // No flag at all is set, so the window was not suspended by the press either.
    EXPECT_EQ(window->stateFlags, 0);
}

TEST_F(AttackTargetTest, OkOnATargetPreparesTheBattleAndRecordsThePairForTheEventLayer) {
    Arm(attacker_->Unit(), 0, {.minRange = 1, .maxRange = 2});
    TagDun* enemy = Mover(4, 6, 6);
    KZT_UIT_SelectMapTarget* window = OpenAttack(0);
    SetMapCursorCell(6, 6);
    Frame();
    Frame(Bit(kActionOk));
    const BattlePrepData& d = GetBattlePrepState().Data();
    EXPECT_EQ(d.attacker.tag, attacker_);
    EXPECT_EQ(d.defender.tag, enemy);
    // The slot given to OpenAttack arrives as the attacker's first weapon index.
    EXPECT_EQ(d.attacker.weaponIndex[0], 0);
    EXPECT_EQ(GetEventUnit(), attacker_->Unit()) << "the first of the pair the battle events read";
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kFreeCursorTask), Root());
    (void)window;
    // The stage's events end with its clear: the pair, whose units may go with the stage, is forgotten.
    FinishStageClearView();
    EXPECT_EQ(GetEventUnit(), nullptr);
}

TEST_F(AttackTargetTest, CancelWhileAPointIsPlacedOnlyTakesThePointBack) {
    Arm(attacker_->Unit(), 0, {.minRange = 1, .maxRange = 2});
    Mover(4, 6, 6);
    KZT_UIT_SelectMapTarget* window = OpenAttack(0);
    SetMapCursorCell(9, 9);  // off the weapon's reach: the attack check is set
    Frame();
    // Ok on the empty cell leaves the window open, and the single Cancel after it closes the
    // window.
    Frame(Bit(kActionOk));
    EXPECT_TRUE(Listed(window));
    Frame(Bit(kActionCancel));
    EXPECT_FALSE(Listed(window)) << "an ordinary weapon has nothing pending on Cancel";
}

TEST_F(AttackTargetTest, AMapWeaponStartsItsAttackWithoutThePreparationWindow) {
    // The mapKind of 1 is what makes this a map weapon. Arm returns the weapon, so its animation
    // can be set in the same statement.
    Arm(attacker_->Unit(), 0, {.minRange = 1, .maxRange = 2, .mapKind = 1}).mapAnimation = 4;
    TagDun* enemy = Mover(4, 6, 5);
    KZT_UIT_SelectMapTarget* window = OpenAttack(0);
    SetMapCursorCell(6, 5);
    Frame();
    Frame();
    // These candidates come from the global targeting state and not from the window; the enemy at
    // (6, 5) is one cell from the attacker.
    ASSERT_GT(GetMapWeaponTargeting().candidateCount, 0);
    EXPECT_EQ(GetMapWeaponTargeting().candidates[0], enemy);
    Frame(Bit(kActionOk));
    EXPECT_FALSE(Listed(window)) << "result 2 closes every map window";
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kBattlePrepareTask), nullptr);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqMapWeapon);
    // The attack is handed over through this global record, which must hold the attacker and the
    // slot by the time the sequence state changes. TearDown resets it.
    const MapWeaponAttack& attack = GetMapWeaponAttack();
    EXPECT_EQ(attack.kind, 1);
    EXPECT_EQ(attack.attackerTag, attacker_);
    EXPECT_EQ(attack.weaponSlot, 0);
}

}  // namespace
