// The demo's ready save slots: a map save of the demo's first map and a stage save taken before its next scenario,
// in the storage tree the game reads ("DUNA/Saves/SLOT01" and "DUNA/Saves/SLOT02" under the output folder, so the
// output folder itself can serve as the data home of a run that starts from a saved game).
#pragma once
#include "contentkit/demo.h"

#include <cstdint>
#include <string>

namespace contentkit {

// The slots' folders under the output folder, and what their saves hold.
inline constexpr const char* kDemoMapSaveFolder = "DUNA/Saves/SLOT01";
inline constexpr const char* kDemoStageSaveFolder = "DUNA/Saves/SLOT02";
inline constexpr const char* kDemoMapSaveStage = "002a";    // the new game's first map
inline constexpr const char* kDemoStageSaveStage = "003a";  // the scenario after it
inline constexpr int32_t kDemoMapSaveMoney = 500;           // the first map start's gift
inline constexpr int32_t kDemoStageSaveMoney = 3500;        // and the first stage clear's credits
inline constexpr const char* kDemoSaveNickname = "Sora";    // the first protagonist's stored nickname
inline constexpr int32_t kDemoSavePlayMinutes = 12;         // the play time both saves record: 0:12:34
inline constexpr int32_t kDemoSavePlaySeconds = 34;

// Writes both slots through the save layer's writers from a live progress set for each; the live progress is given
// back as found. False with a message.
bool WriteDemoSaveSlots(const DemoOptions& options, std::string& error);

}  // namespace contentkit
