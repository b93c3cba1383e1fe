// The route-branch panel that the event scripts open at a branch of the scenario: it lists the units organised into
// the player's force, those that join it and those that leave it, page by page, until the player has read them.
#pragma once
#include <cstdint>
#include <span>

// A unit of the lists as the branch snapshot keeps it (12 bytes).
struct BranchUnitRecord {
    int32_t robotId = -1;
    int32_t pilotId = -1;
    int32_t squadSlot = -1;  // the slot index of the squad holding the unit, -1 for none
};
static_assert(sizeof(BranchUnitRecord) == 12);

// Builds the panel's three row lists for a panel kind from the unit lists before the branch (the snapshot) and as
// they are now.
void BuildBranchPanel(int32_t kind, std::span<const BranchUnitRecord> mainBefore,
                      std::span<const BranchUnitRecord> secondBefore);
void OpenBranchPanel();
// One frame of the panel; true once the player has read its last page.
bool UpdateBranchPanel();
// Releases the three row lists.
void ReleaseBranchPanel();
