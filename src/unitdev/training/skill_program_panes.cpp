// The panes of the skill-program scene. They read the scene's cursor object and its pilot display record only.
#include "unitdev/training/skill_program_panes.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "data/records/unit_objects.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/providers/text_table.h"
#include "unitdev/rules/skill_program_tables.h"
#include "unitdev/training/action_glyph.h"
#include "unitdev/training/skill_program_scene.h"

namespace pelk::scene::skillprogram::panes {
namespace {

namespace sp = pelk::scene::skillprogram;

// Draws the sub-parts of the two skill-program layouts and of the develop dialog: title or
// description, header, entry list, current and predicted pilot values, count box and cost figures.
// The three tables at the end map a callback number to its function. The panes hold no state of
// their own: they read the scene's cursor object, and many test which window is current to choose
// between bright, dim or nothing. They place repeated lines by moving the pen in DrawParam, and
// the body helpers put it back so the next block starts from the same origin.
constexpr float kDesignHeight = 720.0f;
constexpr float kRowPitch = 48.0f;
constexpr float kStatPitch = 72.0f;
constexpr float kTerrainPitch = 120.0f;
constexpr float kColumnPitch = 400.0f;
constexpr int32_t kStatLines = 6;
constexpr int32_t kTerrainLines = 4;
// 3 columns of 10 rows cover the 30 skill slots of the pilot record; the slot loop indexes the
// record with their product, so the two must change together.
constexpr int32_t kSkillColumns = 3;
constexpr int32_t kSkillRows = 10;
// Equals the default terrain rank of a cleared pilot record; a terrain line without a new rank
// shows the mark for this value.
constexpr int32_t kNoRank = 5;
constexpr uint8_t kNewFigureColour = 4;
constexpr uint8_t kUnknownSkillColour = 1;
// The stat kinds in line order.
constexpr std::array<int32_t, kStatLines> kStatLineKinds = {0, 1, 3, 2, 4, 5};

sp::LocalInfo& Info() { return sp::GetLocalInfo(); }
SceneWindowSet& Windows() { return sp::GetWindows(); }
// The three windows of a layout stand in the order tab, list, count, starting at ModeWindow(), so
// the offsets 1 and 2 work for either mode.
bool TabCurrent() { return Windows().Current() == Info().ModeWindow(); }
bool ListCurrent() { return Windows().Current() == Info().ModeWindow() + 1; }
bool CountCurrent() { return Windows().Current() == Info().ModeWindow() + 2; }
bool DialogCurrent() { return Windows().IsCurrent(kSkillProgramDevelopWindow); }
int32_t SelectedKind() { return Info().selectedEntry != nullptr ? Info().selectedEntry->kind : kSkillProgramNoKind; }
// Gives -1 for a kind outside the table, which includes having no selection, so callers can
// compare with 0 without checking the kind first.
int32_t StockOfKind(int32_t kind) {
    return kind >= 0 && kind < kSkillProgramKinds ? GetGameProgress().skillPrograms[kind].stock : -1;
}
// Turns pixels of the 720-high design into skin units, where the full height is 2: a 48 pixel row
// becomes 96 / 720 = 0.133. Horizontal column steps use it too, so both axes share one scale.
float Down(float pixels) { return 2.0f * pixels / kDesignHeight; }
int32_t StatLineOf(int32_t kind) {
    const auto* at = std::find(kStatLineKinds.begin(), kStatLineKinds.end(), kind);
    return at != kStatLineKinds.end() ? static_cast<int32_t>(at - kStatLineKinds.begin()) : -1;
}
// Kinds 6 to 9 belong to the four terrain lines, so kind - 6 is the line number.
bool IsTerrainKind(int32_t kind) { return kind >= 6 && kind <= 9; }

// The count box: "x" and the count with at least two digits, arrows while it may still move.
void DrawCountBox(PaneDrawContext& ctx) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "x%02d", static_cast<int>(Info().chosenCount));
    ctx.DrawText(text.data(), 0, 0, false);
    if (Info().chosenCount > 1) ctx.DrawImage(0, 1, true);
    if (Info().chosenCount < Info().maximumCount) ctx.DrawImage(0, 0, true);
}

void MovePen(DrawParam* param, float dx, float dy) {
    param->x += dx;
    param->y += dy;
}

// ---- Shared panes 1..5, 8, 9 and 12 ----

void PaneNoSelectionImages(SkinRecord sub, DrawParam* param) {
    // The opposite condition to PaneDescription: these images and the title stand in until an
    // entry is selected, and return when Cancel in the list clears the selection.
    if (Info().selectedEntry != nullptr) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawImage(0, 0, false);
    ctx.DrawImage(0, 1, false);
}

void PaneTitle(SkinRecord sub, DrawParam* param) {
    if (Info().selectedEntry != nullptr) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawImage(0, 0, false);
    ctx.DrawShiftedImage(0, 0.0f);
    ctx.DrawText(Info().titles[Info().mode == 1 ? 1 : 0], 0, 0, false);
}

void PaneDescription(SkinRecord sub, DrawParam* param) {
    const SkillProgramInfo* s = Info().selectedEntry;
    if (s == nullptr) return;
    std::array<char, 512> joined{};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const char* line = s->lines[i] != nullptr ? s->lines[i] : "";
        const int written = std::snprintf(joined.data() + at, joined.size() - at, i == 0 ? "%s" : "\n%s", line);
        if (written < 0) break;
        // snprintf returns the length it wanted to write, not what fitted. With 500 characters
        // used and 40 more wanted, 11 fit and the offset would become 540; the clamp stops it at
        // 511, so the remaining size never drops below the one byte for the terminator.
        at = std::min(joined.size() - 1, at + static_cast<std::size_t>(written));
    }
    PaneDrawContext ctx(sub, param);
    ctx.DrawText(joined.data(), 0, 0, false);
}

int32_t HeaderTabState() {
    if (TabCurrent()) return 0;
    // Image 1 needs at least one program in stock; a stock of 0 and the -1 of an unknown kind both
    // take image 2.
    if (ListCurrent()) return StockOfKind(SelectedKind()) > 0 ? 1 : 2;
    return 3;
}

void PaneHeader(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const PilotDisplayRecord& record = Info().pilotRecord;
    ctx.DrawImage(HeaderTabState(), 0, false);
    ctx.DrawIdElement(record.pilot, 0, 0);
    ctx.DrawText(record.displayName.c_str(), 0, 0, false);
    DrawPaneNumber(ctx, record.level, 0);
    DrawPaneNumber(ctx, record.maxSp, 1);
    DrawPaneNumber(ctx, GetChips(), 2);
}

void PaneListCursor(SkinRecord sub, DrawParam* param) {
    if (!ListCurrent()) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(Info().row, Down(kRowPitch));
}

void PaneDialogPart(SkinRecord sub, DrawParam* param) {
    if (!DialogCurrent()) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(0, 0.0f);
}

void PaneDialogFigures(SkinRecord sub, DrawParam* param) {
    if (!DialogCurrent()) return;
    PaneDrawContext ctx(sub, param);
    const int32_t tacp = GetChips();
    const int32_t cost = GetSkillProgramDevelopCost();
    const char* colon = TextTable::GetLine("Com_Colon", 0, {});
    DrawPaneNumber(ctx, tacp, 0);
    DrawPaneNumber(ctx, cost, 1);
    // The distance has no sign, so the third figure is what would be left when the cost is covered
    // and what is lacking when it is not.
    DrawPaneNumber(ctx, SkillProgramDevelopDistance(tacp, cost), 2);
    for (int i = 0; i < 3; ++i) ctx.DrawText(colon, i, 0, false);
}

// The skin part the sub-part names, with the glyph record {1, 1, 0, 1} (the Ok action).
void PaneNamedPart(SkinRecord sub, DrawParam* param) { DrawActionGlyph(sub, param, 0, kActionOk); }

// ---- List rows (pane 6, both layouts) ----

void DrawListRows(PaneDrawContext& ctx, DrawParam* param) {
    const sp::LocalInfo& c = Info();
    const float baseY = param->y;
    for (int32_t r = 0; r < c.rowsOnPage; ++r) {
        const int32_t index = c.listPage * kSkillProgramRowsPerPage + r;
        if (index >= c.entryCount) break;
        const SkillProgramInfo* entry = c.entries[static_cast<std::size_t>(index)];
        const int32_t stock = StockOfKind(entry->kind);
        // Outside the list and count windows each row stays dim. In the list a row is bright only
        // if it can be taught now, with room on the pilot and stock at hand; while counting, only
        // the selected row is bright.
        bool dim = true;
        if (ListCurrent()) dim = entry->room <= 0 || stock <= 0;
        else if (CountCurrent()) dim = entry != c.selectedEntry;
        param->y = baseY - Down(kRowPitch) * static_cast<float>(r);
        if (dim) ctx.BeginDim();
        ctx.DrawImage(0, 2, false);
        ctx.DrawText(GetSkillProgramName(entry->kind), 1, 0, false);
        // An entry with room but no stock keeps a dim name and gets a bright stock figure. EndDim
        // runs again below, and also on rows that never began dimming, so the calls are not strict
        // pairs.
        if (ListCurrent() && entry->room > 0) ctx.EndDim();
        // An unknown kind reports a stock of -1, which is shown as 0.
        DrawPaneNumber(ctx, std::max(stock, 0), 3);
        ctx.EndDim();
    }
    param->y = baseY;
}

// ---- Pane 6, parameter layout ----

void DrawStatLines(PaneDrawContext& ctx, DrawParam* param) {
    const sp::LocalInfo& c = Info();
    const int32_t selectedLine = CountCurrent() ? StatLineOf(SelectedKind()) : -1;
    const float baseY = param->y;
    for (int32_t line = 0; line < kStatLines; ++line) {
        const int32_t kind = kStatLineKinds[static_cast<std::size_t>(line)];
        SkillProgramPair pair{};
        const int32_t level = GetPilotSkillProgramLevel(c.pilotRecord.pilot, kind, pair);
        const int32_t bonus = GetSkillProgramStepTotal(kind, level);
        // The table numbers the raised stat from 1, while the record's array starts at 0.
        const auto stat = static_cast<std::size_t>(kSkillProgramKindTable[static_cast<std::size_t>(kind)].raises - 1);
        const int32_t current = c.pilotRecord.stats.stats[stat];
        param->y = baseY - Down(kStatPitch) * static_cast<float>(line);
        DrawPaneNumber(ctx, current, 4);
        if (line == selectedLine) {
            const int32_t next = SkillProgramNewStat(current, kind, c.chosenCount);
            ctx.BeginTextOverride(kNewFigureColour);
            DrawPaneNumber(ctx, next, 5);
            // The gain is taken from the clamped result, not from the step total: with 398 now and
            // a step total of 5, the new value is 400 and the gain shown is 2. The new total bonus
            // below uses the same difference.
            DrawPaneNumber(ctx, next - current, 6);
            DrawPaneNumber(ctx, bonus + next - current, 7);
            ctx.EndTextOverride();
        } else {
            ctx.BeginDim();
            // Blanks hold the places of the new value and the gain, so only the selected line
            // shows a prediction.
            ctx.DrawNumberBlank(0, 5);
            ctx.DrawNumberBlank(0, 6);
            DrawPaneNumber(ctx, bonus, 7);
            ctx.EndDim();
        }
        ctx.DrawText(TextTable::GetLine("Com_Parentheses", 0, {}), 2, 0, false);
        ctx.DrawText(TextTable::GetLine("Com_Slash", 0, {}), 3, 0, false);
    }
    param->y = baseY;
}

void DrawTerrainLines(PaneDrawContext& ctx, DrawParam* param) {
    const sp::LocalInfo& c = Info();
    const int32_t kind = SelectedKind();
    const int32_t selected = CountCurrent() && IsTerrainKind(kind) ? kind - 6 : -1;
    const float baseY = param->y;
    for (int32_t line = 0; line < kTerrainLines; ++line) {
        const int32_t rank = c.pilotRecord.terrainRanks[static_cast<std::size_t>(line)];
        param->y = baseY - Down(kTerrainPitch) * static_cast<float>(line);
        ctx.DrawText(GetTerrainAdaptMarkText(rank), 4, 0, false);
        if (line == selected) {
            // Teaching lowers the rank number: rank 3 with a count of 2 shows the mark of rank 1.
            ctx.DrawTextBordered(GetTerrainAdaptMarkText(SkillProgramNewTerrainRank(rank, c.chosenCount)), 5);
        } else {
            ctx.DrawText(GetTerrainAdaptMarkText(kNoRank), 5, 0, false);
        }
    }
    param->y = baseY;
}

// The stat block, the terrain block and the list are drawn in turn from the same pen origin, which
// is why the line helpers must restore param->y before they return.
void PaneParameterBody(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const int32_t kind = SelectedKind();
    const bool statCount = CountCurrent() && StatLineOf(kind) >= 0;
    const bool terrainCount = CountCurrent() && IsTerrainKind(kind);
    for (int i = 0; i < 8; ++i) {
        // While a stat is counted only the first two frame images are drawn, and the image for the
        // selected line replaces the rest. The terrain block below does the same with its own
        // images.
        if (statCount && i > 1) break;
        ctx.DrawImage(0, i, false);
    }
    if (statCount) ctx.DrawImage(1, StatLineOf(kind), false);
    DrawStatLines(ctx, param);
    for (int i = 0; i < 6; ++i) {
        if (terrainCount && i > 1) break;
        ctx.DrawImage(2, i, false);
    }
    if (terrainCount) ctx.DrawImage(3, kind - 6, false);
    DrawTerrainLines(ctx, param);
    const bool lit = ListCurrent() && Info().mode == 0;
    if (!lit) ctx.BeginDim();
    ctx.DrawImage(4, 0, false);
    ctx.DrawImage(4, 1, false);
    ctx.EndDim();
    DrawListRows(ctx, param);
}

// ---- Pane 6, skill layout ----

void PaneSkillBody(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const sp::LocalInfo& c = Info();
    const bool counting = CountCurrent() && c.mode == 1;
    if (!counting) ctx.BeginDim();
    ctx.DrawImage(0, 0, false);
    ctx.EndDim();
    // For a skill entry the code is the slot that the program would use; -1 matches no slot, so
    // nothing is highlighted outside counting.
    const int32_t roomCode = counting && c.selectedEntry != nullptr ? c.selectedEntry->code : -1;
    const float baseX = param->x;
    const float baseY = param->y;
    for (int32_t slot = 0; slot < kSkillColumns * kSkillRows; ++slot) {
        const SlotTextRecord& item = c.pilotRecord.skills[static_cast<std::size_t>(slot)];
        // Slots run down a column before moving right: slot 23 is in column 2, row 3.
        param->x = baseX + Down(kColumnPitch) * static_cast<float>(slot / kSkillRows);
        param->y = baseY - Down(kRowPitch) * static_cast<float>(slot % kSkillRows);
        ctx.BeginDim();
        // skillGroups is filled from the same effective skills, slot by slot, as the record, so
        // one index serves both. Empty slots are not tested.
        const bool unknown =
            item.empty == 0 && IsUnknownSkillProgramId(c.skillGroups[static_cast<std::size_t>(slot)]);
        if (unknown) ctx.BeginTextOverride(kUnknownSkillColour);
        ctx.DrawText(item.title.c_str(), 0, 0, false);
        if (unknown) ctx.EndTextOverride();
        ctx.EndDim();
        // The chosen slot's title is drawn a second time, undimmed, over the dim one.
        if (slot == roomCode) ctx.DrawText(item.title.c_str(), 0, 0, false);
    }
    param->x = baseX;
    param->y = baseY;
    if (!(ListCurrent() && c.mode == 1)) ctx.BeginDim();
    ctx.DrawImage(1, 0, false);
    ctx.EndDim();
    DrawListRows(ctx, param);
}

// ---- Pane 7: the count box ----

void PaneParameterCount(SkinRecord sub, DrawParam* param) {
    if (!CountCurrent()) return;
    const int32_t kind = SelectedKind();
    const int32_t line = StatLineOf(kind);
    PaneDrawContext ctx(sub, param);
    // A kind is either a stat or a terrain kind, so at most one of these moves applies and the box
    // lands on the line being raised.
    if (line >= 0) MovePen(param, 0.0f, -Down(kStatPitch) * static_cast<float>(line));
    if (IsTerrainKind(kind)) MovePen(param, 0.0f, -Down(kTerrainPitch) * static_cast<float>(kind - 6));
    DrawCountBox(ctx);
}

void PaneSkillCount(SkinRecord sub, DrawParam* param) {
    if (!CountCurrent() || Info().selectedEntry == nullptr) return;
    // Keeps a negative code from giving a negative column or row; the box then stands at slot 0.
    const int32_t code = std::max(Info().selectedEntry->code, 0);
    PaneDrawContext ctx(sub, param);
    MovePen(param, Down(kColumnPitch) * static_cast<float>(code / kSkillRows),
            -Down(kRowPitch) * static_cast<float>(code % kSkillRows));
    DrawCountBox(ctx);
}

// ---- Panes 10 and 11 ----

void PaneTerrainMarker(SkinRecord sub, DrawParam* param) {
    const int32_t kind = SelectedKind();
    if (!CountCurrent() || kind < 7 || kind > 9) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(kind - 6, Down(kTerrainPitch));
}

void PaneStatMarker(SkinRecord sub, DrawParam* param) {
    const int32_t line = StatLineOf(SelectedKind());
    if (!CountCurrent() || line < 0) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(line, Down(kStatPitch));
}

void PanePageNumbers(SkinRecord sub, DrawParam* param) {
    const sp::LocalInfo& c = Info();
    // A single page needs neither numbers nor arrows. The arrows below vanish at the first and
    // last page because paging does not wrap.
    if (c.pageCount < 2) return;
    PaneDrawContext ctx(sub, param);
    DrawPaneNumber(ctx, c.listPage + 1, 0);
    ctx.DrawText(TextTable::GetLine("Com_Slash", 0, {}), 0, 0, false);
    DrawPaneNumber(ctx, c.pageCount, 1);
    if (c.listPage < c.pageCount - 1) ctx.DrawImage(0, 0, true);
    if (c.listPage > 0) ctx.DrawImage(0, 1, true);
}

// ---- The develop dialog ----

void DialogCountAndName(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    DrawPaneNumber(ctx, Info().chosenCount, 0);
    ctx.DrawText(GetSkillProgramName(SelectedKind()), 0, 0, false);
    ctx.DrawText(TextTable::GetLine("SklPrg_Check", 0, {}), 1, 0, false);
}

void DialogChoice(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    ctx.DrawImage(Info().Choice(), 0, false);
}

void DialogArrows(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    if (Info().chosenCount < Info().maximumCount) ctx.DrawImage(0, 0, true);
    if (Info().chosenCount > 1) ctx.DrawImage(0, 1, true);
}

}  // namespace
}  // namespace pelk::scene::skillprogram::panes

namespace pelk::scene::skillprogram {

// The position is the callback number the skin uses, so entries must not be reordered; number 0
// has no function.
const SkinCallback kSkillProgramParameterPanes[kSkillProgramPaneCount] = {
    nullptr,
    panes::PaneNoSelectionImages,
    panes::PaneTitle,
    panes::PaneDescription,
    panes::PaneHeader,
    panes::PaneListCursor,
    panes::PaneParameterBody,
    panes::PaneParameterCount,
    panes::PaneDialogPart,
    panes::PaneDialogFigures,
    panes::PaneTerrainMarker,
    panes::PaneStatMarker,
    panes::PaneNamedPart,
};

// Shares the common panes with the parameter table. It differs in the body, the count box and
// numbers 10 and 11, where page numbers replace the terrain marker and nothing replaces the stat
// marker.
const SkinCallback kSkillProgramSkillPanes[kSkillProgramPaneCount] = {
    nullptr,
    panes::PaneNoSelectionImages,
    panes::PaneTitle,
    panes::PaneDescription,
    panes::PaneHeader,
    panes::PaneListCursor,
    panes::PaneSkillBody,
    panes::PaneSkillCount,
    panes::PaneDialogPart,
    panes::PaneDialogFigures,
    panes::PanePageNumbers,
    NoOpPane,
    panes::PaneNamedPart,
};

const SkinCallback kSkillProgramDevelopPanes[4] = {nullptr, panes::DialogCountAndName, panes::DialogChoice,
                                                   panes::DialogArrows};

}  // namespace pelk::scene::skillprogram
