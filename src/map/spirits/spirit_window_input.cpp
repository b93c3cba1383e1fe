// The spirit command window's input: one routine per layout, the actions tested in a fixed order (the first that
// fired is served), then the pointer in the 1920 x 1080 frame.
#include <cmath>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "base/design_screen.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/draw_param.h"
#include "map/map_camera.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_window_draw.h"
#include "map/windows/map_window_input.h"
#include "rules/squad_queries.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"
#include "ui/task_manager.h"

using dialoginput::PlayCue;
using dialoginput::Repeated;
using dialoginput::Triggered;

namespace {

constexpr int32_t kOthersConfirmTask = 24;


// The pointer of this frame in the window's normalised frame.
struct SpiritPointer {
    // Both coordinates are copied even while the pointer is disabled; only moved and wheel are
    // masked by enabled, so a caller that tests those two needs no separate test of enabled.
    float x = 0;  // 0 .. 1920
    float y = 0;  // 0 .. 1080
    bool enabled = false;
    bool click = false;
    bool moved = false;
    int32_t wheel = 0;
};
// The click comes from IsMapPointerClicked and not from the mouse state, while moved and wheel
// hold only when the mouse and the input manager are both enabled.
SpiritPointer ReadSpiritPointer() {
    const MouseState& mouse = GetMouseState();
    SpiritPointer pointer;
    pointer.x = static_cast<float>(mouse.posX);
    pointer.y = static_cast<float>(mouse.posY);
    pointer.enabled = mouse.enabled != 0 && GetInputManager().enabled != 0;
    pointer.click = IsMapPointerClicked();
    pointer.moved = pointer.enabled && mouse.moved != 0;
    pointer.wheel = pointer.enabled ? mouse.wheel : 0;
    return pointer;
}

// Row j of a list whose row j spans (pitch j + base, pitch (j + 1) + base); -1 outside rows 0..count - 1.
int32_t RowUnder(float v, float pitch, float base, int32_t count) {
    // With pitch 0.09 and base -0.21, v = 0 gives 2.33 and so row 2. A point exactly on the upper
    // edge gives 0 and counts as outside, and a count of 0 yields -1 for every v.
    const float position = (v - base) / pitch;
    if (position <= 0.0f) return -1;
    const auto j = static_cast<int32_t>(std::floor(position));
    return j < count ? j : -1;
}

int32_t EntryCount(const KZT_UIT_Com_Spirit* window) { return GetSpiritEntryCount(window->unitIndex, window->crewPage); }

// The actions that keep the pointer out of a frame.
bool AnyKeyAction() {
    // Previous and Next are not in this set, so the pointer is still read in a frame that turns
    // the page by them.
    constexpr int kActions[] = {kActionOk,   kActionCancel, kActionHelp,  kActionStart,   kActionUp,
                                kActionDown, kActionRight,  kActionLeft,  kActionSpecial1};
    for (int action : kActions) {
        if (Triggered(action)) return true;
    }
    return false;
}

// Moves the value around a ring of count entries. The remainder keeps the sign in C++, hence the
// added count: 0 with delta -1 and count 5 gives -1, then 4. An empty ring leaves the value as it
// was, so callers must deal with that case themselves.
void Step(int32_t& value, int32_t delta, int32_t count) {
    if (count <= 0) return;
    value = ((value + delta) % count + count) % count;
}

// "Start": the other of the two list layouts.
void SwitchLayout(KZT_UIT_Com_Spirit* window, int32_t layout) {
    // Only the layout changes; focus area, crew page and row carry over into the other layout.
    PlayCue(dialoginput::kCueCursor);
    window->layoutMode = layout;
}

// A confirmed row: the casters of an others-list code, or the command.
void ConfirmRow(KZT_UIT_Com_Spirit* window, int32_t row) {
    // OpenOthersList and Confirm receive nothing but the window, so the row has to be stored in it
    // before either is called.
    window->row = row;
    if (window->focusArea == 1) {
        KZT_UIT_Com_Spirit::OpenOthersList(window);
    } else {
        KZT_UIT_Com_Spirit::Confirm(window);
    }
}

// "Cancel" in every area of modes 0 and 1: the window ends without marks, otherwise it asks first.
int Cancel(KZT_UIT_Com_Spirit* window) {
    // The result is passed straight on by the input routines: 1 when the parent has been told to
    // close the window, 0 while the clear dialog has still to be answered through
    // OnSpiritWindowClearConfirmed.
    PlayCue(dialoginput::kCueCancel);
    if (HasSpiritMarks()) {
        OpenMarkClearDialog(window, OnSpiritWindowClearConfirmed);
        return 0;
    }
    RebuildMapListCacheEntries();
    KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
    return 1;
}

// A page without a pilot is ignored silently, whereas a mark that ToggleSpiritMark turns down
// gives the refusal cue.
void ToggleMark(KZT_UIT_Com_Spirit* window) {
    if (GetCrewPilot(window->unitIndex, window->crewPage) == nullptr) return;
    PlayCue(ToggleSpiritMark(window->unitIndex, window->crewPage, window->row) ? dialoginput::kCueDecide
                                                                               : dialoginput::kCueRefuse);
}

// Another crew page; the row stays unless it is beyond the new pilot's entries.
void TurnPage(KZT_UIT_Com_Spirit* window, int32_t delta) {
    // The page must change before EntryCount is asked, because that count belongs to the current
    // page. Row 5 becomes 0 if the new pilot has 4 entries. With a crew of one the step wraps onto
    // the same page and no cue is played.
    const int32_t before = window->crewPage;
    Step(window->crewPage, delta, GetCrewCount(window->unitIndex));
    if (window->row >= EntryCount(window)) window->row = 0;
    if (window->crewPage != before) PlayCue(dialoginput::kCueCursor);
}

void MoveCommandRow(KZT_UIT_Com_Spirit* window, int32_t delta) {
    Step(window->row, delta, EntryCount(window));
    // Step leaves the row untouched when there are no entries, so an old row is reset here.
    if (EntryCount(window) == 0) window->row = 0;
    PlayCue(dialoginput::kCueCursor);
    ResetPulseTimer(kSpiritPulseTimer);
}

// Mode 0's pointer: the focus area by the pointer's column, then the row under it.
void PointerSingle(KZT_UIT_Com_Spirit* window, const SpiritPointer& pointer) {
    // Here x goes through DesignXToSkin and only y through the centred conversion. PointerCrewGrid
    // centres both, so the horizontal limits of the two routines cannot be exchanged.
    const float u = DesignXToSkin(pointer.x);
    const float v = DesignYToSkinCentred(pointer.y);
    const bool others = KZT_UIT_Com_Spirit::OthersAvailable();
    // The columns leave a gap between 1.33 and 1.35 in which the focus stays where it is, and the
    // others column takes the focus only while OthersAvailable holds.
    const auto pickArea = [&] {
        if (v <= -0.82f || v >= 0.5f) return;
        if (u > 0.46f && u < 1.33f && window->focusArea != 0) {
            window->focusArea = 0;
            window->row = 0;
        } else if (u > 1.35f && u < 1.6f && window->focusArea != 1 && others) {
            window->focusArea = 1;
        }
    };
    // Reads the focus area at the time of the call, so pickArea has to run first. In the others
    // column v = -0.4 gives (-0.4 + 0.61) / 0.104 = 2.02, which is row 2.
    const auto rowUnder = [&]() -> int32_t {
        if (window->focusArea == 1) {
            return u > 1.37f && u < 1.6f ? RowUnder(v, 0.104f, -0.61f, GetOthersCount()) : -1;
        }
        return u > 0.95f && u < 1.32f ? RowUnder(v, 0.09f, -0.21f, EntryCount(window)) : -1;
    };
    if (pointer.click) {
        // Picking the area before the row lets a single click in the unfocused column both move
        // the focus and confirm the row under it.
        pickArea();
        const int32_t j = rowUnder();
        if (j >= 0) ConfirmRow(window, j);
        return;
    }
    // A negative wheel value turns to the next page. The wheel does nothing while the others list
    // has the focus, and a turn ends the frame without a hover test.
    if (pointer.wheel != 0 && window->focusArea == 0) {
        TurnPage(window, pointer.wheel < 0 ? 1 : -1);
        return;
    }
    if (!pointer.moved) return;
    pickArea();
    const int32_t j = rowUnder();
    // Movement within the current row ends here, otherwise the cursor cue would sound with every
    // small movement.
    if (j < 0 || j == window->row) return;
    window->row = j;
    PlayCue(dialoginput::kCueCursor);
    if (window->focusArea == 0) ResetPulseTimer(kSpiritPulseTimer);
}

// Mode 1's pointer: the crew cells of the grid, the command rows of the focused cell, the others list.
void PointerCrewGrid(KZT_UIT_Com_Spirit* window, const SpiritPointer& pointer) {
    const float u = DesignXToSkinCentred(pointer.x);
    const float v = DesignYToSkinCentred(pointer.y);
    const float w = window->smallCell[0];
    const float h = window->smallCell[1];
    const int32_t crew = GetCrewCount(window->unitIndex);
    if (v > -0.82f && v < 0.45f) {
        // The strip from 0.7 to 0.95 belongs to the others list; everything to either side of it
        // is tested against the crew cells.
        if (u <= 0.7f || u >= 0.95f) {
            // A cell width of 0 skips the search altogether.
            for (int32_t i = 0; i < crew && w > 0.0f; ++i) {
                const SpiritCrewCell cell = SpiritCrewGridCell(i);
                const float left = static_cast<float>(cell.column) * w - 0.95f;
                const float top = static_cast<float>(cell.row) * h - 0.82f;
                // Up to four crew members are told apart by column alone, so any height within the
                // band counts; a larger crew also needs the pointer inside the cell's own row.
                const bool inRow = crew <= 4 ? v < 0.48f : v > top && v < top + h && v < 0.48f;
                if (u <= left || u >= left + w || !inRow) continue;
                // Coming back from the others list counts as a change even when the cell is the
                // current page, so the focus returns to the crew and the row starts at 0.
                if (i != window->crewPage || window->focusArea == 1) {
                    window->crewPage = i;
                    window->focusArea = 0;
                    window->row = 0;
                }
                break;
            }
        } else if (window->focusArea != 1 && KZT_UIT_Com_Spirit::OthersAvailable()) {
            window->focusArea = 1;
            window->crewPage = 0;
            window->row = 0;
        }
    }
    // The row is looked up after the focus and page have been settled above, so it refers to the
    // cell that has just been entered.
    int32_t j = -1;
    if (window->focusArea == 0) {
        const SpiritCrewCell cell = SpiritCrewGridCell(window->crewPage);
        // The command rows shift with their cell: with w = 0.4, column 1 places them between
        // -0.525 and -0.185, and each grid row lowers their base by h.
        const float t = static_cast<float>(cell.column) * w - 0.925f;
        const float rowBase = -0.05f + static_cast<float>(cell.row) * h;
        if (u > t && u < t + 0.34f) j = RowUnder(v, 0.08f, rowBase, EntryCount(window));
    } else if (u > 0.71f && u < 0.94f) {
        j = RowUnder(v, 0.104f, -0.615f, GetOthersCount());
    }
    if (j < 0) return;
    if (pointer.click) {
        ConfirmRow(window, j);
        return;
    }
    if (!pointer.moved || j == window->row) return;
    window->row = j;
    PlayCue(dialoginput::kCueCursor);
    if (window->focusArea == 0) ResetPulseTimer(kSpiritPulseTimer);
}

}  // namespace

// Cancel returns before anything else, so no further input touches a window that is closing.
// Otherwise at most one action is served, and the pointer follows only if no key of AnyKeyAction
// fired.
int KZT_UIT_Com_Spirit::InputSingle(KZT_UIT_Com_Spirit* window) {
    if (Triggered(kActionCancel)) return Cancel(window);
    // Start is among these keys, so after SwitchLayout this layout's pointer routine does not run
    // in the same frame.
    const bool keys = AnyKeyAction();
    if (window->focusArea == 1) {
        const int32_t others = GetOthersCount();
        if (Repeated(kActionUp) || Repeated(kActionDown)) {
            if (others > 0) {
                Step(window->row, Repeated(kActionUp) ? -1 : 1, others);
                PlayCue(dialoginput::kCueCursor);
            }
            ResetPulseTimer(kSpiritPulseTimer);
        } else if (Triggered(kActionLeft) || Triggered(kActionRight)) {
            window->focusArea = 0;
            window->unitIndex = 0;
            window->row = 0;
            PlayCue(dialoginput::kCueCursor);
            ResetPulseTimer(kSpiritPulseTimer);
        } else if (Triggered(kActionOk)) {
            OpenOthersList(window);
        } else if (Triggered(kActionStart)) {
            SwitchLayout(window, kSpiritLayoutCrewGrid);
        }
    } else if (Triggered(kActionSpecial1)) {
        ToggleMark(window);
    } else if (Repeated(kActionUp)) {
        MoveCommandRow(window, -1);
    } else if (Repeated(kActionDown)) {
        MoveCommandRow(window, 1);
    } else if (Triggered(kActionLeft) || Triggered(kActionRight)) {
        // Without an others list the focus stays on the commands, yet unit index and row still
        // return to 0.
        if (OthersAvailable()) window->focusArea = 1;
        window->unitIndex = 0;
        window->row = 0;
        PlayCue(dialoginput::kCueCursor);
        ResetPulseTimer(kSpiritPulseTimer);
    } else if (Triggered(kActionPrevious)) {
        TurnPage(window, -1);
    } else if (Triggered(kActionNext)) {
        TurnPage(window, 1);
    } else if (Triggered(kActionStart)) {
        SwitchLayout(window, kSpiritLayoutCrewGrid);
    } else if (Triggered(kActionOk)) {
        Confirm(window);
    } else if (Triggered(kActionHelp)) {
        OpenHelpMessage("KHKW_SPIRIT_WND_SINGLE");
    }
    if (!keys) PointerSingle(window, ReadSpiritPointer());
    return 0;
}

int KZT_UIT_Com_Spirit::InputCrewGrid(KZT_UIT_Com_Spirit* window) {
    if (Triggered(kActionCancel)) return Cancel(window);
    const bool keys = AnyKeyAction();
    const int32_t crew = GetCrewCount(window->unitIndex);
    if (window->focusArea == 1) {
        if (Repeated(kActionUp) || Repeated(kActionDown)) {
            Step(window->row, Repeated(kActionUp) ? -1 : 1, GetOthersCount());
            PlayCue(dialoginput::kCueCursor);
        } else if (Repeated(kActionLeft) || Repeated(kActionRight)) {
            // The others list acts as one more stop between the last page and the first: Left
            // leaves it to the last page, Right to page 0.
            window->crewPage = Repeated(kActionLeft) ? (crew > 0 ? crew - 1 : 0) : 0;
            window->focusArea = 0;
            window->row = 0;
            PlayCue(dialoginput::kCueCursor);
        } else if (Triggered(kActionStart)) {
            SwitchLayout(window, kSpiritLayoutSingle);
        } else if (Triggered(kActionOk)) {
            OpenOthersList(window);
        }
    } else if (Repeated(kActionUp)) {
        MoveCommandRow(window, -1);
    } else if (Repeated(kActionDown)) {
        MoveCommandRow(window, 1);
    } else if (Triggered(kActionLeft) || Triggered(kActionRight)) {
        // With a crew of 3, Right on page 2 gives 3 and Left on page 0 gives -1; both go to the
        // others list if there is one, else they wrap to 0 and 2.
        const int32_t page = window->crewPage + (Triggered(kActionLeft) ? -1 : 1);
        if (page < 0 || page >= crew) {
            if (OthersAvailable()) {
                window->focusArea = 1;
                window->crewPage = 0;
                window->row = 0;
            } else {
                window->crewPage = crew > 0 ? (page + crew) % crew : 0;
            }
        } else {
            window->crewPage = page;
        }
        if (window->focusArea == 0) {
            const int32_t entries = EntryCount(window);
            // Here the row is held at the last entry of the new page, unlike TurnPage, which goes
            // back to 0.
            if (window->row >= entries) window->row = entries > 0 ? entries - 1 : 0;
        }
        PlayCue(dialoginput::kCueCursor);
        ResetPulseTimer(kSpiritPulseTimer);
    } else if (Triggered(kActionSpecial1)) {
        ToggleMark(window);
    } else if (Triggered(kActionStart)) {
        SwitchLayout(window, kSpiritLayoutSingle);
    } else if (Triggered(kActionOk)) {
        Confirm(window);
    }
    if (!keys) PointerCrewGrid(window, ReadSpiritPointer());
    return 0;
}

// Serves the choice of a caster for a target squad. It returns 1 only on Cancel; a successful
// choice keeps the window, suspended, beneath the confirm task.
int KZT_UIT_Com_Spirit::InputOthersCaster(KZT_UIT_Com_Spirit* window) {
    if (Triggered(kActionCancel)) {
        PlayCue(dialoginput::kCueCancel);
        KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
        return 1;
    }
    bool ok = Triggered(kActionOk);
    if (!ok) {
        const SpiritPointer pointer = ReadSpiritPointer();
        const float u = DesignXToSkin(pointer.x);
        const float v = DesignYToSkinCentred(pointer.y);
        // A click counts only on the row already stored in the window: row 2 spans -0.024 to
        // 0.069. The pointer never changes the row here.
        const float top = 0.093f * static_cast<float>(window->row) - 0.21f;
        ok = pointer.click && u > 0.95f && u < 1.32f && v > top && v < top + 0.093f;
    }
    // The target squad is dereferenced further down for the camera, so nothing goes on without it.
    if (!ok || window->targetLink.tag == nullptr) return 0;
    rask::mt::TagDun* squad = window->link.tag;
    PilotObject* pilot = GetCrewPilot(window->unitIndex, window->crewPage);
    const int32_t code = GetSpiritEntryCode(window->unitIndex, window->crewPage, window->row);
    // The null test must come first, since the squad is passed to IsSpiritBlocked next.
    if (squad == nullptr || rask::mt::IsSpiritBlocked(squad) != 0 || !PilotCanUseSpirit(pilot, code, false)) {
        PlayCue(dialoginput::kCueRefuse);
        return 0;
    }
    PlayCue(dialoginput::kCueDecide);
    KZT_UITask* confirm = OpenUITask(MapWindowManager(window), kOthersConfirmTask, window, &window->link);
    if (confirm == nullptr) return 0;
    confirm->parent = window;
    // The camera goes to the target, while the confirm task was opened with the caster's link.
    const TagMapState& target = window->targetLink.tag->State();
    RequestMapCameraMove(target.x, target.y, 0, 2);
    // Set only once the confirm task exists; after a failed open the flag stays off.
    window->SetStateFlags(kTaskSuspended);
    return 0;
}
