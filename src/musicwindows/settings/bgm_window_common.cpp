/*
 * Opens the yes/no question over a settings window, measures the row pitch, and draws a window
 * with input-action glyphs on its framed elements. The two framed-part callbacks share one loop
 * and differ in their key array; the loop resolves the target part once and hands the elements one
 * by one to RunElementWithKey. The system skin is looked up again on each call and may be null.
 */
#include "musicwindows/settings/bgm_window_common.h"

#include "ui/window_layout.h"

#include "app/input/input_actions.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin_programs.h"
#include "data/providers/im_resources.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <array>
#include <cstdio>
#include <span>

namespace bgmwindows {

KZT_UIT_ConfirmDialog* OpenBgmQuestion(KZT_UITask& window, std::initializer_list<const char*> keys, DialogCallback yes) {
    // Static because the dialog is given the block's address, which has to stay valid after this
    // function returns. The next question overwrites it.
    static DialogTextBlock block;
    block = DialogTextBlock{};
    int32_t line = 0;
    for (const char* key : keys) {
        // Keys beyond kDialogLineCount are dropped; a key without a text still takes up a line,
        // left empty.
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
    // Set after the dialog exists: the early returns above must leave the input on, since nobody
    // could answer a question that did not open.
    window.AddStateFlags(kTaskInputOff);
    return dialog;
}

float MeasureBgmRowPitch(const char* layoutKey) {
    constexpr int kImageSubPart = 4;
    constexpr int kDefaultPixels = 40;
    constexpr std::size_t kLineSpacing = 37;  // the text record's line spacing byte
    const KZT_Skin* skin = GetSystemSkin();
    int32_t width = 0, height = 0;
    SkinRecord text = nullptr;
    if (skin != nullptr) {
        skin->GetScreenSize(width, height);
        text = skin->FindTextInGroupByName(layoutKey, kImageSubPart, skinfmt::kTableText, 0, nullptr, nullptr);
    }
    const int pixels = text != nullptr ? text[kLineSpacing] : kDefaultPixels;
    return PixelsToNormalizedX(pixels, width > 0 ? width : 1920);
}

void DrawBgmWindow(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks) {
    DrawIntermissionBgAt(0);
    DrawWindowLayout(window, layoutKey, callbacks);
}

void RunElementWithKey(SkinRecord part, int n, int32_t code, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    const ScopedKeyItem key(*param, ActionKeyItem(code));
    skinprog::Element(*skin, part, n, param);
}

namespace {

// The position in the array is the element number passed to skinprog::Element, so the order is
// bound to the skin part.
constexpr std::array<int32_t, 6> kFramedKeys = {kActionOk,       kActionSpecial2, kActionSpecial1,
                                                kActionSpecial1, kActionSpecial1, kActionSpecial1};
constexpr std::array<int32_t, 5> kFramedKeysAlt = {kActionPrevious, kActionNext, kActionStart, kActionStart,
                                                   kActionStart};

void RunFramedElements(SkinRecord subPart, DrawParam* param, std::span<const int32_t> keys) {
    KZT_Skin* skin = GetSystemSkin();
    // A null part is passed on as it is; RunElementWithKey then skips the elements.
    SkinRecord part = skin != nullptr && subPart != nullptr ? skin->GetSubPartTarget(subPart) : nullptr;
    for (std::size_t n = 0; n < keys.size(); ++n) RunElementWithKey(part, static_cast<int>(n), keys[n], param);
}

}  // namespace

void DrawFramedPartElements(SkinRecord subPart, DrawParam* param) { RunFramedElements(subPart, param, kFramedKeys); }

void DrawFramedPartElementsAlt(SkinRecord subPart, DrawParam* param) {
    RunFramedElements(subPart, param, kFramedKeysAlt);
}

}  // namespace bgmwindows
