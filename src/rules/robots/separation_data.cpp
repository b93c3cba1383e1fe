// The robot data of a separation row from the master data's separation queries; row 13 updates the linked units
// first.
#include "data/separation_data.h"

#include <algorithm>
#include <array>

#include "data/coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "rules/robots/unit_links.h"

// The row selects both the query and the type: 13 gives type 1, 14 gives 5 and 15 gives 2. On a
// false return `words` and `type` keep what the caller had in them.
bool FindSeparationRobotData(int32_t row, vela::mt::Coordinator* unit, int32_t (&words)[11], int32_t& type) {
    if (unit == nullptr) return false;
    const int32_t robotId = vela::mt::Coordinator::GetRobotId(unit);
    std::array<int32_t, 11> record;
    // Any word the query does not write reads as -1.
    record.fill(-1);
    bool found = false;
    int32_t rowType = 0;
    switch (row) {
        case 13:
            // This update happens even when the query then finds nothing. The robot id was read
            // before it.
            ApplyToLinkedUnits(unit, 0, 0);
            found = vela::mt::QuerySeparationData13(robotId, record);
            rowType = 1;
            break;
        case 14:
            found = vela::mt::QuerySeparationData14(robotId, record);
            rowType = 5;
            break;
        case 15:
            found = vela::mt::QuerySeparationData15(robotId, record);
            rowType = 2;
            break;
        default: return false;
    }
    if (!found) return false;
    std::copy(record.begin(), record.end(), words);
    type = rowType;
    return true;
}
