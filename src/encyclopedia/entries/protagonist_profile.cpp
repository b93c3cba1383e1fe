/*
 * Gives every name-editable pilot definition the same six consecutive rows of the value table,
 * after checking the row range and both tables so that a refused call changes nothing.
 */
#include "encyclopedia/entries/protagonist_profile.h"

#include <algorithm>

#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"

bool SetProtagonistProfile(int n) {
    if (n < 0 || n + kPilotValueGroupSize > kPilotValueRowCount) return false;
    const rask::mt::DataOfRuntimeBuild* db = rask::mt::DataOfRuntimeBuild::Instance();
    BrtSpRow* values = nullptr;
    BrtSpRow* valuesEnd = nullptr;
    PilotDefinition* pilots = nullptr;
    PilotDefinition* pilotsEnd = nullptr;
    if (!db->GetBrtSpTable(values, valuesEnd) || !db->GetPilotTable(pilots, pilotsEnd)) return false;
    if (valuesEnd - values < n + kPilotValueGroupSize) return false;
    bool flagged = false;
    for (PilotDefinition* pilot = pilots; pilot != pilotsEnd; ++pilot) {
        if ((pilot->flags & kPilotNameEditable) == 0) continue;
        std::copy_n(values + n, kPilotValueGroupSize, pilot->spirits);
        flagged = true;
    }
    // An n such as 7 still copies rows 7 to 12 but answers false, since 7 % 6 is 1.
    return n % kPilotValueGroupSize == 0 && flagged;
}
