// The spirit command window's drawing: the layouts of its modes with their part-callback tables, the status colours
// of the display states, the timing labels and the key glyphs.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "draw2d/skin/skin.h"

class KZT_UIT_Com_Spirit;
struct DrawParam;

// The pulse timer of the spirit windows' cursors.
inline constexpr int kSpiritPulseTimer = 6;

// The system skin while it is bound; null otherwise.
KZT_Skin* SpiritSkin();
// A key glyph: image sub-part m of the part shows the current binding of the input action.
void DrawSpiritKeyGlyph(KZT_Skin& skin, SkinRecord part, int m, int action, DrawParam* param);

// The frame's drawing (the background, then the layout of the window's mode with the window as callback data).
void DrawSpiritWindow(KZT_UIT_Com_Spirit& window);

// The key of the timing label of a spirit row's timing index; null outside 0..8 (an empty label).
const char* SpiritTimingKey(int32_t index);
// The name of a spirit code (empty for a code without row).
const char* SpiritName(int32_t code);
// The status colour element of a display state: 0..4 for states 0..4, 0 for 5, 6 and anything else.
constexpr int32_t SpiritStatusElement(int32_t displayState) {
    return displayState >= 0 && displayState <= 4 ? displayState : 0;
}
// The status colour of a display state (text record SpiritStatusElement of "KZIK_SpiritCommandStatus") on the draw
// parameters; nothing when the skin lacks the image.
void SetSpiritStatusColour(KZT_Skin& skin, int32_t displayState, DrawParam& param);
// The colour of text record `element` of "KZIK_SpiritCommandStatus" itself (the unit search names its element by the
// availability code); nothing when the skin lacks that record.
void SetSpiritStatusElementColour(KZT_Skin& skin, int32_t element, DrawParam& param);
// Dimmed drawing: brightness scaling (flags 0xe0) at 128.
void DimDrawParam(DrawParam& param);
