// The key binding windows: the list of input actions with their keyboard bindings (task kind 59), ten to a page,
// where the player picks one to rebind, resets one or all to their defaults and leaves (the bindings are then
// saved); and the capture dialog (task kind 58) that waits for a key, a modifier and key, a mouse button or a wheel
// step and writes the new binding into the input manager on confirm.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/core/paged_list_cursor.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/ui_task.h"

#include <cstdint>

class KZT_UIT_KeyBinding : public KZT_UITask_Wnd {
public:
    ~KZT_UIT_KeyBinding() override;
    // `parameters` points at the 32-bit action row; its current binding becomes the captured pair.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;

    KZT_UIT_OkButton* okButton = nullptr;
    int32_t actionRow = 0;
    int32_t captured[2] = {};  // the pair's first and second input codes (a modifier comes first)
};

class KZT_UIT_KeybindManager : public KZT_UITask_Wnd {
public:
    ~KZT_UIT_KeybindManager() override;
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;

    KZT_UIT_OkButton* okButton = nullptr;
    PagedListCursor cursor{};
    uint8_t saving = 0;
};

// The panes of the capture layout (callback 1, the binding) and of the list layout (1 the rows, 2 the cursor, 3 the
// button guide); the DrawParam's user pointer is the window.
extern const SkinCallback kKeyBindingPaneTable[2];
extern const SkinCallback kKeyBindingListPaneTable[4];

// The action row of listed action n (the hidden rows skipped); -1 past the list.
int32_t ListedKeyAction(int32_t n);
int32_t ListedKeyActionCount();
// Whether a key code may be captured as the second code beside `first` (the keyboard's candidates only).
bool IsCapturableKey(int32_t code, int32_t first);

// The layouts of the capture dialog and of the list.
inline constexpr const char* kKeyBindingLayout = "KZFK_PLAX_KEY_BIND";
inline constexpr const char* kKeyBindingListLayout = "KZFK_PLAX_KEY_BIND_MANAGER";

inline constexpr int kKeyBindingTask = 58;
inline constexpr int kKeybindManagerTask = 59;
// The save operation of the key bindings and the message the list sends its parent after saving.
inline constexpr int kKeyBindingSaveOperation = 14;
inline constexpr int kKeyBindingsSavedMessage = 35;
