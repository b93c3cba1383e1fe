// The unit move window (task kind 4): the unit's movement range is shown, the cursor roams (or runs along the
// range's edge), a reachable cell confirmed moves the squad along its route and charges the energy of the path,
// and on arrival the after-move menu opens. Cancelling puts the squad back and gives the energy back; the after-move
// menu can send the window back to choosing (message (0, 1)), with the move undone when it asks.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "ui/ui_task.h"

inline constexpr int kUnitMoveTask = 4;

class KZT_UIT_UnitMove : public KZT_UITask {
public:
    enum State : int32_t {
        kShowRange = 0,
        kChoose = 1,
        kMoving = 2,
        kEnd = 3,
        kBackToChoosing = 4,
        kUnitSwapped = 5,
    };

    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;
    int OnMessage(int message, int operation, void* value) override;

    // The squad back on its start cell and layer (energy given back when a completed move is taken back), the unit
    // grid marked, the command menus rebuilt, the camera on the start cell and the shared moved flag cleared.
    void CancelUnitMove();

    KZT_TagCoordSet openLink;
    vela::mt::Coordinator* slot0Unit = nullptr;  // the squad's slot-0 unit at Open (recorded again after a swap)
    vela::mt::Coordinator* firstUnit = nullptr;  // the squad's first unit now
    int32_t state = kShowRange;
    int16_t startX = 0, startY = 0;
    uint8_t startLayer = 0;
    int16_t moveFromX = 0, moveFromY = 0;
    uint8_t moveFromLayer = 0;
    int16_t lastDestinationX = 0, lastDestinationY = 0;
    int32_t enCost = 0;  // energy charged and not yet given back
    uint8_t layerAfterMove = 0;
    rask::mt::TagDun* destinationTag = nullptr;  // the squad on the destination (a carrier boarded), or null
    uint8_t moved = 0;
    uint8_t swapPending = 0;
    TagListMng destinationList;  // the after-move menu's opening parameter: the carrier squad on the destination

private:
    rask::mt::TagDun* Tag() const { return link.tag; }
    void ChooseCell();
    void Arrive();
    void CancelWhileMoving();
    void BackToChoosing();
    void ApplyUnitSwap();
    // Charges (sign 1) or gives back (sign -1) the energy of the move to the link's unit and to the squad's second
    // unit when it has a robot, recomputing each.
    void ChargeMoveEn(int32_t sign);
};

