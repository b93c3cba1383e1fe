// The operation notice: the window that shows the current operation's objectives when an event starts an operation
// (SC_OPERATION_START_B) or the map asks for it, confirmed with "Ok", "Cancel" or its OK button. Its skin part
// "KZFK_DL_Hanyo_Repo_OperationEnd" is also general dialog 0, whose open hook and pane are these.
// The window's open, draw and update are declared with the event layer (script/operation_notice.h).
#pragma once
#include "draw2d/skin/skin.h"
#include "script/operation_notice.h"

#include <cstdint>

class KZT_UIT_DispDialog;

// Frames of one colour pulse.
inline constexpr int32_t kOperationPulseFrames = 80;
// The two objective colours, bytes R, G, B, A from the lowest up.
inline constexpr uint32_t kOperationColourA = 0xFF0080FFu;
inline constexpr uint32_t kOperationColourB = 0xFFFF8080u;

// Rebuilds the current operation's display (general dialog 0's open hook).
void OperationEndOpenHook(KZT_UIT_DispDialog* dialog, int32_t id);
// Draws the scenario title and the three objective lists into the part's text sub-parts.
void OperationEndPane(SkinRecord subPart, DrawParam* param);
// The colour c brightened towards white by the pulse at frame t: s = sin(t pi / 40), f = clamp(144 s + 128, 0, 255),
// each byte b becomes b + (255 - b) f / 255.
uint32_t PulseOperationColour(uint32_t colour, int32_t frame);
// The colour of an objective line: by 2 x colour set + the line's colour code, the skin's own (0), the pulsing A,
// B, the pulsing B; false for the skin's own colour.
bool OperationLineColour(int32_t colourSet, int32_t colourCode, int32_t frame, uint32_t& colour);
// Whether the notice is open, and its pulse counter (0..79).
bool IsOperationEndNoticeOpen();
int32_t GetOperationPulseFrame();
// Closes the notice without an answer (start-up and tests).
void ResetOperationEndNotice();
