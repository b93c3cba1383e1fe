/*
 * Runs the system page and the library page of one window task; the open parameter picks the page.
 * Each frame takes input first and then draws. Choosing an item opens another window or an
 * executor task that calls a step function until it reports its end. Most steps wait in state 0
 * for the fade to black, within a frame budget, then run their screen in state 1 and fade back in.
 * They share one entry record, so one entry can run at a time, and the play-time clock paused at
 * the start must be resumed on each way out.
 */
#include "base/design_screen.h"
#include "unitdev/library/library_window.h"

#include "app/input/mouse_state.h"
#include "app/progress/option_settings.h"
#include "app/progress/play_time.h"
#include "app/sound/sound_manager.h"
#include "base/pulse_timers.h"
#include "data/progress_display.h"
#include "data/windows/progress_values.h"
#include "draw2d/screen_fade.h"
#include "intermission/screens/hints_screen.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/providers/music_lists.h"
#include "intermission/settings/settings_window.h"
#include "data/providers/im_resources.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/sound_select.h"
#include "script/flow_chart.h"
#include "map/providers/script_bgm.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "unitdev/library/library_draw.h"
#include "unitdev/status/status_encyclopedia.h"

#include <algorithm>

namespace {

using namespace dialoginput;

constexpr int kLibrarySpecial2 = 26;
constexpr int kLibraryHelp = 24;
constexpr int kLibraryPulse = 6;
constexpr int32_t kLibraryVoiceSample = 31227;
constexpr float kLibrarySlideFromY = -0.1f;
constexpr float kLibraryRowPixels = 40.0f;
constexpr int32_t kImTrackBack = -2;
constexpr FadeColor kLibraryClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr FadeColor kLibraryBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The fourth field depends on the type: for options and sliders it is the number of values, so 10
// means 0 to 9; for the others it is the task class to open. The fifth is the volume channel of a
// slider. The row is also the index into the window's values, and Open and
// ApplyLibraryWindowValues use 4, 8 and 9 as fixed numbers, so rows cannot be moved here alone.
constexpr LibraryItem kSystemItems[kLibraryWindowItems] = {
    {{0, -1}, kLibraryVoiceVolume, 10, 0, 0}, {{1, -1}, kLibraryVolume, 10, 1, 0},
    {{2, -1}, kLibraryVolume, 10, 2, 0},      {{-1, -1}, kLibrarySeparator, 0, 0, 0},
    {{2, 3}, kLibraryOption, 2, 0, 0},        {{4, -1}, kLibraryWindow, 32, 0, 1},
    {{5, -1}, kLibraryWindow, 52, 0, 1},      {{6, -1}, kLibraryPlatoonName, 37, 0, 0},
    {{7, 8}, kLibraryOption, 2, 0, 0},        {{9, 10}, kLibraryOption, 2, 0, 0},
};
// The pointer areas, the move table and the description keys follow this order, and the first four
// rows also index the encyclopedia modes.
constexpr LibraryItem kLibraryItems[kLibraryEntries] = {
    {{1, -1}, kLibraryRobots, 37, 0, 0},      {{2, -1}, kLibraryPilots, 37, 0, 0},
    {{3, -1}, kLibraryWords, 37, 0, 0},       {{4, -1}, kLibraryNames, 37, 0, 0},
    {{5, -1}, kLibrarySoundSelect, 37, 0, 0}, {{6, -1}, kLibraryFlowChart, 37, 0, 0},
    {{7, -1}, kLibraryHints, 37, 0, 0},
};
// The encyclopedia's mode (kind, type) of library items 0..3.
constexpr int32_t kEncyclopediaModes[4][2] = {{3, 2}, {3, 1}, {3, 3}, {1, 4}};
// Pointer areas of the library items: x, y, width, height.
constexpr float kLibraryAreas[kLibraryEntries][4] = {
    {-0.76f, -0.54f, 0.73f, 0.182f}, {-0.76f, -0.27f, 0.73f, 0.182f}, {-0.76f, 0.0f, 0.73f, 0.182f},
    {-0.76f, 0.278f, 0.73f, 0.182f}, {0.03f, -0.42f, 0.73f, 0.182f},  {0.03f, -0.143f, 0.73f, 0.182f},
    {0.03f, 0.128f, 0.73f, 0.182f},
};
// Up, Down, Left, Right.
constexpr int32_t kLibraryMoves[kLibraryEntries][4] = {
    {6, 1, 3, 4}, {0, 2, 4, 5}, {1, 3, 5, 6}, {2, 0, 6, 0}, {6, 5, 0, 1}, {4, 6, 1, 2}, {5, 4, 2, 3},
};

// The one library entry that runs at a time: its frame budget, encyclopedia mode and window.
struct LibraryEntryRecord {
    // Frames left for state 0; OpenLibraryTask sets it for each executor.
    int32_t budget = 0;
    // Kind and type are written only by the encyclopedia items, just before their entry opens, and
    // read when its step starts the screen.
    int32_t kind = 0;
    int32_t type = 0;
    // The window to suspend once the entry takes over; not owned.
    KZT_UITask* window = nullptr;
};
LibraryEntryRecord g_entry;

// The cursor memory option is shown the other way round: "memorize" is choice 0, so an enabled
// option appears as 0. The same function serves for reading and for writing back.
int32_t LibraryInverted(int32_t value) { return value != 0 ? 0 : 1; }

void StopLibraryVoice() { GetSoundManager().StopVoice(0); }

// The cursor bar is drawn with this pulse timer, so its pulse starts afresh after a move.
void LibraryMoved() {
    PlayCue(kCueCursor);
    RestartPulseTimer(kLibraryPulse, true);
}

// The edges do not count as inside. Item 0 spans x from -0.76 to -0.03 and y from -0.54 to -0.358.
bool InsideLibraryArea(int32_t item, float x, float y) {
    const float* a = kLibraryAreas[item];
    return x > a[0] && x < a[0] + a[2] && y > a[1] && y < a[1] + a[3];
}

void FadeInFromBlack() { StartScreenFade(kLibraryBlack, kLibraryClear, kLibraryFadeFrames, 0.0f, 0); }

bool FadeIdle() { return GetScreenFadeState() != kScreenFadeRunning; }

// Called by the steps after the fade has ended, so the window goes on drawing itself while the
// screen darkens.
void SuspendEntryWindow() {
    if (g_entry.window != nullptr) g_entry.window->AddStateFlags(kTaskSuspended);
}

// State 0 of every entry: the budget runs down, ending the entry with a fade-in when it is spent. True when the
// entry ended so.
bool BudgetSpent() {
    // Counts before it tests: a budget of 3 lets two calls pass and ends the entry on the third.
    // Call it once a frame, and only in state 0.
    if (--g_entry.budget > 0) return false;
    FadeInFromBlack();
    ResumePlayTimeClock();
    return true;
}

// Compares with the values read at Open, so a setting changed and then put back counts as
// unchanged.
bool PageValuesChanged(const KZT_UIT_SystemWindow_IM& window) {
    return !std::equal(std::begin(window.values[window.page]), std::end(window.values[window.page]),
                       std::begin(window.saved[window.page]));
}

// The report's end when the music data changed: the settings save.
int LibraryReportSaves(KZT_UITask* report) {
    SaveSettingsAfterChange(report->parent);
    return 1;
}

// Opens the entry or window of an item in the window's manager with the window as its parent; false when it could
// not be opened.
bool OpenLibraryTask(KZT_UIT_SystemWindow_IM& window, const LibraryItem& item, ExecStep step, ExecStep end) {
    if (window.owner == nullptr) return false;
    KZT_UITask* task = nullptr;
    // Only an item with the executor's class needs a step; the other classes open their window
    // directly with the parameter 1.
    if (item.param == kExFuncExecTask) {
        if (step == nullptr) return false;
        ExFuncExecParams params;
        params.step = step;
        // Matches the 1 the entry steps return at their end; they return 0 to be called again.
        params.expected = 1;
        params.done = end;
        const ExFuncExecParams* record = &params;
        task = OpenUITask(*window.owner, kExFuncExecTask, &record, &window.link);
        g_entry.budget = kLibraryEntryBudget;
        g_entry.window = &window;
    } else {
        int32_t parameter = 1;
        task = OpenUITask(*window.owner, item.param, &parameter, &window.link);
    }
    if (task == nullptr) return false;
    task->parent = &window;
    // With a fade the window only loses its input and stays visible until the step suspends it.
    // Without one it is suspended at once. The fade length must therefore be set before this call.
    if (window.fadeLength != 0) {
        StartScreenFade(kLibraryClear, kLibraryBlack, kLibraryFadeFrames, 0.0f, 1);
        window.AddStateFlags(kTaskInputOff);
    } else {
        window.AddStateFlags(kTaskSuspended);
    }
    return true;
}

// Must come before OpenLibraryTask, which reads the fade length to choose between fading and
// suspending.
void StartEntry(KZT_UIT_SystemWindow_IM& window) {
    PlayCue(kCueDecide);
    PausePlayTimeClock();
    window.fadeLength = kLibraryFadeFrames;
}

// Starts an entry and opens its executor; an executor that cannot open undoes the start, so the play-time clock
// runs again and the window stays as it was. False then.
bool OpenEntry(KZT_UIT_SystemWindow_IM& window, const LibraryItem& item, ExecStep step, ExecStep end) {
    StartEntry(window);
    if (OpenLibraryTask(window, item, step, end)) return true;
    window.fadeLength = 0;
    ResumePlayTimeClock();
    return false;
}

void ChooseLibraryItem(KZT_UIT_SystemWindow_IM& window, int32_t row, bool click, float x, float y) {
    const LibraryItem& item = *GetLibraryItem(window.page, row);
    if (item.type == kLibraryOption || item.type == kLibraryVolume || item.type == kLibraryVoiceVolume ||
        item.type == kLibrarySeparator) {
        return;
    }
    // The windows are refused while the custom music lists are still busy; this comes before the
    // voice is stopped, so a refusal changes nothing.
    if (item.type == kLibraryWindow && IsCustomBgmListBusy()) {
        PlayCue(kCueRefuse);
        return;
    }
    StopLibraryVoice();
    // An earlier entry leaves its fade length behind; without the reset the items that open
    // without a fade would darken the screen too.
    window.fadeLength = 0;
    // Only library items have pointer areas. The clamp keeps a system page row, which can be 9,
    // inside the table of seven; the result is not used for those rows. A key press never counts
    // as outside.
    const bool outside = click && !InsideLibraryArea(std::clamp(row, 0, kLibraryEntries - 1), x, y);
    switch (item.type) {
    case kLibraryWindow:
        PlayCue(kCueDecide);
        OpenLibraryTask(window, item, nullptr, nullptr);
        return;
    case kLibraryPlatoonName:
        if (!IsGameFlag648Set()) {
            PlayCue(kCueRefuse);
            return;
        }
        PlayCue(kCueDecide);
        // Opened without StartEntry: no fade, the play-time clock keeps running, and the window is
        // suspended at once.
        OpenLibraryTask(window, item, &RunTeamNameEntry, nullptr);
        return;
    case kLibraryRobots:
    case kLibraryPilots:
    case kLibraryWords:
    case kLibraryNames: {
        if (outside) {
            PlayCue(kCueRefuse);
            return;
        }
        // Library rows 0 to 3 index the mode table directly, so row 1 gives kind 3 and type 1.
        g_entry.kind = kEncyclopediaModes[row][0];
        g_entry.type = kEncyclopediaModes[row][1];
        OpenEntry(window, item, &EncyclopediaEntryStep, nullptr);
        return;
    }
    case kLibrarySoundSelect:
        if (outside) {
            PlayCue(kCueRefuse);
            return;
        }
        // While a sound is still busy the choice is dropped without a cue, and the player can
        // choose again.
        if (GetSoundManager().IsSoundIdle() == 0) return;
        GetSoundManager().StopBgm(0);
        OpenEntry(window, item, &SoundSelectEntryStep, nullptr);
        return;
    case kLibraryFlowChart:
        if (outside) {
            PlayCue(kCueRefuse);
            return;
        }
        // The screen is set up only once the executor is open, so a failed opening leaves nothing
        // to destroy. FlowChartEntryEnd destroys it.
        if (OpenEntry(window, item, &FlowChartEntryStep, &FlowChartEntryEnd)) InitFlowChartScreen(1);
        return;
    case kLibraryHints:
        if (outside) {
            PlayCue(kCueRefuse);
            return;
        }
        // Here the screen is created first, so each failure on the way has to destroy it. Once the
        // entry is open, HintsEntryStep takes over that duty.
        if (CreateHintsScreen() == 0) {
            DestroyHintsScreen();
            return;
        }
        if (!OpenEntry(window, item, &HintsEntryStep, nullptr)) DestroyHintsScreen();
        return;
    default: return;
    }
}

// Left/Right on a system page item: sliders stop at their ends, option lists wrap; the values are applied.
bool ChangeSystemValue(KZT_UIT_SystemWindow_IM& window, int32_t row, int32_t delta) {
    const LibraryItem& item = kSystemItems[row];
    int32_t& value = window.values[0][row];
    if (item.type == kLibraryOption) {
        // Adding the count keeps the sum from going negative: with two choices, 0 - 1 + 2 gives 1.
        value = (value + delta + item.param) % item.param;
        LibraryMoved();
    } else if (item.type == kLibraryVolume || item.type == kLibraryVoiceVolume) {
        // With ten levels, 9 + 1 and 0 - 1 are both refused and the value stays.
        if (value + delta < 0 || value + delta > item.param - 1) {
            PlayCue(kCueRefuse);
            return true;
        }
        value += delta;
        LibraryMoved();
        if (item.type == kLibraryVoiceVolume) StopLibraryVoice();
        // Volumes take effect here, one channel at a time; ApplyLibraryWindowValues below covers
        // only the three options.
        ApplySoundVolume(item.sub, value);
    } else {
        return false;
    }
    ApplyLibraryWindowValues(window);
    return true;
}

// True means the frame's input is used up, and the caller then looks at no other key.
bool Navigate(KZT_UIT_SystemWindow_IM& window) {
    int32_t& row = window.rows[window.page];
    if (window.page == 1) {
        static constexpr int kKeys[4] = {kUp, kDown, kLeft, kRight};
        for (int d = 0; d < 4; ++d) {
            if (!Repeated(kKeys[d])) continue;
            // The order of the keys above must match the columns of the move table.
            row = NextLibraryItem(row, d);
            LibraryMoved();
            return true;
        }
        const Pointer pointer = ReadPointer();
        // Only a moved pointer takes the focus. One resting on an item would otherwise pull the
        // cursor back after every key move.
        if (pointer.moved) {
            const float x = DesignXToSkinCentred(pointer.x);
            const float y = DesignYToSkinCentred(pointer.y);
            for (int32_t item = 0; item < kLibraryEntries; ++item) {
                if (item == row || !InsideLibraryArea(item, x, y)) continue;
                row = item;
                PlayCue(kCueCursor);
                return true;
            }
        }
        return false;
    }
    if (Repeated(kUp)) {
        if (row == 0) {
            row = kLibraryWindowItems - 1;
        } else {
            // Steps over the separator: from row 4 it passes 3 and stops at 2. The test for row 0
            // keeps the index from going below the table.
            do row = row - 1; while (row > 0 && kSystemItems[row].type == kLibrarySeparator);
        }
        LibraryMoved();
        return true;
    }
    if (Repeated(kDown)) {
        // From row 2 this passes the separator at 3 and stops at 4; from row 9 it wraps to 0.
        do row = (row + 1) % kLibraryWindowItems; while (kSystemItems[row].type == kLibrarySeparator);
        LibraryMoved();
        return true;
    }
    // Values change once per key press, while the cursor repeats as long as a key is held.
    if (Triggered(kLeft)) return ChangeSystemValue(window, row, -1);
    if (Triggered(kRight)) return ChangeSystemValue(window, row, 1);
    return false;
}

}  // namespace

// Points into a constant table, so the result stays valid. It is null for another page or a row
// out of range, and callers that dereference it at once must keep their row within the page.
const LibraryItem* GetLibraryItem(int32_t page, int32_t n) {
    if (page == 0 && n >= 0 && n < kLibraryWindowItems) return &kSystemItems[n];
    if (page == 1 && n >= 0 && n < kLibraryEntries) return &kLibraryItems[n];
    return nullptr;
}

// A bad item or direction returns the item itself, so the cursor stays. Item 0 with direction 0
// (Up) gives 6.
int32_t NextLibraryItem(int32_t item, int32_t direction) {
    if (item < 0 || item >= kLibraryEntries || direction < 0 || direction > 3) return item;
    return kLibraryMoves[item][direction];
}

void ApplyLibraryWindowValues(const KZT_UIT_SystemWindow_IM& window) {
    SetOptionByte(OptionByte::MusicOption2, window.values[0][4]);
    SetCursorMemoryOption(LibraryInverted(window.values[0][8]));
    // The game mode is stored as 0 or 2 but shown as choice 0 or 1; Open does the reverse, and any
    // stored mode other than 2 shows as 0.
    SetGameModeOption(window.values[0][9] == 1 ? 2 : 0);
}

int KZT_UIT_SystemWindow_IM::Open(void* parameters, const KZT_TagCoordSet* link) {
    TakeOpenLink(link);
    musicDataChanged = 0;
    // Only the word 1 opens the library page; no parameter or another word opens the system page.
    const int32_t word = parameters != nullptr ? *static_cast<const int32_t*>(parameters) : 0;
    steps[0] = MeasureLayoutRowPitch("KZFK_DL_Select_Sys_Top_Im", 2, 1, 0);
    // 40 pixels of a 1080 pixel high screen in skin units, where the full height is 2: about
    // 0.074.
    steps[1] = 2.0f / 1080.0f * kLibraryRowPixels;
    rows[0] = rows[1] = 0;
    StartSlide(*this, 1, 0.0f, kLibrarySlideFromY, 0.0f, 0.0f, 0);
    values[0][4] = GetOptionByte(OptionByte::MusicOption2);
    values[0][8] = LibraryInverted(IsCursorMemoryEnabled() ? 1 : 0);
    values[0][9] = GetGameModeOption() == 2 ? 1 : 0;
    values[0][0] = GetVolumeLevel(0);
    values[0][1] = GetVolumeLevel(1);
    values[0][2] = GetVolumeLevel(2);
    // Taken after all values are read, so the window starts out unchanged. It copies both pages as
    // one block and relies on both arrays having the same shape.
    std::copy(&values[0][0], &values[0][0] + kLibraryWindowPages * kLibraryWindowItems, &saved[0][0]);
    if (word == 1) {
        page = 1;
        PlayBgmById(kLibraryBgm, 0, 0);
    } else {
        page = 0;
        RefreshCustomBgmLists();
    }
    return 0;
}

int KZT_UIT_SystemWindow_IM::Update(int) {
    // Drawn before the suspension test, so the background stays behind whatever the window has
    // opened.
    DrawIntermissionBgAt(0);
    if (IsSuspended()) return 0;
    if ((stateFlags & kTaskInputOff) == 0) {
        // A result other than 0 ends the update before drawing. With input off the window is still
        // drawn, which the fade to black needs.
        if (const int result = HandleLibraryWindowInput(*this); result != 0) return result;
    }
    if ((stateFlags & kTaskDrawOff) == 0) DrawLibraryWindow(*this);
    return 0;
}

void KZT_UIT_SystemWindow_IM::Close(int) {
    DestroyCustomMusicList();
    // Only the library page started music of its own, so only that page asks for the former track.
    if (page == 1) RequestScriptBgm(kImTrackBack, -1, 0);
}

int KZT_UIT_SystemWindow_IM::OnMessage(int message, int operation, void* value) {
    // Operation 12 marks the music data as changed, which makes leaving the window save the
    // settings. Operation 28 is answered without any effect.
    if (message == 0 && operation == 12) {
        musicDataChanged = 1;
        return 1;
    }
    if (message == 0 && operation == 28) return 1;
    return KZT_UIT_MultiLineSelectDlg::OnMessage(message, operation, value);
}

int HandleLibraryWindowInput(KZT_UIT_SystemWindow_IM& window) {
    if ((window.stateFlags & kTaskCloseRequest) != 0) {
        KZT_UITask::NotifyParent(&window, 3);
        return kTaskCloseAll;
    }
    // No input is taken until the music player is idle; a close request above is still served.
    if (GetSoundManager().IsBgmPlayIdle() == 0) return 0;
    if (Navigate(window)) return 0;
    const int32_t row = window.rows[window.page];
    // Tested before Ok and only on the voice slider; a sample that is already playing is not
    // started again.
    if (window.page == 0 && Triggered(kLibrarySpecial2) && kSystemItems[row].type == kLibraryVoiceVolume) {
        if (GetSoundManager().IsAnyVoicePlaying() == 0) GetSoundManager().PlayVoice(kLibraryVoiceSample, 0, 0);
        return 0;
    }
    const Pointer pointer = ReadPointer();
    if (Triggered(kOk) || pointer.click) {
        // If Ok and a click come in the same frame the key wins, and the pointer position is not
        // checked.
        ChooseLibraryItem(window, row, pointer.click && !Triggered(kOk), DesignXToSkinCentred(pointer.x),
                          DesignYToSkinCentred(pointer.y));
        return 0;
    }
    if (Triggered(kLibraryHelp)) {
        OpenHelpMessage(window.page == 1 ? "KHKW_IM_LIBRARY" : "KHKW_IM_SYSTEM");
        return 0;
    }
    if (Triggered(kCancel)) {
        // Leaving is held back while the lists are busy, since Close destroys the custom music
        // list.
        if (IsCustomBgmListBusy()) return 0;
        StopLibraryVoice();
        RestartPulseTimer(kLibraryPulse, true);
        PlayCue(kCueCancel);
        // Three ways out: changed values are applied and reported, and the end of the report saves
        // or just closes; changed music data alone saves without a report; with neither, the
        // window closes at once.
        if (PageValuesChanged(window)) {
            ApplyLibraryWindowValues(window);
            OpenReportDialogText(&window, GetSysTextLine("BTKW_SWI_CHANGED", 0),
                                 window.musicDataChanged != 0 ? &LibraryReportSaves : &CloseParentOnReport, 0, 0);
            return 0;
        }
        if (window.musicDataChanged != 0) {
            SaveSettingsAfterChange(&window);
            return 0;
        }
        KZT_UITask::NotifyParent(&window, 3);
        return kTaskCloseAll;
    }
    return 0;
}

int EncyclopediaEntryStep(uint64_t* state, KZT_UITask*) {
    const StatusEncyclopediaCalls& calls = GetStatusEncyclopediaCalls();
    if (*state == 0) {
        if (BudgetSpent()) return 1;
        if (!FadeIdle() || GetSoundManager().IsBgmPlayIdle() == 0) return 0;
        // When the start fails, the screen is closed and the state stays 0, so the next frame
        // tries again until the budget is spent.
        if (calls.start != nullptr && calls.start(g_entry.kind, g_entry.type, -1)) {
            *state = 1;
            SuspendEntryWindow();
        } else if (calls.close != nullptr) {
            calls.close();
        }
        return 0;
    }
    // The screen reports true when it has ended. Without a step call the entry closes on its first
    // frame in state 1.
    if (calls.step != nullptr && !calls.step()) return 0;
    if (calls.close != nullptr) calls.close();
    FadeInFromBlack();
    ResumePlayTimeClock();
    return 1;
}

int SoundSelectEntryStep(uint64_t* state, KZT_UITask*) {
    if (*state == 0) {
        if (BudgetSpent()) return 1;
        // Waits for the fade alone, not for the music player as the other entries do; the music
        // was stopped when the item was chosen.
        if (!FadeIdle()) return 0;
        SuspendEntryWindow();
        CreateSoundSelectManager(kLibraryBgm);
        *state = 1;
        return 0;
    }
    if (UpdateSoundSelect() != 1) return 0;
    FadeInFromBlack();
    ResumePlayTimeClock();
    return 1;
}

int FlowChartEntryStep(uint64_t* state, KZT_UITask*) {
    if (*state == 0) {
        if (BudgetSpent()) return 1;
        if (!FadeIdle() || GetSoundManager().IsBgmPlayIdle() == 0) return 0;
        SuspendEntryWindow();
        *state = 1;
        return 0;
    }
    // True means the screen has ended. The clock is not resumed here, because FlowChartEntryEnd
    // does that after destroying the screen.
    if (!UpdateFlowChartScreen()) return 0;
    FadeInFromBlack();
    return 1;
}

int FlowChartEntryEnd(uint64_t*, KZT_UITask*) {
    DestroyFlowChartScreen();
    ResumePlayTimeClock();
    return kTaskFinished;
}

int HintsEntryStep(uint64_t* state, KZT_UITask*) {
    if (*state == 0) {
        if (BudgetSpent()) {
            // The screen exists since before the entry opened, so running out of budget has to
            // destroy it too.
            DestroyHintsScreen();
            return 1;
        }
        if (!FadeIdle() || GetSoundManager().IsBgmPlayIdle() == 0) return 0;
        SuspendEntryWindow();
        *state = 1;
        return 0;
    }
    // The other way round from the flow chart: true means the hints are still running.
    if (UpdateHintsScreen()) return 0;
    FadeInFromBlack();
    DestroyHintsScreen();
    ResumePlayTimeClock();
    return 1;
}

// Ties the class to the number it is opened by, so it has to run before the window is first
// opened.
void RegisterLibraryWindowClass() { RegisterUITaskClass<KZT_UIT_SystemWindow_IM>(kSystemWindowImTask); }
