// What the pilot page and its help windows draw: every pane reads the status screen's pilot display record and
// state, and computes nothing of its own.
#include "draw2d/skin/skin_format.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/status/status_pane_lines.h"
#include "unitdev/status/status_pages.h"

#include <array>

namespace {

// Four columns of 8 give 32 places. DrawStatusSkillLines also stops at kPilotSkillSlotCount, so
// the last column ends early when there are fewer skills than places.
constexpr int kSkillsPerColumn = 8;
constexpr int kSkillColumns = 4;
// The design pixels of a row of the pilot help's two columns, and of the skill list.
constexpr float kPilotHelpSkillRow = 48.0f;
// Row heights for the cursor bars, while the text itself advances by the skin's line pitch. The
// two must agree, or the bar drifts away from its line further down the list.
constexpr float kPilotHelpSpiritRow = 64.0f;
constexpr float kSkillListRow = 48.0f;
// The page shows stat 0, 1, 3, 2, 4, 5 in numbers 1 to 6.
constexpr int kStatOrder[6] = {0, 1, 3, 2, 4, 5};
// Spirit lines stand wider apart than the pane's own pitch: a line pitch of 30 becomes 48.
constexpr float kSpiritLinePitchScale = 1.6f;
constexpr int32_t kTacOptionMaxWill = 7;
constexpr uint32_t kSkillMarkFlag = 0x200;
constexpr uint32_t kNoStatFlag = 0x10000;

const PilotDisplayRecord& Pilot() { return GetStatusScreenState().pilotRecord; }

// Guards the reads through pilot->definition. A pilot object can be present while either of its
// two pointers is null.
bool HasDataAndDefinition(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr && pilot->definition != nullptr;
}

}  // namespace

// Draws slots first to first + count - 1 downwards from the current param position, as text
// sub-part n. It works by changing the caller's param, so y and the colour are put back at the end
// and the caller can draw its next column from the same top. A null param draws nothing.
void DrawStatusSkillLines(PaneDrawContext& ctx, int first, int count, int n) {
    DrawParam* param = ctx.Param();
    if (param == nullptr) return;
    const float top = param->y;
    const uint32_t flags = param->flags;
    const uint32_t colour = param->colorOverride;
    ctx.SetTextElement(n);
    // Two bounds: the caller's count and the size of the slot array. A column that asks for more
    // slots than are left just ends early.
    for (int slot = first; slot < first + count && slot < kPilotSkillSlotCount; ++slot) {
        const SlotTextRecord& skill = Pilot().skills[static_cast<std::size_t>(slot)];
        param->colorOverride = SkillLineColour(skill);
        // The mark flag is added for one DrawText and taken off right after it, so it doesn't leak
        // into what the caller draws next.
        if (GetStatusScreenState().skillMark != 0) param->flags |= kSkillMarkFlag;
        ctx.DrawText(skill.title.c_str(), n, 0, false);
        param->flags = flags;
        param->y += ctx.linePitch;
    }
    param->colorOverride = colour;
    param->y = top;
}

// Image 1 shows when the first base stat is 0 or when the chosen and the shown object differ.
// Otherwise image 0 shows if the related list has entries, and nothing if it is empty. The order
// matters: a filled list has no effect once the first test has picked image 1.
void DrawStatusRelationMark(PaneDrawContext& ctx, int image) {
    const StatusScreenState& s = GetStatusScreenState();
    const PilotObject* pilot = Pilot().pilot;
    if (!HasDataAndDefinition(pilot)) return;
    if (!(pilot->definition->baseStats[0] != 0 && s.chosen == s.shown)) {
        ctx.DrawImage(1, image, false);
    } else if (s.relatedList.Count() > 0) {
        ctx.DrawImage(0, image, false);
    }
}

namespace {

// The 30 skill names in four columns of 8 (text sub-parts 0 to 3).
void DrawSkillColumns(PaneDrawContext& ctx) {
    // Column 2 starts at slot 16 and column 3 at slot 24. All four can use the same param because
    // DrawStatusSkillLines restores y after each.
    for (int column = 0; column < kSkillColumns; ++column) {
        DrawStatusSkillLines(ctx, column * kSkillsPerColumn, kSkillsPerColumn, column);
    }
}

// The offset is counted from the bar's own place in the skin: row 0 stays there, and row 2 with 48
// pixels a row moves it down by 96.
void DrawCursorBar(SkinRecord subPart, DrawParam* param, int32_t row, float designPixels) {
    DrawStatusCursorBar(subPart, param, 0.0f, static_cast<float>(row) * designPixels);
}

void PilotFramePane(SkinRecord subPart, DrawParam* param) {
    const StatusScreenState& s = GetStatusScreenState();
    const PilotDisplayRecord& record = Pilot();
    PaneDrawContext ctx(subPart, param);
    ctx.DrawText(record.fullName.c_str(), 0, 0, false);
    ctx.DrawIdElement(record.pilot, 0, 0);
    DrawStatusRelationMark(ctx, 0);
    // Ranks count from 1 and images from 0, so rank 1 draws image 0. Rank 0 means no image, and
    // without the test it would ask for image -1.
    if (record.killRank > 0) ctx.DrawImage(record.killRank - 1, 1, false);
    ctx.DrawElementOrNone(record.killCount, 0, 1);
    DrawPaneNumber(ctx, record.level, 0);
    DrawPaneNumber(ctx, record.will, 1);
    // Colour 2 marks a maximum will while the squad has the option active; colour 0 is used
    // otherwise.
    ctx.DrawNumberColoured(record.maxWill, IsTacOptionActiveOnTag(s.squad, kTacOptionMaxWill) ? 2 : 0, 2);
    // With a maximum of 0 the current value is shown as 0 too, whatever the record holds.
    DrawPaneNumber(ctx, record.maxSp == 0 ? 0 : record.sp, 4);
    DrawPaneNumber(ctx, record.maxSp, 5);
    DrawPaneNumber(ctx, record.expToNextLevel, 6);
    DrawPaneNumber(ctx, record.experience, 7);
}

void PilotPanelPane(SkinRecord subPart, DrawParam* param) {
    const PilotDisplayRecord& record = Pilot();
    PaneDrawContext ctx(subPart, param);
    ctx.DrawImage(0, 0, record.ability.state != 0);
    ctx.DrawText(record.ability.title.c_str(), 2, 0, false);
    // The cast is needed because the record is read through a const reference and the call takes a
    // mutable pointer.
    ctx.DrawElementWithData(const_cast<uint8_t*>(record.terrainRanks.data()), 0, 0);
    DrawStatusSkillLines(ctx, 0, kSkillsPerColumn, 0);
    // The spirit block writes to param directly, so it needs the null test that the ctx calls
    // around it do without.
    if (record.pilot != nullptr && param != nullptr) {
        std::array<StatusTextLine, kSpiritSlotViewCount> lines{};
        const int32_t count = CollectSpiritLines(record.spirits, lines);
        ctx.SetTextElement(3);
        const float pitch = ctx.linePitch * kSpiritLinePitchScale;
        const float top = param->y;
        const uint16_t alpha = param->alpha;
        const uint32_t flags = param->flags;
        ctx.BeginDim();
        param->flags |= drawflag::kAlpha;
        KZT_Skin* skin = ctx.Skin();
        // Looked up once, before the loop. If the skin or the sub-part is missing, the lines are
        // still drawn, only without their backing.
        const SkinRecord lineBack = skin != nullptr ? skin->FindSubPart(ctx.Part(), skinfmt::kTableText, 3) : nullptr;
        for (int32_t i = 0; i < count; ++i) {
            // Each line carries its own alpha, which is why the alpha flag is set for the whole
            // loop. The backing is drawn before the text so that the text lies over it.
            param->alpha = lines[static_cast<std::size_t>(i)].alpha;
            if (lineBack != nullptr) skin->DrawSubPart(lineBack, 0, param, nullptr);
            ctx.DrawText(lines[static_cast<std::size_t>(i)].text, 1, 0, false);
            ctx.DrawNumberBlankZero(lines[static_cast<std::size_t>(i)].value, 0);
            param->y += pitch;
        }
        ctx.EndDim();
        // The stat numbers below use the same param, so position, alpha and flags must be back to
        // their entry values here.
        param->y = top;
        param->alpha = alpha;
        param->flags = flags;
    }
    const uint32_t flags = param != nullptr ? param->flags : 0;
    // One test on stat 0 decides the flag for all six numbers, not for each number by its own
    // value.
    if (param != nullptr && record.stats.stats[0] == 0) param->flags |= kNoStatFlag;
    for (int i = 0; i < 6; ++i) {
        // The order is applied to the value and to its change alike, which keeps them paired: i =
        // 2 draws stat 3 with change 3 in number 3.
        ctx.DrawNumberSigned(record.stats.stats[kStatOrder[i]], record.stats.changes[kStatOrder[i]], i + 1);
    }
    if (param != nullptr) param->flags = flags;
}

void PilotHeroPane(SkinRecord subPart, DrawParam* param) {
    const PilotDisplayRecord& record = Pilot();
    // A negative setting leaves the whole pane empty; 0 is a valid value and is drawn.
    if (record.heroSetting < 0) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawImage(0, 0, false);
    ctx.DrawElementWithValue(record.heroSetting, 0, 0);
}

void PilotSkillListPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    DrawSkillColumns(ctx);
}

// Unlike the page, this walks the spirit slots straight from the record without
// CollectSpiritLines. Slot i therefore lands on line i, which the help cursor's row relies on.
void PilotHelpListPane(SkinRecord subPart, DrawParam* param) {
    const PilotDisplayRecord& record = Pilot();
    PaneDrawContext ctx(subPart, param);
    DrawStatusSkillLines(ctx, 0, kSkillsPerColumn, 0);
    if (param == nullptr) return;
    ctx.SetTextElement(1);
    const float top = param->y;
    for (const SlotTextRecord& spirit : record.spirits) {
        ctx.DrawText(spirit.title.c_str(), 1, 0, false);
        param->y += ctx.linePitch;
    }
    param->y = top;
}

}  // namespace

// The item's three texts are shown only in column 1 and with an item set. In the other cases the
// cursor's label is drawn, so a null helpItem is never followed.
void DrawStatusHelpTextOrItem(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    PaneDrawContext ctx(subPart, param);
    if (cursor.Column() == 1 && cursor.helpItem != nullptr) {
        ctx.DrawImage(0, 0, false);
        ctx.DrawImage(0, 1, false);
        ctx.DrawText(cursor.helpItem->description.c_str(), 0, 0, false);
        ctx.DrawText(cursor.helpItem->third.c_str(), 1, 0, false);
        ctx.DrawText(cursor.helpItem->fourth.c_str(), 2, 0, false);
    } else {
        ctx.DrawText(cursor.label.c_str(), 0, 0, false);
    }
}

namespace {

// This bar and the spirit bar are separate panes that test opposite columns, so at most one of
// them shows.
void PilotHelpSkillBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    if (cursor.Column() == 0) DrawCursorBar(subPart, param, cursor.Row(), kPilotHelpSkillRow);
}

void PilotHelpSpiritBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    if (cursor.Column() == 1) DrawCursorBar(subPart, param, cursor.Row(), kPilotHelpSpiritRow);
}

// The column is a template argument because a pane is registered as a plain function and has no
// other way to learn which column it serves.
template <int Column>
void SkillListBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = GetStatusScreenState().helpCursor;
    if (cursor.Column() == Column) DrawCursorBar(subPart, param, cursor.Row(), kSkillListRow);
}

void HelpTextPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawText(GetStatusScreenState().helpCursor.label.c_str(), 0, 0, false);
}

}  // namespace

void DrawStatusHelpElements(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawElementWithValue(0, 0, 0);
    ctx.DrawElementWithValue(26, 0, 1);
}

// Takes seven pane numbers in a row, from first to first + 6. The four bars must stay in column
// order, since each one answers to a single cursor column.
void RegisterStatusSkillListPanes(int32_t window, int32_t first) {
    SetStatusPane(window, first, PilotSkillListPane);
    SetStatusPane(window, first + 1, HelpTextPane);
    SetStatusPane(window, first + 2, SkillListBar<0>);
    SetStatusPane(window, first + 3, SkillListBar<1>);
    SetStatusPane(window, first + 4, SkillListBar<2>);
    SetStatusPane(window, first + 5, SkillListBar<3>);
    SetStatusPane(window, first + 6, DrawStatusHelpElements);
}

void RegisterPilotStatusPanes() {
    SetStatusPane(statuswin::kPilot, 1, PilotFramePane);
    SetStatusPane(statuswin::kPilotA, 1, PilotPanelPane);
    SetStatusPane(statuswin::kPilotA, 3, PilotHeroPane);
    SetStatusPane(statuswin::kPilotB, 1, PilotSkillListPane);
    SetStatusPane(statuswin::kHelpPilot, 1, PilotHelpListPane);
    SetStatusPane(statuswin::kHelpPilot, 2, DrawStatusHelpTextOrItem);
    SetStatusPane(statuswin::kHelpPilot, 3, PilotHelpSkillBar);
    SetStatusPane(statuswin::kHelpPilot, 4, PilotHelpSpiritBar);
    SetStatusPane(statuswin::kHelpPilot, 5, DrawStatusHelpElements);
    // Panes 1 to 5 are taken above, so the list starts at 7 here and fills 7 to 13. The two back
    // windows hold nothing else from this function and start at 1.
    RegisterStatusSkillListPanes(statuswin::kHelpPilot, 7);
    RegisterStatusSkillListPanes(statuswin::kHelpPilotBack, 1);
    RegisterStatusSkillListPanes(statuswin::kHelpUnitBack, 1);
}
