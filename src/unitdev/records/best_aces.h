// The five best ace pilots by one of seven criteria: the flagged units ranked by the criterion's rows of the unit
// sort table, the first five with their pilots' six stats. Criterion 0 sorts three times (squad-kind order, pilot
// experience, the pilot's skill value 87: the last pass decides first); 1..6 once by sort rows 40..45.
#pragma once
#include <array>
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "ui/ui_task.h"

inline constexpr int32_t kAceCriterionCount = 7;
inline constexpr int32_t kAcesShown = 5;

struct AceStatRecord {
    int32_t stats[6] = {};
};

// Sorts the list for the criterion and fills one record for each of its first five units (the rest zeroed).
void RankAces(CoordinatorListMng& candidates, int32_t criterion, std::array<AceStatRecord, kAcesShown>& records);

class KZT_UIT_AcePilotBest5 : public KZT_UITask_Wnd {
public:
    // The flagged units as candidates, ranked by criterion 0.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // The criterion input (unless input is off) and the drawing (unless drawing is off); 1 when Cancel ends it.
    int Update(int unused) override;
    void Close(int unused) override;

    CoordinatorListMng candidates;
    int32_t criterion = 0;
    std::array<AceStatRecord, kAcesShown> records{};
};

KZT_UIT_AcePilotBest5& GetAcePilotBest5();
