/*
 * Runs a small cursor menu as one call per frame. Each call draws first and reads the input
 * afterwards, so a cursor move shows on the next frame. Ending the menu resets the shared state,
 * which makes the next call open it again at entry 0.
 */
#include "script/addons/store_menu.h"

#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "ui/dialogs/dialog_input.h"

namespace {

using namespace dialoginput;

struct StoreMenuState {
    bool open = false;
    int32_t cursor = 0;
};
StoreMenuState g_store;

void DrawStoreMenu() {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || !skin->IsBound()) return;
    DrawParam param;
    InitDrawParam(param);
    param.userData = &g_store.cursor;
    skin->DrawPartByName(kStoreMenuLayout, &param, nullptr);
}

// Moves the cursor one entry, wrapping.
void Move(int32_t step) {
    // Adding the entry count keeps the left side of % from going negative: from entry 0 a step of
    // -1 gives (0 - 1 + 2) % 2 = 1.
    g_store.cursor = (g_store.cursor + step + kStoreMenuEntries) % kStoreMenuEntries;
    PlayCue(kCueCursor);
}

}  // namespace

int32_t RunStoreMenu(int32_t) {
    if (!g_store.open) g_store = StoreMenuState{.open = true};
    DrawStoreMenu();
    // Cancel is tested before Ok and wins when both are triggered.
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        g_store = StoreMenuState{};
        return -2;
    }
    if (Triggered(kOk)) {
        PlayCue(kCueDecide);
        // Copied out first, because the reset on the next line puts the cursor back to 0.
        const int32_t chosen = g_store.cursor;
        g_store = StoreMenuState{};
        return chosen;
    }
    if (Repeated(kUp)) {
        Move(-1);
    } else if (Repeated(kDown)) {
        Move(1);
    }
    return -1;
}

int32_t GetStoreMenuCursor() { return g_store.cursor; }
