// Applying a loaded save. Settings and music data are applied at once; a stage or system image replaces the running
// game, so its apply routine keeps a copy and asks for soft reset 11, and main state 27 applies the copy frame by
// frame until play continues in the map loop (58) or at the entry into the intermission (62).
//
// One pending apply exists: 0 none, 1 stepping, 2 done, 3 failed (a message was posted). Each of the two step
// routines answers 1 to be called again next frame, 2 when done and 3 after posting its failure message.
#pragma once
#include <cstdint>
#include <span>

// Apply routines of the operations that read "STAGE.BIN" and "SYSTEM.BIN": the image is copied, the target state
// chosen (62 or 58) and the pending apply set stepping; a saved language 3 or 4 other than the live one is stored and
// the game language switched; then soft reset 11 is asked for. An earlier pending image is replaced.
void ApplyStageImageLater(const uint8_t* buffer, uint32_t size);
void ApplySystemImageLater(const uint8_t* buffer, uint32_t size);
// The step of main state 27: true while the apply goes on. When it has ended the copy is freed, the play-time clock
// restarted and the target state set; after a failure (once no system message is shown) the copy is freed and soft
// reset 1 leads back to the title.
bool RunPendingImageApply();
// The pending apply's state (0 none, 1 stepping, 2 done, 3 failed).
int GetPendingImageApplyState();
// Frees a pending apply's copy unapplied: the state of a program just started.
void DiscardPendingImageApply();
// The 1024-byte settings part of "SYSTEM.BIN" (operation 5): merged into the live settings as a load.
void ApplySettingsPart(const uint8_t* buffer, uint32_t size);
// A "BGMDATA.BIN" image (operation 12): the BGM settings, the assignment slots and the kept header value, each
// section where the header places it (a section outside the image is skipped); the library is then made safe to
// read and every slot text ends in a zero byte.
void ApplyBgmDataImage(std::span<const uint8_t> image);

// What the apply asks of the flow above it: the soft reset that applies a loaded image (11) and the one back to the
// title (1), each clearing the lock before it posts its reason, and the language switch that reloads what depends on
// the language without leaving the current flow. Start-up installs the real ones; without them nothing is asked.
struct ImageApplyServices {
    void (*resetToApplyImage)() = nullptr;
    void (*resetToTitle)() = nullptr;
    void (*switchGameLanguage)() = nullptr;
};
void SetImageApplyServices(const ImageApplyServices& services);
