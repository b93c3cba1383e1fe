/*
 * Draws the list and the count editor from the shared takeover scene without changing that scene.
 * Both windows run DrawTakeoverPage, whose editing switch fades what is not being counted and
 * picks the notice text. WithLook wraps single draws so that alpha and tint do not leak into the
 * next one, while the row loops move y on the caller's parameter and put it back afterwards. The
 * page stores its row pitch in a file variable, which the cursor pane reads to stay on the same
 * rows.
 */
#include "unitdev/carryover/takeover_panes.h"

#include <algorithm>

#include "data/records/master_rows.h"
#include "draw2d/skin/skin_format.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "unitdev/carryover/takeover_scene.h"
#include "ui/providers/list_rows.h"

namespace {

constexpr uint16_t kTakeoverOpaque = 255;
constexpr uint16_t kTakeoverFaded = 128;
constexpr uint16_t kTakeoverFull = 256;
constexpr uint32_t kTakeoverFullTint = 0xff80ff80u;
constexpr int32_t kTakeoverSlotsPerColumn = 13;
constexpr int32_t kTakeoverCategoryIcons = 5;
constexpr int kTakeoverRowFrameType = skinfmt::kTableText;
// The list rows stand 0.089 apart (normalised, 2 per screen height), as the pointer bands do.
constexpr float kTakeoverDefaultRowPitch = 0.089f;

// The row pitch the list pane used, for the cursor pane.
float g_takeoverRowPitch = kTakeoverDefaultRowPitch;

// A candidate text, or the empty text for none.
const char* CarryPaneText(const char* text) { return text != nullptr ? text : ""; }
int32_t g_takeoverFixedA[4] = {1, 1, 1, 1};
int32_t g_takeoverFixedB[4] = {1, 1, 25, 1};

// Runs `draw` with the alpha (and, with `tint`, the colour override) set; the draw parameters put back.
template <typename Draw>
void WithLook(PaneDrawContext& ctx, uint16_t alpha, bool tint, Draw draw) {
    // Without a draw parameter the draw itself is skipped too, not just the look.
    DrawParam* param = ctx.Param();
    if (param == nullptr) return;
    // The whole parameter is saved, so flags and colour set here, and whatever else the draw
    // changes in it, are undone together.
    const DrawParam saved = *param;
    param->alpha = alpha;
    param->flags |= drawflag::kAlpha;
    if (tint) {
        param->colorOverride = kTakeoverFullTint;
        param->flags |= drawflag::kColorOverride;
    }
    draw();
    *param = saved;
}

int32_t CategoryIconState(const TakeoverCandidate& candidate) {
    // Categories 0 to 4 become icon states 1 to 5, and state 0 stands for no row or a category
    // outside that range: 2 gives 3, while 7 gives 0.
    const int32_t category = candidate.row != nullptr ? candidate.row->displayValue : -1;
    return category >= 0 && category < kTakeoverCategoryIcons ? category + 1 : 0;
}

// What both windows draw; `editing` is the count editor's look.
void DrawTakeoverPage(SkinRecord cell, DrawParam* param, bool editing) {
    const TakeoverScene& scene = GetTakeoverScene();
    const auto& c = scene.cursor;
    PaneDrawContext ctx(cell, param);
    // The tabs: the current one opaque, the others faded.
    WithLook(ctx, kTakeoverFull, false, [&] { ctx.DrawElementWithValue(0, 0, 0); });
    for (int32_t tab = 0; tab < kTakeoverTabCount; ++tab) {
        const uint16_t alpha = tab == c.tab ? kTakeoverOpaque : kTakeoverFaded;
        WithLook(ctx, alpha, false, [&] { ctx.DrawElementWithValue(tab, 0, tab + 1); });
    }
    if (c.current != nullptr) ctx.DrawText(CarryPaneText(c.current->description), 0, 0, false);
    ctx.DrawImage(0, 1, false);
    WithLook(ctx, c.total == 0 ? kTakeoverFaded : kTakeoverFull, false, [&] { ctx.DrawImage(0, 2, false); });
    // Both numbers take the tint once the total reaches the limit, for example 10 of 10.
    const bool full = c.total == c.limit;
    WithLook(ctx, kTakeoverFull, full, [&] {
        DrawPaneNumber(ctx, c.total, 0);
        DrawPaneNumber(ctx, c.limit, 1);
    });

    // The page's rows, one row pitch apart.
    const DrawParam start = *param;
    g_takeoverRowPitch = kTakeoverDefaultRowPitch;
    const int32_t first = c.page * kTakeoverRowsPerPage;
    for (int32_t row = 0; row < kTakeoverRowsPerPage && first + row < c.candidateCount; ++row) {
        const TakeoverCandidate* candidate = scene.list[static_cast<size_t>(first + row)];
        // The list is filled from the front and its tail is null, so the first null ends the page.
        if (candidate == nullptr) break;
        // In the editor only the cursor's row stays opaque, because c.y does not move while a
        // count is edited.
        const uint16_t alpha = editing && row != c.y ? kTakeoverFaded : kTakeoverOpaque;
        WithLook(ctx, alpha, false, [&] {
            ctx.DrawText(CarryPaneText(candidate->name), 1, 0, false);
            ctx.DrawImage(CategoryIconState(*candidate), 3, false);
            // The row frame: text sub-part 2 drawn as the skin holds it.
            if (KZT_Skin* skin = ctx.Skin()) {
                skin->DrawSubPart(skin->FindSubPart(ctx.Part(), kTakeoverRowFrameType, 2), 0, param, nullptr);
            }
            DrawPaneNumber(ctx, candidate->free, 2);
            DrawPaneNumber(ctx, candidate->chosen, 3);
        });
        // The step down stands outside the WithLook call, which would put the old y back.
        param->y += g_takeoverRowPitch;
    }
    *param = start;

    // The selection, in columns of 13 slots.
    for (int32_t slot = 0; slot < kTakeoverSelectionSlots; ++slot) {
        const int32_t column = slot / kTakeoverSlotsPerColumn;
        const TakeoverCandidate* chosen = scene.selection[static_cast<size_t>(slot)];
        // y is worked out from the start position instead of being added up, since a new column
        // begins at the top again. Slot 15 is column 1, row 2, so it lies 2 * 0.089 = 0.178 below
        // the start and uses text 4 and number 5.
        param->y = start.y + g_takeoverRowPitch * static_cast<float>(slot % kTakeoverSlotsPerColumn);
        if (chosen == nullptr) {
            ctx.DrawText("Com_Bar11", column + 3, 0, true);
            continue;
        }
        // The part being counted stays in the selection even at count 0, because the selection is
        // updated only when the editor closes.
        const bool counted = chosen == c.current;
        WithLook(ctx, editing && !counted ? kTakeoverFaded : kTakeoverOpaque, false, [&] {
            ctx.DrawText(CarryPaneText(chosen->name), column + 3, 0, false);
            if (editing && !counted) {
                ctx.DrawNumberBlankZero(chosen->chosen, column + 4);
            } else {
                DrawPaneNumber(ctx, chosen->chosen, column + 4);
            }
        });
    }
    *param = start;

    if (TakeoverPageCount() > 1) ctx.DrawElementWithPair(c.page, TakeoverPageCount(), 0, 6);
    ctx.DrawText(editing ? "Takeover_Notice_10" : "Takeover_Notice_09", 0, 0, true);
    // The first number counts from zero, as the page number above does: 3 chosen of 5 reachable is
    // passed as 2 and 5.
    if (editing && c.current != nullptr) ctx.DrawElementWithPair(c.current->chosen - 1, TakeoverReachableCount(), 0, 7);
}

}  // namespace

void DrawTakeoverListPane(SkinRecord cell, DrawParam* param) { DrawTakeoverPage(cell, param, false); }

void DrawTakeoverEditPane(SkinRecord cell, DrawParam* param) { DrawTakeoverPage(cell, param, true); }

void DrawTakeoverCursorPane(SkinRecord cell, DrawParam* param) {
    const auto& c = GetTakeoverScene().cursor;
    // With no rows, or once the exit window is current, there is nothing for the cursor to point
    // at.
    if (IsTakeoverExitCurrent() || c.candidateCount == 0) return;
    DrawListImageShifted(cell, param, c.y, g_takeoverRowPitch);
}

void DrawTakeoverFixedPane(SkinRecord cell, DrawParam* param) {
    PaneDrawContext ctx(cell, param);
    ctx.DrawElementWithData(g_takeoverFixedA, 0, 0);
    ctx.DrawElementWithData(g_takeoverFixedB, 0, 1);
}

// The two tables differ only in entry 1, the page itself. The extern declarations in the header
// give these const arrays external linkage, so that include has to stay.
const SkinCallback kTakeoverListPanes[4] = {nullptr, DrawTakeoverListPane, DrawTakeoverCursorPane,
                                            DrawTakeoverFixedPane};
const SkinCallback kTakeoverEditPanes[4] = {nullptr, DrawTakeoverEditPane, DrawTakeoverCursorPane,
                                            DrawTakeoverFixedPane};
