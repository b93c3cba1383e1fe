/*
 * Lists the input actions with their key bindings, lets the player capture a new binding for one
 * of them, and saves the bindings on leaving. The list opens the capture dialog with the chosen
 * action row, becomes its parent and suspends itself. The dialog holds a pair of codes, 0 meaning
 * none, and hands it to the input manager when accepted. The list reads bindings from that manager
 * at every draw, so the manager is the state both windows share. Each Update handles input first
 * and then draws a skin layout, whose pane callbacks find their window through the draw
 * parameter's user data.
 */
#include "ui/menus/key_binding.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/input/mouse_state.h"
#include "ui/providers/save_operations.h"
#include "base/pulse_timers.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "unitdev/list_window.h"

#include <array>
#include <cstring>

namespace {

using namespace dialoginput;
using skinfmt::Read;

// Tied to the numbering of the list layout: names use elements 0..9, bindings 10..19, the page
// numbers 20 and the colon column 21. A larger page would run into the next group.
constexpr int kRowsPerPage = 10;
// The capture collects codes 119..124 in a pass of their own. All six are also in kExcludedKeys,
// so the scan for ordinary keys cannot take a modifier a second time.
constexpr int kFirstModifier = 119;  // left Ctrl .. right Alt
constexpr int kLastModifier = 124;
constexpr int kLeftShift = 120;
constexpr int kRightShift = 123;
constexpr int kTab = 81;
constexpr int kFirstKey = 30;
constexpr int kLastKey = 205;
constexpr int kFirstMouseButton = 12;  // middle; the left button (11) is never captured
constexpr int kLastMouseButton = 15;
constexpr int kListPulse = 6;

// Codes never captured: Escape, F12, Return, the numeric pad's separator, the modifiers, Pause, Print Screen, both
// Windows keys, Num Lock and Scroll Lock.
constexpr std::array<int, 14> kExcludedKeys = {66, 78, 79, 117, 119, 120, 121, 122, 123, 124, 138, 152, 154, 155};
constexpr std::array<int, 2> kExcludedLocks = {158, 159};

// The system-text key of each action's name (rows 0..45): "PLAX_ActionName_" and the action's name, but row 21
// reads "Desc", row 22 "Backlog" and row 28 "Combat_Record".
constexpr std::array<const char*, 46> kActionNameKeys = {
    "PLAX_ActionName_Ok", "PLAX_ActionName_Cancel", "PLAX_ActionName_Up", "PLAX_ActionName_Down",
    "PLAX_ActionName_Left", "PLAX_ActionName_Right", "PLAX_ActionName_Next", "PLAX_ActionName_Previous",
    "PLAX_ActionName_Next_Cat_Page", "PLAX_ActionName_Prev_Cat_Page", "PLAX_ActionName_Next_Special",
    "PLAX_ActionName_Prev_Special", "PLAX_ActionName_Start", "PLAX_ActionName_Turbo", "PLAX_ActionName_Fast_fwd",
    "PLAX_ActionName_Skip", "PLAX_ActionName_Skip_Long", "PLAX_ActionName_Skip_stream", "PLAX_ActionName_Skip_event",
    "PLAX_ActionName_Skip_Faster", "PLAX_ActionName_Skip_Slower", "PLAX_ActionName_Desc", "PLAX_ActionName_Backlog",
    "PLAX_ActionName_Cursor_turbo", "PLAX_ActionName_Help", "PLAX_ActionName_Special1", "PLAX_ActionName_Special2",
    "PLAX_ActionName_Suborder_Fill", "PLAX_ActionName_Combat_Record", "PLAX_ActionName_Delete",
    "PLAX_ActionName_Next_Ally", "PLAX_ActionName_Prev_Ally", "PLAX_ActionName_Next_Enemy",
    "PLAX_ActionName_Prev_Enemy", "PLAX_ActionName_Move_On_Edge", "PLAX_ActionName_Marker",
    "PLAX_ActionName_Skip_Battle", "PLAX_ActionName_Open_Map_Menu", "PLAX_ActionName_Unit_Info",
    "PLAX_ActionName_Map_Action", "PLAX_ActionName_Rotate_map_left", "PLAX_ActionName_Rotate_map_right",
    "PLAX_ActionName_Support", "PLAX_ActionName_Demo_Switch", "PLAX_ActionName_Enemy_Move_Turbo",
    "PLAX_ActionName_Map_Adjust",
};

// The row indexes the default table unchecked, so callers must keep it within 0..kInputActionCount
// - 1.
bool IsHiddenAction(int32_t row) { return (kDefaultInputActions[static_cast<std::size_t>(row)].flags & kInputActionHidden) != 0; }


// Takes the first of the action's default code pairs. Both callers pass the two values on to
// SetKeyboardBinding in this order, which keeps the table's order even where the first code of a
// pair is the modifier.
void DefaultBinding(int32_t row, int32_t& key, int32_t& modifier) {
    const InputAction& action = kDefaultInputActions[static_cast<std::size_t>(row)];
    key = static_cast<int32_t>(action.keys[0][0]);
    modifier = static_cast<int32_t>(action.keys[0][1]);
}

// Tells whether the key is held now, not whether it was pressed this frame. The capture needs this
// to see a modifier that went down in an earlier frame.
bool KeyDown(const KeyboardDevice& keyboard, int code) { return keyboard.keyHeld[static_cast<std::size_t>(code)] != 0; }

// Draws the names of a binding's two codes in a binding part: with a second code the first name at element 3, the
// second at element 2 and "+" at element 0; a first code alone at element 1; nothing without a first code. A pair
// holds the modifier first (the defaults, and the capture, which takes modifiers first).
void DrawBindingNames(SkinRecord part, int32_t first, int32_t second, int elementBase, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || part == nullptr || first == 0) return;
    const KeyboardDevice& keyboard = GetKeyboardDevice();
    // An element that is absent from the part, or is not a text record, is skipped silently, so a
    // layout may leave some of them out.
    const auto drawAt = [&](int element, const char* text) {
        int32_t kind = 0;
        SkinRecord record = skin->GetElementTarget(part, elementBase + element, &kind);
        if (record != nullptr && kind == skinfmt::kTableText) skin->DrawTextRecord(text, record, param);
    };
    char firstName[64] = {};
    keyboard.GetKeyName(first, firstName);
    if (second != 0) {
        char secondName[64] = {};
        keyboard.GetKeyName(second, secondName);
        drawAt(3, firstName);
        drawAt(2, secondName);
        drawAt(0, "+");
    } else {
        drawAt(1, firstName);
    }
}

// Resolves the sub-part a pane record points to. Null comes back for a missing skin as well as a
// missing record, so a caller holding a non-null part knows that the skin exists too.
SkinRecord BindingPanePart(SkinRecord record) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || record == nullptr) return nullptr;
    return skin->GetSubPartTarget(record);
}

void KeyBindingPane(SkinRecord record, DrawParam* param) {
    const auto* window = param != nullptr ? static_cast<const KZT_UIT_KeyBinding*>(param->userData) : nullptr;
    if (window == nullptr) return;
    DrawBindingNames(BindingPanePart(record), window->captured[0], window->captured[1], 0, param);
}

// Fills one page of the list. With ten rows to a page, i = 3 on page 2 shows listed action 23, its
// name at element 3 and its binding at element 13. The user data must be the list window.
void ListRowsPane(SkinRecord record, DrawParam* param) {
    const auto* list = param != nullptr ? static_cast<const KZT_UIT_KeybindManager*>(param->userData) : nullptr;
    SkinRecord part = BindingPanePart(record);
    KZT_Skin* skin = GetSystemSkin();
    if (list == nullptr || part == nullptr) return;
    const PagedListCursor& cursor = list->cursor;
    const int32_t rows = cursor.RowsOnPage(cursor.page);
    // Collects one colon per drawn row into a single text, so a short last page gets no colons
    // beside its empty rows. Rows after the first are preceded by the two characters backslash and
    // n, not by a newline byte.
    char column[8 * kRowsPerPage] = {};
    for (int32_t i = 0; i < rows && i < kRowsPerPage; ++i) {
        const int32_t action = ListedKeyAction(cursor.page * kRowsPerPage + i);
        if (action < 0) break;
        // The name table is indexed by action row, not by list position, so it needs an entry for
        // every row ListedKeyAction can return.
        const char* name = GetSysText(kActionNameKeys[static_cast<std::size_t>(action)], 0);
        int32_t kind = 0;
        SkinRecord nameRecord = skin->GetElementTarget(part, i, &kind);
        if (name != nullptr && nameRecord != nullptr && kind == skinfmt::kTableText) {
            skin->DrawTextRecord(name, nameRecord, param);
        }
        int32_t first = 0, second = 0;
        GetInputManager().GetKeyboardBinding(action, first, second);
        int32_t bindingKind = 0;
        SkinRecord bindingPart = skin->GetElementTarget(part, i + 10, &bindingKind);
        if (bindingPart != nullptr && bindingKind == skinfmt::kTableSubPart) {
            DrawBindingNames(skin->GetSubPartTarget(bindingPart), first, second, 0, param);
        }
        // The limit counts what the buffer already holds and keeps one byte for the terminator,
        // which strncat writes in addition to the copied characters.
        std::strncat(column, i == 0 ? "：" : "\\n：", sizeof column - std::strlen(column) - 1);
    }
    int32_t kind = 0;
    if (SkinRecord columnRecord = skin->GetElementTarget(part, 21, &kind); columnRecord != nullptr &&
                                                                           kind == skinfmt::kTableText) {
        skin->DrawTextRecord(column, columnRecord, param);
    }
    // The cursor counts pages from 0, the display from 1. The array lives on the stack, so its
    // address is good only during the RunPartElement call below.
    const int32_t pageNumbers[2] = {cursor.page + 1, cursor.pageCount};
    DrawParam pages = *param;
    pages.userData = const_cast<int32_t*>(pageNumbers);
    skin->RunPartElement(part, 20, &pages);
}

void ListCursorPane(SkinRecord record, DrawParam* param) {
    const auto* list = param != nullptr ? static_cast<const KZT_UIT_KeybindManager*>(param->userData) : nullptr;
    if (list == nullptr) return;
    DrawListImageShifted(record, param, list->cursor.row, 0.133f);
}

// Runs the four guide elements, each with the number of its action as user data. A copy of the
// draw parameter is changed each time, leaving the caller's window pointer intact.
void ListGuidePane(SkinRecord record, DrawParam* param) {
    SkinRecord part = BindingPanePart(record);
    KZT_Skin* skin = GetSystemSkin();
    if (part == nullptr || param == nullptr) return;
    constexpr int kGuideActions[4] = {kActionOk, kActionCancel, kActionSpecial1, kActionSpecial2};
    for (int i = 0; i < 4; ++i) {
        DrawParam guide = *param;
        guide.userData = const_cast<int*>(&kGuideActions[i]);
        skin->RunPartElement(part, i, &guide);
    }
}

// Shared drawing step of both windows. The panes cast the user data back to their own window
// class, so the callback table must belong to the window passed. The button is drawn after the
// layout, and the draw-off flag suppresses both.
void DrawKeyWindow(KZT_UITask_Wnd& window, const char* layout, SkinCallbacks panes, KZT_UIT_OkButton* button) {
    if ((window.stateFlags & kTaskDrawOff) != 0) return;
    if (KZT_Skin* skin = GetSystemSkin()) {
        DrawParam param;
        InitDrawParam(param);
        param.userData = &window;
        skin->DrawPartByName(layout, &param, panes);
    }
    if (button != nullptr) KZT_UIT_OkButton::Draw(button);
}

}  // namespace

const SkinCallback kKeyBindingPaneTable[2] = {nullptr, KeyBindingPane};
const SkinCallback kKeyBindingListPaneTable[4] = {nullptr, ListRowsPane, ListCursorPane, ListGuidePane};

// Must skip the same rows as ListedKeyAction, because the list cursor takes its range from this
// count and turns its index into an action there.
int32_t ListedKeyActionCount() {
    int32_t count = 0;
    for (int32_t row = 0; row < kInputActionCount; ++row) count += IsHiddenAction(row) ? 0 : 1;
    return count;
}

// Turns a list position into an action row by counting down over the rows that are not hidden. If
// rows 0 and 2 were hidden, n = 1 would pass row 1 and return 3. A negative n, or one past the
// last listed action, gives -1.
int32_t ListedKeyAction(int32_t n) {
    if (n < 0) return -1;
    for (int32_t row = 0; row < kInputActionCount; ++row) {
        if (IsHiddenAction(row)) continue;
        if (n-- == 0) return row;
    }
    return -1;
}

// The second argument is the code already in the pair's first slot, or 0. It matters for Tab
// alone, which is refused after either Shift but accepted by itself or after Ctrl.
bool IsCapturableKey(int32_t code, int32_t first) {
    for (const int excluded : kExcludedKeys) {
        if (code == excluded) return false;
    }
    for (const int excluded : kExcludedLocks) {
        if (code == excluded) return false;
    }
    if (code == kTab && (first == kLeftShift || first == kRightShift)) return false;
    return true;
}

// ---- capture dialog --------------------------------------------------------------------------------------------

KZT_UIT_KeyBinding::~KZT_UIT_KeyBinding() { DestroyOkButtonWindow(okButton); }

// The parameter points at an action row, copied here because the list passes the address of a
// local variable; null selects row 0. The pair starts as the current binding, so accepting without
// pressing anything writes the same binding back.
int KZT_UIT_KeyBinding::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    actionRow = parameters != nullptr ? *static_cast<const int32_t*>(parameters) : 0;
    captured[0] = captured[1] = 0;
    GetInputManager().GetKeyboardBinding(actionRow, captured[0], captured[1]);
    DestroyOkButtonWindow(okButton);
    okButton = CreateOkButtonWindow(3, 0.0f);
    return 0;
}

void KZT_UIT_KeyBinding::Close(int) { DestroyOkButtonWindow(okButton); }

int KZT_UIT_KeyBinding::Update(int) {
    if (IsSuspended()) return 0;
    if (okButton != nullptr) okButton->Update(0);
    const KeyboardDevice& keyboard = GetKeyboardDevice();
    const MouseState& mouse = GetMouseState();
    int result = 0;
    const bool inputOn = GetInputManager().enabled != 0;
    // Accept and cancel are tested before the capture, so a press that triggers either one closes
    // the dialog and never enters the pair. Enter works even while the input manager is disabled,
    // whereas the Ok action does not.
    if (keyboard.keyPressed[kInputCodeEnter] != 0 || (okButton != nullptr && okButton->firstClicked != 0) ||
        (inputOn && Triggered(kOk))) {
        GetInputManager().SetKeyboardBinding(actionRow, captured[0], captured[1]);
        NotifyParent(this, 3);
        NotifyParent(this, 1);
        // Cancelling sends the parent the same notifications as accepting but skips
        // SetKeyboardBinding, so the stored binding stays as it was.
        result = 1;
    } else if (keyboard.keyPressed[kInputCodeEscape] != 0 || (okButton != nullptr && okButton->secondClicked != 0) ||
               Triggered(kCancel)) {
        NotifyParent(this, 3);
        NotifyParent(this, 1);
        result = 1;
    } else {
        const bool mouseOn = mouse.enabled != 0;
        // Bit 0 is the left button. Masking it out lets the player click the dialog's buttons
        // without starting a capture that would clear the pair.
        const bool mouseInput = mouseOn && ((mouse.buttonsPressed & ~1u) != 0 || mouse.wheel != 0);
        if (keyboard.anyKeyPressed != 0 || mouseInput) {
            // Every new press rebuilds the pair from what is held at that moment. Pressing left
            // Ctrl gives {119, 0}; pressing Tab while Ctrl is still held then gives {119, 81}.
            captured[0] = captured[1] = 0;
            int filled = 0;
            // Modifiers go first so that they lead the pair, as the drawing expects. Two held
            // modifiers fill both slots and the scan below does not run; of three, the two lowest
            // codes win.
            for (int code = kFirstModifier; code <= kLastModifier && filled < 2; ++code) {
                if (KeyDown(keyboard, code)) captured[filled++] = code;
            }
            // Fills the slots the modifiers left free. The lowest capturable key is taken, then
            // mouse input may replace it. With one ordinary key and the middle button held, slot 0
            // takes the key and then 12, and slot 1 takes the key again, giving {12, key}.
            for (int slot = filled; slot < 2; ++slot) {
                for (int code = kFirstKey; code <= kLastKey; ++code) {
                    if (KeyDown(keyboard, code) && code != captured[0] && IsCapturableKey(code, captured[0])) {
                        captured[slot] = code;
                        break;
                    }
                }
                if (!mouseOn) continue;
                // The comparison with the first slot keeps one wheel turn from filling both slots.
                // When slot 0 already holds this direction, slot 1 falls through to the buttons.
                if (mouse.wheel < 0 && captured[0] != kInputCodeWheelDown) {
                    captured[slot] = kInputCodeWheelDown;
                } else if (mouse.wheel > 0 && captured[0] != kInputCodeWheelUp) {
                    captured[slot] = kInputCodeWheelUp;
                } else {
                    for (int code = kFirstMouseButton; code <= kLastMouseButton; ++code) {
                        // Button codes start at 11 for bit 0, so code 12 tests bit 1 and code 15
                        // tests bit 4.
                        if ((mouse.buttonsHeld >> (code - 11) & 1u) != 0 && code != captured[0]) {
                            captured[slot] = code;
                            break;
                        }
                    }
                }
            }
        }
    }
    DrawKeyWindow(*this, kKeyBindingLayout, kKeyBindingPaneTable, okButton);
    return result;
}

// ---- list ------------------------------------------------------------------------------------------------------

KZT_UIT_KeybindManager::~KZT_UIT_KeybindManager() { DestroyOkButtonWindow(okButton); }

int KZT_UIT_KeybindManager::Open(void*, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    cursor.Clear();
    cursor.Init(0, ListedKeyActionCount(), kRowsPerPage, 0, 0);
    DestroyOkButtonWindow(okButton);
    okButton = CreateOkButtonWindow(2, 0.08f);
    return 0;
}

void KZT_UIT_KeybindManager::Close(int) { DestroyOkButtonWindow(okButton); }

// Runs in two phases. Normally it handles the pointer, the commands and the cursor; once leaving
// has set the saving flag, it only polls the save and draws. It returns 1 in the frame in which
// the save ends.
int KZT_UIT_KeybindManager::Update(int) {
    if (IsSuspended()) return 0;
    int result = 0;
    if (saving != 0) {
        // While the poll returns 0 the list stays open and takes no input, so bindings cannot be
        // changed from here during the save.
        if (PollSaveOperation() != 0) {
            NotifyParent(this, 3);
            NotifyParent(this, 1);
            result = 1;
        }
    } else {
        const int clicked = cursor.HandlePointer(-0.77f, -0.55f, 1.54f, 0.132f, true, 2) & 0xFF;
        if (okButton != nullptr) okButton->Update(0);
        // Read after HandlePointer, so that a click acts on the row the cursor has after the
        // pointer was handled.
        const int32_t selected = ListedKeyAction(cursor.Index());
        if (Triggered(kOk) || clicked == 1) {
            if (selected >= 0 && owner != nullptr) {
                int32_t row = selected;
                // The dialog's Open runs inside this call, before its parent is set, so Open
                // cannot rely on the parent. The list suspends itself only if a dialog was
                // created; otherwise nothing would be there to report back to it.
                if (KZT_UITask* capture = OpenUITask(*owner, kKeyBindingTask, &row, nullptr)) {
                    capture->parent = this;
                    AddStateFlags(kTaskSuspended);
                }
            }
        } else if (Triggered(kCancel) || (okButton != nullptr && okButton->secondClicked != 0)) {
            // Leaving always goes through a save. Changes reached the input manager when they were
            // made, so this branch has nothing to apply and no way to discard them.
            StartSaveOperation(kKeyBindingSaveOperation);
            saving = 1;
        } else if (Triggered(kSpecial1)) {
            if (selected >= 0) {
                int32_t key = 0, modifier = 0;
                DefaultBinding(selected, key, modifier);
                GetInputManager().SetKeyboardBinding(selected, key, modifier);
            }
        } else if (Triggered(kActionSpecial2)) {
            // Goes over all action rows, so hidden actions are reset to their defaults too,
            // although the list does not show them.
            for (int32_t row = 0; row < kInputActionCount; ++row) {
                int32_t key = 0, modifier = 0;
                DefaultBinding(row, key, modifier);
                GetInputManager().SetKeyboardBinding(row, key, modifier);
            }
        } else {
            const int32_t before = cursor.Index();
            // The sound and the pulse restart need a real change of index, so input that leaves
            // the cursor on the same row stays silent.
            if (cursor.HandleInput(nullptr, nullptr, 0) != 0 && cursor.Index() != before) {
                PlayCue(kCueCursor);
                RestartPulseTimer(kListPulse, true);
            }
        }
    }
    DrawKeyWindow(*this, kKeyBindingListLayout, kKeyBindingListPaneTable, okButton);
    // Reached only in the frame the save ended, after the last draw, so the parent hears of saved
    // bindings once the operation is over.
    if (result == 1 && parent != nullptr) {
        if (saving != 0) parent->OnMessage(0, kKeyBindingsSavedMessage, nullptr);
        NotifyParent(this, 3);
    }
    return result;
}
