// What the player has seen, as the encyclopedia records it: pilots, robots and the further entries.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}

// The pilot has an encyclopedia entry and its seen bit is set.
bool IsPilotSeen(int32_t pilotId);
// The robot has an encyclopedia entry and its seen bit is set.
bool IsRobotSeen(int32_t robotId);
// The view-all switch is on, or bit n (n < 256) of the further entries is set.
bool IsEntrySeenOrAll(int32_t n);
// Sets the further-entry bit of every number in the list that is below 256.
void MarkEntriesSeen(std::span<const int32_t> entries);
// Marks the unit's pilot seen.
void MarkUnitSeen(const vela::mt::Coordinator* unit);
// The kinds of encyclopedia entries (and of their archives).
enum EncyclopediaEntryKind : int32_t { kEntryPilot = 0, kEntryRobot = 1, kEntryKeyword = 2, kEntryWork = 3 };
// The encyclopedia index of an id by entry kind: pilots and robots through their tables; keywords and works are
// numbered by their position, so a non-negative id is its own index. -1 for none.
int32_t GetEncyclopediaIndexOfKind(int32_t kind, int32_t id);
// A person met in a message (a pilot id from a person code): true when already seen, else whether marking it seen
// worked; -1 gives false.
bool RegisterMetPerson(int32_t personId);
