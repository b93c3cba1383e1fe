// The master data's pilot-group link table: record g names the two pilot groups linked to group g (-1 when absent).
#pragma once
#include <cstdint>
#include <span>

struct PilotGroupLinkRecord {
    int32_t firstGroup = -1;   // byte 24 of the master record
    int32_t secondGroup = -1;  // byte 25
};
// False while the table is not loaded.
bool GetPilotGroupLinkTable(std::span<const PilotGroupLinkRecord>& records);
