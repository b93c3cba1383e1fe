/*
 * Opens question dialogs over a music window and draws such a window's layout on the intermission
 * background, moved by its slide.
 */
#include "musicwindows/bgm_window_common.h"

#include "draw2d/renderer2d.h"
#include "intermission/topmenu/im_resources.h"
#include "ui/sys_text.h"
#include "ui/task_manager.h"

#include <cstdio>

namespace bgmwindows {

KZT_UIT_ConfirmDialog* OpenBgmQuestion(KZT_UITask& window, std::initializer_list<const char*> keys, DialogCallback yes) {
    static DialogTextBlock block;
    // The one static block serves all calls, so it is cleared to keep the lines of a longer
    // earlier question out.
    block = DialogTextBlock{};
    int32_t line = 0;
    for (const char* key : keys) {
        if (line >= kDialogLineCount) break;
        const char* text = GetSysText(key, 0);
        std::snprintf(block.lines[line], sizeof block.lines[line], "%s", text != nullptr ? text : "");
        ++line;
    }
    block.lineCount = line;
    if (window.owner == nullptr) return nullptr;
    auto* dialog = static_cast<KZT_UIT_ConfirmDialog*>(OpenUITask(*window.owner, kConfirmDialogTask, &block, &window.link));
    if (dialog == nullptr) return nullptr;
    dialog->parent = &window;
    dialog->yes = yes;
    // Input goes off only once the dialog exists; a failed open would otherwise leave the window
    // locked.
    window.AddStateFlags(kTaskInputOff);
    return dialog;
}

void DrawBgmWindow(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks) {
    DrawIntermissionBgAt(0);
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, 0);
    param.userData = static_cast<KZT_UITask*>(&window);
    skin->DrawPartByName(layoutKey, &param, callbacks);
}

}  // namespace bgmwindows
