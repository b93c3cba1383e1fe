// Key help: the help of a text key shown over the current screen, drawn with the skin's help layouts. A help key's
// lines are the left column (each followed by ":"), the lines of "<key>_HINTS" the right one; parameter 2 of the
// key's system-text entry picks the layout. Two ways to show it: the key-help window (a task with one static
// instance that closes on decide, cancel or the help button), and the help-message pop-up that any screen requests
// with OpenHelpMessage and that the UI layer's frame step draws over everything, latching the closing input at the
// frame's start. Also the game-mode prompt, drawn the same way.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include <array>
#include <cstdint>

class KZT_UIT_KeyHelp : public KZT_UITask_Wnd {
public:
    // `parameters`: null, or a pointer to the message index. The window drops in from above; the opener sets the
    // text key afterwards.
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    // Darkens the screen and draws the key's help (a key that is missing, unknown or of a type without layout
    // closes the window at once); closes on decide, cancel or the help button from the fifth update on.
    // 0 running, 1 closed (the parent woken with flags 3).
    int Update(int unused) override;
    void Close(int unused) override;

    int32_t messageIndex = 0;
    int32_t openDelay = 0;
    uint8_t shown = 0;
    const char* textKey = nullptr;
};

// The static key-help window (never deleted), shared by the pop-up.
KZT_UIT_KeyHelp& GetKeyHelpWindow();

// The pending help-message pop-up and the closing input latched for it.
struct HelpMessageRequest {
    const char* textKey = nullptr;
    int32_t messageIndex = -1;
    uint8_t inputLatched = 0;
    uint8_t decide = 0;
    uint8_t cancel = 0;
    uint8_t helpButton = 0;
};
const HelpMessageRequest& GetHelpMessageRequest();

// Requests the pop-up for a key (the decide sound plays). A null key, or one the system text does not hold, is
// refused: no request and no sound. The key must stay valid until the pop-up is done.
void OpenHelpMessage(const char* key);
// The same; the sound call's result, or -1 when refused.
int OpenHelpMessageWithResult(const char* key);
// Drops the request and its latched input.
void ClearHelpMessage();
bool IsHelpMessageIndexPending();
// A pop-up is requested or the static window is shown.
bool IsHelpMessageShown();
// The UI layer's frame step: draws the pop-up and, when it is done, drops the request (cancel sound); then switches
// the mouse back on when the frame start had switched it off.
void UpdateHelpMessage();
void RestoreHelpMessageInput();
// The pop-up of a key through the static window: true (done) once `close` is given after the opening delay.
bool DrawHelpMessageByKey(bool close, const char* key);
// A pop-up by message index has no text: it is done at once.
bool DrawHelpMessageByIndex(bool close, int32_t index);
// Clears the static window's shown flag.
void ResetHelpMessageShown();

// The rows of a help column: line i of the key in row i, for lines 0 to `lastLine` (at most 10); a line that is
// absent, empty, a lone line feed, a lone space or a lone full-width space leaves its row empty (null).
inline constexpr int kHelpRowCount = 11;
std::array<const char*, kHelpRowCount> GetHelpRows(const char* key, int lastLine);

// The game-mode prompt: two or three choices with their descriptions. Moves `choice` with up and down (wrapping)
// or the mouse; the chosen row on decide or a click, -2 on cancel, otherwise -1. Draws the prompt.
int UpdateGameModePrompt(int32_t& choice, bool two);
// The prompt's skin callback: the description of the choice and the choice marks.
void DrawGameModePrompt(SkinRecord record, DrawParam* param);
