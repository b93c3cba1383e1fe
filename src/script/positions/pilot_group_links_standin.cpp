// Stand-in: which master data table carries the two groups linked to a pilot group is not known to the data model
// yet, so the table is never loaded unless a test lends one, and no group has linked groups.
#include "script/positions/pilot_group_links.h"
#include "script/positions/pilot_group_links_standin.h"

namespace {

std::span<const PilotGroupLinkRecord> g_linkRecords;

}  // namespace

bool GetPilotGroupLinkTable(std::span<const PilotGroupLinkRecord>& records) {
    if (g_linkRecords.empty()) return false;
    records = g_linkRecords;
    return true;
}

void standin::SetPilotGroupLinkRecords(std::span<const PilotGroupLinkRecord> records) { g_linkRecords = records; }
