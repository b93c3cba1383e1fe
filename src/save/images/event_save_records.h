// The event layer's records that the system and stage images carry byte for byte: the map state record (the
// main-sequence and map-sequence states, camera and cursor values, the interrupted event and the event layer's work
// records of the stage) and the playthrough table (224 values of 64 bits: the kill carry-over records). Beside them
// what the image apply asks of the event layer: the benefit flag taken from game flag 0, the restore of the map state
// and the unit the map centres on.
#pragma once
#include "save/images/save_sections.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}

// Positions in the map state record.
inline constexpr std::size_t kMapStateMainSequence = 2116;  // i32
inline constexpr std::size_t kMapStateMapSequence = 2120;   // i32
inline constexpr std::size_t kMapStateInterrupted = 2148;   // the interrupted-event flag
inline constexpr std::size_t kMapStateInterruptedName = 2150;  // the event function's name, up to 2179
inline constexpr std::size_t kMapStateInterruptedNameSize = 30;
inline constexpr std::size_t kMapStateContinueTo = 3528;    // i32; 64 and above are read as 2
// u16: the unit the map centres on after a load, by the 16-bit number of its pilot (0 for none).
inline constexpr std::size_t kMapStateCentreUnit = 320;
static_assert(kMapStateInterruptedName + kMapStateInterruptedNameSize == 2180);
// The sortie preparation's: the registered sortie function {registered, resumed, name} and the running mark.
inline constexpr std::size_t kMapStateSortieRegistered = 1412;
inline constexpr std::size_t kMapStateSortieResumed = 1413;
inline constexpr std::size_t kMapStateSortieName = 1414;
inline constexpr std::size_t kMapStateSortieNameSize = 31;
inline constexpr std::size_t kMapStateSortiePreparing = 1445;

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord();
std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable();
// The map layer writes its current state (main-sequence state, map-sequence state, camera and cursor values) into
// the map state record before a map save is built, with the unit the map centres on after a load: the player's squad
// the map cursor was last on, when it is still on the map.
void StoreMapStateForSave();
// The map state as the record holds it, brought back after a system image was applied (map-sequence state and its
// continue-to state, camera, cursor and the event layer's view).
void RestoreMapState();
// The event layer's flag byte (the add-on benefit flag) takes game flag 0.
void CacheGameFlag0();
// The unit the record names for the map to centre on after a load; null when it names none or that unit is not on
// the map.
vela::mt::Coordinator* FindMapStateCentreUnit();
