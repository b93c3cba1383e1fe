// The game-mode prompt: its object, its frame step and its release.
#include "music/screens/mode_selection.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "data/providers/im_resources.h"
#include "music/screens/sound_select.h"
#include "ui/key_help.h"

#include <cstdint>
#include <memory>

namespace {

constexpr int kPromptCursorCue = 5;
constexpr int kRefusedCue = 6;
constexpr int kPromptCancelCue = 7;
constexpr int kPromptDecideCue = 18;
constexpr int kPromptFadeFrames = 10;
constexpr int kCancelled = 99;
constexpr FadeColor kPromptOpaque{0.0f, 0.0f, 0.0f, 1.0f};
constexpr FadeColor kPromptClear{0.0f, 0.0f, 0.0f, 0.0f};

// One open prompt. Step returns -1 while it stays up, the cursor once a choice is made and
// kCancelled once a cancel has faded out. cancelStarted is not cleared again, so a new prompt
// needs a new object.
struct GameModePrompt {
    uint8_t cancelStarted = 0;
    int32_t cursor = 0;

    int Step();
};

std::unique_ptr<GameModePrompt> g_prompt;

void PromptCue(int cue) { GetSoundManager().PlaySe(cue, 0); }

int GameModePrompt::Step() {
    ResetShadersIfChanged(1, 1);
    DrawIntermissionBgAt(0);
    const bool cleared = GetSystemProgress().playthroughData[0] > 0;
    InputManager& input = GetInputManager();
    // Cues and the cancel wait until no fade runs, so a key press can't start a second fade over
    // the opening or the closing one.
    if (!IsScreenFadeRunning() && cancelStarted == 0) {
        if (input.IsTriggered(kActionUp) || input.IsTriggered(kActionDown)) {
            PromptCue(kPromptCursorCue);
        } else if (input.IsTriggered(kActionOk)) {
            PromptCue(kPromptDecideCue);
        } else if (input.IsTriggered(kActionCancel)) {
            // Once the first playthrough entry is above zero the prompt refuses the cancel and
            // stays open.
            if (cleared) {
                PromptCue(kRefusedCue);
            } else {
                PromptCue(kPromptCancelCue);
                cancelStarted = 1;
                ResetShadersIfChanged(1, 0);
                StartScreenFade(kPromptClear, kPromptOpaque, kPromptFadeFrames, 1.0f, 0);
            }
        }
    }
    // kCancelled waits for the fade to black to end.
    if (!IsScreenFadeRunning() && cancelStarted != 0) return kCancelled;
    // A cancelled prompt still draws while it fades out, but takes no choice any more.
    const int decided = UpdateGameModePrompt(cursor, cleared);
    // The sign of decided only tells whether a choice was made. The value returned is the cursor:
    // 0 from the update with the cursor at 1 gives 1.
    return decided < 0 || cancelStarted != 0 ? -1 : cursor;
}

}  // namespace

int OpenModeSelection() {
    g_prompt = std::make_unique<GameModePrompt>();
    ResetShadersIfChanged(1, 1);
    StartScreenFade(kPromptOpaque, kPromptClear, kPromptFadeFrames, 1.0f, 0);
    return 0;
}

int StepModeSelection() { return g_prompt != nullptr ? g_prompt->Step() : 0; }

// Does nothing without an open prompt, so the soft reset calls it unconditionally.
void CloseModeSelection() { g_prompt.reset(); }
