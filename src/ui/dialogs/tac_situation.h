// The tactical situation window of the map (dialog ID 1): the turn, the money, the battles and kills of the stage,
// the player's and the enemy's squads and units in play, the parts gained on the stage, and two unit lists the player
// can open from it.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "data/runtime_tables.h"
#include "ui/dialogs/disp_dialog.h"

#include <cstdint>

class KZT_UIT_TacSituation : public KZT_UIT_DispDialog {
public:
    // A part kind gained on the stage: its runtime row and how many copies.
    struct CounterRow {
        const BoostPartRow* row = nullptr;
        int32_t count = 0;
    };
    static constexpr int kRowCount = 13;

    // `parameters` points at the dialog ID (1). Collects the lists and counts; the content is the window itself.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    // Empties both unit lists.
    void Close(int unused) override;

    int32_t selectedList = -1;  // -1 none, 0 the first list, 1 the second
    int32_t progressCounter = 0;
    int32_t secondListCount = 0;
    int32_t tagCounts[2] = {};   // the player's squads, the enemy's squads
    int32_t unitCounts[2] = {};  // on the map: the player's units, the enemy's units
    float stateValue = 0;
    CoordinatorListMng firstList;
    CoordinatorListMng secondList;
    CounterRow rows[kRowCount] = {};
};

// The update callback of dialog ID 1: cancel closes, "Ok" or a click on the report button opens the selected list,
// up and down switch between the lists.
int UpdateTacSituationRow(KZT_UIT_DispDialog* dialog);

inline constexpr int kTacSituationTask = 17;
