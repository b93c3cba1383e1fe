/*
 * Shows a modal notice with an OK button from one module-wide state. Opening stores the titles and
 * makes the button; each step then draws the layout and the button and answers whether the player
 * has finished. The step does not close anything itself, so the caller has to call the close
 * function after a 1. The state keeps the caller's title pointers, not copies, so the strings must
 * stay alive while the notice is stepped.
 */
#include "script/addons/playable_notice.h"

#include "draw2d/glib.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_format.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"

#include <algorithm>

namespace {

constexpr int32_t kOkButtonMode = 1;

PlayableNoticeState g_notice;
KZT_UIT_OkButton* g_okButton = nullptr;

// Element 1: the titles, text sub-parts 0 to 2 of the content group.
void DrawNoticeTitles(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || element == nullptr || element[14] != skinfmt::kTablePartGroup) return;
    SkinRecord part = skin->GetSubPartTarget(element);
    if (part == nullptr) return;
    for (int32_t i = 0; i < g_notice.count; ++i) {
        if (g_notice.titles[i] != nullptr) skin->DrawTextSubPart(g_notice.titles[i], part, i, param, 0);
    }
}

// The position in the table is the element number, so the null entry keeps the titles' callback at
// index 1.
const SkinCallback kNoticeCallbacks[2] = {nullptr, DrawNoticeTitles};

}  // namespace

void OpenPlayableNotice(const char* const* titles, int32_t count) {
    g_notice = PlayableNoticeState{};
    // A null array counts as no titles; a count of 5 becomes 3 and -1 becomes 0.
    g_notice.count = titles != nullptr ? std::clamp(count, 0, kPlayableNoticeTitleCount) : 0;
    for (int32_t i = 0; i < g_notice.count; ++i) g_notice.titles[i] = titles[i];
    g_notice.open = true;
    // An earlier notice's button is deleted before the pointer is overwritten, so opening twice
    // does not lose it.
    DestroyOkButtonWindow(g_okButton);
    g_okButton = CreateOkButtonWindow(kOkButtonMode, 0.0f);
}

int StepPlayableNotice() {
    if (KZT_Skin* skin = GetSystemSkin(); skin != nullptr && skin->IsBound()) {
        DrawParam param;
        InitDrawParam(param);
        skin->DrawPartByName(kPlayableNoticeLayout, &param, kNoticeCallbacks);
    }
    if (g_okButton != nullptr) {
        g_okButton->Update(0);
        KZT_UIT_OkButton::Draw(g_okButton);
    }
    if (dialoginput::Triggered(dialoginput::kOk) || dialoginput::Triggered(dialoginput::kCancel)) return 1;
    return g_okButton != nullptr && g_okButton->firstClicked != 0 ? 1 : 0;
}

void ClosePlayableNotice() {
    DestroyOkButtonWindow(g_okButton);
    g_notice.open = false;
}

const PlayableNoticeState& GetPlayableNotice() { return g_notice; }
