// Applying a loaded save. Settings and music data are applied at once; a stage or system image replaces the running
// game, so its apply routine keeps a copy and asks for soft reset 11, and main state 27 applies the copy frame by
// frame until play continues in the map loop (58) or at the entry into the intermission (62).
#pragma once
#include <cstdint>
#include <span>

// Apply routines of the operations that read "STAGE.BIN" and "SYSTEM.BIN".
void ApplyStageImageLater(const uint8_t* buffer, uint32_t size);
void ApplySystemImageLater(const uint8_t* buffer, uint32_t size);
// The step of main state 27: true while the apply goes on; at its end the target state is set.
bool RunPendingImageApply(char* textBuffer);
// The 1024-byte settings part of "SYSTEM.BIN" (operation 5).
void ApplySettingsPart(const uint8_t* buffer, uint32_t size);
// A "BGMDATA.BIN" image (operation 12).
void ApplyBgmDataImage(std::span<const uint8_t> image);
