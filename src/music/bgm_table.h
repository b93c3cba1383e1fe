// The BGM table and the BGM assignments that windows read: 131 rows (row 130 doubles as the default row), the
// assignment slots, the BGM of a robot and of a settings object, and the list of selectable BGM rows.
#pragma once
#include <cstdint>

struct RobotObject;

// A BGM table row (64 bytes): its random group at byte 40 and its key at 42.
struct BgmRow {
    uint8_t head[40];
    uint8_t group;
    uint8_t reserved41;
    uint16_t key;
    uint8_t tail[20];
};
static_assert(sizeof(BgmRow) == 64);

inline constexpr int32_t kBgmRowCount = 131;
inline constexpr int32_t kBgmListCapacity = kBgmRowCount + 1;

// Row n (0..130); null outside.
const BgmRow* GetBgmRow(int32_t n);
// The BGM number a robot plays; -1 for a null robot.
int32_t GetRobotAssignedBgm(const RobotObject* robot);
// Assignment slot n; -1 for an empty or unknown slot.
int32_t GetBgmAssignmentSlot(int32_t slot);
// The BGM number a settings object holds.
int32_t GetSettingsObjectBgm(const void* settings);
// Writes the selectable BGM row numbers of the selection kind into `out`, ended by 255.
void CollectBgmIds(int32_t kind, uint8_t (&out)[kBgmListCapacity]);
