// The status screen's input shared by its pages: paging between units, switching pages, the encyclopedia started
// from a page, and the help overlay's way in and out.
#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "base/design_screen.h"
#include "data/coordinator.h"
#include "data/scenario/scenario_table.h"
#include "draw2d/renderer2d.h"
#include "intermission/pictures/status_pictures.h"
#include "draw2d/render_state_scope.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "rules/pilots/pilot_skills.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"
#include "unitdev/help/help_shared.h"
#include "unitdev/status/status_encyclopedia.h"
#include "unitdev/status/status_pages.h"

#include <array>
#include <cstddef>

namespace {

using dialoginput::Repeated;
using dialoginput::Triggered;

StatusScreenState& State() { return GetStatusScreenState(); }

// The pointers stay null until a registration, so each use below tests its pointer before the
// call.
StatusEncyclopediaCalls g_encyclopedia;
SceneWindowSet& Windows() { return GetStatusWindows(); }

// The tabs' left edges in x / 960 - 1: tabs left of the current one, and right of it.
constexpr float kTabLeftOfCurrent[3] = {-0.96f, -0.82f, -0.687f};
// Indexed by tab - 1, because tab 0 can never lie right of the current one: with mode 0 open, tab
// 1 starts at -0.59 and tab 3 at -0.325.
constexpr float kTabRightOfCurrent[3] = {-0.59f, -0.46f, -0.325f};
constexpr float kTabWidth = 0.14f;
// Measured down from the screen's top edge in y / 540, which is why the hit test adds 1 to the
// centred y. The strip covers design rows 10.8 to 75.6.
constexpr float kTabTop = 0.02f, kTabBottom = 0.14f;

// Each page's first window and help window.
constexpr int32_t kPageWindow[4] = {statuswin::kUnitA, statuswin::kPilot, statuswin::kRobot, statuswin::kWeapon};

// One cyclic step through the list from `start`: the unit reached (the start when nothing moves).
vela::mt::Coordinator* StepCyclic(CoordinatorListMng& list, vela::mt::Coordinator* start, bool backwards) {
    if (list.Count() == 0 || start == nullptr) return start;
    // The list steps from its own cursor, so that is first placed on `start`; without this the
    // step would begin wherever the last user of the list left it.
    list.SetCursorTo(start);
    vela::mt::Coordinator* reached = backwards ? list.PrevCyclic() : list.NextCyclic();
    return reached != nullptr ? reached : start;
}

// The unit reached by a paging step becomes the chosen unit; the sound says whether it changed.
void ChooseFromPaging(vela::mt::Coordinator* from, vela::mt::Coordinator* reached) {
    // A list of one unit cycles back to the same pointer, so it counts as no move and gets the
    // refusing sound.
    if (reached != nullptr && reached != from) {
        State().chosen = reached;
        State().Refresh();
        PlaySe(kImSeMove);
    } else {
        PlaySe(kImSeRefuse);
    }
}

// Only the first panel's state is asked, so exactly one of the two is shown afterwards, and it is
// the first if neither was.
void SwapPanels(int32_t first, int32_t second) {
    SceneWindowSet& windows = Windows();
    if (windows.IsShown(first)) {
        windows.Hide(first);
        windows.Show(second);
    } else {
        windows.Hide(second);
        windows.Show(first);
    }
}

}  // namespace

// Replaces all four pointers at once; a member left null in `calls` drops the one registered
// before.
void SetStatusEncyclopediaCalls(const StatusEncyclopediaCalls& calls) { g_encyclopedia = calls; }
const StatusEncyclopediaCalls& GetStatusEncyclopediaCalls() { return g_encyclopedia; }

StatusPointer ReadStatusPointer() {
    const dialoginput::Pointer pointer = dialoginput::ReadPointer();
    return {DesignXToSkinCentred(pointer.x), DesignYToSkinCentred(pointer.y), pointer.click, pointer.moved};
}

// Two separate key pairs page here: previous and next walk the caller's list, the category keys
// walk relatedList. A passive screen returns 1 at once, so its page handler reads no further
// input, not even Cancel.
int32_t HandleStatusUnitPaging() {
    StatusScreenState& s = State();
    if ((s.flags & statusflag::kPassive) != 0) return 1;
    if ((s.flags & statusflag::kNoList) == 0) {
        const bool previous = Repeated(kActionPrevious);
        if (previous || Repeated(kActionNext)) {
            // Without kKeepChosen the category keys below can move `chosen` through relatedList,
            // so the step through the caller's list starts from `shown` instead. With the flag
            // those keys are off and `chosen` is the start.
            vela::mt::Coordinator* start = (s.flags & statusflag::kKeepChosen) != 0 ? s.chosen : s.shown;
            // With no caller's list the unit reached is the start itself: the refusing sound plays
            // and the key still takes the frame.
            vela::mt::Coordinator* reached =
                s.callerList != nullptr ? StepCyclic(*s.callerList, start, previous) : start;
            ChooseFromPaging(start, reached);
            return 1;
        }
    }
    if ((s.flags & statusflag::kKeepChosen) != 0 || s.mode == kStatusModeRobot || s.mode == kStatusModeWeapon) {
        return 0;
    }
    const bool previous = Repeated(kActionPrevCatPage);
    if (previous || Repeated(kActionNextCatPage)) {
        vela::mt::Coordinator* start = s.chosen;
        ChooseFromPaging(start, StepCyclic(s.relatedList, start, previous));
        return 1;
    }
    return 0;
}

int32_t HandleStatusModeSwitch() {
    StatusScreenState& s = State();
    // A locked screen buzzes on a fresh press only, so a held key does not repeat the sound; the
    // wheel and the tabs are not read at all.
    if ((s.flags & statusflag::kLocked) != 0) {
        if (Triggered(kActionLeft) || Triggered(kActionRight)) {
            PlaySe(kImSeRefuse);
            return 1;
        }
        return 0;
    }
    const MouseState& mouse = GetMouseState();
    const int32_t wheel = mouse.enabled != 0 ? mouse.wheel : 0;
    int32_t step = 0;
    if (Repeated(kActionLeft) || wheel > 0) {
        step = -1;
    } else if (Repeated(kActionRight) || wheel < 0) {
        step = 1;
    }
    if (step != 0) {
        PlaySe(kImSeMove);
        // The sum is passed on without wrapping: a step left from mode 0 hands over -1.
        StartStatusScreen(s.mode + step);
        return 1;
    }
    const StatusPointer pointer = ReadStatusPointer();
    if (pointer.click && InOpenRange(pointer.y + 1.0f, kTabTop, kTabBottom)) {
        for (int32_t tab = 0; tab <= kStatusModeWeapon; ++tab) {
            if (tab == s.mode) continue;
            // With mode 2 open, tab 1 takes left entry 1 and spans -0.82 to -0.68, while tab 3
            // takes right entry 2 and spans -0.325 to -0.185. The current tab was skipped above,
            // so a click on it does nothing here.
            const float left = tab < s.mode ? kTabLeftOfCurrent[tab] : kTabRightOfCurrent[tab - 1];
            if (InOpenRange(pointer.x, left, left + kTabWidth)) {
                PlaySe(kImSeMove);
                StartStatusScreen(tab);
                return 1;
            }
        }
    }
    return 0;
}

// The order of the tests is the priority, and at most one action runs per frame: paging, mode
// switch, Cancel, then the page's own keys.
int32_t RunStatusPageInput(int32_t mode) {
    StatusScreenState& s = State();
    SceneWindowSet& windows = Windows();
    if (HandleStatusUnitPaging() == 1) return kStatusStayOpen;
    if (HandleStatusModeSwitch() == 1) return kStatusStayOpen;
    if (Triggered(kActionCancel)) {
        PlaySe(kImSeCancel);
        // Cancel answers with an index taken from the state, not with one of the kStatus constants
        // the other exits use.
        return s.IndexOfCurrent();
    }
    const bool special2 = Triggered(kActionSpecial2);
    // The unit page has one extra window that is switched on and off, so it is handled apart from
    // the panel pairs below, and ahead of Special1. On the other pages Special1 wins when both
    // keys come in the same frame.
    if (mode == kStatusModeUnit && special2) {
        PlaySe(kImSeConfirm);
        if (windows.IsShown(statuswin::kUnitB)) {
            windows.Hide(statuswin::kUnitB);
        } else {
            windows.Show(statuswin::kUnitB);
        }
        return kStatusStayOpen;
    }
    if (Triggered(kActionSpecial1)) return kStatusSpecial1;
    if (special2) {
        PlaySe(kImSeConfirm);
        if (mode == kStatusModePilot) SwapPanels(statuswin::kPilotA, statuswin::kPilotB);
        if (mode == kStatusModeRobot) SwapPanels(statuswin::kRobotA, statuswin::kRobotB);
        return kStatusStayOpen;
    }
    if (Triggered(kActionOk) && (mode == kStatusModePilot || mode == kStatusModeRobot)) {
        StartStatusEncyclopedia(mode);
        return kStatusStayOpen;
    }
    if (Triggered(kActionHelp)) EnterStatusHelp(mode);
    return kStatusStayOpen;
}

void StartStatusEncyclopedia(int32_t mode) {
    StatusScreenState& s = State();
    SceneWindowSet& windows = Windows();
    const bool pilotPage = mode == kStatusModePilot;
    // Refusals come before anything is changed, so the page stays exactly as it was.
    if ((pilotPage ? IsStatusPilotMissing() : IsStatusRobotMissing()) || IsBonusScenarioCode(nullptr)) {
        PlaySe(kImSeRefuse);
        return;
    }
    if (pilotPage && g_encyclopedia.resetCharacterFrame != nullptr) g_encyclopedia.resetCharacterFrame();
    const int32_t argument = pilotPage ? vela::mt::Coordinator::GetPilotId(s.chosen)
                                       : vela::mt::Coordinator::GetRobotId(s.chosen);
    const bool started = g_encyclopedia.start != nullptr && g_encyclopedia.start(2, pilotPage ? 1 : 2, argument);
    // A start that fails is still followed by close. The windows have not been touched yet, so the
    // page simply goes on.
    if (!started) {
        if (g_encyclopedia.close != nullptr) g_encyclopedia.close();
        PlaySe(kImSeRefuse);
        return;
    }
    // The visible panel must be found before HideAll, after which neither panel would count as
    // shown.
    int32_t panel = 0;
    if (pilotPage) {
        panel = windows.IsShown(statuswin::kPilotB) ? statuswin::kPilotB : statuswin::kPilotA;
    } else {
        panel = windows.IsShown(statuswin::kRobotB) ? statuswin::kRobotB : statuswin::kRobotA;
    }
    windows.HideAll();
    // The hidden panel is made current so that StatusEncyclopediaPanelInput can read it back with
    // Current() and show the same one again at the end.
    windows.SetCurrent(panel);
    PlaySe(kImSeConfirm);
}

// `kind` is 1 for the pilot page and 2 for the robot page, the same numbers
// StartStatusEncyclopedia passes as the type. The render state is saved around the frame and
// restored whether or not the encyclopedia ends.
int32_t RunStatusEncyclopedia(int32_t kind) {
    RenderStateScope saved;
    saved.Save();
    ResetShadersIfChanged(0, 1);
    DrawBackWallIcon(kind == 1 ? 1 : 0);
    // The robot's picture goes down before the step, so whatever the step draws lies over it. It
    // comes from `chosen`, the unit whose robot id was given to the start.
    if (kind == 2) {
        const vela::mt::Coordinator* unit = State().chosen;
        if (unit != nullptr && unit->robot != nullptr) {
            DrawStatusImage(unit->robot, 9, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    // A missing step counts as ended, otherwise the page could never be reached again.
    const bool ended = g_encyclopedia.step == nullptr || g_encyclopedia.step();
    saved.Restore();
    if (!ended) return -1;
    if (g_encyclopedia.close != nullptr) g_encyclopedia.close();
    return -2;
}

int32_t StatusEncyclopediaPanelInput(int32_t kind) {
    if (RunStatusEncyclopedia(kind) == -2) {
        SceneWindowSet& windows = Windows();
        // Read before the windows change, because this is the only record of which panel was open
        // when the encyclopedia started.
        const int32_t panel = windows.Current();
        windows.HideAll();
        windows.Show(panel);
        windows.Open(kind == 1 ? statuswin::kPilot : statuswin::kRobot);
        RestoreStatusHeader();
    }
    return kStatusStayOpen;
}

// `mode` must be one of the four page modes, since it indexes kPageWindow unchecked. The windows
// to come back to are kept in the help cursor, where HandleStatusHelpOkCancel finds them on
// Cancel, and they have to be noted before HideAll.
void EnterStatusHelp(int32_t mode) {
    StatusScreenState& s = State();
    SceneWindowSet& windows = Windows();
    pelk::scene::statusinfo::SIHelpCursor& cursor = s.helpCursor;
    PlaySe(kImSeConfirm);
    cursor.Reset();
    cursor.iconIndex = 0;
    cursor.returnWindow = kPageWindow[mode];
    cursor.helpItem = nullptr;
    int32_t help = statuswin::kHelpUnit;
    switch (mode) {
    case kStatusModeUnit:
        // The second unit window may be off, and -1 then tells the way back to show no sub-window.
        // The other pages record one of their two panels.
        cursor.returnSubWindow = windows.IsShown(statuswin::kUnitB) ? statuswin::kUnitB : -1;
        PrepareUnitStatusHelp();
        break;
    case kStatusModePilot: {
        const bool skillList = windows.IsShown(statuswin::kPilotB);
        cursor.returnSubWindow = skillList ? statuswin::kPilotB : statuswin::kPilotA;
        // The pilot page's two panels have different help windows; the robot and weapon pages use
        // one help window for both panels.
        help = skillList ? statuswin::kHelpPilotBack : statuswin::kHelpPilot;
        PreparePilotStatusHelp();
        break;
    }
    case kStatusModeRobot:
        cursor.returnSubWindow = windows.IsShown(statuswin::kRobotB) ? statuswin::kRobotB : statuswin::kRobotA;
        help = statuswin::kHelpRobot;
        PrepareRobotStatusHelp();
        break;
    default:
        cursor.returnSubWindow = windows.IsShown(statuswin::kWeaponB) ? statuswin::kWeaponB : statuswin::kWeaponA;
        help = statuswin::kHelpWeapon;
        PrepareWeaponStatusHelp();
        break;
    }
    windows.HideAll();
    windows.Open(help);
}

bool HandleStatusHelpOkCancel(const char* keyHelpPage) {
    if (Triggered(kActionOk)) {
        PlaySe(kImSeConfirm);
        OpenHelpMessageWithResult(keyHelpPage);
        return true;
    }
    if (Triggered(kActionCancel)) {
        const pelk::scene::statusinfo::SIHelpCursor& cursor = State().helpCursor;
        SceneWindowSet& windows = Windows();
        PlaySe(kImSeCancel);
        windows.HideAll();
        RestoreStatusHeader();
        if (cursor.returnSubWindow != -1) windows.Show(cursor.returnSubWindow);
        windows.Open(cursor.returnWindow);
        return true;
    }
    return false;
}

bool StatusHelpGridCellAt(const StatusHelpGrid& grid, const StatusPointer& pointer, int32_t& column, int32_t& row) {
    for (std::size_t c = 0; c < grid.left.size(); ++c) {
        if (!InOpenRange(pointer.x, grid.left[c], grid.left[c] + grid.width[c])) continue;
        for (int32_t r = 0; r < grid.rows[c]; ++r) {
            const float top = static_cast<float>(r) * grid.pitch[c] + grid.top;
            if (InOpenRange(pointer.y, top, top + grid.pitch[c])) {
                column = static_cast<int32_t>(c);
                row = r;
                return true;
            }
        }
    }
    return false;
}

bool MoveStatusHelpToPointer(pelk::scene::statusinfo::SIHelpCursor& cursor, int32_t column, int32_t row,
                             StatusHelpCellAt cellAt) {
    const StatusPointer pointer = ReadStatusPointer();
    // The hit starts as the present cell, so a cellAt that leaves the icon alone keeps the current
    // one.
    int32_t hitColumn = column, hitRow = row, hitIcon = cursor.iconIndex;
    // A resting mouse is ignored; otherwise it would pull the cursor back to its own cell after
    // every key move.
    if (!(pointer.moved || pointer.click) || !cellAt(pointer, hitColumn, hitRow, hitIcon)) return false;
    if (hitColumn == column && hitRow == row && hitIcon == cursor.iconIndex) return false;
    PlaySe(kImSeMove);
    cursor.SetCell(hitColumn, hitRow);
    cursor.iconIndex = hitIcon;
    return true;
}

void StepStatusHelpRow(pelk::scene::statusinfo::SIHelpCursor& cursor, int32_t column, int32_t row, bool down,
                       int32_t rows) {
    PlaySe(kImSeMove);
    // Going up adds rows - 1 so that the remainder never sees a negative number: of 5 rows, row 0
    // goes up to 4 and row 4 goes down to 0. `rows` must be above zero.
    cursor.SetCell(column, (row + (down ? 1 : rows - 1)) % rows);
}

void SwitchStatusHelpWindow(int32_t self, int32_t other, void (*text)()) {
    pelk::scene::statusinfo::SIHelpCursor& cursor = State().helpCursor;
    PlaySe(kImSeConfirm);
    // In column 0 the row is kept, so (0, 5) opens the other window on row 5, while (2, 5) falls
    // back to (0, 0). `text` runs after this because it has to describe the new cell.
    if (cursor.Column() != 0) cursor.SetCell(0, 0);
    cursor.iconIndex = 0;
    cursor.helpItem = nullptr;
    text();
    Windows().Hide(self);
    Windows().Open(other);
}

// Null gives an empty text. The two functions below pass local buffers that end with their call,
// so the label must hold its own characters.
void SetStatusHelpText(const char* text) { State().helpCursor.label.assign(text != nullptr ? text : ""); }

void SetStatusHelpSceneText(const char* key) {
    std::array<char, kSkillTextSize> joined{};
    const char* line = TextTable::GetLine(key, 0, joined);
    // The returned line only says whether the text exists; what is shown is the joined buffer.
    SetStatusHelpText(line != nullptr ? joined.data() : nullptr);
}

void SetStatusSkillHelpText(int32_t slot) {
    std::array<char, kSkillTextSize> text{};
    GetSkillSlotDescriptionText(State().chosen, slot, text);
    SetStatusHelpText(text.data());
}

// Slots are numbered down the columns, row + 8 * column, so column 2, row 3 is slot 19. Ok and
// Cancel come first, then the direction keys; the pointer and Special2 count only while no
// direction key is down.
int32_t RunStatusSkillListInput(int32_t self, int32_t back, const char* keyHelpPage, void (*backText)()) {
    if (HandleStatusHelpOkCancel(keyHelpPage)) return kStatusStayOpen;
    pelk::scene::statusinfo::SIHelpCursor& cursor = State().helpCursor;
    const bool left = Repeated(kActionLeft), right = Repeated(kActionRight);
    const bool up = Repeated(kActionUp), down = Repeated(kActionDown);
    if (!left && !right && !up && !down) {
        const StatusPointer pointer = ReadStatusPointer();
        if (pointer.moved || pointer.click) {
            for (int32_t column = 0; column < 4; ++column) {
                // Columns start 0.47 apart but are 0.43 wide, which leaves a gap that hits
                // nothing: column 1 spans -0.45 to -0.02. Rows touch, and row 2 spans -0.29 to
                // -0.20.
                const float x0 = static_cast<float>(column) * 0.47f - 0.92f;
                if (!InOpenRange(pointer.x, x0, x0 + 0.43f)) continue;
                for (int32_t row = 0; row < 8; ++row) {
                    const float y0 = static_cast<float>(row) * 0.09f - 0.47f;
                    if (!InOpenRange(pointer.y, y0, y0 + 0.09f)) continue;
                    if (column != cursor.Column() || row != cursor.Row()) {
                        PlaySe(kImSeMove);
                        cursor.SetCell(column, row);
                        SetStatusSkillHelpText(row + 8 * column);
                    }
                    // A moved or clicked pointer on a cell ends the frame even when the cell is
                    // unchanged, so Special2 is not read in that frame.
                    return kStatusStayOpen;
                }
            }
        }
        if (Triggered(kActionSpecial2)) SwitchStatusHelpWindow(self, back, backText);
        return kStatusStayOpen;
    }
    PlaySe(kImSeMove);
    int32_t column = cursor.Column(), row = cursor.Row();
    // Adding 3 of 4 or 7 of 8 is one step back with wrapping, so left from column 0 reaches column
    // 3. Opposite keys together cancel out, and one key of each axis moves diagonally.
    if (left) column = (column + 3) % 4;
    if (right) column = (column + 1) % 4;
    if (up) row = (row + 7) % 8;
    if (down) row = (row + 1) % 8;
    cursor.SetCell(column, row);
    SetStatusSkillHelpText(row + 8 * column);
    return kStatusStayOpen;
}
