// The branch panel's element 1: the current list's title and the entries of its current page in two columns of ten,
// each row with its face, packed element (not in the leave list), name and four images; and the panel's end routine.
#include <cstdint>

#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "script/branch_panel.h"
#include "data/providers/sys_text.h"

namespace {

constexpr int32_t kRowsPerColumn = 10;
constexpr int32_t kColumns = 2;
constexpr uint32_t kPackedFlag = 0x10000000u;
constexpr const char* kNoPilotKey = "BTKW_DISPNAME_NOPILOT";

// The value travels in userData. The whole parameter block is restored afterwards, so neither the
// value nor the added flags reach the next element of the row.
void ValueElement(KZT_Skin& skin, SkinRecord part, int n, int32_t value, DrawParam* param, uint32_t flags) {
    const DrawParam saved = *param;
    param->userData = skinprog::WordData(value);
    param->flags |= flags;
    skin.DrawSubPart21(0, part, n, param);
    *param = saved;
}

// (first << 16) | low 16 bits of the second, a negative second counting as 0.
int32_t PackedValue(const BranchPanelRow& row) {
    const uint32_t second = row.packedSecond < 0 ? 0u : static_cast<uint32_t>(row.packedSecond) & 0xFFFFu;
    // A first of 120 and a second of 95 give 0x0078005F. Both are cut to 16 bits, so a second of
    // 65541 counts as 5.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(row.packedFirst)) << 16 | second);
}

// The part's elements come in pairs, one per column, and column (0 or 1) picks within the pair:
// values 0/1 and 2/3, images 0/1 up to 8/9. Texts start at 1 because text 0 is the list's title.
void DrawRow(KZT_Skin& skin, SkinRecord part, int column, const BranchPanelRow& row, bool leaveList,
             DrawParam* param) {
    if (row.face != -1) ValueElement(skin, part, column, row.face, param, 0);
    if (!leaveList) ValueElement(skin, part, column + 2, PackedValue(row), param, kPackedFlag);
    const char* name = row.pilotId == -1 ? GetSysText(kNoPilotKey, 0) : row.name;
    if (name != nullptr) skin.DrawTextSubPart(name, part, column + 1, param, 0);
    skin.DrawImageSubPart(0, part, column, param);
    if (row.mark == 1) skin.DrawImageSubPart(0, part, column + 2, param);
    if (row.mark == 2) skin.DrawImageSubPart(0, part, column + 4, param);
    skin.DrawImageSubPart(row.status, part, column + 6, param);
    // A second status outside 0 to 2 is drawn as 0, while the first status is passed on unchecked.
    const int32_t second = row.secondStatus >= 0 && row.secondStatus <= 2 ? row.secondStatus : 0;
    skin.DrawImageSubPart(second, part, column + 8, param);
}

}  // namespace

void DrawBranchPanelColumns(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || !skin->IsBound() || record == nullptr || param == nullptr ||
        record[14] != skinfmt::kTablePartGroup) {
        return;
    }
    SkinRecord part = skin->GetSubPartTarget(record);
    const auto* panel = static_cast<const KZT_UIT_BranchPanel*>(param->userData);
    if (part == nullptr || panel == nullptr) return;
    const int32_t list = panel->currentEntry;
    // This check must come before list is used as an index for the title, the rows and the counts.
    if (list < 0 || list >= kBranchEntryCount) return;
    const DrawParam saved = *param;
    if (const char* title = GetSysText(kBranchPanelTitles[list], 0)) skin->DrawTextSubPart(title, part, 0, param, 0);
    const BranchPanelRow* rows = panel->rows[list];
    const int32_t count = panel->counts[list];
    const bool leaveList = list == kBranchEntryLeave;
    for (int column = 0; column < kColumns && rows != nullptr; ++column) {
        // The second column starts again at the top. x stays as it is, since the column's own
        // elements are used for the sideways place.
        param->y = saved.y;
        for (int32_t r = 0; r < kRowsPerColumn; ++r) {
            // On page 0, row 3 of the second column is entry 13. The break leaves only the inner
            // loop, but if the first column runs out the second stops at its first row too.
            const int32_t index = panel->page * kBranchRowsPerPage + column * kRowsPerColumn + r;
            if (index >= count) break;
            DrawRow(*skin, part, column, rows[index], leaveList, param);
            param->y += panel->rowStep;
        }
    }
    *param = saved;
}

int32_t BranchPanelEnd() { return 1; }
