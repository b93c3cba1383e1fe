// Test control of the pilot-group link table stand-in.
#pragma once
#include <span>

#include "script/positions/pilot_group_links.h"

namespace standin {
// The records a test lends the table (the span must outlive its use); an empty span unloads it.
void SetPilotGroupLinkRecords(std::span<const PilotGroupLinkRecord> records);
}  // namespace standin
