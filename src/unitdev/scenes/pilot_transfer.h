// The pilot transfer of the intermission: the player picks a robot from the transfer robot list, then one of the
// pilots that may board it; the exchange is applied at once as a preview, a confirmation compares the unit before and
// after, and the player confirms it, steps to the previous or next candidate pilot, or backs out, which undoes the
// preview. It runs on the intermission's two static list windows and is stepped once a frame by the top menu.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "unitdev/lists/unit_snapshot.h"

class KZT_UIT_SF_ListWindow;
class KZT_UIT_OkButton;

// States of the flow.
inline constexpr int32_t kTransferChoosingRobot = 0;
inline constexpr int32_t kTransferRobotRefused = 1;
inline constexpr int32_t kTransferChoosingPilot = 2;
inline constexpr int32_t kTransferConfirming = 3;
inline constexpr int32_t kTransferStatusOpen = 4;

// Answers of ConfirmPilotTransfer.
inline constexpr int32_t kConfirmTransferOk = 0;
inline constexpr int32_t kConfirmTransferPrevious = 1;
inline constexpr int32_t kConfirmTransferNext = 2;

struct PilotTransferState {
    int32_t state = kTransferChoosingRobot;
    int32_t robotIndex = -1;  // entry of the chosen robot in the robot list
    int32_t pilotIndex = -1;  // entry of the chosen pilot in the pilot list
    uint8_t noCycle = 0;      // the chosen robot allows no stepping between candidates
    KZT_UIT_OkButton* okButton = nullptr;
    // "after" (the robot's unit with the new pilot), then "other" (the pilot's former unit): the confirmation's
    // panes read the two in this order.
    UnitStatSnapshot snapshots[2];
    CoordinatorListMng pilotList;
    // The two units of the last exchange, in the order that undoes it.
    vela::mt::Coordinator* undoFirst = nullptr;
    vela::mt::Coordinator* undoSecond = nullptr;
    // The robot the last preview gave a pilot.
    RobotObject* servedRobot = nullptr;
    // The list the transfer robot list is built into (the intermission scene's first unit list).
    CoordinatorListMng* robotList = nullptr;
};
PilotTransferState& GetPilotTransferState();

// Builds the robot list into the intermission scene's first unit list and opens it; state 0.
void OpenPilotTransfer();
// One frame of the flow: -1 once it has ended (the caller goes back one phase), else 0.
int StepPilotTransfer();
// The per-frame state machine: -2 when the player leaves the transfer.
int RunPilotTransfer();
// The robot list entry's robot: with candidates the pilot list opens on them (state 2, cue 18), without the robot is
// refused (state 1, cue 6); `quiet` plays no cue.
void ChooseTransferRobot(int32_t robotIndex, bool quiet);
// One frame of the confirmation over the two snapshots: 0 confirm, 1 previous pilot, 2 next pilot, -2 cancel, -1
// still open.
int ConfirmPilotTransfer(UnitStatSnapshot* snapshots);
// The robot list's input: choices give their kind without a cue (the flow plays it), Cancel -2 with cue 7.
int TransferRobotListHandler(KZT_UIT_SF_ListWindow* window, void* parameter);

// The units whose pilots may board the robot's unit, among `source`: none for the fixed robot and pilot ids, none
// with the unit's own pilot id and none that is unavailable. Appended to `out`; how many.
int32_t CollectTransferCandidates(vela::mt::Coordinator* robotUnit, CoordinatorListMng& source,
                                  CoordinatorListMng& out);
// Every army unit of the sortie-candidate mask with robot runtime data, each with its candidate flag recomputed.
void BuildTransferRobotList(CoordinatorListMng& list);
// The candidates of the robot's unit among the army squads' units of the main list, by the pilot-list mask.
void BuildTransferPilotList(CoordinatorListMng& list, vela::mt::Coordinator* robotUnit);
// Recomputes the unit's candidate flag among `source` (the army squads' units of the main list when null); the
// candidate count.
int32_t RefreshTransferFlag(vela::mt::Coordinator* unit, CoordinatorListMng* source);
// The robot's candidate flag.
bool HasTransferCandidates(const RobotObject* robot);

// The robots whose units keep a snapshot of their own robot, and those that allow no stepping between candidates.
bool IsTransferSnapshotRobot(const vela::mt::Coordinator* unit);
bool IsNoCycleRobot(const vela::mt::Coordinator* unit);

// Gives the pilot's unit P's pilot to the robot's unit R through the data model's exchange, keeps P's squad filled,
// notes a pilot change of the stage and recomputes both units; remembers the pair that undoes it.
void ExchangePilots(vela::mt::Coordinator* pilotUnit, vela::mt::Coordinator* robotUnit);
// The last exchange undone: the remembered pair exchanged again, the pair kept.
void RevertPreviewExchange();
// Keeps the previewed exchange: both units' candidate flags and ability bits recomputed. The pair is ordered so that
// its first unit carries the robot just served (when neither does: swapped unless keepOrder), so that the robot
// list's cursor comes back to that robot.
void CommitTransfer(bool keepOrder);
// Rebuilds the robot list, puts its cursor on the first unit of the pair and returns the second.
vela::mt::Coordinator* ReselectTransferRobot();
