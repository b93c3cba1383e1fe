/*
 * Shows the help lines of a system-text key, and the game-mode prompt, by giving skin parts
 * callbacks that fill in the text. The key-help task draws from its own Update. A requested pop-up
 * lives in one static request that is worked through in frame order: ResetKeyHelpHints latches the
 * closing input and switches the mouse off, UpdateHelpMessage draws and may drop the request, and
 * RestoreHelpMessageInput gives the mouse back. Both ways go through DrawHelpLayout, which passes
 * the window as the callbacks' user data so that they find its text key. The game-mode prompt
 * packs its whole state into that user data instead.
 */
#include "ui/key_help.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "base/design_screen.h"
#include "draw2d/renderer2d.h"
#include "data/providers/sys_text.h"
#include "ui/ui_tasks.h"

#include <cstdio>
#include <cstring>

namespace {

// Bit numbers for InputManager::IsTriggered. Decide, cancel and the help button close the help;
// the prompt reads the first four.
constexpr int kHelpDecideBit = 0;
constexpr int kHelpCancelBit = 1;
constexpr int kPromptUpBit = 2;
constexpr int kPromptDownBit = 3;
constexpr int kHelpButtonBit = 24;

constexpr int kPromptCursorSe = 5;
constexpr int kHelpCancelSe = 7;
constexpr int kHelpDecideSe = 18;

constexpr int32_t kHelpOpenDelayFrames = 5;
constexpr float kHelpDropInOffsetY = -0.1f;

void DrawHelpKeyLines(SkinRecord record, DrawParam* param);
void DrawHelpHintLines(SkinRecord record, DrawParam* param);
void DrawHelpHintLines6(SkinRecord record, DrawParam* param);
void DrawHelpHintSlots(SkinRecord record, DrawParam* param);
void DrawHelpKeySlots(SkinRecord record, DrawParam* param);

// A skin part by name and the callbacks passed along when it is drawn. The array index is the
// callback slot, so the order of the entries matters.
struct HelpLayout {
    const char* name;
    SkinCallback callbacks[3];
};

// By help type (parameter 2 of the key); callback slots 1 and 2.
constexpr HelpLayout kHelpLayouts[4] = {
    {"KZFK_Help_Key_PS3_a", {nullptr, DrawHelpKeyLines, DrawHelpHintLines}},
    {"KZFK_Help_Key_PS3_b", {nullptr, DrawHelpKeyLines, DrawHelpHintLines}},
    {"KZFK_Help_Key_PS3_c", {nullptr, DrawHelpKeySlots, DrawHelpHintSlots}},
    {"KZFK_Help_Key_PS3_d", {nullptr, DrawHelpKeyLines, DrawHelpHintLines6}},
};

constexpr const char* kGameModeDescriptions[3] = {"BTKW_GAMEMODE_BEGINNER", "BTKW_GAMEMODE_STANDARD",
                                                  "BTKW_GAMEMODE_GUIDANCE"};
// Upper edges of the mouse rows in centred skin coordinates. Each row reaches kGameModeRowHeight
// further: with two rows the bands are -0.68 to -0.31 and -0.14 to 0.23, and the gap between them
// belongs to no row.
constexpr float kGameModeRowsTwo[2] = {-0.68f, -0.14f};
constexpr float kGameModeRowsThree[3] = {-0.8f, -0.39f, 0.02f};
constexpr float kGameModeRowHeight = 0.37f;

// One request at a time: a later one overwrites it. It holds the caller's key pointer, not a copy
// of the text.
HelpMessageRequest g_helpRequest;
KZT_UIT_KeyHelp g_keyHelpWindow;

// The layout of a key's help type; null for a key that is null, unknown or of a type without layout.
const HelpLayout* FindHelpLayout(const char* key) {
    SysTextRef ref;
    if (key == nullptr || !FindSysTextRef(key, ref)) return nullptr;
    const int32_t type = GetSysTextParam(ref, 2);
    return type >= 0 && type < 4 ? &kHelpLayouts[type] : nullptr;
}

// Darkens the screen and draws the key's help layout with the window as the callbacks' context; false when the key
// has no layout.
bool DrawHelpLayout(KZT_UIT_KeyHelp& window, const char* key) {
    // Drawn before the key is looked up, so the screen is darkened even on a call that returns
    // false.
    DrawColorRect(-1.0f, -1.0f, 1.0f, 1.0f, 0, 0, 0, 128, 1, 0.0f);
    const HelpLayout* layout = FindHelpLayout(key);
    if (layout == nullptr) return false;
    KZT_Skin* skin = GetSystemSkin();
    // Without a skin nothing can be drawn, but the result stays true: false is kept for a key
    // without layout, which makes the key-help task close itself.
    if (skin == nullptr) return true;
    DrawParam param;
    InitDrawParam(param);
    param.brightness = 256;
    param.alpha = 256;
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, 0);
    // HelpContextKey casts this back from void*, so it must be a KZT_UIT_KeyHelp pointer and not
    // one to a base class.
    param.userData = &window;
    skin->DrawPartByName(layout->name, &param, layout->callbacks);
    return true;
}

// Counts the opening delay down; true while it still runs (the first four calls after it was set to 5).
bool OpeningDelayRuns(int32_t& delay) { return delay > 0 && --delay > 0; }

const char* HelpContextKey(const DrawParam* param) {
    const auto* window = param != nullptr ? static_cast<const KZT_UIT_KeyHelp*>(param->userData) : nullptr;
    return window != nullptr ? window->textKey : nullptr;
}

// The hint key of a help key: "<key>_HINTS", cut to 31 bytes.
void FormatHintKey(const char* key, char (&out)[32]) {
    // The suffix takes 6 of the 31 usable bytes, so keys of up to 25 bytes keep it whole. A null
    // key gives just "_HINTS".
    std::snprintf(out, sizeof out, "%s_HINTS", key != nullptr ? key : "");
}

// The part group a help callback draws into, with the skin; false without either.
bool HelpCallbackTarget(SkinRecord record, DrawParam* param, KZT_Skin*& skin, SkinRecord& group) {
    skin = GetSystemSkin();
    if (skin == nullptr || record == nullptr || param == nullptr) return false;
    group = skin->GetSubPartTarget(record);
    return group != nullptr;
}

// Rows 0..lastLine of the key into text sub-part 0 (and ":" into sub-part 1 when `colon`), one line pitch apart.
void DrawHelpColumn(SkinRecord record, DrawParam* param, const char* key, int lastLine, bool colon) {
    KZT_Skin* skin = nullptr;
    SkinRecord group = nullptr;
    if (!HelpCallbackTarget(record, param, skin, group)) return;
    // The pitch comes from text sub-part 0, the same one each row is drawn into; the rows differ
    // only in param->y.
    const float pitch = GetLayoutLinePitch(skin->FindSubPart(group, skinfmt::kTableText, 0));
    const float savedY = param->y;
    const uint16_t savedAlpha = param->alpha;
    // Help text is drawn at half the part's alpha, for example 128 for 256. Alpha and y are put
    // back at the end because the param belongs to the caller.
    param->alpha = static_cast<uint16_t>(param->alpha / 2);
    for (const char* line : GetHelpRows(key, lastLine)) {
        if (line != nullptr) {
            skin->DrawTextSubPart(line, group, 0, param, 0);
            if (colon) skin->DrawTextSubPart(":", group, 1, param, 0);
        }
        // An empty row moves on as well, which keeps a hint level with the key line of the same
        // number. The loop covers all 11 rows; those past lastLine are null and draw nothing.
        param->y += pitch;
    }
    param->alpha = savedAlpha;
    param->y = savedY;
}

// Line i of the key into text sub-part i (and ":" into i + 8 when `colon`); a skipped line draws empty texts.
void DrawHelpSlots(SkinRecord record, DrawParam* param, const char* key, int lastLine, bool colon) {
    KZT_Skin* skin = nullptr;
    SkinRecord group = nullptr;
    if (!HelpCallbackTarget(record, param, skin, group)) return;
    const float savedY = param->y;
    const uint16_t savedAlpha = param->alpha;
    param->alpha = static_cast<uint16_t>(param->alpha / 2);
    const auto rows = GetHelpRows(key, lastLine);
    for (int i = 0; i <= lastLine; ++i) {
        // lastLine must stay below kHelpRowCount here, as it indexes the array directly; the
        // callers pass 6 and 7.
        const char* line = rows[static_cast<std::size_t>(i)];
        if (line != nullptr) {
            skin->DrawTextSubPart(line, group, i, param, 0);
            // With lastLine 7 the texts use sub-parts 0 to 7 and the colons 8 to 15, so the two
            // ranges do not meet. A larger lastLine would make them overlap.
            if (colon) skin->DrawTextSubPart(":", group, i + 8, param, 0);
        } else if (colon) {
            // The extra flag goes on a copy, so the lines drawn after this one keep the original
            // flags. Without `colon` a skipped line draws nothing at all.
            DrawParam empty = *param;
            empty.flags |= drawflag::kAlpha;
            skin->DrawTextSubPart("", group, i, &empty, 0);
            skin->DrawTextSubPart("", group, i + 8, &empty, 0);
        }
    }
    param->alpha = savedAlpha;
    param->y = savedY;
}

void DrawHelpKeyLines(SkinRecord record, DrawParam* param) {
    DrawHelpColumn(record, param, HelpContextKey(param), 10, true);
}

// The hint key is built anew on each draw in a local buffer, so nothing may keep a pointer to it
// after the column is drawn.
void DrawHelpHintLines(SkinRecord record, DrawParam* param) {
    char hintKey[32];
    FormatHintKey(HelpContextKey(param), hintKey);
    DrawHelpColumn(record, param, hintKey, 10, false);
}

void DrawHelpHintLines6(SkinRecord record, DrawParam* param) {
    char hintKey[32];
    FormatHintKey(HelpContextKey(param), hintKey);
    DrawHelpColumn(record, param, hintKey, 5, false);
}

void DrawHelpHintSlots(SkinRecord record, DrawParam* param) {
    char hintKey[32];
    FormatHintKey(HelpContextKey(param), hintKey);
    DrawHelpSlots(record, param, hintKey, 6, false);
}

void DrawHelpKeySlots(SkinRecord record, DrawParam* param) {
    DrawHelpSlots(record, param, HelpContextKey(param), 7, true);
}

// The null test has to come first, since strcmp needs a real string.
bool IsBlankHelpLine(const char* line) {
    return line == nullptr || line[0] == '\0' || std::strcmp(line, "\n") == 0 || std::strcmp(line, " ") == 0 ||
           std::strcmp(line, "\u3000") == 0;
}

// The static window prepared for a pop-up: dropping in, shown.
void PreparePopUp(KZT_UIT_KeyHelp& window, const char* key, int32_t index) {
    window.messageIndex = index;
    window.openDelay = kHelpOpenDelayFrames;
    window.textKey = key;
    KZT_UITask_Wnd::StartSlide(window, 1, 0.0f, kHelpDropInOffsetY, 0.0f, 0.0f, 0);
    window.shown = 1;
}

}  // namespace

// Rows start out null and stay so past lastLine or for a null key. The filled ones point at the
// system text's own lines, which are not copied.
std::array<const char*, kHelpRowCount> GetHelpRows(const char* key, int lastLine) {
    std::array<const char*, kHelpRowCount> rows{};
    if (key == nullptr) return rows;
    for (int i = 0; i <= lastLine && i < kHelpRowCount; ++i) {
        const char* line = GetSysTextLine(key, i);
        rows[static_cast<std::size_t>(i)] = IsBlankHelpLine(line) ? nullptr : line;
    }
    return rows;
}

// The key is cleared here, so the opener must set it before the first drawing Update; a null key
// has no layout and would close the window at once.
int KZT_UIT_KeyHelp::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    messageIndex = parameters != nullptr ? *static_cast<const int32_t*>(parameters) : 0;
    textKey = nullptr;
    openDelay = kHelpOpenDelayFrames;
    StartSlide(*this, 1, 0.0f, kHelpDropInOffsetY, 0.0f, 0.0f, 0);
    shown = 1;
    return 0;
}

// Drawing comes before the input checks, so a key without layout closes the window even while
// input is off or the opening delay runs. The delay does not count down while input is off: from 5
// it gives 4, 3, 2, 1, and the call that reaches 0 is the first to read the buttons.
int KZT_UIT_KeyHelp::Update(int) {
    bool close = false;
    if ((stateFlags & kTaskDrawOff) == 0) close = !DrawHelpLayout(*this, textKey);
    if (!close) {
        if ((stateFlags & kTaskInputOff) != 0) return kTaskKeepRunning;
        if (OpeningDelayRuns(openDelay)) return kTaskKeepRunning;
        InputManager& input = GetInputManager();
        close = input.IsTriggered(kHelpDecideBit) || input.IsTriggered(kHelpCancelBit) ||
                input.IsTriggered(kHelpButtonBit);
    }
    if (!close) return kTaskKeepRunning;
    if (parent != nullptr) NotifyParent(this, 3);
    return kTaskFinished;
}

// Clearing `shown` makes IsHelpMessageShown stop counting this window and lets the next pop-up
// prepare it afresh.
void KZT_UIT_KeyHelp::Close(int) {
    shown = 0;
    textKey = nullptr;
}

KZT_UIT_KeyHelp& GetKeyHelpWindow() { return g_keyHelpWindow; }

const HelpMessageRequest& GetHelpMessageRequest() { return g_helpRequest; }

int OpenHelpMessageWithResult(const char* key) {
    // A key the dictionary lacks would never be drawn, so it could never be closed: refuse it here.
    SysTextRef ref;
    if (key == nullptr || !FindSysTextRef(key, ref)) return -1;
    g_helpRequest.textKey = key;
    // The latch belongs to a frame start that has already seen the request, so a new request
    // begins without one.
    g_helpRequest.inputLatched = 0;
    g_helpRequest.messageIndex = -1;
    return GetSoundManager().PlaySe(kHelpDecideSe, 0);
}

void OpenHelpMessage(const char* key) { OpenHelpMessageWithResult(key); }

// The static window's shown flag is left alone; ResetHelpMessageShown clears that one.
void ClearHelpMessage() { g_helpRequest = HelpMessageRequest{}; }

bool IsHelpMessageIndexPending() { return g_helpRequest.messageIndex != -1; }

bool IsHelpMessageShown() {
    return g_helpRequest.textKey != nullptr || g_helpRequest.messageIndex != -1 || g_keyHelpWindow.shown != 0;
}

void ResetHelpMessageShown() { g_keyHelpWindow.shown = 0; }

bool DrawHelpMessageByKey(bool close, const char* key) {
    ResetShadersIfChanged(1, 0);
    KZT_UIT_KeyHelp& window = g_keyHelpWindow;
    // Only a window that is not yet shown gets a new slide and delay, so a key replaced midway
    // neither drops in again nor restarts the countdown.
    if (window.shown == 0) PreparePopUp(window, key, -1);
    window.textKey = key;  // a newer request replaces the key of a pop-up in progress
    DrawHelpLayout(window, key);
    bool done = false;
    // The countdown must stay the left operand: && would otherwise skip it on frames without
    // `close`, and the delay would not run down while the player waits.
    if (!OpeningDelayRuns(window.openDelay) && close) {
        window.shown = 0;
        window.textKey = nullptr;
        done = true;
    }
    ResetShadersIfChanged(1, 1);
    return done;
}

bool DrawHelpMessageByIndex(bool, int32_t index) {
    KZT_UIT_KeyHelp& window = g_keyHelpWindow;
    if (window.shown == 0) PreparePopUp(window, nullptr, index);
    // No text is held by index: the window is done at once.
    window.shown = 0;
    return true;
}

// The frame start: the pop-up takes the frame's closing input, and the screens behind it lose the mouse.
void ResetKeyHelpHints() {
    HelpMessageRequest& request = g_helpRequest;
    if (request.textKey == nullptr && request.messageIndex == -1) {
        request.inputLatched = 0;
        return;
    }
    InputManager& input = GetInputManager();
    request.decide = input.IsTriggered(kHelpDecideBit) ? 1 : 0;
    request.cancel = input.IsTriggered(kHelpCancelBit) ? 1 : 0;
    request.helpButton = input.IsTriggered(kHelpButtonBit) ? 1 : 0;
    SetMouseInputEnabled(false);
    // Records that this frame switched the mouse off, so RestoreHelpMessageInput undoes this
    // switch and does not enable a mouse that something else had disabled.
    request.inputLatched = 1;
}

void UpdateHelpMessage() {
    HelpMessageRequest& request = g_helpRequest;
    // Uses the bytes latched at the frame start rather than the live input, so the pop-up acts on
    // what was pressed then.
    const bool close = request.decide != 0 || request.cancel != 0 || request.helpButton != 0;
    bool done = false;
    if (request.textKey != nullptr) {
        done = DrawHelpMessageByKey(close, request.textKey);
    } else if (request.messageIndex != -1) {
        done = DrawHelpMessageByIndex(close, request.messageIndex);
    }
    if (!done) return;
    // Dropping both fields ends the request, while inputLatched stays set so that
    // RestoreHelpMessageInput still gives the mouse back this frame.
    request.messageIndex = -1;
    request.textKey = nullptr;
    GetSoundManager().PlaySe(kHelpCancelSe, 0);
}

void RestoreHelpMessageInput() {
    if (g_helpRequest.inputLatched != 0) SetMouseInputEnabled(true);
}

// Handles one action per frame, with buttons before the mouse: decide, cancel, up, down, then
// pointer. `choice` must come in between 0 and n - 1. With three choices, down from 2 wraps to 0
// and up from 0 wraps to 2.
int UpdateGameModePrompt(int32_t& choice, bool two) {
    const int32_t n = two ? 2 : 3;
    const float* tops = two ? kGameModeRowsTwo : kGameModeRowsThree;
    InputManager& input = GetInputManager();
    int result = -1;
    if (input.IsTriggered(kHelpDecideBit)) {
        result = choice;
    } else if (input.IsTriggered(kHelpCancelBit)) {
        result = -2;
    } else if (input.IsTriggered(kPromptUpBit)) {
        choice = choice <= 0 ? n - 1 : choice - 1;
    } else if (input.IsTriggered(kPromptDownBit)) {
        choice = choice >= n - 1 ? 0 : choice + 1;
    } else {
        const MouseState& mouse = GetMouseState();
        // The rows are given in centred skin coordinates, so the mouse position is converted
        // before the comparison.
        const float y = DesignToSkinCentred(static_cast<float>(mouse.posX), static_cast<float>(mouse.posY)).y;
        int32_t row = -1;
        for (int32_t i = 0; i < n; ++i) {
            if (tops[i] < y && y < tops[i] + kGameModeRowHeight) row = i;
        }
        if (mouse.enabled != 0 && row >= 0) {
            // A click picks and decides the row in one go, even if the mouse did not move. Mere
            // hovering needs movement, so a resting pointer does not pull the choice back after
            // the buttons changed it.
            if ((mouse.buttonsClicked & 1u) != 0) {
                choice = row;
                GetSoundManager().PlaySe(kHelpDecideSe, 0);
                result = row;
            } else if (mouse.moved != 0 && row != choice) {
                choice = row;
                GetSoundManager().PlaySe(kPromptCursorSe, 0);
            }
        }
    }
    if (KZT_Skin* skin = GetSystemSkin()) {
        DrawParam param;
        InitDrawParam(param);
        // Row count in the upper 16 bits and choice in the lower: three rows with choice 1 give
        // 0x30001. DrawGameModePrompt takes them apart again, so both sides must change together.
        param.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(n) * 65536u + static_cast<uint32_t>(choice));
        const SkinCallback callbacks[2] = {nullptr, DrawGameModePrompt};
        skin->DrawPartByName(two ? "KZFK_LinkB_SinarioEntrance_x2" : "KZFK_LinkB_SinarioEntrance", &param, callbacks);
    }
    return result;
}

void DrawGameModePrompt(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = nullptr;
    SkinRecord group = nullptr;
    if (!HelpCallbackTarget(record, param, skin, group)) return;
    const auto data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(param->userData));
    const uint32_t c = data & 0xFFFFu;
    const uint32_t n = data >> 16;
    // Guards the three-entry description table; the marks below are drawn regardless.
    if (c < 3) {
        const char* key = kGameModeDescriptions[c];
        const float pitch = GetLayoutLinePitch(skin->FindSubPart(group, skinfmt::kTableText, 0));
        const float savedY = param->y;
        for (int line = 0, count = GetSysTextLineCount(key); line < count; ++line) {
            skin->DrawTextSubPart(GetSysTextLine(key, line), group, 0, param, 0);
            param->y += pitch;
        }
        // The marks use the same param, so y has to be back at its start before they are drawn.
        param->y = savedY;
    }
    // Image sub-part i belongs to row i and gets 1 for the chosen row, 0 for the rest: 0, 1, 0 for
    // three rows with choice 1.
    for (uint32_t i = 0; i < n; ++i) skin->DrawImageSubPart(i == c ? 1 : 0, group, static_cast<int>(i), param);
}
