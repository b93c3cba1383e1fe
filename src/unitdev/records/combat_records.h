// The combat record window: the campaign summary (six counters, a gauge, the platoon name, five emblems) with a
// three-row cursor that leads to the lecture pages, the factory's product list and the best five aces. One static
// window, opened by the free map cursor and the intermission top scene, which step it each frame.
#pragma once
#include <cstdint>

#include "intermission/seams/combat_records.h"
#include "ui/ui_task.h"
#include "unitdev/records/combat_record_services.h"

inline constexpr int32_t kCombatRecordRows = 3;
// Game flag 207 opens the production item (row 1, column 1).
inline constexpr int32_t kProductionFlag = 207;
// Game flag 648: the platoon has its name.
inline constexpr int32_t kPlatoonNamedFlag = 648;

enum class CombatRecordScreen : int32_t { kNone = 0, kLectures = 1, kProducts = 2, kBestAces = 3 };

class KZT_UIT_CombatRecordTop : public KZT_UITask_Wnd {
public:
    // The row counts (5, 2 or 1, 1), the cursor on (0, 0), no sub-screen.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // The running sub-screen, or the window's own input; 1 when the window ends.
    int Update(int unused) override;
    void Close(int) override {}

    // One frame of the window's own input; true when it ends.
    bool CombatRecordInput();

    int32_t column = 0;
    int32_t row = 0;
    int32_t rowCounts[kCombatRecordRows] = {5, 2, 1};
    CombatRecordScreen screen = CombatRecordScreen::kNone;
    CombatRecordSummary summary;

private:
    void Choose();
};

KZT_UIT_CombatRecordTop& GetCombatRecordTop();
