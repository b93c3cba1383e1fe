/*
 * Keeps one static notice that shows the current operation's title and objective lists until the
 * player confirms it. Opening starts the slide and makes the OK button; after that the draw and
 * update calls both expect to run each frame. Drawing hands the skin part a pane callback, which
 * fills in the texts, and also moves the pulse counter on. The pane reads that counter to colour
 * new objectives, so the pulse stands still while the notice is not drawn.
 */
#include "save/screens/operation_end.h"

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "rules/providers/operation_display.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kNoticeLayout = "KZFK_DL_Hanyo_Repo_OperationEnd";
constexpr std::size_t kProgressByteShown = 255;
constexpr uint8_t kShownValue = 2;
constexpr int32_t kButtonMode = 1;
constexpr float kFadeStep = -0.1f;
constexpr float kLineHeight = 0.07f;

struct NoticeWindow : KZT_UITask_Wnd {};

struct OperationNotice {
    bool open = false;
    KZT_UIT_OkButton* okButton = nullptr;
    NoticeWindow window;
    int32_t pulse = 0;
};
OperationNotice g_notice;

const SkinCallback kNoticePanes[2] = {nullptr, OperationEndPane};

void DestroyNoticeButton() { DestroyOkButtonWindow(g_notice.okButton); }

// One objective list into text sub-part m, a line-height lower for each shown entry.
void DrawObjectiveList(KZT_Skin& skin, SkinRecord part, int m, std::span<const ObjectiveLine> lines,
                       const DrawParam& param) {
    // Counts shown lines only, so an absent entry leaves no gap: present, absent, present land at
    // offsets 0 and 0.07.
    int row = 0;
    for (const ObjectiveLine& line : lines) {
        if (line.present == 0) continue;
        // A fresh copy for each line keeps the offset and colour of one line from carrying over to
        // the next.
        DrawParam p = param;
        p.y += kLineHeight * static_cast<float>(row++);
        uint32_t colour = 0;
        if (OperationLineColour(0, line.isNew, g_notice.pulse, colour)) {
            p.colorOverride = colour;
            p.flags |= 0x200;
        }
        skin.DrawTextSubPart(line.text, part, m, &p, 0);
    }
}

}  // namespace

uint32_t PulseOperationColour(uint32_t colour, int32_t frame) {
    // One full wave takes 80 frames. Frame 0 gives f = 128, frame 20 gives 272 and is clamped to
    // 255, frame 60 gives -16 and is clamped to 0.
    const double s = std::sin(static_cast<double>(frame) * std::numbers::pi / 40.0);
    const int32_t f = std::clamp(static_cast<int32_t>(144.0 * s + 128.0), 0, 255);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t b = static_cast<int32_t>((colour >> shift) & 0xFFu);
        // With b = 128 and f = 128 this is 128 + 127 * 128 / 255 = 191. A byte already at 255
        // stays there, so an opaque alpha is not changed by the pulse.
        const int32_t lit = std::min(b + (255 - b) * f / 255, 255);
        out |= static_cast<uint32_t>(lit) << shift;
    }
    return out;
}

bool OperationLineColour(int32_t colourSet, int32_t colourCode, int32_t frame, uint32_t& colour) {
    switch (2 * colourSet + colourCode) {
    case 1: colour = PulseOperationColour(kOperationColourA, frame); return true;
    case 2: colour = kOperationColourB; return true;
    case 3: colour = PulseOperationColour(kOperationColourB, frame); return true;
    default: return false;
    }
}

void OperationEndOpenHook(KZT_UIT_DispDialog*, int32_t) { RebuildOperation(); }

void OperationEndPane(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || subPart == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(subPart);
    if (part == nullptr) return;
    char title[256];
    FormatCurrentScenarioTitle(title, sizeof title);
    skin->DrawTextSubPart(title, part, 0, param, 0);
    const OperationDisplay& display = GetOperationDisplay();
    DrawObjectiveList(*skin, part, 1, display.main, *param);
    DrawObjectiveList(*skin, part, 2, display.sub, *param);
    DrawObjectiveList(*skin, part, 3, display.finalLines, *param);
    if (reinterpret_cast<const uint8_t*>(&GetGameProgress())[kProgressByteShown] == kShownValue) {
        skin->DrawImageSubPart(0, part, 0, param);
    }
}

void OpenOperationEndNotice() {
    KZT_UITask_Wnd::StartSlide(g_notice.window, 1, 0.0f, kFadeStep, 0.0f, 0.0f, 0);
    // The old button goes before the pointer is overwritten; opening twice would otherwise lose
    // track of the first one.
    DestroyNoticeButton();
    // The notice is a static record that outlives a soft reset's release: its button leaves the registry too.
    g_notice.okButton = CreateOkButtonWindow(kButtonMode, 0.0f);
    g_notice.open = true;
}

void DrawOperationEndNotice() {
    if (!g_notice.open) return;
    KZT_Skin* skin = GetSystemSkin();
    if (skin != nullptr) {
        DrawParam param;
        InitDrawParam(param);
        KZT_UITask_Wnd::ApplySlide(g_notice.window, param.x, param.y, 0, 0);
        skin->DrawPartByName(kNoticeLayout, &param, kNoticePanes);
        KZT_UIT_OkButton::Draw(g_notice.okButton);
    }
    // Wraps from 79 to 0, exactly one sine period, so the colour does not jump. Opening does not
    // restart it.
    g_notice.pulse = (g_notice.pulse + 1) % kOperationPulseFrames;
}

int32_t UpdateOperationEndNotice() {
    if (!g_notice.open) return 0;
    // The button is updated before its click is read, so a click counts in the same frame.
    if (g_notice.okButton != nullptr) g_notice.okButton->Update(0);
    const bool clicked = g_notice.okButton != nullptr && g_notice.okButton->firstClicked != 0;
    if (!dialoginput::Triggered(dialoginput::kOk) && !dialoginput::Triggered(dialoginput::kCancel) && !clicked) {
        return 1;
    }
    dialoginput::PlayCue(dialoginput::kCueDecide);
    DestroyNoticeButton();
    g_notice.open = false;
    return 0;
}

bool IsOperationEndNoticeOpen() { return g_notice.open; }
int32_t GetOperationPulseFrame() { return g_notice.pulse; }

void ResetOperationEndNotice() {
    DestroyNoticeButton();
    g_notice.open = false;
    g_notice.pulse = 0;
}
