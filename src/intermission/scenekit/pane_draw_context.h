// Pane drawing: a scene window's skin part calls a pane callback for each of its program sub-parts; the callback
// builds a PaneDrawContext on the stack and draws the texts, numbers, images and program-drawn (kind 21) sub-parts
// of the part the sub-part designates. Temporary changes to the DrawParam are undone by the end of each operation,
// and End (or the destructor) puts back the DrawParam as Begin found it.
#pragma once
#include "draw2d/skin/skin.h"

#include <cstdint>

struct PilotObject;
struct RobotObject;
struct WeaponRecord;
namespace vela::mt {
class Coordinator;
}

// The placeholder pilot id of an id element drawn without an object.
inline constexpr int32_t kPlaceholderPilotId = static_cast<int32_t>(0x8010001Au);

class PaneDrawContext {
public:
    PaneDrawContext() = default;
    // Begin at once.
    PaneDrawContext(SkinRecord subPart, DrawParam* param) { Begin(subPart, param); }
    ~PaneDrawContext() { End(); }
    PaneDrawContext(const PaneDrawContext&) = delete;
    PaneDrawContext& operator=(const PaneDrawContext&) = delete;

    // Saves the DrawParam, takes the active skin and the part the sub-part designates, clears the area.
    void Begin(SkinRecord subPart, DrawParam* param);
    // Begin, then the pen moved by the sub-part's offset until End.
    void BeginWithOffset(SkinRecord subPart, DrawParam* param);
    // Puts the saved DrawParam back (once).
    void End();

    // The bounds of the part of the n-th sub-part of type 5; all zero when there is none.
    void SetArea(int n);
    // Clears the area; the line pitch of the n-th text sub-part (normalised; 0 when absent).
    void SetTextElement(int n);

    void DrawImage(int state, int n, bool pulse);
    // The context's own sub-part, when it designates an existing image part: its elements moved down by index x step,
    // alpha following pulse timer 6, no user data.
    void DrawShiftedImage(int index, float step);
    // Text sub-part n with the text in the text record `variant` records after its own; with fromTable the text is a
    // key of the scene text table and every line of its entry is drawn (nothing for an absent key).
    void DrawText(const char* text, int n, int variant, bool fromTable);
    // The unsigned value through a scene format (or the scene text of that key), into text sub-part n.
    void DrawFormatted(const char* format, uint32_t value, int n, int variant, bool fromTable);
    void DrawTextRecord(const char* text, int n);
    void DrawTextBordered(const char* text, int n);
    void DrawNumberRecordValue(int32_t value, int n);
    void DrawNumberBlankZero(int32_t value, int n);
    void DrawNumberBlank(int32_t value, int n);
    // Colour 0 the plain number sub-part, else a copy of its record in palette colour `colour`, outlined.
    void DrawNumberColoured(int32_t value, int colour, int n);
    // Colour 1 below 0, 4 above, plain at 0.
    void DrawNumberSigned(int32_t value, int sign, int n);

    void DrawIdElement(const PilotObject* pilot, int state, int n);
    void DrawIdElement(const RobotObject* robot, int state, int n);
    void DrawUnitPilotIdElement(const vela::mt::Coordinator* unit, int state, int n);
    void DrawElementWithValue(int32_t value, int state, int n);
    void DrawElementWithData(void* data, int state, int n);
    // Below 0: the none style instead of the value.
    void DrawElementOrNone(int32_t value, int state, int n);
    void DrawElementWithBytes(uint8_t a, uint8_t b, int state, int n);
    // The user data points at {a + 1, b}.
    void DrawElementWithPair(int32_t a, int32_t b, int state, int n);
    void DrawTagElement(const vela::mt::Coordinator* unit, uint32_t extraFlags, int state, int n);
    void DrawUnitPanelFlags(const vela::mt::Coordinator* unit, int32_t index, int state, int n);
    // {HP, max HP, EN, max EN}; nothing for a null unit or one without robot.
    void DrawUnitGauges(const vela::mt::Coordinator* unit, int state, int n);
    // Per terrain the ceiling of the mean of the pilot's and the robot's rank (5 standing in for a missing one); 5
    // each for a null unit or a linked pilot.
    void DrawUnitTerrainRanks(const vela::mt::Coordinator* unit, int state, int n);
    void DrawPilotTerrainRanks(const vela::mt::Coordinator* unit, const PilotObject* pilot, int state, int n);
    void DrawRobotTerrainRanks(const vela::mt::Coordinator* unit, const RobotObject* robot, int state, int n);
    // Four marks: 2 for slot i < filled, 1 for filled <= i < count, 0 from count on (count at most 4).
    void DrawSlotMarks(int32_t count, int32_t filled, int state, int n);
    void DrawPartSlotMarks(const vela::mt::Coordinator* unit, int state, int n);
    void DrawPilotKills(const PilotObject* pilot, int state, int n);
    void DrawWeaponNameElement(const WeaponRecord* weapon, int n);

    void BeginDim();
    void EndDim();
    void BeginTextOverride(uint8_t colour);
    void EndTextOverride();

    SkinRecord SubPart() const { return subPart_; }
    SkinRecord Part() const { return part_; }
    KZT_Skin* Skin() const { return skin_; }
    DrawParam* Param() const { return param_; }

    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, width = 0, height = 0;
    float linePitch = 0;

private:
    // Kind-21 sub-part n with the user data (and the flags added, the alpha set when not negative) for the call;
    // user data, alpha and flags put back.
    void DrawElement(void* data, int state, int n, uint32_t addFlags = 0, int32_t alphaValue = -1);
    void DrawRankBytes(const uint8_t (&ranks)[4], int state, int n);
    void ClearArea();

    SkinRecord subPart_ = nullptr;
    DrawParam* param_ = nullptr;
    KZT_Skin* skin_ = nullptr;
    SkinRecord part_ = nullptr;
    DrawParam saved_{};
    bool begun_ = false;
};

void DrawPaneText(PaneDrawContext& ctx, const char* text, int n, int variant, bool fromTable);
// Number sub-part n; a 0 in its zero style.
void DrawPaneNumber(PaneDrawContext& ctx, int32_t value, int n);
// Text sub-part n with its text record's palette colour replaced (the alert style is colour 1), moved by the
// sub-part's offset, drawn twice with the colour operation on. The number form is DrawNumberColoured, drawn once.
void DrawTextInColour(PaneDrawContext& ctx, const char* text, int n, uint8_t colour);
inline void DrawNumberInColour(PaneDrawContext& ctx, int32_t value, int n, uint8_t colour) {
    ctx.DrawNumberColoured(value, colour, n);
}
inline constexpr uint8_t kAlertColour = 1;
