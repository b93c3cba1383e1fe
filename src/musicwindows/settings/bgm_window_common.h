// What the BGM settings windows share: the highest BGM id a preview plays, NotifyParent's finish, the cursor pulse
// timer, the yes/no question, the row pitch and the frame of the windows, the window behind a skin callback, a
// part's text sub-part and the reference to a unit's robot definition that the slot operations take.
#pragma once
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_format.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/ui_task.h"
#include "ui/providers/list_rows.h"

#include <cstdint>
#include <initializer_list>

namespace bgmwindows {

inline constexpr int32_t kHighestBgmId = 130;
inline constexpr int kFinished = 3;
inline constexpr int kRowPulseTimer = 6;

// The address of the unit's robot definition pointer; null without unit or robot object.
inline const RobotDefinition* const* RobotRefOf(const vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr) return nullptr;
    return &unit->robot->definition;
}

// The window a skin callback draws for: the task the window handed over as the draw parameters' user data.
template <typename Window>
Window* DrawnTask(const DrawParam* param) {
    return param != nullptr ? dynamic_cast<Window*>(static_cast<KZT_UITask*>(param->userData)) : nullptr;
}

// A yes/no question (kind 40) of the system texts' first lines, linked and parented to the window, with its yes
// callback; the window's input waits for the answer. Null when no dialog could be opened (the window stays active).
KZT_UIT_ConfirmDialog* OpenBgmQuestion(KZT_UITask& window, std::initializer_list<const char*> keys, DialogCallback yes);

// The row pitch of the theme and preset windows' layouts: the line spacing of the first text in the layout part's
// fifth part group, 40 design pixels without one, in normalised units of the skin's design width.
float MeasureBgmRowPitch(const char* layoutKey);

// The window's frame: the intermission background, then its layout with its skin callbacks at the slide offset,
// the window as the callbacks' user data.
void DrawBgmWindow(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks);

// The cursor row of a window with a paged cursor and a row pitch (skin callback 3 of the theme and preset windows):
// the list windows' cursor bar, the sub-part's part one row pitch lower for each row above the cursor's, pulsed by
// timer 6.
template <typename Window>
void DrawPulsedCursorRow(SkinRecord subPart, DrawParam* param) {
    if (const Window* window = DrawnTask<Window>(param)) {
        DrawListImageShifted(subPart, param, window->cursor.row, window->rowPitch);
    }
}

// Element n of a part run with the key item {1, 1, code, 1} as the draw parameters' second user data (the button
// glyph of input action `code`); the parameters are as before afterwards. Nothing for a missing skin or part.
void RunElementWithKey(SkinRecord part, int n, int32_t code, DrawParam* param);

// Skin callback 4 of the target list, the preset window and the theme window: elements 0 to 5 of the sub-part's part
// with the glyphs of Ok, Special2 and four times Special1.
void DrawFramedPartElements(SkinRecord subPart, DrawParam* param);
// Skin callback 5 of the theme window: elements 0 to 4 with the glyphs of Previous, Next and three times Start.
void DrawFramedPartElementsAlt(SkinRecord subPart, DrawParam* param);

// Text sub-part n (kind 14) of a part.
inline SkinRecord TextOf(const KZT_Skin& skin, SkinRecord part, int n) {
    return skin.FindSubPart(part, skinfmt::kTableText, n);
}

}  // namespace bgmwindows
