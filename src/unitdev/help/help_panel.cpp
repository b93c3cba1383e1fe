/*
 * Runs a help panel beside the weapon list, as three states: closed, data page and key help. The
 * toggle, confirm and cancel handlers move between the states, and their return values tell the
 * caller whether the panel took the press. DrawHelpDataPage moves the cursor first and then draws
 * the skin part, whose pane callbacks read the cursor from g_record. The row pane also stores what
 * each row holds in g_rows, and the description pane looks its text up there, so the rows have to
 * be drawn before the description.
 */
#include "unitdev/help/help_panel.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "draw2d/skin/draw_param.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "data/providers/im_resources.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/tables/skill_tables.h"
#include "ui/key_help.h"
#include "unitdev/help/help_shared.h"
#include "unitdev/weapons/weapon_list_panel.h"
#include "unitdev/weapons/weapon_list_panes.h"

namespace {

constexpr int32_t kRequirementSkillGroup = 33;
constexpr int32_t kHelpPages = 2;
constexpr int32_t kEffectKindCount = 12;

// Description keys by effect kind.
constexpr const char* kEffectHelpKeys[kEffectKindCount] = {
    "Com_Blank",          "WepSpHelp_SPDown",      "WepSpHelp_MobilityDown", "WepSpHelp_WillDown",
    "WepSpHelp_ArmorDown", "WepSpHelp_StatusDebuf", "WepSpHelp_EnDown",       "WepSpHelp_SightDown",
    "WepSpHelp_Stun",     "WepSpHelp_Fusion",      "WepSpHelp_Penetration",  "WepSpHelp_SizeGapCorrect",
};

HelpPanelState g_help;
HelpPanelRecord g_record;
HelpPanelRows g_rows;

InputManager& Input() { return GetInputManager(); }

// One non-zero level is enough, since the panel shows a single requirement row however many are
// marked.
bool AnyRequirementLevel() {
    for (uint8_t marked : WeaponListPanel::Get().requirementLevels) {
        if (marked != 0) return true;
    }
    return false;
}

// 1: the requirement row (skill group 33) and the effect rows, each a row step further down.
void DrawHelpRows(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    g_rows.page0.fill(0);
    g_rows.page1.fill(0);
    // Taken before the effect loop moves param->y, so the stored positions count from the pane's
    // own top: row 2 lies two row heights below it.
    const float top = param->y;
    for (int32_t i = 0; i < kHelpRows; ++i) g_rows.positions[static_cast<size_t>(i)] = top + kHelpRowHeight * static_cast<float>(i);
    if (AnyRequirementLevel()) {
        // Only row 0 of this page is ever filled; the zeros in the other rows mean "nothing to
        // describe".
        g_rows.page0[0] = kRequirementHelpRecord;
        ctx.DrawText(GetSkillNameText(kRequirementSkillGroup), 0, 0, false);
    }
    const WeaponListPanel& panel = WeaponListPanel::Get();
    for (int32_t i = 0; i < kHelpRows; ++i) {
        const uint8_t kind = panel.effectKinds[static_cast<size_t>(i)];
        g_rows.page1[static_cast<size_t>(i)] = kind;
        if (kind == 0) continue;
        ctx.DrawText(GetWeaponEffectKey(kind), 1, 0, true);
        param->y += kHelpRowHeight;
    }
}

// 2: the description of the row under the cursor.
void DrawHelpDescription(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    // Used as an index without a check, so it must stay within 0 to kHelpRows - 1; the wrapping in
    // DrawHelpDataPage keeps it there.
    const auto row = static_cast<size_t>(g_record.row);
    const char* key = "Com_Blank";
    if (g_record.page == 0 && g_rows.page0[row] != 0) {
        // The two pages store different things: page 0 holds a skill level record to look up, page
        // 1 an effect kind that indexes the key table.
        key = FindSkillLevelRow(g_rows.page0[row]).textKeys.keys[4];
    } else if (g_record.page == 1 && g_rows.page1[row] != 0) {
        key = GetEffectHelpKey(g_rows.page1[row]);
    }
    ctx.DrawText(key, 0, 0, true);
}

// 3 and 4: the cursor bar of page 0 and of page 1.
void DrawHelpCursorOn(SkinRecord subPart, DrawParam* param, int32_t page) {
    if (g_record.page != page) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawShiftedImage(g_record.row, kHelpRowHeight);
}
void DrawHelpCursorPage0(SkinRecord subPart, DrawParam* param) { DrawHelpCursorOn(subPart, param, 0); }
void DrawHelpCursorPage1(SkinRecord subPart, DrawParam* param) { DrawHelpCursorOn(subPart, param, 1); }

// 5: element 0 of the part with the block {1, 1, 0, 1}.
void DrawHelpNumberElement(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    int32_t block[4] = {1, 1, 0, 1};
    ctx.DrawElementWithData(block, 0, 0);
}

// The position in this table is the pane number used in the comments above, so entries cannot be
// reordered freely; pane 0 has no callback.
constexpr SkinCallback kHelpPanes[] = {
    nullptr, DrawHelpRows, DrawHelpDescription, DrawHelpCursorPage0, DrawHelpCursorPage1, DrawHelpNumberElement,
};

void MoveCursor() {
    ResetPulseTimer(kWeaponListCursorPulse);
    PlaySe(kImSeMove);
}

}  // namespace

HelpPanelState& GetHelpPanelState() { return g_help; }
HelpPanelRecord& GetHelpPanelRecord() { return g_record; }
const HelpPanelRows& GetHelpPanelRows() { return g_rows; }

const char* GetEffectHelpKey(int32_t kind) {
    // Kinds outside the table, negative ones included, give the blank text: 11 is the last with
    // its own key, 12 is already blank.
    return kind >= 0 && kind < kEffectKindCount ? kEffectHelpKeys[kind] : "Com_Blank";
}

// Closes from either open state without a sound, unlike the handlers below, and leaves the cursor
// record as it was.
void CloseHelpPanel() {
    g_help.state = kHelpPanelClosed;
    g_help.closedThisFrame = 0;
}

// Closed opens the data page, the data page closes, and key help steps back to the data page. The
// kind matters only when opening: a call with another kind while the data page is open closes it
// instead of switching. Returns the new state.
int32_t ToggleHelpPanel(int32_t kind) {
    switch (g_help.state) {
        case kHelpPanelClosed:
            // A fresh record drops the row and page left from the last time the panel was open.
            g_record = HelpPanelRecord{};
            g_record.helpKind = kind;
            g_help.kind = kind;
            g_help.state = kHelpPanelDataPage;
            PlaySe(kImSeConfirm);
            break;
        case kHelpPanelDataPage:
            g_help.state = kHelpPanelClosed;
            PlaySe(kImSeCancel);
            break;
        default:
            g_help.state = kHelpPanelDataPage;
            PlaySe(kImSeCancel);
            break;
    }
    return g_help.state;
}

// Returns 1 when the panel is closed, so the caller can handle the press itself, and 0 when the
// panel used it. A second confirm, on key help, closes the whole panel, whereas cancel there goes
// back one step.
int32_t HelpPanelOk(const char* keyHelpKey) {
    if (g_help.state == kHelpPanelClosed) return 1;
    if (g_help.state == kHelpPanelDataPage) {
        OpenHelpMessage(keyHelpKey);
        PlaySe(kImSeConfirm);
        g_help.state = kHelpPanelKeyHelp;
    } else {
        g_help.state = kHelpPanelClosed;
        PlaySe(kImSeCancel);
    }
    return 0;
}

int32_t HelpPanelCancel() {
    if (g_help.state == kHelpPanelClosed) return -1;
    if (g_help.state == kHelpPanelDataPage) {
        g_help.state = kHelpPanelClosed;
    } else {
        g_help.state = kHelpPanelDataPage;
        // Set only when key help gives way to the data page, not when the data page itself closes.
        g_help.closedThisFrame = 1;
    }
    PlaySe(kImSeCancel);
    return 0;
}

int32_t DrawHelpDataPage() {
    if (g_record.helpKind != kWeaponDataHelp) return 0;
    // Kept to detect a row move: left and right are read only if the row is unchanged, so a
    // diagonal press moves the row alone.
    const int32_t row = g_record.row;
    if (Input().IsRepeated(kActionUp)) {
        g_record.row = row == 0 ? kHelpRows - 1 : row - 1;
        MoveCursor();
    } else if (Input().IsRepeated(kActionDown)) {
        g_record.row = row >= kHelpRows - 1 ? 0 : row + 1;
        MoveCursor();
    }
    if (g_record.row == row) {
        if (Input().IsRepeated(kActionLeft)) {
            // With two pages, left and right both flip between 0 and 1.
            g_record.page = g_record.page == 0 ? kHelpPages - 1 : g_record.page - 1;
            MoveCursor();
        } else if (Input().IsRepeated(kActionRight)) {
            g_record.page = g_record.page >= kHelpPages - 1 ? 0 : g_record.page + 1;
            MoveCursor();
        }
    }
    // Updated before the skin check, so the flag is current even when nothing can be drawn.
    const bool song = IsSongPilot(WeaponListPanel::Get().unit) != 0;
    g_record.songFlag = song ? 1 : 0;
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return 0;
    DrawParam param;
    InitDrawParam(param);
    skin->DrawPartByName(song ? "KZFK_Help_Data_Song" : "KZFK_Help_Data_Weapon", &param, kHelpPanes);
    return 0;
}
