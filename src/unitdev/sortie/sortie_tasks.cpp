/*
 * Holds the steps of the robot and mother flows as task objects that share one sortie context. A
 * task's update answers stay, next, back or done, and before it answers next it puts the index of
 * the following task into nextIndex. The list tasks run a sortie question as their child and pass
 * its choice on as their own. What the player picks goes from the windows into the context's slot
 * array, and the launch task turns those slots into placement records. The windows are reached
 * through the ops table, so the order of its calls within a task is part of the flow.
 */
#include "unitdev/sortie/sortie_tasks.h"

#include <vector>

#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_save_blocks.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "script/map_event_services.h"
#include "data/providers/placement_search.h"
#include "script/script_camera.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/sortie/sortie_context.h"

namespace {

// These repeat the step results of the sortie command menu, which are its item values plus 3; a
// change to the items or to that offset has to be made here too.
constexpr int32_t kMenuChoseSelect = 4;
constexpr int32_t kMenuChosePrepare = 5;
constexpr int32_t kMenuChoseOperation = 6;
constexpr int32_t kMenuChoseRelocate = 7;
constexpr int32_t kMenuChoseQuickSave = 8;
constexpr int32_t kQuestionSortie = 0;
constexpr int32_t kQuestionViewMap = 1;
constexpr int32_t kQuestionCancel = 2;
constexpr int32_t kQuestionBackToMenu = 3;
// The parameter is handed to the question window and also decides what the answer 3 does, so the
// two flows must keep different values.
constexpr int32_t kRobotQuestion = 0;
constexpr int32_t kMotherQuestion = 1;
constexpr int32_t kMapViewRunning = 0;
constexpr int32_t kMapViewConfirmed = 1;
constexpr int32_t kSortieFramePreset = 2;
constexpr int32_t kLaunchZoom = 57344;
constexpr int32_t kLaunchZoomKind = 2;
constexpr int32_t kLaunchCameraSpeed = 3;

const SortieWindowOps& Ops() { return GetSortieWindowOps(); }

void SetSortieFramePreset() {
    if (MapCameraCtrl* camera = GetMapCamera()) camera->SetFramePreset(kSortieFramePreset);
}

// The base of the tasks that do nothing in some of their operations.
class SortieTaskBase : public QSortieTask {
public:
    // The context is held by reference, so it has to outlive the tasks built on it. Update has no
    // default here, which makes each task state how it ends.
    explicit SortieTaskBase(SortieContext& context) : context_(context) {}
    void Init() override {}
    void Enter() override {}
    void Draw() override {}
    void Leave() override {}
    void Release() override {}

protected:
    SortieContext& context_;
};

// ---- robot flow --------------------------------------------------------------------------------------------------

class QTaskRobotMENU final : public SortieTaskBase {
public:
    using SortieTaskBase::SortieTaskBase;
    void Init() override {
        Ops().openCommandMenu(context_.slots.count);
        // Opening the menu sets its filled count to zero, so the count is passed in afterwards.
        Ops().setFilledCount(CountFilledUnitSlots(context_.slots));
    }
    // Until an item is chosen, nextIndex names this task itself and not the target of an earlier
    // visit.
    void Enter() override { nextIndex = kRobotMenuTask; }
    int32_t Update() override {
        switch (Ops().stepCommandMenu()) {
        case kMenuChoseSelect: nextIndex = kRobotListTask; return kSortieTaskNext;
        case kMenuChosePrepare: nextIndex = kRobotReadyTask; return kSortieTaskNext;
        case kMenuChoseOperation: nextIndex = kRobotOperateTask; return kSortieTaskNext;
        case kMenuChoseRelocate:
            // The map task does not open the map view on its own. A task that sends the flow there
            // has to open it first, as this branch and the sortie question do.
            Ops().openMapView(&context_.slots);
            SetSortieFramePreset();
            nextIndex = kRobotMapTask;
            return kSortieTaskNext;
        case kMenuChoseQuickSave: nextIndex = kRobotQuickSaveTask; return kSortieTaskNext;
        // No choice falls through to the Start key, so a menu item chosen in the same frame wins
        // over Start.
        default: break;
        }
        // "Start" launches at once, without the question, once a squad is assigned.
        if (Ops().startTriggered() && CountFilledUnitSlots(context_.slots) > 0) {
            dialoginput::PlayCue(dialoginput::kCueDecide);
            nextIndex = kRobotLaunchTask;
            return kSortieTaskNext;
        }
        return kSortieTaskStay;
    }
    void Draw() override {
        // The slots change while other tasks run, so the count is taken afresh at each draw; it
        // decides whether the header shows the Start glyph.
        Ops().setFilledCount(CountFilledUnitSlots(context_.slots));
        Ops().drawCommandMenu();
    }
    void Release() override { Ops().releaseCommandMenu(); }
};

// The sortie question, run as the child of a list or map task.
class SortieQuestionTask : public SortieTaskBase {
public:
    // The launch and map indices are passed in because the two chains number these tasks
    // differently: launch is 6 and map 5 for the robots, 2 and 3 for the carriers.
    SortieQuestionTask(SortieContext& context, int32_t parameter, int32_t launchIndex, int32_t mapIndex)
        : SortieTaskBase(context), parameter_(parameter), launchIndex_(launchIndex), mapIndex_(mapIndex) {}
    void Enter() override { Ops().openQuestion(parameter_); }
    // Turns an answer into a chain step. Sortie and view map lead on to the stored indices, cancel
    // and a left window go back, and the open state -1 matches no branch and stays. Answer 3 leads
    // to task 0 in the robot flow, while in the mother flow it falls to the test below and goes
    // back.
    int32_t Update() override {
        const int32_t answer = Ops().pollQuestion();
        if (answer == kQuestionSortie) {
            nextIndex = launchIndex_;
            return kSortieTaskNext;
        }
        if (answer == kQuestionViewMap) {
            Ops().openMapView(&context_.slots);
            nextIndex = mapIndex_;
            return kSortieTaskNext;
        }
        // The robot question goes back to the menu; the mother flow has none and cancels.
        if (answer == kQuestionBackToMenu && parameter_ == kRobotQuestion) {
            nextIndex = kRobotMenuTask;
            return kSortieTaskNext;
        }
        if (answer == kQuestionCancel || answer == kQuestionBackToMenu || answer == kSortieWindowLeft) {
            return kSortieTaskBack;
        }
        return kSortieTaskStay;
    }
    void Draw() override { Ops().drawQuestion(); }

private:
    int32_t parameter_;
    int32_t launchIndex_;
    int32_t mapIndex_;
};

class QTaskRobotDIALOG final : public SortieQuestionTask {
public:
    explicit QTaskRobotDIALOG(SortieContext& context)
        : SortieQuestionTask(context, kRobotQuestion, kRobotLaunchTask, kRobotMapTask) {}
};

class QTaskMotherDIALOG final : public SortieQuestionTask {
public:
    explicit QTaskMotherDIALOG(SortieContext& context)
        : SortieQuestionTask(context, kMotherQuestion, kMotherLaunchTask, kMotherMapTask) {}
};

// The base class pointer lets the list and map tasks serve both flows with one child member.
std::unique_ptr<QSortieTask> MakeQuestion(SortieContext& context, bool robot) {
    if (robot) return std::make_unique<QTaskRobotDIALOG>(context);
    return std::make_unique<QTaskMotherDIALOG>(context);
}

// The squad or carrier list with its question child.
class SortieListTask : public SortieTaskBase {
public:
    SortieListTask(SortieContext& context, bool robot) : SortieTaskBase(context), robot_(robot) {}
    // Opens the list for the flow's kind and creates the question. The child has to exist before
    // Enter and Leave, which use it without a null check.
    void Init() override {
        if (robot_) {
            Ops().openRobotList(&context_.candidates, context_.slots.count);
        } else {
            Ops().openMotherList(&context_.candidates, context_.slots.count);
        }
        child_ = MakeQuestion(context_, robot_);
        child_->Init();
    }
    void Enter() override {
        // The question window is opened on entry, before anything is confirmed; childActive_
        // decides from when on it is polled and drawn.
        childActive_ = 0;
        child_->Enter();
        if (!robot_) return;
        // An assignment taken off the map for a screen is put back before the list page is
        // refreshed.
        context_.PutBackIfTakenOff();
        Ops().refreshListPage();
        Ops().resetListCursor();
    }
    // While the question is active it takes the whole update and the list is not stepped, so one
    // key press cannot act on both. The question's target index is copied up, because a caller of
    // this task sees this task's nextIndex and not the child's.
    int32_t Update() override {
        if (childActive_ != 0) {
            const int32_t result = child_->Update();
            if (result == kSortieTaskNext) {
                childActive_ = 0;
                nextIndex = child_->nextIndex;
                return kSortieTaskNext;
            }
            // Cancelled: back to the list's own input.
            if (result == kSortieTaskBack) childActive_ = 0;
            return kSortieTaskStay;
        }
        const int32_t result = robot_ ? Ops().stepRobotList() : Ops().stepMotherList();
        if (result == kSortieListConfirmed) {
            // Stored before the question becomes active, because the launch and the map view it
            // can lead to both work on the context's slots.
            Ops().storeSelection(context_);
            childActive_ = 1;
        } else if (robot_ && result == kSortieWindowLeft) {
            Ops().storeSelection(context_);
            nextIndex = kRobotMenuTask;
            return kSortieTaskNext;
        } else if (!robot_ && result == kSortieListShipChosen) {
            carrier_ = Ops().unitAtCursor();
            nextIndex = kMotherCommandTask;
            return kSortieTaskNext;
        }
        return kSortieTaskStay;
    }
    void Draw() override {
        if (robot_) {
            Ops().drawRobotList();
        } else {
            Ops().drawMotherList();
        }
        // Drawn last, so that the question lies over the list.
        if (childActive_ != 0) child_->Draw();
    }
    void Leave() override { child_->Leave(); }
    void Release() override { child_.reset(); }

private:
    bool robot_;
    uint8_t childActive_ = 0;
    std::unique_ptr<QSortieTask> child_;
    vela::mt::Coordinator* carrier_ = nullptr;  // the carrier the command menu works on
};

class QTaskRobotLIST final : public SortieListTask {
public:
    explicit QTaskRobotLIST(SortieContext& context) : SortieListTask(context, true) {}
};

class QTaskMotherLIST final : public SortieListTask {
public:
    explicit QTaskMotherLIST(SortieContext& context) : SortieListTask(context, false) {}
};

class QTaskRobotREADY final : public SortieTaskBase {
public:
    using SortieTaskBase::SortieTaskBase;
    // Opened on entry, so each visit starts with a fresh menu.
    void Enter() override { Ops().openPrepareMenu(); }
    int32_t Update() override {
        if (Ops().stepPrepareMenu() != kSortieWindowLeft) return kSortieTaskStay;
        nextIndex = kRobotMenuTask;
        return kSortieTaskNext;
    }
    void Draw() override {
        // The command menu is drawn but not stepped here, so it stays visible beneath the prepare
        // menu without taking input.
        Ops().drawCommandMenu();
        Ops().drawSubMenu();
    }
};

class QTaskRobotOPERATE final : public SortieTaskBase {
public:
    using SortieTaskBase::SortieTaskBase;
    // The operation build runs in Init and the notice opens in Enter, so the notice comes after
    // the build.
    void Init() override { Ops().runOperationBuild(); }
    void Enter() override { Ops().openNotice(); }
    int32_t Update() override {
        if (Ops().updateNotice() != 0) return kSortieTaskStay;
        nextIndex = kRobotMenuTask;
        return kSortieTaskNext;
    }
    void Draw() override { Ops().drawNotice(); }
};

class QTaskRobotQSAVE final : public SortieTaskBase {
public:
    using SortieTaskBase::SortieTaskBase;
    void Enter() override {
        // The assignment goes into the sortie state table before the save starts, so that the save
        // can include it.
        context_.StoreAssignment(GetSortieStateTable());
        Ops().startQuickSave();
    }
    int32_t Update() override {
        if (Ops().quickSaveRunning()) return kSortieTaskStay;
        nextIndex = kRobotMenuTask;
        return kSortieTaskNext;
    }
};

// The map view over the assignment; its question child is entered but never made active.
class SortieMapTask : public SortieTaskBase {
public:
    SortieMapTask(SortieContext& context, bool robot) : SortieTaskBase(context), robot_(robot) {}
    void Init() override {
        child_ = MakeQuestion(context_, robot_);
        child_->Init();
    }
    void Enter() override {
        child_->Enter();
        // The mother flow comes here from the question, which sets no frame preset. The Relocate
        // branch of the robot menu sets its own.
        if (!robot_) SetSortieFramePreset();
    }
    int32_t Update() override {
        const int32_t result = Ops().stepMapView();
        if (result == kMapViewRunning) return kSortieTaskStay;
        // Closing and clean-up come before the result is looked at, so a cancelled view is put
        // away just like a confirmed one.
        Ops().closeMapView();
        SetAllUnitsActionEnded(1);
        if (robot_) SetMapCursorVisible(false);
        // Anything but running (0) and confirmed (1) counts as cancelled and goes back. Confirming
        // leads straight to the launch, without the question.
        if (result != kMapViewConfirmed) return kSortieTaskBack;
        nextIndex = robot_ ? kRobotLaunchTask : kMotherLaunchTask;
        return kSortieTaskNext;
    }
    // Selections made on the map show in the list.
    void Leave() override { Ops().loadSelection(context_); }
    void Release() override { child_.reset(); }

private:
    bool robot_;
    std::unique_ptr<QSortieTask> child_;
};

class QTaskRobotMAP final : public SortieMapTask {
public:
    explicit QTaskRobotMAP(SortieContext& context) : SortieMapTask(context, true) {}
};

class QTaskMotherMAP final : public SortieMapTask {
public:
    explicit QTaskMotherMAP(SortieContext& context) : SortieMapTask(context, false) {}
};

// ---- launch ----------------------------------------------------------------------------------------------------

class QTaskCommonSORTIE final : public SortieTaskBase {
public:
    using SortieTaskBase::SortieTaskBase;
    // Builds the placement records from the filled slots, starts the placement and aims the
    // camera. The records are a member, so their storage outlasts this call.
    void Enter() override {
        const UnitSlotArray& slots = context_.slots;
        records_.clear();
        // Room for the end record too, so the vector does not grow while it is filled.
        records_.reserve(static_cast<size_t>(CountFilledUnitSlots(slots)) + 1);
        for (int32_t i = 0; i < slots.count; ++i) {
            rask::mt::TagDun* squad = slots.GetAt(i);
            // Empty slots are skipped, so a record's position can differ from its slot's: with
            // squads in slots 0 and 2, slot 2 becomes record 1. Position and map mode therefore
            // come from slots[i] and not from the record count.
            if (squad == nullptr) continue;
            PlayerPlacementRecord record;
            record.placementValue = context_.operationValue;
            record.slotIndex = rask::mt::GetTagSlotIndex(squad);
            record.x = slots.slots[i].x;
            record.y = slots.slots[i].y;
            record.layerMode = context_.p1;
            record.mapMode = slots.slots[i].extra;
            record.willOp = context_.p2;
            record.willValue = context_.p3;
            record.spOp = context_.p4;
            record.spValue = context_.p5;
            records_.push_back(record);
        }
        // Counted before the end record is added, so the span covers the squads alone while the
        // end record still follows it in memory. Two squads give a span of 2 over a vector of 3.
        const size_t placed = records_.size();
        records_.emplace_back();  // the end record: slot index -1
        // The question's answer left the map view hidden; the launch is watched on the map.
        RequestMapViewHidden(false);
        // The records name squads by slot index, and no squad pointer is read from here on; the
        // camera code below uses slot coordinates alone.
        context_.ReleaseCandidates();
        rask::mt::StoreTagTable();
        BuildBlockedCellBitmap();
        Ops().placeSquads({records_.data(), placed});
        if (MapCameraCtrl* camera = GetMapCamera()) {
            MapCameraCtrl::SetZoom(camera, kLaunchZoom, kLaunchZoomKind);
            SetMapCursorVisible(false);
            camera->SetSpeed(kLaunchCameraSpeed);
            // The camera aims at slot 0's cell whether or not a squad stands in it; the count
            // check covers a context without slots.
            if (slots.count > 0) ScrollMapCameraTo(slots.slots[0].x, slots.slots[0].y, kLaunchCameraSpeed, kCameraJump);
        }
        waiting_ = 1;
    }
    int32_t Update() override {
        // Asked for again on each frame of the launch, not just on entry, so that the map stays in
        // view throughout.
        RequestMapViewHidden(false);
        // The camera wait is passed once. After that the flag stays clear, so camera moves during
        // the squads' entry do not hold up the launch. Without a camera there is nothing to wait
        // for.
        if (waiting_ != 0) {
            const MapCameraCtrl* camera = GetMapCamera();
            // Both tests are needed: a request still in the queue has not started its move, so a
            // finished move alone does not show that the camera has arrived.
            if (camera != nullptr && (CountPendingCameraRequests() > 0 || !camera->IsMoveFinished())) {
                return kSortieTaskStay;
            }
            waiting_ = 0;
        }
        if (Ops().entryRunning()) return kSortieTaskStay;
        // The placement is finished after the last entry has run and before the unit lists are
        // marked dirty. Done then ends the flow, so nextIndex is left alone.
        Ops().finishPlacement();
        vela::mt::MarkUnitListsDirty();
        return kSortieTaskDone;
    }
    void Release() override { records_ = {}; }

private:
    std::vector<PlayerPlacementRecord> records_;
    uint8_t waiting_ = 0;
};

// ---- mother flow -------------------------------------------------------------------------------------------------

class QTaskMotherCOMMAND final : public SortieTaskBase {
public:
    using SortieTaskBase::SortieTaskBase;
    void Init() override { Ops().openMotherMenu(); }
    int32_t Update() override {
        if (Ops().stepMotherMenu() != kSortieWindowLeft) return kSortieTaskStay;
        nextIndex = kMotherListTask;
        return kSortieTaskNext;
    }
    void Draw() override {
        // The carrier list is drawn but not stepped, so it stays visible behind the menu while its
        // cursor holds still.
        Ops().drawMotherList();
        Ops().drawSubMenu();
    }
};

}  // namespace

// The cases use the same indices that the tasks write into nextIndex, so a new robot task needs
// both a constant and a case here. An index outside the chain gives null, which the caller has to
// handle.
std::unique_ptr<QSortieTask> MakeRobotSortieTask(int32_t index, SortieContext& context) {
    switch (index) {
    case kRobotMenuTask: return std::make_unique<QTaskRobotMENU>(context);
    case kRobotListTask: return std::make_unique<QTaskRobotLIST>(context);
    case kRobotReadyTask: return std::make_unique<QTaskRobotREADY>(context);
    case kRobotOperateTask: return std::make_unique<QTaskRobotOPERATE>(context);
    case kRobotQuickSaveTask: return std::make_unique<QTaskRobotQSAVE>(context);
    case kRobotMapTask: return std::make_unique<QTaskRobotMAP>(context);
    case kRobotLaunchTask: return std::make_unique<QTaskCommonSORTIE>(context);
    default: return nullptr;
    }
}

// The mother chain has its own numbering, so an index means something only together with its
// chain: 2 is the launch here and the prepare menu in the robot chain. Both chains end in the same
// launch class, which works from the context alone.
std::unique_ptr<QSortieTask> MakeMotherSortieTask(int32_t index, SortieContext& context) {
    switch (index) {
    case kMotherListTask: return std::make_unique<QTaskMotherLIST>(context);
    case kMotherCommandTask: return std::make_unique<QTaskMotherCOMMAND>(context);
    case kMotherLaunchTask: return std::make_unique<QTaskCommonSORTIE>(context);
    case kMotherMapTask: return std::make_unique<QTaskMotherMAP>(context);
    default: return nullptr;
    }
}
