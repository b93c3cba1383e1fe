// The demo's ready save slot: a map save of the demo's first map, in the storage tree the game reads
// ("DUNA/Saves/SLOT01" under the output folder, so the output folder itself can serve as the data home of a run that
// starts from a saved game). A save from later on the road is not offered: a stage save holds the army, the
// intermission's state and the next scenario as the road left them, which only playing the road writes.
#pragma once
#include "contentkit/demo.h"

#include <cstdint>
#include <string>

namespace contentkit {

// The slot's folder under the output folder, and what its save holds.
inline constexpr const char* kDemoMapSaveFolder = "DUNA/Saves/SLOT01";
inline constexpr const char* kDemoMapSaveStage = "002a";    // the new game's first map
inline constexpr int32_t kDemoMapSaveMoney = 500;           // the first map start's gift
inline constexpr const char* kDemoSaveNickname = "Sora";    // the first protagonist's stored nickname
inline constexpr int32_t kDemoSavePlayMinutes = 12;         // the play time the save records: 0:12:34
inline constexpr int32_t kDemoSavePlaySeconds = 34;

// Writes the slot through the save layer's writers from a live progress set for it; the live progress is given back
// as found. False with a message.
bool WriteDemoSaveSlot(const DemoOptions& options, std::string& error);

}  // namespace contentkit
