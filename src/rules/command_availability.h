// What the unit rules tell the command menus: which commands a unit may give now.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// The availability record of a command menu: 25 item states (1 selectable, -1 shown greyed, 0 hidden), 25 per-item
// values (the command states' secondary states: 1 or -1 for parts, transform, special command 16 and separation, else
// 0) and 39 words of the map layer (only the system-command-used word is written; the rest stay 0). The system
// command itself is special command 18 (rules/squads/squad_phases.h).
inline constexpr int kAvailabilityWords = 89;
inline constexpr int kAvailabilityItems = 25;
inline constexpr int kAvailabilityValues = 25;
// The word of the record that is non-zero once the system command was used.
inline constexpr int kSystemCommandUsedWord = 50;

// Fills the record for the tag's unit and the menu row: the unit menus (rows 1, 2, 3, 7, 8) are the menu contexts of
// the same numbers of the map command states (rules/commands/map_command_states.h); any other row hides everything.
// For rows 2 and 8 `openingParameter` is null or the tag list of the carrier at the destination (its first squad).
void QueryCommandAvailability(rask::mt::TagDun* tag, int32_t menuRow, int32_t* record, void* openingParameter);

// The special-command kind (4, 5, 6: groups 1, 2, 3) of a crew slot in the map icon set, and the set's
// special-command state (1: the commands may be used): the special-command-16 variant and state of the last command
// states built (rules/commands/map_command_states.h); slot 0 is the only slot a squad has.
int32_t GetMapIconSpecialCommandKind(int32_t slot);
int32_t GetMapIconSpecialCommandState();
// The unit's recovery as its squad goes aboard a carrier (the carrier's squad list).
void RecoverInCarrier(rask::mt::TagDun* tag, void* carrierList);
