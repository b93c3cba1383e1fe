/*
 * Runs a scene's windows over a row array that the caller owns and the set only points to. Draw
 * steps and draws the shown rows through DrawShown and DrawRow, then calls the current row's
 * callback once none of them is animating. Animation advances by one step per draw call, not by
 * elapsed time, so drawing a row twice in a frame also steps it twice. Being current and being
 * shown are separate: a hidden row can still receive the callback.
 */
#include "intermission/scenekit/scene_window_set.h"

#include "draw2d/renderer2d.h"
#include "draw2d/render_state_scope.h"

#include <algorithm>
#include <cmath>

void NoOpPane(SkinRecord, DrawParam*) {}

void FillPaneTable(std::span<SkinCallback> table, int32_t count, int32_t first) {
    if (table.empty()) return;
    table[0] = nullptr;
    // Clamping to the table's size prevents writes past its end, and a negative count fills
    // nothing. Entries between 1 and first, and those from count on, keep what they held, so the
    // window's own callbacks survive.
    const auto end = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), table.size()));
    for (int32_t i = std::max(first, 1); i < end; ++i) table[static_cast<std::size_t>(i)] = NoOpPane;
}

void ClearWindowAnim(SceneWindowDef& row) {
    row.startX = row.endX = row.startY = row.endY = 0;
    row.startValue = row.endValue = 0;
    row.framesLeft = row.totalFrames = 0;
}

void SceneWindowSet::Init(SceneWindowDef* rows, int32_t count, int32_t current) {
    rows_ = rows;
    // With a count of 0, Row returns null for every index, which is what makes the other methods
    // harmless on an unbound set.
    count_ = rows != nullptr ? std::max(count, 0) : 0;
    current_ = current;
    InitDrawParam(param_);
}

void SceneWindowSet::Open(int32_t n) {
    Show(n);
    current_ = n;
}

void SceneWindowSet::Show(int32_t n) {
    if (SceneWindowDef* row = Row(n)) row->shown = 1;
}

void SceneWindowSet::Hide(int32_t n) {
    if (SceneWindowDef* row = Row(n)) row->shown = 0;
}

void SceneWindowSet::HideAll() {
    for (int32_t n = 0; n < count_; ++n) rows_[n].shown = 0;
}

void SceneWindowSet::ShowOnly(int32_t n) {
    HideAll();
    Open(n);
}

bool SceneWindowSet::IsShown(int32_t n) const {
    const SceneWindowDef* row = Row(n);
    return row != nullptr && row->shown != 0;
}

void SceneWindowSet::StartPopIn(int32_t n, float dy) {
    SceneWindowDef* row = Row(n);
    if (row == nullptr) return;
    row->startX = row->endX = 0;
    row->startY = dy;
    row->endY = 0;
    row->startValue = 0;
    row->endValue = 256;
    row->framesLeft = row->totalFrames = kWindowPopFrames;
}

void SceneWindowSet::StartPopOut(int32_t n, float dy) {
    SceneWindowDef* row = Row(n);
    if (row == nullptr) return;
    row->startX = row->endX = 0;
    row->startY = 0;
    row->endY = dy;
    row->startValue = 256;
    row->endValue = 0;
    row->framesLeft = row->totalFrames = kWindowPopFrames;
}

bool SceneWindowSet::DrawRow(SceneWindowDef& row, KZT_Skin* skin) {
    InitDrawParam(param_);
    param_.flags |= drawflag::kAlpha;
    if (row.framesLeft > 0 && row.totalFrames > 0) {
        // Counting down before computing c makes the first pop-in frame use 5/6, giving alpha 42.
        // Starting from c = 1 would give alpha 0, and the test below would hide the window at
        // once.
        --row.framesLeft;
        const float c = static_cast<float>(row.framesLeft) / static_cast<float>(row.totalFrames);
        const float alpha = static_cast<float>(row.endValue) - static_cast<float>(row.endValue - row.startValue) * c;
        param_.alpha = static_cast<uint16_t>(std::clamp(alpha, 0.0f, 256.0f));
        // The offset follows c squared while alpha is linear. With three of six frames left, c is
        // 0.5: a pop-in from dy = 40 sits at 10 with alpha 128, and a pop-out to 40 has already
        // reached 30.
        const float x = std::trunc(row.endX - (row.endX - row.startX) * c * c);
        const float y = std::trunc(row.endY - (row.endY - row.startY) * c * c);
        int32_t width = 0, height = 0;
        if (skin != nullptr) skin->GetScreenSize(width, height);
        // Design pixels become units in which the screen is 2 wide, so 64 pixels of 1280 give 0.1.
        // An unknown screen size gives no offset.
        param_.x = width > 0 ? 2.0f / static_cast<float>(width) * x : 0.0f;
        param_.y = height > 0 ? 2.0f / static_cast<float>(height) * y : 0.0f;
    }
    if (param_.alpha == 0) {
        row.shown = 0;
    } else if (skin != nullptr && row.layoutKey != nullptr) {
        skin->DrawPartByName(row.layoutKey, &param_, row.panes);
    }
    // The last pop-out frame still counts as animating because its alpha is 0, so the callback
    // waits for the next frame. The last pop-in frame has alpha 256 and lets it run at once.
    return param_.alpha != 256;
}

bool SceneWindowSet::DrawShown() {
    RenderStateScope saved;
    saved.Save();
    SetVirtualScreen(2);
    ResetShadersIfChanged(0, 1);
    KZT_Skin* skin = GetSystemSkin();
    bool animating = false;
    for (int32_t n = 0; n < count_; ++n) {
        if (rows_[n].shown != 0 && DrawRow(rows_[n], skin)) animating = true;
    }
    saved.Restore();
    return animating;
}

int32_t SceneWindowSet::Draw() {
    const bool animating = DrawShown();
    const SceneWindowDef* current = Row(current_);
    if (animating || current == nullptr || current->callback == nullptr) return 0;
    return current->callback();
}

int32_t SceneWindowSet::DrawOne(int32_t n) {
    SceneWindowDef* row = Row(n);
    if (row == nullptr) return 0;
    return DrawRow(*row, GetSystemSkin()) ? 1 : 0;
}
