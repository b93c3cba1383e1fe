// The settings window's input: page selection, then the items of the entered page.
#include "base/design_screen.h"
#include "intermission/settings/settings_window.h"

#include "app/input/mouse_state.h"
#include "app/settings/game_options.h"
#include "app/sound/sound_manager.h"
#include "base/pulse_timers.h"
#include "data/windows/progress_values.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/providers/music_lists.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/save_operations.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/key_help.h"
#include "ui/menus/command_menu.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace dialoginput;

// Turns keys and pointer into actions on the settings window, one action per call.
// HandleSettingsInput reads the pointer and goes to page selection or to the entered page,
// depending on pageSelect. Cancel in a page records its changes in saved and changed and returns
// to page selection. Cancel there ends the window at once or, after a change, opens a report whose
// end starts the save; the save leaves a close request, on which the next call returns 1. A result
// of 0 keeps the window open.
constexpr int kSettingsSpecial2 = 26;
constexpr int kSettingsHelp = 24;
constexpr int kSettingsValuePulse = 6;
constexpr int32_t kSettingsVoiceSample = 31227;
// Row indexes on page 1, and below on page 0. SettingsItemLocked in settings_draw.cpp uses the
// same rows as plain numbers, so a moved item must be changed in both.
constexpr int kSettingsMusicOption1 = 4;
constexpr int kSettingsMusicOption2 = 5;
constexpr int kSettingsGameModeItem = 8;

// Pointer areas in normalised screen units.
constexpr float kSettingsTabX[kSettingsPageCount] = {-0.88f, -0.46f, -0.04f, 0.38f};
constexpr float kSettingsTabY = -0.87f, kSettingsTabWidth = 0.39f, kSettingsTabHeight = 0.11f;
constexpr float kSettingsRowX = -0.71f, kSettingsRowWidth = 1.5f, kSettingsRowHeight = 0.08f;
constexpr float kSettingsRowTops0[] = {-0.45f, -0.34f, -0.23f, -0.11f, 0.0f, 0.1f, 0.21f, 0.32f, 0.43f};
constexpr float kSettingsRowTops1[] = {-0.49f, -0.38f, -0.27f, -0.16f, -0.05f, 0.06f, 0.17f, 0.28f};
constexpr float kSettingsRowTops2[] = {-0.21f, -0.09f, 0.02f, 0.12f};
constexpr float kSettingsRowTops3[] = {-0.38f, -0.27f, -0.16f, -0.05f};
// Indexed by page and then by row. SettingsRowUnderPointer reads one entry per item without a
// bound of its own, so a page that gains an item needs another top here.
constexpr const float* kSettingsRowTops[kSettingsPageCount] = {kSettingsRowTops0, kSettingsRowTops1, kSettingsRowTops2, kSettingsRowTops3};
constexpr float kSettingsTwoOptionX[] = {0.0f, 0.45f};
constexpr float kSettingsTwoOptionWidth = 0.27f;
constexpr float kSettingsThreeOptionX[] = {0.0f, 0.25f, 0.5f};
constexpr float kSettingsThreeOptionWidth = 0.2f;
constexpr float kSettingsSliderX = 0.025f, kSettingsSliderY = -1.0f, kSettingsSliderWidth = 0.65f, kSettingsSliderHeight = 1.0f;
// Unlike the areas above, the arrow ranges are compared with DesignXToSkin, not with the centred
// coordinate in SettingsPointer.
constexpr float kSettingsArrowBackX0 = 0.95f, kSettingsArrowBackX1 = 1.035f;
constexpr float kSettingsArrowOnX0 = 1.73f, kSettingsArrowOnX1 = 1.8f;

// One reading of the pointer for the whole call. The pixel position is kept beside the normalised
// one because the slider formula and the video arrows start from pixels.
struct SettingsPointer {
    float x = 0, y = 0;    // normalised
    float pixelX = 0;      // reference pixels
    bool moved = false;
    bool click = false;
    int32_t wheel = 0;     // positive: turned up
};

SettingsPointer ReadSettingsPointer() {
    const Pointer pointer = ReadPointer();
    SettingsPointer state;
    state.pixelX = pointer.x;
    state.x = DesignXToSkinCentred(pointer.x);
    state.y = DesignYToSkinCentred(pointer.y);
    state.moved = pointer.moved;
    state.click = pointer.click;
    const MouseState& mouse = GetMouseState();
    state.wheel = mouse.enabled != 0 ? mouse.wheel : 0;
    return state;
}

// The edges do not belong to the area. The first tab, for example, covers x between -0.88 and
// -0.49 and the second starts at -0.46, so a pointer at -0.48 hits neither.
bool InsideSettingsArea(float px, float py, float x, float y, float width, float height) {
    return px > x && px < x + width && py > y && py < y + height;
}

void NotifySettingsParent(KZT_UIT_SystemWindow_Map& window) { KZT_UITask::NotifyParent(&window, 3); }

void SettingsValueMoved() {
    PlayCue(kCueCursor);
    RestartPulseTimer(kSettingsValuePulse, true);
}

const SettingItem& SettingsItemOf(const KZT_UIT_SystemWindow_Map& window, int32_t row) {
    return GetSettingsPage(window.page)->items[row];
}

int32_t SettingsItemCount(const KZT_UIT_SystemWindow_Map& window) { return GetSettingsPage(window.page)->itemCount; }

// The item refuses a change: the music options from the title, the game mode outside the intermission.
bool SettingsLocked(const KZT_UIT_SystemWindow_Map& window, int32_t row) {
    if (window.page == 1 && (row == kSettingsMusicOption1 || row == kSettingsMusicOption2)) return window.TitleOrigin();
    if (window.page == 0 && row == kSettingsGameModeItem) return window.intermissionOrigin == 0;
    return false;
}

void StopSettingsVoice() { GetSoundManager().StopVoice(0); }

// Runs when the change report ends. The report's parent is the settings window, which is thereby
// suspended behind the save and marked for closing.
int SettingsReportEndsInSave(KZT_UITask* report) {
    SaveSettingsAfterChange(report->parent);
    return 1;
}

// Leaving the window: with a change, the display settings file and the save behind a report; else the end.
int LeaveSettingsWindow(KZT_UIT_SystemWindow_Map& window) {
    // With a change the function returns 0 and the window stays open under the report. Its end,
    // with the message to the parent, comes later through the close request in
    // HandleSettingsInput.
    if (window.changed != 0) {
        GetGameOptions().Save();
        OpenReportDialogText(&window, GetSysTextLine("BTKW_SWM_CHANGED", 0), &SettingsReportEndsInSave, 0, 0);
        return 0;
    }
    NotifySettingsParent(window);
    PlayCue(kCueCancel);
    return 1;
}

void EnterSettingsPage(KZT_UIT_SystemWindow_Map& window) {
    window.pageSelect = 0;
    PlayCue(kCueDecide);
}

// The tests run in a fixed order and the first that applies uses up the call, so a key or wheel
// turn hides a click made in the same frame. The result is non-zero only when Cancel leaves a
// window without changes.
int SettingsPageSelectionInput(KZT_UIT_SystemWindow_Map& window, const SettingsPointer& pointer) {
    // The lowest page allowed for this window; the left step and the tab search both stop at it.
    const int32_t first = window.FirstPage();
    if (Repeated(kLeft) || pointer.wheel > 0) {
        if (window.page - 1 < first) {
            PlayCue(kCueRefuse);
        } else {
            --window.page;
            PlayCue(kCueCursor);
        }
        return 0;
    }
    if (Repeated(kRight) || pointer.wheel < 0) {
        window.page = std::min(window.page + 1, kSettingsPageCount - 1);
        PlayCue(kCueCursor);
        return 0;
    }
    // Moving onto another tab selects it without a click. Movement elsewhere or on the current tab
    // falls through, so a click in the same frame still counts.
    if (pointer.moved) {
        for (int32_t tab = first; tab < kSettingsPageCount; ++tab) {
            if (!InsideSettingsArea(pointer.x, pointer.y, kSettingsTabX[tab], kSettingsTabY, kSettingsTabWidth, kSettingsTabHeight)) continue;
            if (tab != window.page) {
                window.page = tab;
                PlayCue(kCueCursor);
                return 0;
            }
        }
    }
    if (pointer.click) {
        // A click enters the page only when it falls on the tab already selected, and is otherwise
        // dropped.
        if (InsideSettingsArea(pointer.x, pointer.y, kSettingsTabX[window.page], kSettingsTabY, kSettingsTabWidth, kSettingsTabHeight)) EnterSettingsPage(window);
        return 0;
    }
    if (Triggered(kOk)) {
        EnterSettingsPage(window);
        return 0;
    }
    if (Triggered(kDown)) {
        if (window.TitleOrigin() && window.page == 0) {
            PlayCue(kCueRefuse);
        } else {
            // Down enters the page at its first row, whereas OK and a click return to the row last
            // focused there.
            window.rows[window.page] = 0;
            EnterSettingsPage(window);
        }
        return 0;
    }
    if (Triggered(kCancel)) return LeaveSettingsWindow(window);
    return 0;
}

// Adding count before the second remainder handles C++'s negative remainders: value 0, delta -1
// and count 3 give -1, then 2. Value 2 with delta 1 gives 0. An empty list returns the value
// unchanged and avoids a division by zero.
int32_t StepSettingWrapped(int32_t value, int32_t delta, int32_t count) {
    if (count <= 0) return value;
    return ((value + delta) % count + count) % count;
}

// A video item's value stepped by delta, wrapping through its list.
void StepSettingVideo(KZT_UIT_SystemWindow_Map& window, int32_t row, int32_t delta) {
    const GameOptions& options = GetGameOptions();
    // A row without a list keeps count 0, and StepSettingWrapped then leaves its value alone. The
    // rows follow the order of SettingsVideoText in settings_draw.cpp.
    int32_t count = 0;
    switch (row) {
    case 0: count = 3; break;
    case 1: count = options.monitorCount; break;
    case 2: count = options.modeCount; break;
    case 3: count = options.msaaCountCount; break;
    default: break;
    }
    window.Value(row) = StepSettingWrapped(window.Value(row), delta, count);
}

// The slider's new value after a change: sound volumes and the pointer sensitivity are set at once.
void SetSettingSlider(KZT_UIT_SystemWindow_Map& window, const SettingItem& item, int32_t row, int32_t value) {
    window.Value(row) = value;
    if (item.type == kSettingSensitivity) {
        GetGameOptions().mouseSensitivity = value;
    } else {
        // A voice sample still playing is stopped before the new voice volume is set; Special2
        // starts a sample only when no voice is playing.
        if (item.type == kSettingVoiceVolume) StopSettingsVoice();
        ApplySoundVolume(item.sub, value);
    }
}

// Handles left, right and the wheel for the focused row. Options and video items wrap around,
// while sliders stop at their ends. A locked row returns before anything is changed or played.
void ChangeSettingValue(KZT_UIT_SystemWindow_Map& window, int32_t row, int32_t delta) {
    const SettingItem& item = SettingsItemOf(window, row);
    if (SettingsLocked(window, row)) return;
    switch (item.type) {
    case kSettingOption:
        window.Value(row) = StepSettingWrapped(window.Value(row), delta, item.param);
        SettingsValueMoved();
        window.ApplySettings();
        return;
    case kSettingVolume:
    case kSettingVoiceVolume:
    case kSettingSensitivity: {
        const int32_t value = window.Value(row) + delta;
        // The slider range is 0 to param - 1. With a param of 10, a step from 9 to 10 is refused:
        // the value stays, but the pulse still restarts.
        if (value < 0 || value > item.param - 1) {
            PlayCue(kCueRefuse);
            RestartPulseTimer(kSettingsValuePulse, true);
            return;
        }
        SetSettingSlider(window, item, row, value);
        SettingsValueMoved();
        window.ApplySettings();
        return;
    }
    case kSettingVideo:
        StepSettingVideo(window, row, delta);
        RestartPulseTimer(kSettingsValuePulse, true);
        window.ApplySettings();
        return;
    default:
        RestartPulseTimer(kSettingsValuePulse, true);
        return;
    }
}

// Steps on past separators and wraps at both ends. With four rows and a separator at row 2, down
// from row 1 lands on 3. The loop tries at most count rows, so a page made of separators alone
// still ends.
int32_t NextSettingsRow(const KZT_UIT_SystemWindow_Map& window, int32_t row, int32_t delta) {
    const int32_t count = SettingsItemCount(window);
    for (int32_t i = 0; i < count; ++i) {
        row = StepSettingWrapped(row, delta, count);
        if (SettingsItemOf(window, row).type != kSettingSeparator) break;
    }
    return row;
}

// Returns -1 between or outside the rows. A separator's row is returned like the others, so the
// caller has to filter it before moving the focus.
int32_t SettingsRowUnderPointer(const KZT_UIT_SystemWindow_Map& window, const SettingsPointer& pointer) {
    const float* tops = kSettingsRowTops[window.page];
    for (int32_t row = 0; row < SettingsItemCount(window); ++row) {
        if (InsideSettingsArea(pointer.x, pointer.y, kSettingsRowX, tops[row], kSettingsRowWidth, kSettingsRowHeight)) return row;
    }
    return -1;
}

// Message 36 tells the settings window that the name entry is over. The window has taken no page
// input since ChooseSettingItem cleared ready.
int SettingsNameEntryDone(uint64_t*, KZT_UITask* task) {
    if (task->parent != nullptr) task->parent->OnMessage(0, 36, nullptr);
    return kTaskFinished;
}

// Opens a child window of the item's kind with the window as parent; the window waits until it ends.
void OpenSettingsChild(KZT_UIT_SystemWindow_Map& window, int kind, void* parameters) {
    if (window.owner == nullptr) return;
    KZT_UITask* child = OpenUITask(*window.owner, kind, parameters, &window.link);
    // The window is suspended only after the child exists; otherwise it would wait for a window
    // that was not opened.
    if (child == nullptr) return;
    child->parent = &window;
    window.AddStateFlags(kTaskSuspended);
}

// Carries out OK or a click on the focused row. The click flag matters because options, sliders
// and video items need a pointer position and ignore OK, while the items that open something
// accept both.
void ChooseSettingItem(KZT_UIT_SystemWindow_Map& window, int32_t row, const SettingsPointer& pointer, bool click) {
    const SettingItem& item = SettingsItemOf(window, row);
    switch (item.type) {
    case kSettingOption: {
        if (!click || SettingsLocked(window, row)) return;
        const float* xs = item.param == 3 ? kSettingsThreeOptionX : kSettingsTwoOptionX;
        const float width = item.param == 3 ? kSettingsThreeOptionWidth : kSettingsTwoOptionWidth;
        for (int32_t option = 0; option < item.param && option < 3; ++option) {
            // Only x is tested, as the caller has already matched the row. With three options x =
            // 0.3 lies in 0.25..0.45 and picks option 1; with two it falls in the gap after 0.27
            // and changes nothing.
            if (pointer.x > xs[option] && pointer.x < xs[option] + width) window.Value(row) = option;
        }
        return;
    }
    case kSettingWindow:
        // Only this window type is refused while the custom music list is busy. Otherwise it
        // continues like the type below.
        if (IsCustomBgmListBusy()) {
            PlayCue(kCueRefuse);
            return;
        }
        [[fallthrough]];
    case kSettingWindowWithOrigin: {
        StopSettingsVoice();
        RequestMapViewHidden(false);
        PlayCue(kCueDecide);
        // The child is told 0 when the settings were opened from a command menu and 1 when not.
        // The variable lives only until the case ends, so the child must read it while opening.
        int32_t parameter = FindCommandMenuAncestor(&window) != nullptr ? 0 : 1;
        OpenSettingsChild(window, item.param, &parameter);
        return;
    }
    case kSettingVolume:
    case kSettingVoiceVolume:
    case kSettingSensitivity: {
        if (!click || !InsideSettingsArea(pointer.x, pointer.y, kSettingsSliderX, kSettingsSliderY, kSettingsSliderWidth, kSettingsSliderHeight)) return;
        // Value 0 begins at about pixel 984 and a step is 62.4 pixels wide. Pixel 1200 gives 19.23
        // - 15.77 = 3.46, cut to 3. The clamp below holds positions near the ends of the slider
        // area within 0 to param - 1.
        const int32_t value = static_cast<int32_t>(pointer.pixelX * 0.016025642f - 15.769232f);
        SetSettingSlider(window, item, row, std::clamp(value, 0, item.param - 1));
        window.ApplySettings();
        PlayCue(kCueCursor);
        return;
    }
    case kSettingVideo: {
        if (!click) return;
        const float px = DesignXToSkin(pointer.pixelX);
        if (px > kSettingsArrowBackX0 && px < kSettingsArrowBackX1) StepSettingVideo(window, row, -1);
        else if (px > kSettingsArrowOnX0 && px < kSettingsArrowOnX1) StepSettingVideo(window, row, 1);
        window.ApplySettings();
        return;
    }
    case kSettingPlatoonName: {
        if (!IsGameFlag648Set()) {
            PlayCue(kCueRefuse);
            return;
        }
        PlayCue(kCueDecide);
        if (window.owner == nullptr) return;
        ExFuncExecParams params;
        params.step = &RunTeamNameEntry;
        params.expected = 1;
        params.done = &SettingsNameEntryDone;
        const ExFuncExecParams* record = &params;
        // The page waits for the entry's end only when the entry runs.
        if (KZT_UITask* task = OpenUITask(*window.owner, kExFuncExecTask, &record, &window.link)) {
            task->parent = &window;
            window.ready = 0;
        }
        return;
    }
    case kSettingPlainWindow:
        RequestMapViewHidden(false);
        PlayCue(kCueDecide);
        OpenSettingsChild(window, item.param, nullptr);
        return;
    default: return;
    }
}

// Compares the page's current values with those last saved, so a value moved away and back again
// does not count as a change.
bool SettingsPageChanged(const KZT_UIT_SystemWindow_Map& window) {
    return !std::equal(std::begin(window.values[window.page]), std::end(window.values[window.page]),
                       std::begin(window.saved[window.page]));
}

int SettingsPageInput(KZT_UIT_SystemWindow_Map& window, const SettingsPointer& pointer) {
    // A pending request starts the music save once. The test below then holds back the page's
    // input while that save runs.
    if (window.saveMusicRequest != 0) {
        StartSaveOperation(kSaveOpSaveBgmData);
        window.saveMusicRequest = 0;
    }
    // Also covers the platoon name entry, during which ready is 0.
    if (IsSaveOperationRunning() || window.ready == 0) return 0;
    // A reference into the window, so the focus set here is remembered per page and seen by the
    // drawing.
    int32_t& row = window.rows[window.page];
    if (pointer.moved) {
        // Pointer movement takes the whole call, even when it hits no row; a click counts only in
        // a frame without movement. Gaps and separators leave the focus where it was.
        const int32_t under = SettingsRowUnderPointer(window, pointer);
        if (under >= 0 && SettingsItemOf(window, under).type != kSettingSeparator) row = under;
        return 0;
    }
    if (Repeated(kDown)) {
        row = NextSettingsRow(window, row, 1);
        SettingsValueMoved();
        return 0;
    }
    // Turning the wheel down lowers the value and turning it up raises it. Page selection maps the
    // wheel the other way: up goes to the previous page.
    if (Repeated(kLeft) || pointer.wheel < 0) {
        ChangeSettingValue(window, row, -1);
        return 0;
    }
    if (Repeated(kRight) || pointer.wheel > 0) {
        ChangeSettingValue(window, row, 1);
        return 0;
    }
    if (Triggered(kSettingsSpecial2) && SettingsItemOf(window, row).type == kSettingVoiceVolume) {
        // A voice that is already playing is left to finish, so repeated presses do not restart
        // the sample.
        if (GetSoundManager().IsAnyVoicePlaying() == 0) GetSoundManager().PlayVoice(kSettingsVoiceSample, 0, 0);
        return 0;
    }
    if (Triggered(kCancel)) {
        StopSettingsVoice();
        PlayCue(kCueCancel);
        // Cancel keeps the new values and does not restore the old ones. Copying them to saved
        // makes the next comparison start from here, and changed makes LeaveSettingsWindow save
        // before the window ends.
        if (SettingsPageChanged(window)) {
            window.changed = 1;
            std::copy(std::begin(window.values[window.page]), std::end(window.values[window.page]),
                      std::begin(window.saved[window.page]));
            window.ApplySettings();
        }
        window.pageSelect = 1;
        return 0;
    }
    if (Repeated(kUp)) {
        row = NextSettingsRow(window, row, -1);
        SettingsValueMoved();
        return 0;
    }
    if (Triggered(kOk) || pointer.click) {
        // A click counts only on the focused row, since ChooseSettingItem would otherwise apply
        // the pointer's x to a row it is not over. If OK comes in the same frame it takes
        // precedence, and the click flag is passed as false.
        if (pointer.click && !Triggered(kOk) && SettingsRowUnderPointer(window, pointer) != row) {
            PlayCue(kCueRefuse);
            return 0;
        }
        ChooseSettingItem(window, row, pointer, pointer.click && !Triggered(kOk));
        return 0;
    }
    if (Triggered(kSettingsHelp)) OpenHelpMessage("KHKW_SYSTEM_MENU");
    return 0;
}

}  // namespace

int HandleSettingsInput(KZT_UIT_SystemWindow_Map& window) {
    // Checked before any input, because SaveSettingsAfterChange sets this flag and the window must
    // then close without acting on another key. The parent gets the same message as on a plain
    // Cancel.
    if ((window.stateFlags & kTaskCloseRequest) != 0) {
        NotifySettingsParent(window);
        return 1;
    }
    const SettingsPointer pointer = ReadSettingsPointer();
    if (window.pageSelect != 0) return SettingsPageSelectionInput(window, pointer);
    return SettingsPageInput(window, pointer);
}
