// The status screen's state: opening it on a unit, what it shows for that unit, and what it answers its caller.
#include "unitdev/status/status_screen.h"

#include "data/coordinator.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "intermission/pictures/status_pictures.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "rules/effects/squad_unit_test.h"
#include "rules/pilots/pilot_relations.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/roster/unit_lists.h"
#include "unitdev/status/status_pages.h"

namespace {

// One shared record drives the whole screen. The openers fill it through Begin, StartStatusScreen
// then picks windows and page for it, StepStatusScreen reads it every frame, and ResetStatusScreen
// empties it. Begin has to run before StartStatusScreen, because the header is chosen from the
// flags that Begin stores.
StatusScreenState g_statusState;

// The windows a mode opens, the current one first (-1 ends a row).
constexpr int32_t kModeWindows[4][3] = {
    {statuswin::kUnitA, -1, -1},
    {statuswin::kPilot, statuswin::kPilotA, -1},
    {statuswin::kRobot, statuswin::kRobotA, -1},
    {statuswin::kWeapon, statuswin::kWeaponA, statuswin::kMapWeapon},
};

const char* SceneTextLine(const char* key) { return TextTable::GetLine(key, 0, {}); }

}  // namespace

namespace pelk::scene::statusinfo {

SIHelpCursor::SIHelpCursor() { label.reserve(kSkillTextSize); }

void SIHelpCursor::Reset() {
    CursorBase::Reset();
    returnWindow = 0;
    returnSubWindow = 0;
    cleared = 0;
    iconIndex = 0;
    helpItem = nullptr;
}

}  // namespace pelk::scene::statusinfo

StatusScreenState& GetStatusScreenState() { return g_statusState; }

int32_t StatusScreenState::Begin(CoordinatorListMng* list, vela::mt::Coordinator* unit, uint32_t optionFlags) {
    if (unit == nullptr) return -1;
    // Reset clears the flags, the list, both units and the bar texts, so it has to run before any
    // of them is stored. Refresh in turn works from the chosen unit and so follows its assignment.
    Reset();
    callerList = list;
    chosen = unit;
    flags = optionFlags;
    Refresh();
    barTexts = {SceneTextLine("Com_Bar11"), SceneTextLine("Com_RangeBar"), SceneTextLine("Com_Parentheses")};
    return 0;
}

// Leaves mode and savedView as they are. Reopening through Begin therefore keeps a saved battle
// view; ResetStatusScreen drops it separately.
void StatusScreenState::Reset() {
    flags = 0;
    callerList = nullptr;
    chosen = shown = nullptr;
    squad = nullptr;
    relatedList.Clear();
    squadUnitMark = skillMark = featureMark = 0;
    ClearWeaponPage();
    ClearStatusDisplayRecords(*this);
    helpCursor.Reset();
    barTexts = {};
}

void StatusScreenState::Refresh() {
    shown = chosen;
    // The shown unit differs from the chosen one only here: a unit that passes this test is
    // replaced by its main unit, or stays itself when it has none.
    if (chosen != nullptr && CanUnitUsePilotSkills(chosen)) {
        vela::mt::Coordinator* main = rask::mt::GetMainUnit(chosen);
        shown = main != nullptr ? main : chosen;
    }
    // The squad is looked up for the shown unit, and the builders below take the whole state, so
    // shown and squad must be settled before they run.
    squad = rask::mt::FindFirstTagOfUnit(shown);
    BuildStatusDisplayRecords(*this);
    BuildWeaponRows();
    relatedList.Clear();
    if (shown != nullptr) vela::mt::Coordinator::CollectRelatedUnits(shown, GetMainUnitList(), relatedList);
    // A unit without related units keeps an empty list rather than a list holding only itself.
    // Otherwise the shown unit goes to the front, so two collected units give three entries, and
    // the cursor is put on the chosen one.
    if (relatedList.Count() > 0) {
        PrependListElement(relatedList, shown);
        relatedList.SetCursorTo(chosen);
    }
    // All three marks stay 0 unless the squad has a map state. The feature mark is taken from the
    // state, so the records must already be built.
    squadUnitMark = skillMark = featureMark = 0;
    if (squad != nullptr && rask::mt::TagDun::GetMapState(squad) != nullptr) {
        squadUnitMark = SquadUnitTest(chosen, squad) ? 1 : 0;
        skillMark = IsSkillActiveInSquadOf(squad, chosen) ? 1 : 0;
        featureMark = StatusRobotHasFeatures(*this) ? 1 : 0;
    }
}

int32_t StatusScreenState::IndexOfCurrent() const {
    if (callerList == nullptr) return kStatusNoList;
    // The two units can differ after Refresh. With kKeepChosen the answer is the place of the unit
    // the caller picked, not that of the main unit shown for it.
    return callerList->IndexOf((flags & statusflag::kKeepChosen) != 0 ? chosen : shown);
}

void StatusScreenState::SetUnit(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return;
    if (callerList != nullptr) {
        // The membership test comes before any change, so a refused unit leaves cursor, flags and
        // pages untouched.
        if (callerList->FindNode(unit) == nullptr) return;
        callerList->SetCursorTo(unit);
    }
    // Cleared before Refresh, which rebuilds the weapon rows; the new unit's rows are then built
    // without the range bonus.
    flags &= ~statusflag::kRangeBonus;
    chosen = unit;
    Refresh();
}

int32_t OpenStatusForUnit(int32_t mode, CoordinatorListMng* list, vela::mt::Coordinator* unit, uint32_t flags) {
    if (unit == nullptr) return -1;
    // The window rows must exist before StartStatusScreen hides and shows them. Begin sits in
    // between so that the page is started on the new unit's data.
    InitStatusWindows();
    g_statusState.Begin(list, unit, list == nullptr ? flags | statusflag::kNoList : flags);
    // For example, flags 0x2000 with mode 0 still starts mode 3, since 0x2000 & 0xf000 is not
    // zero.
    StartStatusScreen((flags & statusflag::kWeaponNibble) != 0 ? kStatusModeWeapon : mode);
    return 0;
}

int32_t OpenStatusForListEntry(int32_t mode, CoordinatorListMng* list, int32_t index, uint32_t flags) {
    // SetCursor moves the caller's own list, which stays on this entry after the call.
    if (list == nullptr || index < 0 || !list->SetCursor(index)) return -1;
    vela::mt::Coordinator* unit = list->Current();
    if (unit == nullptr) return -1;
    return OpenStatusForUnit(mode, list, unit, flags);
}

int32_t OpenStatusWithOptions(int32_t mode, CoordinatorListMng* list, vela::mt::Coordinator* unit, uint32_t flags,
                              bool keepChosen, bool passive) {
    // The two switches only add bits: passing false does not remove a bit already present in
    // flags.
    if (keepChosen) flags |= statusflag::kKeepChosen;
    if (passive) flags |= statusflag::kPassive;
    return OpenStatusForUnit(mode, list, unit, flags);
}

int32_t StartStatusScreen(int32_t mode) {
    // The modes wrap around instead of stopping at the ends: -1 gives the weapon page and 4 gives
    // the unit page.
    if (mode < 0) mode = kStatusModeWeapon;
    if (mode > kStatusModeWeapon) mode = kStatusModeUnit;
    StatusScreenState& s = g_statusState;
    SceneWindowSet& windows = GetStatusWindows();
    windows.HideAll();
    // Walks the row backwards so that the current window is shown last: mode 3 shows 11, 9, 8, and
    // mode 0 skips two -1 entries and shows 0.
    for (int32_t i = 2; i >= 0; --i) {
        if (kModeWindows[mode][i] >= 0) windows.Show(kModeWindows[mode][i]);
    }
    windows.Open(kModeWindows[mode][0]);
    // The unit page leaves the weapon page index at the last page (3 pages give 2, none gives 0)
    // and the robot page leaves it at the first. The pilot page does not touch it.
    if (mode == kStatusModeUnit) s.page = s.pageCount > 0 ? s.pageCount - 1 : 0;
    if (mode == kStatusModeRobot) s.page = 0;
    if (mode == kStatusModeWeapon) s.FillWeaponPage();
    // Stored before RestoreStatusHeader, which reads the mode to mark the right tab.
    s.mode = mode;
    RestoreStatusHeader();
    return 0;
}

int32_t StepStatusScreen() {
    SceneWindowSet& windows = GetStatusWindows();
    if (const RobotObject* robot = StatusRobot(g_statusState)) {
        // The robot image is drawn before the windows, so they come on top of it. Flags stay 0,
        // and no image is drawn, when neither a unit window nor the robot or weapon window is
        // shown.
        uint32_t flags = 0;
        if (windows.IsShown(statuswin::kUnitA) || windows.IsShown(statuswin::kUnitB)) flags = 1;
        else if (windows.IsShown(statuswin::kRobot) || windows.IsShown(statuswin::kWeapon)) flags = 2;
        if (flags != 0) DrawStatusImage(robot, flags, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    }
    return windows.Draw();
}

int32_t StepStatusScreenOverBackground() {
    DrawIntermissionBg();
    const int32_t result = StepStatusScreen();
    // A host that steps the screen this way never sees Special1; the screen just stays open.
    return result == kStatusSpecial1 ? kStatusStayOpen : result;
}

// Besides the state, the saved view of a battle weapon view ends here, so that the next view saves its own.
void ResetStatusScreen() {
    g_statusState.Reset();
    g_statusState.savedView = StatusSavedView{};
}

int32_t GetStatusScreenMode() { return g_statusState.mode; }

// Looks at the chosen unit, while IsStatusRobotMissing looks at the shown one; after Refresh these
// can be two different units.
bool IsStatusPilotMissing() { return g_statusState.chosen == nullptr || StatusPilot(g_statusState) == nullptr; }

bool IsStatusRobotMissing() { return g_statusState.shown == nullptr || StatusRobot(g_statusState) == nullptr; }

bool IsStatusModeLocked() { return HasStatusFlag(statusflag::kLocked); }

// One matching bit is enough, so a mask of several bits asks whether any of them is set.
bool HasStatusFlag(uint32_t mask) { return (g_statusState.flags & mask) != 0; }

void InitStatusRelatedList() { g_statusState.relatedList.Reset(); }
