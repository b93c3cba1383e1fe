// The skill-route window's pages, grid moves, input and develop countdown; see skill_route_window.h. Panes 1 to 3
// of the route layouts are the map windows' route callbacks; 4 (the TacP panel) and 5 (the program list) are here.
#include "unitdev/training/skill_route_window.h"

#include <algorithm>
#include <new>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/design_screen.h"
#include "base/memory.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "draw2d/render_state_scope.h"
#include "data/providers/im_resources.h"
#include "ui/key_help.h"
#include "ui/menus/skin_geometry.h"
#include "data/providers/sys_text.h"
#include "unitdev/training/skill_program_scene.h"

namespace skill_route {
namespace {

// kSkillProgramNoKind in the width of a cell's kind. IsEmpty compares against it, so it must stay
// different from the kinds in kTree, 10 to 31.
constexpr int8_t kEmpty = static_cast<int8_t>(kSkillProgramNoKind);
// Update counts this down once a frame, starting with the frame that opens the dialog: 3 to 2,
// then 2 to 1, so the dialog gets its first step in the third Update.
constexpr int32_t kDevelopCountdownFrames = 3;
// The ten parameter kinds make two pages of five and the six special kinds two of three.
constexpr int32_t kParameterRowsPerPage = 5;
constexpr int32_t kSpecialRowsPerPage = 3;
constexpr uint16_t kTopAlpha = 96;
constexpr uint16_t kRowAlphaTop = 64;
constexpr uint16_t kRowAlphaPage = 96;
constexpr uint32_t kRouteClickBit = 1u;
constexpr int32_t kTopFallbackProgram = 18;
// The elements of a program's box that are looked at (a part holds far fewer).
constexpr int kMaxBoxElements = 64;

// The visible cells of kTree read column by column: 18, 24, 25, 29 is the first column. The index
// in this array is also the number of the program's box in the layout, so a new order here needs
// the same order there.
constexpr std::array<int32_t, 22> kTreeKinds = {18, 24, 25, 29, 10, 13, 14, 30, 12, 22, 21,
                                                15, 16, 27, 19, 20, 23, 17, 28, 11, 26, 31};
// These two orders are list rows and box numbers at once: the cursor of page 1 or 2 indexes them
// directly. Together with kTreeKinds they hold the kinds 0 to 37 once each.
constexpr std::array<int32_t, 10> kParameterKinds = {0, 3, 4, 6, 8, 1, 2, 5, 7, 9};
constexpr std::array<int32_t, 6> kSpecialKinds = {37, 35, 36, 33, 32, 34};

struct RoutePage {
    const char* layoutKey;
    const char* descriptionKey;
};
constexpr std::array<RoutePage, kSkillRoutePages> kPages = {{
    {"KZFK_Jikko_YouseiB_Skill", "BTKW_SKILLROUTE_SKILL_DESC"},
    {"KZFK_Jikko_YouseiB_Parameter", "BTKW_SKILLROUTE_PARAM_DESC"},
    {"KZFK_Jikko_YouseiB_Special", "BTKW_SKILLROUTE_SPECIAL_DESC"},
}};

constexpr SkillTreeCell C(int8_t kind) { return {kind, 0}; }
constexpr SkillTreeCell kE = {kEmpty, 0};
// The hidden cell in row 0 repeats kind 10 so that Right from 18 has something to reach. The move
// then lands on the visible cell of kind 10, in row 1. Without the copy, Right from 18 would find
// nothing and stay put.
constexpr std::array<std::array<SkillTreeCell, kSkillTreeColumns>, kSkillTreeRows> kTree = {{
    {C(18), {10, 1}, kE, kE, kE},
    {C(24), C(10), C(12), C(19), C(11)},
    {kE, kE, kE, C(20), kE},
    {kE, C(13), C(22), C(23), C(26)},
    {kE, kE, C(21), kE, kE},
    {C(25), C(14), C(15), C(17), kE},
    {kE, kE, C(16), kE, kE},
    {C(29), C(30), C(27), C(28), C(31)},
}};
// The cells per row that Right may reach.
constexpr std::array<int32_t, kSkillTreeRows> kRowLengths = {5, 5, 5, 5, 5, 4, 5, 5};

KZT_SkillRouteWindowMng* g_window = nullptr;

InputManager& Keys() { return GetInputManager(); }
// No range check: row and column must lie inside the grid.
const SkillTreeCell& Cell(int32_t row, int32_t column) {
    return kTree[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}
bool IsEmpty(const SkillTreeCell& cell) { return cell.kind == kEmpty; }

// The first row-major cell, not hidden, that holds the kind.
int32_t FirstCellOf(int32_t kind) {
    // Hidden cells are passed over, so kind 10 gives cell 6 (row 1, column 1) and not its copy in
    // cell 1.
    for (int32_t r = 0; r < kSkillTreeRows; ++r) {
        for (int32_t c = 0; c < kSkillTreeColumns; ++c) {
            if (Cell(r, c).kind == kind && Cell(r, c).hidden == 0) return r * kSkillTreeColumns + c;
        }
    }
    return -1;
}

// Column `column` of the row, or of the nearest row above with a cell there; -1 when none.
int32_t SideTarget(int32_t row, int32_t column) {
    // Searching upwards lets a side move leave a row that has a gap. Right from 21 (row 4, column
    // 2) finds column 3 empty in its own row and takes 23 in row 3.
    for (int32_t r = row; r >= 0; --r) {
        if (!IsEmpty(Cell(r, column))) return r * kSkillTreeColumns + column;
    }
    return -1;
}

bool PointerOn() { return GetMouseState().enabled != 0; }
// Clicks and moves count only while the pointer is enabled, whatever the rest of the mouse state
// holds.
bool RouteClicked() { return PointerOn() && (GetMouseState().buttonsClicked & kRouteClickBit) != 0; }
bool RouteMoved() { return PointerOn() && GetMouseState().moved != 0; }

// The box of program i of a page: the bounds of the elements of kinds 5..13 of image sub-part i of the part that
// image sub-part 1 of the page layout's image sub-part 6 names, moved by the positions of those two sub-parts.
// False when the layout has no such sub-part or its elements have no extent.
bool ProgramBox(const KZT_Skin& skin, int32_t page, int32_t i, SkinRect& box) {
    // Each lookup depends on the one before, so a layout without one of these sub-parts ends at
    // the null check below instead of searching a null record.
    SkinRecord layout = skin.FindByName(2, kPages[static_cast<std::size_t>(page)].layoutKey);
    SkinRecord pane = layout != nullptr ? skin.FindSubPart(layout, skinfmt::kTablePartGroup, 6) : nullptr;
    SkinRecord boxes = pane != nullptr ? skin.FindSubPart(skin.GetSubPartTarget(pane), skinfmt::kTablePartGroup, 1)
                                       : nullptr;
    SkinRecord program = boxes != nullptr ? skin.FindSubPart(skin.GetSubPartTarget(boxes), skinfmt::kTablePartGroup, i)
                                          : nullptr;
    if (program == nullptr) return false;
    SkinRecord part = skin.GetSubPartTarget(program);
    // The bounds start inverted. If no element widens them, right stays below left and the
    // function reports false.
    float left = 32767.0f, top = 32767.0f, right = -32768.0f, bottom = -32768.0f;
    int32_t kind = 0;
    for (int n = 0; n < kMaxBoxElements; ++n) {
        SkinRecord element = skin.GetElementTarget(part, n, &kind);
        // A missing element is skipped and does not end the scan, so gaps in the numbering are
        // allowed.
        if (element == nullptr || kind < 5 || kind > 13) continue;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        skin.GetPartBounds(element, kind, x0, y0, x1, y1);
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    if (right < left || bottom < top) return false;
    const float x = skinfmt::Read<float>(pane, 4) + skinfmt::Read<float>(boxes, 4);
    const float y = skinfmt::Read<float>(pane, 8) + skinfmt::Read<float>(boxes, 8);
    box = {left + x, top + y, right + x, bottom + y};
    return true;
}

// ---- Panes 4 and 5 ----

const KZT_SkillRouteWindowMng* WindowOf(const DrawParam* param) {
    // Answers only for a draw started by this window's Draw, which passes the address of its view
    // as user data. For other draws, or when there is no window, the result is null and the panes
    // draw nothing.
    return param != nullptr && param->userData == (g_window != nullptr ? &g_window->view : nullptr) ? g_window
                                                                                                      : nullptr;
}

void TacPanel(SkinRecord sub, DrawParam* param) {
    const KZT_SkillRouteWindowMng* w = WindowOf(param);
    if (w == nullptr) return;
    PaneDrawContext ctx(sub, param);
    if (w->top != 0) param->alpha = kTopAlpha;
    const int32_t tacp = GetChips();
    const int32_t cost = w->programInfo.cost;
    DrawPaneNumber(ctx, tacp, 0);
    DrawPaneNumber(ctx, cost, 1);
    // The difference has no sign: 300 TacP against a cost of 500 shows 200, and so does 500
    // against 300.
    DrawPaneNumber(ctx, SkillProgramDevelopDistance(tacp, cost), 2);
    for (int n = 0; n < 3; ++n) {
        ctx.DrawImage(0, n, false);
        ctx.DrawText("", n, 0, false);
    }
}

void ProgramList(SkinRecord sub, DrawParam* param) {
    const KZT_SkillRouteWindowMng* w = WindowOf(param);
    if (w == nullptr) return;
    PaneDrawContext ctx(sub, param);
    const uint16_t alpha = w->top != 0 ? kTopAlpha : param->alpha;
    param->alpha = alpha;
    ctx.DrawImage(0, 0, false);
    const std::span<const int32_t> kinds = GetSkillRoutePageKinds(w->page);
    const int32_t under = w->outProgram;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int32_t kind = kinds[i];
        // The frames come in pairs, plain and then marked: 0 and 1 for an available program, 2 and
        // 3 for an unavailable one, 4 and 5 for a developed one. A developed program equal to
        // outProgram is therefore drawn with frame 5.
        const int32_t frame = !IsSkillProgramAvailable(kind) ? 2 : IsSkillProgramDeveloped(kind) ? 4 : 0;
        ctx.DrawImage(frame + (kind == under ? 1 : 0), 1, false);
    }
    // The names and figures have an alpha of their own, fainter while the tabs have the input. It
    // is set again for each row, so a change made while drawing one row does not carry over to the
    // next.
    param->alpha = w->top != 0 ? kRowAlphaTop : kRowAlphaPage;
    const uint16_t rowAlpha = param->alpha;
    for (const int32_t kind : kinds) {
        param->alpha = rowAlpha;
        if (!IsSkillRouteProgramShown(kind)) {
            ctx.DrawText(GetSysTextLine("BTKW_NOLEVEL_SKILL", 0), 0, 0, false);
            ctx.DrawNumberBlankZero(0, 0);
            ctx.DrawNumberBlankZero(0, 1);
        } else {
            const bool available = IsSkillProgramAvailable(kind);
            const int32_t cost = GetSkillProgramCost(kind, 1);
            // The name is drawn in the override when the TacP do not cover a single program: 80
            // TacP against a cost of 100, for instance. Unavailable programs are left out of this.
            const bool alert = available && GetChips() < cost;
            if (alert) ctx.BeginTextOverride(1);
            ctx.DrawText(GetSkillProgramName(kind), 0, 0, false);
            if (alert) ctx.EndTextOverride();
            // The index is within range here because IsSkillRouteProgramShown has already checked
            // the kind.
            const int32_t value = GetGameProgress().skillPrograms[kind].stock;
            // A negative stock is shown as a dimmed 0.
            if (value < 0) ctx.BeginDim();
            DrawPaneNumber(ctx, std::max(value, 0), 0);
            DrawPaneNumber(ctx, cost, 1);
            ctx.EndDim();
        }
        ctx.DrawText("", 1, 0, false);
        ctx.DrawImage(0, 2, false);
    }
    param->alpha = alpha;
}

// The position in the array is the number of the pane in the layout, so the order must not change.
// Pane 0 has no callback.
std::array<SkinCallback, 6> MakeRouteCallbacks() {
    SkinCallbacks shared = SkillRouteParts();
    return {nullptr, shared[1], shared[2], shared[3], TacPanel, ProgramList};
}

}  // namespace
}  // namespace skill_route

namespace sr = skill_route;

// A page other than 1 or 2 gives the tree. The spans refer to constant arrays and stay valid after
// the call.
std::span<const int32_t> GetSkillRoutePageKinds(int32_t page) {
    if (page == 1) return sr::kParameterKinds;
    if (page == 2) return sr::kSpecialKinds;
    return sr::kTreeKinds;
}

const SkillTreeCell& GetSkillTreeCell(int32_t row, int32_t column) { return sr::Cell(row, column); }

// The range is tested first, so kinds outside it never reach IsSkillProgramKindOpen. Callers also
// rely on this test before they index by kind.
bool IsSkillRouteProgramShown(int32_t kind) {
    return kind >= 0 && kind < kSkillProgramKinds && IsSkillProgramKindOpen(kind);
}

// A cell is row times columns plus column: cell 13 is row 2, column 3, kind 20. The result is the
// same cell when the move finds nothing, which callers use to tell whether to play the move sound.
int32_t MoveSkillTreeCursor(int32_t cell, int32_t direction) {
    const int32_t row = cell / kSkillTreeColumns;
    const int32_t column = cell % kSkillTreeColumns;
    int32_t target = -1;
    switch (direction) {
    case 0:  // Up: the nearest row above with a cell that is neither empty nor hidden, wrapping.
        for (int32_t step = 1; step < kSkillTreeRows && target < 0; ++step) {
            // Adding the row count keeps the remainder from going negative: from row 1, step 2
            // gives (1 - 2 + 8) % 8 = 7.
            const int32_t r = (row - step + kSkillTreeRows) % kSkillTreeRows;
            const SkillTreeCell& c = sr::Cell(r, column);
            // The hidden copy has to be skipped here. Up from 10 would otherwise hit the copy
            // above it, be led back to the cell it came from and stick there. As it is, the move
            // wraps round to 30 in the last row.
            if (!sr::IsEmpty(c) && c.hidden == 0) target = r * kSkillTreeColumns + column;
        }
        break;
    case 1:  // Down: the next row below with a cell that is not empty, wrapping.
        for (int32_t step = 1; step < kSkillTreeRows && target < 0; ++step) {
            const int32_t r = (row + step) % kSkillTreeRows;
            // The hidden copy may be hit in this direction: Down from 30 wraps to it, and the step
            // at the end leads on to the visible 10.
            if (!sr::IsEmpty(sr::Cell(r, column))) target = r * kSkillTreeColumns + column;
        }
        break;
    case 2:
        if (column > 0) target = sr::SideTarget(row, column - 1);
        break;
    case 3:
        // Row 5 has length 4, so Right from 17 stops there. With length 5 the upward search would
        // carry the cursor to 26, two rows higher.
        if (column < sr::kRowLengths[static_cast<std::size_t>(row)] - 1) target = sr::SideTarget(row, column + 1);
        break;
    default: break;
    }
    if (target < 0) return cell;
    // Leads a hidden copy to the visible cell of the same kind, so the cursor does not rest on a
    // hidden cell.
    const int32_t normalised = sr::FirstCellOf(sr::Cell(target / kSkillTreeColumns, target % kSkillTreeColumns).kind);
    return normalised >= 0 ? normalised : cell;
}

// Puts the window on the tabs of page 0. The cursor array and the two lists both start at row 0
// and must agree from then on, since PageHandler moves the list and copies its index into the
// array.
int KZT_SkillRouteWindowMng::Open(void* parameters, const KZT_TagCoordSet* link) {
    KZT_UITask::Open(parameters, link);
    top = 1;
    page = 0;
    cursor.fill(0);
    resultCode = -1;
    parameterList.Init(1, static_cast<int32_t>(sr::kParameterKinds.size()), sr::kParameterRowsPerPage, 0, 0);
    specialList.Init(1, static_cast<int32_t>(sr::kSpecialKinds.size()), sr::kSpecialRowsPerPage, 0, 0);
    developCountdown = 0;
    outProgram = kSkillProgramNoKind;
    InitSkillProgramInfo(programInfo);
    view = SkillRouteView{};
    return 0;
}

// The cursor of page 0 is a grid cell, that of the other pages a row. A cell without a tree kind
// falls back to the first one, 18; a row outside the list gives kSkillProgramNoKind.
int32_t KZT_SkillRouteWindowMng::ProgramUnderCursor() const {
    const int32_t at = cursor[static_cast<std::size_t>(page)];
    if (page == 0) {
        const int32_t kind = sr::Cell(at / kSkillTreeColumns, at % kSkillTreeColumns).kind;
        const auto* found = std::find(sr::kTreeKinds.begin(), sr::kTreeKinds.end(), kind);
        return found != sr::kTreeKinds.end() ? kind : sr::kTreeKinds[0];
    }
    const std::span<const int32_t> kinds = GetSkillRoutePageKinds(page);
    return at >= 0 && at < static_cast<int32_t>(kinds.size()) ? kinds[static_cast<std::size_t>(at)]
                                                              : kSkillProgramNoKind;
}

// Input while the tabs are current. It returns 1 only for Cancel, which ends the window. A key
// that is handled returns at once, so one frame carries out one action and the pointer is looked
// at last.
int KZT_SkillRouteWindowMng::TopHandler() {
    if (sr::Keys().IsTriggered(kActionCancel)) return 1;
    if (sr::Keys().IsTriggered(kActionOk)) {
        PlaySe(kImSeConfirm);
        top = 0;
        return 0;
    }
    if (sr::Keys().IsTriggered(kActionSpecial1)) {
        resultCode = kSkillRouteResultSpecial1;
        return 0;
    }
    const bool right = sr::Keys().IsTriggered(kActionRight);
    if (right || sr::Keys().IsTriggered(kActionLeft)) {
        // Going left adds pages minus one instead of subtracting one, so the value never turns
        // negative: page 0 gives (0 + 2) % 3 = 2.
        page = (page + (right ? 1 : kSkillRoutePages - 1)) % kSkillRoutePages;
        PlaySe(kImSeMove);
        InitSkillProgramInfo(programInfo);
        return 0;
    }
    if (sr::Keys().IsTriggered(kActionHelp)) {
        OpenHelpMessage("KHKW_SKILLROUTE_TOP");
        return 0;
    }
    if (!sr::PointerOn()) return 0;
    const float x = DesignXToSkinCentred(static_cast<float>(GetMouseState().posX));
    const float y = DesignYToSkin(static_cast<float>(GetMouseState().posY));
    if (!(0.06f < y && y < 0.18f)) return 0;
    for (int32_t tab = 0; tab < kSkillRoutePages; ++tab) {
        // The tabs are 0.4 wide and 0.44 apart: -0.64 to -0.24, -0.20 to 0.20 and 0.24 to 0.64.
        // The gaps between them belong to no tab.
        const float left = static_cast<float>(tab) * 0.44f - 0.64f;
        if (!(left < x && x < left + 0.4f)) continue;
        // A click enters the page, while a move only changes the tab. Requiring a move keeps a
        // resting pointer from undoing a tab chosen with the keys.
        if (sr::RouteClicked()) {
            page = tab;
            InitSkillProgramInfo(programInfo);
            PlaySe(kImSeConfirm);
            top = 0;
        } else if (sr::RouteMoved() && tab != page) {
            page = tab;
            PlaySe(kImSeMove);
        }
        break;
    }
    return 0;
}

// Input while a page is current. Cancel goes back to the tabs and does not close the window. The
// cursor of each page is kept, so returning to a page finds the same program.
void KZT_SkillRouteWindowMng::PageHandler() {
    if (sr::Keys().IsTriggered(kActionCancel)) {
        PlaySe(kImSeCancel);
        top = 1;
        return;
    }
    if (sr::Keys().IsTriggered(kActionOk)) {
        DevelopProgramUnderCursor();
        return;
    }
    if (sr::Keys().IsTriggered(kActionSpecial2)) {
        resultCode = kSkillRouteResultSpecial2;
        return;
    }
    if (sr::Keys().IsTriggered(kActionSpecial1)) {
        resultCode = kSkillRouteResultSpecial1;
        return;
    }
    if (sr::Keys().IsTriggered(kActionHelp)) {
        OpenHelpMessage("KHKW_SKILLROOT");
        return;
    }
    // Left and Right move the cursor here, so changing the page needs keys of its own.
    const bool next = sr::Keys().IsTriggered(kActionNextSpecial);
    if (next || sr::Keys().IsTriggered(kActionPrevSpecial)) {
        page = (page + (next ? 1 : kSkillRoutePages - 1)) % kSkillRoutePages;
        PlaySe(kImSeMove);
        InitSkillProgramInfo(programInfo);
        return;
    }
    int32_t& at = cursor[static_cast<std::size_t>(page)];
    if (page == 0) {
        // The order must match the direction numbers of MoveSkillTreeCursor. The first repeated
        // key wins and ends the input of the frame, even when the cursor could not move.
        const int bits[4] = {kActionUp, kActionDown, kActionLeft, kActionRight};
        for (int32_t direction = 0; direction < 4; ++direction) {
            if (!sr::Keys().IsRepeated(bits[direction])) continue;
            const int32_t moved = MoveSkillTreeCursor(at, direction);
            if (moved != at) {
                at = moved;
                PlaySe(kImSeMove);
            }
            return;
        }
    } else {
        PagedListCursor& list = page == 1 ? parameterList : specialList;
        // The sound depends on the index and not on the input being taken, so a key that leaves
        // the row unchanged stays silent.
        const int32_t before = list.Index();
        if (list.HandleInput(nullptr, nullptr, 0) != 0) {
            if (list.Index() != before) {
                at = list.Index();
                PlaySe(kImSeMove);
            }
            return;
        }
    }
    // Reached only when no key was used in this frame, so keys take precedence over the pointer.
    PointerOnPrograms();
}

// The pointer over the program boxes of the page: a click in the box of a program with a cell to point at selects
// it and acts as Ok; a move over another program's box moves the cursor there.
void KZT_SkillRouteWindowMng::PointerOnPrograms() {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || !sr::PointerOn()) return;
    const float x = DesignXToSkinCentred(static_cast<float>(GetMouseState().posX));
    const float y = DesignYToSkinCentred(static_cast<float>(GetMouseState().posY));
    const std::span<const int32_t> kinds = GetSkillRoutePageKinds(page);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SkinRect box;
        // Box i belongs to kinds[i]. A program whose box cannot be found is passed over, and the
        // first box around the pointer decides.
        if (!sr::ProgramBox(*skin, page, static_cast<int32_t>(i), box)) continue;
        if (!(box.left < x && x < box.right && box.top < y && y < box.bottom)) continue;
        // Page 0 points at the program's visible cell; the lists at its row.
        const int32_t target = page == 0 ? sr::FirstCellOf(kinds[i]) : static_cast<int32_t>(i);
        if (target < 0) return;
        int32_t& at = cursor[static_cast<std::size_t>(page)];
        const bool clicked = sr::RouteClicked();
        // Without a click, a pointer that rests or is already on the current program changes
        // nothing, so it does not pull the cursor back after a key move.
        if (!clicked && (target == at || !sr::RouteMoved())) return;
        at = target;
        // The list must follow the pointer, or the next key would move on from the old row.
        if (page != 0) (page == 1 ? parameterList : specialList).SetIndex(target);
        if (clicked) {
            DevelopProgramUnderCursor();
        } else {
            PlaySe(kImSeMove);
        }
        return;
    }
}

// Ok on a page: the develop dialog of the program under the cursor when it is shown (the input waits for it), else
// the refusal.
void KZT_SkillRouteWindowMng::DevelopProgramUnderCursor() {
    // Works on the cursor as it stands, so a click has to store its target before calling this.
    const int32_t kind = ProgramUnderCursor();
    if (!IsSkillRouteProgramShown(kind)) {
        PlaySe(kImSeRefuse);
        return;
    }
    OpenSkillProgramDevelop(kind);
    developCountdown = sr::kDevelopCountdownFrames;
    // Update then stops handling input but still draws and counts down. It clears the flag once
    // the dialog reports its end.
    SetStateFlags(kTaskInputOff);
}

// Fills the view first because the callbacks read it during the draw, then draws the layout of the
// page.
void KZT_SkillRouteWindowMng::Draw() {
    view.route = page;
    view.topMode = top;
    // No program counts as selected while the tabs are current, although outProgram then holds a
    // fallback.
    view.selectedKind = top != 0 ? kSkillProgramNoKind : outProgram;
    view.selectedOpen = IsSkillRouteProgramShown(view.selectedKind);
    for (int i = 0; i < 3; ++i) view.selectedLines[i] = programInfo.lines[i];
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    static const std::array<SkinCallback, 6> callbacks = sr::MakeRouteCallbacks();
    RenderStateScope saved;
    // The virtual screen is changed only for this window; the saved state is put back after the
    // draw.
    saved.Save();
    SetVirtualScreen(2);
    DrawParam param{};
    InitDrawParam(param);
    param.userData = &view;
    skin->DrawPartByName(sr::kPages[static_cast<std::size_t>(page)].layoutKey, &param, callbacks);
    saved.Restore();
}

// One frame: input, drawing, then the develop countdown. A suspended window does none of these, so
// its countdown waits too. The result is 1 when Cancel was pressed on the tabs, and that frame is
// not drawn.
int KZT_SkillRouteWindowMng::Update(int) {
    if ((stateFlags & kTaskSuspended) == kTaskSuspended) return 0;
    if ((stateFlags & kTaskInputOff) == 0) {
        // A result lasts until the next frame with input, so the caller has to read it after each
        // Update.
        resultCode = -1;
        if (top != 0) {
            if (TopHandler() == 1) return 1;
            // No cursor counts on the tabs, so the program reported is kind 0 for the parameter
            // page and 18 for the other two.
            outProgram = page == 1 ? 0 : sr::kTopFallbackProgram;
        } else {
            PageHandler();
            // Taken after the input, so a move or a change of page shows in the same frame. While
            // the dialog holds the input, the program and its info stay as they were.
            outProgram = ProgramUnderCursor();
            LoadSkillProgramInfo(programInfo, outProgram, nullptr);
        }
    }
    Draw();
    if (developCountdown > 1) {
        --developCountdown;
    } else if (developCountdown == 1 && StepSkillProgramDevelopDialog() == -2) {
        // Input comes back with the next Update, because this runs after the input part of the
        // current one.
        developCountdown = 0;
        ClearStateFlags(kTaskInputOff);
    }
    return 0;
}

// Makes the window on the first call and returns the same one until it is closed. The result is
// null when the memory cannot be had, and a later call tries again.
KZT_SkillRouteWindowMng* GetSkillRouteWindow() {
    if (sr::g_window != nullptr) return sr::g_window;
    auto* window = new (std::nothrow) KZT_SkillRouteWindowMng();
    if (window == nullptr) return nullptr;
    RegisterAllocation(window, sizeof(KZT_SkillRouteWindowMng));
    window->Open(nullptr, nullptr);
    sr::g_window = window;
    return window;
}

KZT_SkillRouteWindowMng* GetSkillRouteWindowForward() { return GetSkillRouteWindow(); }

// Runs one frame of the existing window and does not make one. With -2, for no window or a
// finished one, program is left untouched and the window still has to be closed by the caller.
int32_t StepSkillRouteWindow(int32_t& program) {
    KZT_SkillRouteWindowMng* window = sr::g_window;
    if (window == nullptr) return -2;
    if (window->Update(0) == 1) return -2;
    program = window->outProgram;
    // Any other resultCode gives -1, the same as a frame without a result.
    return window->resultCode == kSkillRouteResultSpecial1 ? 0 : -1;
}

// Does nothing without a window. The allocation is unregistered while the pointer is still valid,
// and clearing g_window lets the next GetSkillRouteWindow start afresh.
void CloseSkillRouteWindow() {
    KZT_SkillRouteWindowMng* window = sr::g_window;
    if (window == nullptr) return;
    window->Close(0);
    UnregisterAllocation(window);
    delete window;
    sr::g_window = nullptr;
}
