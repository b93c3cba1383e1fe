// The sub-order scene: pilots who did not sortie are sent on one of four sub-orders (TacP, kills, experience,
// money), five slots each, and a run gives each assigned pilot its kind's reward once. A pilot's assignment is its
// sub-order byte: bits 0-2 the kind + 1, bits 3-5 the slot, bit 6 rewarded, bit 7 the sortie mark.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "intermission/scenekit/scene_window_set.h"

class KZT_UIT_OkButton;

inline constexpr int32_t kSubOrderKinds = 4;
inline constexpr int32_t kSubOrderSlots = 5;
inline constexpr int32_t kSubOrderRunItem = 4;
inline constexpr int32_t kSubOrderRowsPerPage = 12;
inline constexpr int32_t kSubOrderMaxAssignments = kSubOrderKinds * kSubOrderSlots;

inline constexpr uint8_t kSubOrderKindBits = 0x07;
inline constexpr uint8_t kSubOrderSlotBits = 0x38;
inline constexpr uint8_t kSubOrderRewarded = 0x40;
inline constexpr uint8_t kSubOrderSortieMark = 0x80;

// The windows of the scene.
enum SubOrderWindow : int32_t {
    kSubOrderWinTop = 0,
    kSubOrderWinSingle = 1,
    kSubOrderWinRunAll = 2,
    kSubOrderWinRunOne = 3,
    kSubOrderWinList = 4,
    kSubOrderWinSlot = 5,
    kSubOrderWinNotices = 6,
    kSubOrderWindowCount = 7,
};

struct SubOrderSlot {
    vela::mt::Coordinator* unit = nullptr;
    uint8_t* byte = nullptr;  // the pilot's sub-order byte; null: the slot is empty
};

struct SubOrderState {
    int32_t kind = 0;  // 0..3, or the run item
    int32_t row = 0;
    int32_t page = 0;
    int32_t slotCursor = 0;
    int32_t sortIndex = 0;
    int32_t remaining = 0;
    int32_t unitCount = 0;
    int32_t lastPage = 0;
    int32_t lastPageRows = 0;  // the last page's highest row
    bool runMode = false;      // true: the run item lets the player run one kind at a time
    float rowPitch = 0;
    CoordinatorListMng* pilots = nullptr;
    SubOrderSlot slots[kSubOrderKinds][kSubOrderSlots]{};
    KZT_UIT_OkButton* okButton = nullptr;
};

inline bool IsSubOrderKind(int32_t kind) { return kind >= 0 && kind < kSubOrderKinds; }

SubOrderState& GetSubOrderState();
SceneWindowSet& GetSubOrderWindows();

// Opens the scene on the top menu's pilot list: the state cleared, the remembered sort index (cursor memory) or 0,
// the list sorted by pilot order, the slots rebuilt with a recount, window 0 alone. Always true.
bool StartSubOrder(CoordinatorListMng* pilots);
// One frame of the windows: -2 leave, -3 the status screen for `GetSubOrderCursorUnit`, else 0.
int32_t DrawSubOrder();
// Closes the run dialog's OK button and forgets the list.
void ResetSubOrder();
// The unit under the list cursor (null for an empty list).
vela::mt::Coordinator* GetSubOrderCursorUnit();
// The sort index stored for the next opening.
uint8_t GetRememberedSubOrderSortIndex();

// A byte whose kind or slot lies outside the table counts as unassigned: kind and slot bits cleared, bits 6-7 kept.
uint8_t SanitizeSubOrderByte(uint8_t byte);
void RebuildSubOrderSlots(bool recount);
void AssignSubOrderSlot(vela::mt::Coordinator* unit, int32_t kind, int32_t slot);
void CompactSubOrderSlots(int32_t kind);
int32_t FirstFreeSubOrderSlot(int32_t kind);
int32_t FirstUnrewardedSubOrderSlot(int32_t kind);
int32_t FirstPendingSubOrderKind();
// The reward of assignment code 1..4 (kind + 1): early below scenario number 40, late from 40; 0 for other codes.
int32_t GetSubOrderReward(int32_t code);
void ExecuteSubOrder();
void AutoAssignSubOrders(bool stopAtRank2, bool stopBelowRank2);
// The seven passes of "Suborder_Fill"; the kind selection is kept.
void FillSubOrdersAutomatically();
void ResortSubOrderList();

// The windows' callbacks.
int32_t SubOrderTopInput();
int32_t SubOrderSingleInput();
int32_t SubOrderRunAllInput();
int32_t SubOrderRunOneInput();
int32_t SubOrderListInput();
int32_t SubOrderSlotInput();
int32_t SubOrderNoticeStep();
