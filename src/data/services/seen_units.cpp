/*
 * Translates pilot and robot ids to encyclopedia indexes before testing their seen bits; further
 * entries use their number directly as the bit.
 */
#include "data/services/seen_units.h"

#include "data/services/robot_seen.h"
#include "data/services/seen_entries.h"

bool IsPilotSeen(int32_t pilotId) {
    const int32_t index = GetEncyclopediaIndexOfPilot(pilotId);
    // An index of -1 means no entry and must not reach the bit test.
    return index >= 0 && IsSeenBit928(index);
}

bool IsRobotSeen(int32_t robotId) {
    const int32_t index = GetEncyclopediaIndexOfRobot(robotId);
    return index >= 0 && IsSeenBit784(index);
}

bool IsEntrySeenOrAll(int32_t n) { return IsEncyclopediaViewAll() || (n >= 0 && n < 256 && IsSeenBit256(n)); }

void MarkEntriesSeen(std::span<const int32_t> entries) {
    for (const int32_t n : entries) {
        // Numbers such as -1 or 256 are skipped; the rest are still marked.
        if (n >= 0 && n < 256) SetSeenBit256(n);
    }
}

void MarkUnitSeen(const vela::mt::Coordinator* unit) { MarkCharacterSeenInEncyclopedia(unit); }

int32_t GetEncyclopediaIndexOfKind(int32_t kind, int32_t id) {
    switch (kind) {
    case kEntryPilot: return GetEncyclopediaIndexOfPilot(id);
    case kEntryRobot: return GetEncyclopediaIndexOfRobot(id);
    case kEntryKeyword:
    // No upper limit applies here: 300 returns 300.
    case kEntryWork: return id >= 0 ? id : -1;
    default: return -1;
    }
}

bool RegisterMetPerson(int32_t personId) {
    if (personId == -1) return false;
    // Marking runs only for a person not yet seen, and may be refused.
    return IsPilotSeen(personId) || MarkPilotSeenInEncyclopedia(personId);
}
