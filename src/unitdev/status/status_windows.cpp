// The status screen's 24 windows, the tab bar that marks the current page, and the header above the pages.
#include "intermission/scenekit/pane_draw_context.h"
#include "unitdev/status/status_pages.h"

#include <array>

namespace {

int32_t KeepOpen() { return kStatusStayOpen; }
int32_t NoResult() { return 0; }
// Window handlers take no arguments, so the panel number is fixed in a small wrapper for each
// panel.
int32_t PilotEncyclopediaPanel() { return StatusEncyclopediaPanelInput(1); }
int32_t RobotEncyclopediaPanel() { return StatusEncyclopediaPanelInput(2); }

SceneWindowSet g_statusWindows;
// The window set is initialised with a pointer to this array and GetStatusWindow returns
// references into it, so it has to live as long as the screen does.
std::array<SceneWindowDef, kStatusWindowCount> g_statusRows;
bool g_statusRowsBuilt = false;

// Every pane table of the screen has this many entries (the skins call panes 1 to 15 at most).
constexpr int32_t kPaneTableSize = 16;
// The tab bar's panes 1 to 8, and each mode's tab pane.
constexpr int32_t kTabPaneCount = 9;
// Indexed by mode, so the weapon page (mode 3) marks pane 1 and the unit page pane 3. Each value
// must stay below kTabPaneCount, or RestoreStatusHeader would not clear the mark on the next
// change of page.
constexpr int32_t kModeTabPane[4] = {3, 5, 7, 1};
std::array<SkinCallback, kPaneTableSize> g_tabPanes{};

// Pane 1 of the two headers: image sub-parts 0 and 1.
void DrawStatusHeaderPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawImage(0, 0, false);
    ctx.DrawImage(0, 1, false);
}
std::array<SkinCallback, kPaneTableSize> g_headerPanes{};

// The position in this table is the window index, so the order must match the statuswin constants
// and kHandlers. Rows 15 to 17 have no constant and reuse the weapon layout.
const char* const kLayoutKeys[kStatusWindowCount] = {
    "KZFK_Nouryoku_Unit_A",    "KZFK_Nouryoku_Unit_B",     "KZFK_Nouryoku_Pilot",
    "KZFK_Nouryoku_Pilot_A",   "KZFK_Nouryoku_Pilot_B",    "KZFK_Nouryoku_Robot",
    "KZFK_Nouryoku_Robot_A",   "KZFK_Nouryoku_Robot_B",    "KZFK_Nouryoku_Weapon",
    "KZFK_Nouryoku_Weapon_A",  "KZFK_Nouryoku_Weapon_B",   "KZFK_DL_Viewer_MapWeapon",
    "KZFK_Midashi_Weapon_Nouryoku", "KZFK_Midashi_Weapon_Select", "KZFK_Midashi_Weapon_Bonus",
    "KZFK_Nouryoku_Weapon",    "KZFK_Nouryoku_Weapon",     "KZFK_Nouryoku_Weapon",
    "KZFK_Help_Data_Unit",     "KZFK_Help_Data_Unit_Back", "KZFK_Help_Data_Pilot",
    "KZFK_Help_Data_Pilot_Back", "KZFK_Help_Data_Robot",   "KZFK_Help_Data_Weapon",
};

using WindowHandler = int32_t (*)();
// The input handler of each window, in the same order as kLayoutKeys. The map weapon window (11)
// shares its handler with the weapon page (8).
const WindowHandler kHandlers[kStatusWindowCount] = {
    UnitStatusPageInput,    KeepOpen,               PilotStatusPageInput,  PilotEncyclopediaPanel,
    PilotEncyclopediaPanel, RobotStatusPageInput,   RobotEncyclopediaPanel, RobotEncyclopediaPanel,
    WeaponStatusPageInput,  NoResult,               NoResult,              WeaponStatusPageInput,
    NoResult,               NoResult,               NoResult,              WeaponStatusPageInput,
    WeaponStatusPageInput,  WeaponStatusPageInput,  UnitStatusHelpInput,   UnitStatusSkillListInput,
    PilotStatusHelpInput,   PilotStatusSkillListInput, RobotStatusHelpInput, WeaponStatusHelpInput,
};

}  // namespace

SceneWindowSet& GetStatusWindows() { return g_statusWindows; }

void InitStatusWindows() {
    // Every opener calls this, but the rows are built once; later calls keep them.
    if (g_statusRowsBuilt) return;
    g_statusRowsBuilt = true;
    // The page drawers have to be registered before the loop, which assigns each row its pane
    // table.
    BuildStatusPaneTables();
    FillPaneTable(g_tabPanes, kPaneTableSize, 1);
    FillPaneTable(g_headerPanes, kPaneTableSize, 1);
    g_headerPanes[1] = DrawStatusHeaderPane;
    for (int32_t n = 0; n < kStatusWindowCount; ++n) {
        SceneWindowDef& row = g_statusRows[static_cast<std::size_t>(n)];
        row = SceneWindowDef{};
        row.layoutKey = kLayoutKeys[n];
        row.callback = kHandlers[n];
        row.panes = StatusPaneTable(n);
    }
    // These three rows replace the table they got in the loop. The tab bar needs g_tabPanes
    // because that is the table RestoreStatusHeader rewrites, and the two headers share one table.
    g_statusRows[statuswin::kTabBar].panes = g_tabPanes;
    g_statusRows[statuswin::kSelectHeader].panes = g_headerPanes;
    g_statusRows[statuswin::kBonusHeader].panes = g_headerPanes;
    g_statusWindows.Init(g_statusRows.data(), kStatusWindowCount, -1);
}

const SceneWindowDef& GetStatusWindow(int32_t n) {
    // Builds the rows on demand, so this may be called before the screen was ever opened. The
    // index is not checked and must be 0 to 23.
    InitStatusWindows();
    return g_statusRows[static_cast<std::size_t>(n)];
}

void DrawStatusTab(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    for (int n = 0; n < 3; ++n) ctx.DrawImage(0, n, false);
}

void RestoreStatusHeader() {
    // Wipes the previous page's mark first; otherwise two tabs would be marked after a change of
    // page.
    FillPaneTable(g_tabPanes, kTabPaneCount, 1);
    const int32_t mode = GetStatusScreenState().mode;
    if (mode >= 0 && mode <= kStatusModeWeapon) g_tabPanes[static_cast<std::size_t>(kModeTabPane[mode])] = DrawStatusTab;
    // The whole nibble is compared, not single bits. 0x1000 gives the bonus header, and
    // kBattleViewFlags (0x440A) leaves 0x4000 and gives the select header. 0x2000, or a mix such
    // as 0x5000, keeps the tab bar.
    const uint32_t nibble = GetStatusScreenState().flags & statusflag::kWeaponNibble;
    int32_t header = statuswin::kTabBar;
    if (nibble == statusflag::kBonusHeader) header = statuswin::kBonusHeader;
    if (nibble == statusflag::kBattleView) header = statuswin::kSelectHeader;
    g_statusWindows.Show(header);
}

namespace {

std::array<std::array<SkinCallback, kPaneTableSize>, kStatusWindowCount> g_paneTables{};

}  // namespace

// Neither index is checked: window must be 0 to 23 and pane 0 to 15.
void SetStatusPane(int32_t window, int32_t pane, SkinCallback drawer) {
    g_paneTables[static_cast<std::size_t>(window)][static_cast<std::size_t>(pane)] = drawer;
}

void BuildStatusPaneTables() {
    // The default fill has to come before the four registrations, which overwrite single entries;
    // run later, it would erase them.
    for (auto& table : g_paneTables) FillPaneTable(table, kPaneTableSize, 1);
    RegisterUnitStatusPanes();
    RegisterPilotStatusPanes();
    RegisterRobotStatusPanes();
    RegisterWeaponStatusPanes();
}

PaneTable StatusPaneTable(int32_t window) { return g_paneTables[static_cast<std::size_t>(window)]; }

void DrawStatusCursorBar(SkinRecord subPart, DrawParam* param, float dxDesign, float dyDesign) {
    if (param == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    KZT_Skin* skin = ctx.Skin();
    if (skin == nullptr || ctx.Part() == nullptr) return;
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    // Turns design pixels into screen units, where the full width or height counts as 2. With a
    // height of 720, 48 pixels become 2 * 48 / 720 = 0.133. A size of 0 skips the division. The
    // shift is added to the caller's param and not taken back here.
    if (width > 0) param->x += 2.0f * dxDesign / static_cast<float>(width);
    if (height > 0) param->y += 2.0f * dyDesign / static_cast<float>(height);
    // Each push needs its pop, which is why every early return stands above this line.
    DrawParam::PushPulse(param, 6, false, false, false, 256, 0);
    skin->RunPart(ctx.Part(), param);
    DrawParam::PopPulse(param, false);
}
