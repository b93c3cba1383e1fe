/*
 * Runs the parts equipment scene one frame at a time: StepPartsScene draws, then passes the frame
 * to the input handler of the current mode, which may choose another mode for the next frame. All
 * handlers share g_parts, with the cursors, the part list, the holder list and the units involved,
 * while g_units is the pool that holder lists are built from. InitPartsUnitList therefore has to
 * run before a holder list is built, and SetupPartsScene does not do it. Preview values come from
 * changing the live robot record, reading the results and copying the old record back. After a
 * change of unit or equipment, RefreshPartsBaseline must run so that later previews compare
 * against current values.
 */
#include "unitdev/scenes/parts_scene.h"

#include <algorithm>
#include <cstring>

#include "data/progress_display.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/top_scene.h"
#include "map/unit_relation.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_lists.h"
#include "rules/squad_queries.h"
#include "ui/key_help.h"
#include "rules/parts/part_equip.h"
#include "rules/parts/part_slots.h"
#include "unitdev/rules/unit_checks.h"
#include "unitdev/scenes/parts_panes.h"
#include "unitdev/scenes/shop_take_off_mode.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/weapons/weapon_list_panel.h"

using vela::mt::Coordinator;
using namespace unitdev_scene;

namespace {

// Tabs 1..4 list the kinds of one class byte.
constexpr int32_t kTabClasses[kPartsTabCount - 1] = {0, 1, 2, 3};
// Kinds run from 1 to 86 inclusive, and 0 is left free to mean an empty slot or the remove entry.
// A full list takes 87 entries with the remove entry, so raising the last kind also needs room in
// kPartsListCapacity.
constexpr int32_t kPartKindFirst = 1;
constexpr int32_t kPartKindLast = 86;

PartsSceneState g_parts;
CoordinatorListMng g_units;


// A kind without a master row gets -1, which matches none of the class tabs and sorts ahead of
// classes 0 to 3 in tab 0.
int32_t PartClass(int32_t kind) {
    const BoostPartRow* row = GetPartMasterRow(kind);
    return row != nullptr ? row->displayValue : -1;
}

// Tab 0's order: the master row's class byte, then the part id.
bool ComparePartRowsByClass(int32_t a, int32_t b) {
    const int32_t ca = PartClass(a);
    const int32_t cb = PartClass(b);
    // The id breaks ties, so the order is fully determined: kind 40 of class 0 comes before kind 3
    // of class 1, and kind 3 before kind 7 within one class.
    return ca != cb ? ca < cb : a < b;
}

// Pages count from 0. With 8 rows a page, 8 entries give last page 0 and 9 entries give 1; an
// empty list also gives 0.
int32_t LastPage(int32_t count, int32_t perPage) { return count > 0 ? (count - 1) / perPage : 0; }

// The mark is a bit in the unit's own record, not in g_parts, so it outlives the holder list.
// BuildPartHolderList clears it when it gathers units for any part.
uint32_t* MarkWord(Coordinator* unit) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr ? &data->stateWord : nullptr;
}
bool IsMarked(Coordinator* unit) {
    const uint32_t* word = MarkWord(unit);
    return word != nullptr && (*word & kPartsHolderMark) != 0;
}
// Only the mark bit changes; the other bits of the state word are kept. A unit without a robot
// record is left alone.
void SetMark(Coordinator* unit, bool on) {
    if (uint32_t* word = MarkWord(unit)) *word = on ? (*word | kPartsHolderMark) : (*word & ~kPartsHolderMark);
}

// Slots of the unit below its slot count that count for the holder list's kind (-1: any part); bonus copies are
// left out in the shop's take-off mode.
int32_t CountHeldSlots(Coordinator* unit, int32_t kind) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return 0;
    const int32_t slots = GetUnitPartSlotCount(unit);
    int32_t n = 0;
    // The slot count comes from a rule query, so the loop is also bounded by the size of the
    // record's slot array.
    for (int32_t s = 0; s < slots && s < kRobotPartSlots; ++s) {
        const PartSlot& slot = data->parts[s];
        if (slot.kind == 0) continue;
        if (IsShopTakeOffMode() && slot.pool != 0) continue;
        if (kind == -1 || slot.kind == kind) ++n;
    }
    return n;
}

// Packs the squad's class above its number so that one integer compares both: class 2 with number
// 5 counted from 0 gives 2 * 256 + 5 = 517. A unit without a squad gets 2659, which places it
// after classes below 10.
int32_t SquadKey(const Coordinator* unit) {
    const rask::mt::TagDun* tag = unit != nullptr ? unit->owner : nullptr;
    if (tag == nullptr) return 10 * 256 + 99;
    return GetTagKindClass(tag) * 256 + (GetTagNumberPlusOne(tag) - 1);
}

// Units lacking a robot or a definition get 0 and so come before those with positive keys.
int32_t OrderKey(const Coordinator* unit) {
    const RobotObject* robot = unit != nullptr ? unit->robot : nullptr;
    return robot != nullptr && robot->definition != nullptr ? robot->definition->orderKey : 0;
}

// The position of a key in the table is its index in fixedTexts, so reordering the keys changes
// which text a reader of that array gets. ResetPartsScene wipes the texts, and the scene's setup
// paths load them again.
void LoadFixedTexts() {
    constexpr const char* kKeys[4] = {"Com_Bar11", "Com_EffectNo", "Com_EffectOn", "Com_Remove"};
    for (size_t i = 0; i < 4; ++i) g_parts.fixedTexts[i] = TextTable::GetLine(kKeys[i], 0, {});
}

// The preview of a unit whose robot record is changed by `change`: recomputed, read, and put back byte for byte.
template <typename Change>
PartsSceneValues PreviewWith(Coordinator* unit, Change change) {
    // This points at the live record, so the edit is real until the copy back. The change must
    // stay inside RobotData, as nothing else is saved here.
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return ReadPartsValues(unit);
    RobotData saved;
    std::memcpy(&saved, data, sizeof saved);
    change(*data);
    RecomputeParameters(unit, kRecomputeAll);
    // The values have to be read before the copy back, while the record still holds the changed
    // equipment.
    const PartsSceneValues values = ReadPartsValues(unit);
    std::memcpy(data, &saved, sizeof saved);
    return values;
}

void SetMode(int32_t mode) { g_parts.mode = mode; }

// Drops the pointers only: the units, their marks and holderKind are untouched. Anything that
// still walks the list must be done before this call.
void FreeHolderList() {
    g_parts.holderCount = 0;
    g_parts.holders.fill(nullptr);
}

// Turns page and row into one list index; with 8 rows a page, page 1 row 2 is entry 10. An index
// outside the list gives null.
Coordinator* HolderUnderCursor() {
    const int32_t i = g_parts.holderPage * kPartsHolderRowsPerPage + g_parts.holderRow;
    return i >= 0 && i < g_parts.holderCount ? g_parts.holders[static_cast<size_t>(i)] : nullptr;
}

// Assigns the unit directly instead of using SwitchPartsUnit, because moving over holders only
// shows their values and must not run the relation call made for a change of form.
void MakeHolderCurrent() {
    Coordinator* holder = HolderUnderCursor();
    if (holder == nullptr) return;
    g_parts.currentUnit = holder;
    RefreshPartsBaseline();
}

// Moves the scene to the first linked unit that is not the current one. Fewer than two entries
// means there is no other form, and then nothing happens, not even a sound. startingUnit stays as
// it was, so ReturnToStartingPartsUnit can undo the switch.
void NextPartsForm() {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> linked{};
    const int32_t count = vela::mt::CollectLinkedUnits(g_parts.currentUnit, linked, kLinkMaskTransformWithSelf, 0);
    if (count < 2) return;
    for (int32_t i = 0; i < count; ++i) {
        Coordinator* form = linked[static_cast<size_t>(i)].unit;
        if (form == g_parts.currentUnit) continue;
        SwitchPartsUnit(form);
        RefreshPartsBaseline();
        PlaySe(31);
        return;
    }
}

void SelectTab(int32_t tab) {
    // Adding the tab count first keeps the remainder from going negative: with five tabs, -1
    // becomes 4 and 5 becomes 0.
    g_parts.tab = (tab + kPartsTabCount) % kPartsTabCount;
    BuildPartCategoryList(g_parts.tab, false);
}

// True means the input was used up by a tab change, and the calling frame handler then does
// nothing more with it.
bool TabKeys() {
    const bool next = Repeat(kActionNextCatPage);
    if (next || Repeat(kActionPrevCatPage)) {
        PlaySe(kImSeMove);
        SelectTab(g_parts.tab + (next ? 1 : -1));
        return true;
    }
    if (Clicked()) {
        const float x = PointerX();
        const float y = PointerY();
        for (int32_t l = 0; l < kPartsTabCount; ++l) {
            // Each tab is 0.128 wide starting at 0.235, so tab 2 covers x from 0.491 up to but not
            // including 0.619. The half-open ranges keep a point on a border from hitting two
            // tabs.
            if (y >= 0.36f && y < 0.44f && x >= 0.128f * static_cast<float>(l) + 0.235f &&
                x < 0.128f * static_cast<float>(l + 1) + 0.235f) {
                PlaySe(kImSeMove);
                SelectTab(l);
                return true;
            }
        }
    }
    return false;
}

// The mode passed in records which list asked, so that StepPartsScene can go back to it once the
// status screen closes. Scenes opened with entry kind 2 refuse the request and stay in their mode.
bool OpenStatusScreen(int32_t mode) {
    if (g_parts.entryKind == 2) {
        PlaySe(kImSeRefuse);
        return false;
    }
    PlaySe(kImSeConfirm);
    OpenStatusWithOptions(2, nullptr, g_parts.currentUnit, 0, false, false);
    SetMode(mode);
    return true;
}

// Returns -1 when the player leaves the scene and 0 otherwise. The branches form one chain, so a
// frame carries out a single action and the pointer is looked at only when no key or tab applied.
int32_t SlotSelectionFrame() {
    // At least 1, since the cursor step below takes a remainder by this number and a unit may have
    // no slots.
    const int32_t slots = std::max(GetUnitPartSlotCount(g_parts.currentUnit), 1);
    if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_KP_SOUBI");
    } else if (Pressed(kActionOk)) {
        PlaySe(kImSeConfirm);
        SetMode(kPartsModeList);
    } else if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        ImTopScene::State().lists[1].Clear();
        // Undoes a switch of form, so the scene ends on the unit it was opened with.
        ReturnToStartingPartsUnit();
        return -1;
    } else if (Repeat(kActionUp) || Repeat(kActionDown)) {
        // Adding slots - 1 is one step back without a negative remainder: with 4 slots, up from
        // slot 0 gives 3 % 4 = 3.
        g_parts.slotCursor = (g_parts.slotCursor + (Repeat(kActionUp) ? slots - 1 : 1)) % slots;
        PlaySe(kImSeMove);
    } else if (TabKeys()) {
    } else if (Pressed(kActionSpecial2)) {
        OpenStatusScreen(kPartsModeStatusFromSlots);
    } else if (Pressed(kActionSpecial1)) {
        NextPartsForm();
    } else {
        const float x = PointerX();
        const float y = PointerY();
        for (int32_t l = 0; l < slots && x >= -0.84f && x < -0.2f; ++l) {
            // Slot rows are 0.136 high from -0.767, so slot 1 covers y from -0.631 to -0.495. A
            // click selects and confirms in one go, while pointer movement only shifts the cursor.
            if (!(y >= 0.136f * static_cast<float>(l) - 0.767f && y < 0.136f * static_cast<float>(l + 1) - 0.767f)) {
                continue;
            }
            if (Clicked()) {
                g_parts.slotCursor = l;
                PlaySe(kImSeConfirm);
                SetMode(kPartsModeList);
            } else if (Moved() && l != g_parts.slotCursor) {
                g_parts.slotCursor = l;
                PlaySe(kImSeMove);
            }
        }
    }
    return 0;
}

enum class PageStep { kNextPage, kPrevPage, kRowDown, kRowUp, kFirstLast };

// The cursor {page, row} over `count` entries of `perPage` a page after the step (rows wrap over the list, pages
// stay within it); whether it moved.
bool StepPagedCursor(int32_t& page, int32_t& row, int32_t count, int32_t perPage, PageStep step) {
    if (count <= 0) return false;
    const int32_t before = page * perPage + row;
    int32_t index = before;
    switch (step) {
        case PageStep::kNextPage:
            // A short last page pulls the cursor up to the final entry. With 20 entries and 8 a
            // page, page 1 row 6 aims at 22, is cut to 19 and ends on page 2 row 3.
            if (page < LastPage(count, perPage)) index = std::min((page + 1) * perPage + row, count - 1);
            break;
        case PageStep::kPrevPage:
            if (page > 0) index = (page - 1) * perPage + row;
            break;
        case PageStep::kRowDown: index = (before + 1) % count; break;
        case PageStep::kRowUp: index = (before + count - 1) % count; break;
        // Jumps to the last entry, or to the first one when the cursor is already on the last.
        case PageStep::kFirstLast: index = before == count - 1 ? 0 : count - 1; break;
    }
    page = index / perPage;
    row = index % perPage;
    // A single entry wraps onto itself and reports no movement, so callers play no sound for it.
    return index != before;
}

// A click on the page arrows of a list: -1 back, +1 forward, 0 neither. The arrows share the band top..bottom.
int32_t ClickedPageArrow(float top, float bottom, float backLeft, float backRight, float forwardLeft,
                         float forwardRight) {
    if (!Clicked()) return 0;
    const float x = PointerX();
    const float y = PointerY();
    if (!(y >= top && y < bottom)) return 0;
    if (x >= backLeft && x < backRight) return -1;
    if (x >= forwardLeft && x < forwardRight) return 1;
    return 0;
}

// Handles one action per frame in a fixed order of priority and always returns 0, because the
// scene is left from the slot list and not from here.
int32_t PartListFrame() {
    if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_KP_SOUBI");
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        SetMode(kPartsModeSlots);
        return 0;
    }
    if (TabKeys()) return 0;
    const int32_t arrow = ClickedPageArrow(-0.72f, -0.64f, 0.2f, 0.27f, 0.42f, 0.49f);
    bool acted = true;
    PageStep step = PageStep::kRowDown;
    if (Repeat(kActionRight) || Wheel() < 0 || arrow > 0) {
        step = PageStep::kNextPage;
    } else if (Repeat(kActionLeft) || Wheel() > 0 || arrow < 0) {
        step = PageStep::kPrevPage;
    } else if (Repeat(kActionDown)) {
        step = PageStep::kRowDown;
    } else if (Repeat(kActionUp)) {
        step = PageStep::kRowUp;
    } else {
        acted = false;
    }
    if (acted) {
        // Only the shown length is passed, so the cursor cannot reach the parts not yet obtained
        // that are stored behind it.
        if (StepPagedCursor(g_parts.listPage, g_parts.listRow, g_parts.partListShown, kPartsListRowsPerPage, step)) {
            PlaySe(kImSeMove);
        }
        return 0;
    }
    if (Pressed(kActionSpecial2)) {
        OpenStatusScreen(kPartsModeStatusFromList);
        return 0;
    }
    if (Pressed(kActionSpecial1)) {
        NextPartsForm();
        return 0;
    }
    if (Pressed(kActionOk)) {
        ChoosePartForSlot();
        return 0;
    }
    const float x = PointerX();
    const float y = PointerY();
    const int32_t first = g_parts.listPage * kPartsListRowsPerPage;
    // The last page may be partly filled; with 20 entries and 8 a page, page 2 has only 4 rows
    // that react to the pointer.
    const int32_t rows = std::min(kPartsListRowsPerPage, g_parts.partListShown - first);
    for (int32_t m = 0; m < rows && x >= 0.05f && x < 1.0f; ++m) {
        if (!(y >= 0.0875f * static_cast<float>(m) - 0.572f && y < 0.0875f * static_cast<float>(m + 1) - 0.572f)) {
            continue;
        }
        if (Clicked()) {
            // The row must be set first, because ChoosePartForSlot works on the entry under the
            // cursor.
            g_parts.listRow = m;
            ChoosePartForSlot();
        } else if (Moved() && m != g_parts.listRow) {
            g_parts.listRow = m;
            PlaySe(kImSeMove);
        }
    }
    return 0;
}

// The baseline is read from currentUnit, so a caller that goes back to the asking unit has to
// restore it before calling this.
void FinishHolderChange() {
    SetMode(kPartsModeSlots);
    RefreshPartsBaseline();
    FreeHolderList();
}

// Serves three uses of the holder list: marking units to strip, taking one part off in the shop,
// and moving a part to the asking unit. The first two end with -1, which closes the scene; the
// last returns to the slot or part list.
int32_t HolderListFrame() {
    if (Pressed(kActionHelp)) {
        OpenHelpMessage(g_parts.markingMode != 0 ? "KHKW_IM_KP_HAZUSU_MARK" : "KHKW_IM_KP_HAZUSU_NOMARK");
        return 0;
    }
    if (Pressed(kActionSpecial1)) {
        if (g_parts.markingMode != 0) {
            Coordinator* holder = HolderUnderCursor();
            SetMark(holder, !IsMarked(holder));
            PlaySe(kImSeConfirm);
        }
        return 0;
    }
    const float x = PointerX();
    const float y = PointerY();
    int32_t clickedRow = -1;
    const int32_t first = g_parts.holderPage * kPartsHolderRowsPerPage;
    const int32_t rows = std::min(kPartsHolderRowsPerPage, g_parts.holderCount - first);
    for (int32_t k = 0; k < rows && x >= -0.95f && x < 0.05f; ++k) {
        if (y >= 0.109f * static_cast<float>(k) - 0.46f && y < 0.109f * static_cast<float>(k + 1) - 0.46f) {
            clickedRow = k;
        }
    }
    if (Pressed(kActionOk) || (clickedRow >= 0 && Clicked())) {
        // Moves the cursor onto the clicked row first, so that the holder fetched below is the one
        // that was clicked.
        if (clickedRow >= 0 && Clicked()) g_parts.holderRow = clickedRow;
        if (g_parts.markingMode != 0) {
            bool anyMarked = false;
            // Confirming in marking mode acts on the marks and not on the cursor, so it is refused
            // until some listed unit is marked.
            for (int32_t i = 0; i < g_parts.holderCount; ++i) anyMarked |= IsMarked(g_parts.holders[static_cast<size_t>(i)]);
            if (!anyMarked) {
                PlaySe(kImSeRefuse);
                return 0;
            }
            PlaySe(25);
            // Has to run before the list is freed, since it finds the marked units by walking that
            // list.
            RemovePartsFromMarkedUnits();
            FreeHolderList();
            return -1;
        }
        Coordinator* holder = HolderUnderCursor();
        PlaySe(25);
        if (IsShopTakeOffMode()) {
            RemoveNormalPartOfKind(holder, g_parts.holderKind);
            FinishHolderChange();
            return -1;
        }
        // Browsing made the last viewed holder the current unit. TakePartFromUnit equips the
        // current unit, so the asking unit has to be put back first.
        g_parts.currentUnit = g_parts.askingUnit;
        TakePartFromUnit(holder);
        FinishHolderChange();
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        FreeHolderList();
        if (g_parts.markingMode != 0) return -1;
        if (IsShopTakeOffMode()) {
            SetMode(kPartsModeSlots);
            return -1;
        }
        // Cancelling returns to the part list of the unit that asked, with its own values in place
        // of the last viewed holder's.
        g_parts.currentUnit = g_parts.askingUnit;
        RefreshPartsBaseline();
        SetMode(kPartsModeList);
        return 0;
    }
    const int32_t arrow = ClickedPageArrow(-0.75f, -0.67f, -0.24f, -0.16f, -0.02f, 0.06f);
    bool moved = false;
    auto step = [&](PageStep how) {
        moved = StepPagedCursor(g_parts.holderPage, g_parts.holderRow, g_parts.holderCount, kPartsHolderRowsPerPage,
                                how);
    };
    if (Repeat(kActionRight) || Wheel() < 0 || arrow > 0) {
        step(PageStep::kNextPage);
    } else if (Repeat(kActionLeft) || Wheel() > 0 || arrow < 0) {
        step(PageStep::kPrevPage);
    } else if (Repeat(kActionDown)) {
        step(PageStep::kRowDown);
    } else if (Repeat(kActionUp)) {
        step(PageStep::kRowUp);
    } else if (Repeat(kActionStart)) {
        step(PageStep::kFirstLast);
    } else if (Pressed(kActionNext) || Pressed(kActionPrevious)) {
        // Adding 2 modulo 3 is one step back: from sort 0 it gives 2, and from 2 it gives 1.
        g_parts.sortKind = (g_parts.sortKind + (Pressed(kActionNext) ? 1 : 2)) % 3;
        PlaySe(kImSeMove);
        SortPartHolderList();
        MakeHolderCurrent();
        return 0;
    } else if (clickedRow >= 0 && Moved() && clickedRow != g_parts.holderRow) {
        g_parts.holderRow = clickedRow;
        moved = true;
    }
    if (moved) {
        PlaySe(kImSeMove);
        MakeHolderCurrent();
    }
    return 0;
}

// Opens the holder list directly, without a unit asking for a part. Kind 0 is turned into -1,
// meaning any part. When no unit qualifies it returns false and the mode stays as it was.
bool OpenHolderListFor(int32_t kind, int32_t entryKind, bool marking) {
    LoadFixedTexts();
    // Set before the list is built, because sorting by count reads it to decide which slots to
    // count.
    g_parts.markingMode = marking ? 1 : 0;
    g_parts.entryKind = entryKind;
    InitPartsUnitList();
    BuildPartHolderList(kind == 0 ? -1 : kind, true, false);
    if (g_parts.holderCount == 0) return false;
    g_parts.currentUnit = g_parts.holders[0];
    g_parts.startingUnit = g_parts.holders[0];
    SetMode(kPartsModeHolders);
    RefreshPartsBaseline();
    return true;
}

}  // namespace

PartsSceneState& GetPartsSceneState() { return g_parts; }
CoordinatorListMng& GetPartsUnitList() { return g_units; }

void ResetPartsScene() {
    g_parts = PartsSceneState{};
    g_units.Clear();
}

// A null unit yields default values. A given unit needs no check of its squad here, but its stats
// must already be recomputed, as this only reads them.
PartsSceneValues ReadPartsValues(Coordinator* unit) {
    PartsSceneValues out;
    if (unit == nullptr) return out;
    out.values = {GetMovement(unit),
                  rask::mt::GetMoveRange(unit->owner),
                  GetMaxHp(unit),
                  GetMaxEn(unit),
                  GetCombatStat1(unit),
                  GetCombatStat2(unit),
                  GetCombatStat3(unit),
                  WeaponListPanel::GetMaxRange(unit, true)};
    for (int32_t t = 0; t < 4; ++t) out.terrain[static_cast<size_t>(t)] = GetTerrainRank(unit, t);
    return out;
}

// Category -1 is a fresh start with slot 0, tab 0 and the top of the list. Any other value is the
// tab to open, and then the slot cursor and, where the part is still listed, the selected part are
// kept.
void SetupPartsScene(int32_t category, int32_t entryKind, Coordinator* unit) {
    LoadFixedTexts();
    g_parts.currentUnit = unit;
    g_parts.startingUnit = unit;
    g_parts.entryKind = entryKind;
    g_parts.markingMode = 0;
    if (!IsCursorMemoryEnabled()) g_parts.sortKind = 0;
    if (category == -1) {
        g_parts.slotCursor = 0;
        g_parts.listRow = 0;
        g_parts.tab = 0;
        BuildPartCategoryList(0, false);
    } else {
        g_parts.tab = category;
        BuildPartCategoryList(category, true);
    }
    SetMode(kPartsModeSlots);
    RefreshPartsBaseline();
}

void ChangePartsSceneUnit(Coordinator* unit) {
    SetupPartsScene(g_parts.tab, g_parts.entryKind, unit);
    // The kept cursor belongs to the previous unit and could lie beyond the slots of the new one,
    // so it goes back to the first slot.
    g_parts.slotCursor = 0;
}

void InitPartsUnitList() {
    g_units.Clear();
    CollectUnitsByTwoMasks(g_units);
}

// Returns the number of units listed; 0 means the list was not opened.
int32_t OpenPartHolderListMarking(int32_t kind, int32_t entryKind) {
    return OpenHolderListFor(kind, entryKind, true) ? g_parts.holderCount : 0;
}

int32_t OpenPartHolderList(int32_t kind, int32_t entryKind) {
    return OpenHolderListFor(kind, entryKind, false) ? g_parts.holderCount : 0;
}

void OpenPartsSceneWithList(Coordinator* unit, CoordinatorListMng* list) {
    CoordinatorListMng& top = ImTopScene::State().lists[1];
    // Skips the copy when the caller passes the scene's own list, which would otherwise be copied
    // onto itself. With a null list, the units already there are used.
    if (list != nullptr && list != &top) CoordinatorListMng::CopyUnitsTo(*list, top);
    top.Begin(unit);
    InitPartsUnitList();
    SetupPartsScene(-1, 3, unit);
}

// Returns -1 when the scene ends, 1 while the holder list or the status screen is open, and 0 in
// the slot and part lists. Drawing comes before input, so a change made in this frame shows in the
// next one.
int32_t StepPartsScene() {
    DrawPartsScene();
    int32_t result = 0;
    switch (g_parts.mode) {
        case kPartsModeSlots: result = SlotSelectionFrame(); break;
        case kPartsModeList:
            result = PartListFrame();
            // The mode is checked again because the input may just have left the list. After
            // equipping, the preview equals the new baseline and must not be replaced by that of
            // the list entry.
            if (g_parts.mode == kPartsModeList) ComputePartsListPreview();
            break;
        case kPartsModeHolders: result = HolderListFrame(); break;
        case kPartsModeStatusFromSlots:
        case kPartsModeStatusFromList:
            // The status screen reports -1 while it stays open; any other result leads back to the
            // list it was opened from.
            if (StepStatusScreenOverBackground() != -1) {
                SetMode(g_parts.mode == kPartsModeStatusFromSlots ? kPartsModeSlots : kPartsModeList);
            }
            break;
        default: break;
    }
    if (result == -1) return -1;
    return g_parts.mode >= kPartsModeHolders ? 1 : 0;
}

// Returns 1 when the scene has ended and 0 while it runs, unlike StepPartsScene. Stepping to
// another unit works only in the slot and part lists, and not on the first frame.
int32_t StepPartsSceneForSortie(bool firstFrame) {
    const int32_t result = StepPartsScene();
    CoordinatorListMng& top = ImTopScene::State().lists[1];
    if (result == -1) {
        top.Clear();
        return 1;
    }
    if (firstFrame || g_parts.mode > kPartsModeList || top.Count() == 0) return 0;
    const bool previous = Repeat(kActionPrevious);
    if (!previous && !Repeat(kActionNext)) return 0;
    PlaySe(kImSeMove);
    // A form chosen in the scene is undone first, so the step through the list starts from the
    // unit the scene was opened with.
    ReturnToStartingPartsUnit();
    top.Begin(g_parts.startingUnit);
    Coordinator* next = previous ? top.PrevCyclic() : top.NextCyclic();
    if (next != nullptr) ChangePartsSceneUnit(next);
    return 0;
}

void SwitchPartsUnit(Coordinator* unit) {
    if (unit == nullptr || unit == g_parts.currentUnit) return;
    // Needs the unit being left as well as the new one, so it must come before currentUnit is
    // overwritten.
    TestUnitRelation(g_parts.currentUnit, Coordinator::GetRobotId(unit), 1);
    g_parts.currentUnit = unit;
}

void ReturnToStartingPartsUnit() {
    if (g_parts.currentUnit == g_parts.startingUnit) return;
    SwitchPartsUnit(g_parts.startingUnit);
    RefreshPartsBaseline();
}

// Returns 0 for the remove entry, a part kind for other rows and -1 when the cursor is outside the
// shown entries, so callers must tell 0 and -1 apart.
int32_t GetSelectedPartKind() {
    const int32_t i = g_parts.listPage * kPartsListRowsPerPage + g_parts.listRow;
    return i >= 0 && i < g_parts.partListShown ? g_parts.partList[static_cast<size_t>(i)] : -1;
}

// Builds the tab's list as the remove entry, the obtained parts, then the rest. If only kinds 1, 2
// and 3 belong to a tab and 2 is not obtained, the list is 0, 1, 3, 2 with length 4 and 3 entries
// shown. The result tells whether the contents changed; a moved cursor does not count.
bool BuildPartCategoryList(int32_t tab, bool keepSelection) {
    // Read before the list is overwritten, because the selection is stored as a position and not
    // as a kind.
    const int32_t selected = GetSelectedPartKind();
    const std::array<int32_t, kPartsListCapacity> before = g_parts.partList;
    const int32_t beforeLength = g_parts.partListLength;
    std::array<int32_t, kPartsListCapacity - 1> order{};
    int32_t n = 0;
    for (int32_t kind = kPartKindFirst; kind <= kPartKindLast; ++kind) {
        if (tab == 0 || (tab >= 1 && tab < kPartsTabCount && PartClass(kind) == kTabClasses[tab - 1])) {
            order[static_cast<size_t>(n++)] = kind;
        }
    }
    if (tab == 0) {
        std::stable_sort(order.begin(), order.begin() + n, ComparePartRowsByClass);
    }
    int32_t length = 0;
    g_parts.partList[static_cast<size_t>(length++)] = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (IsPartObtained(order[static_cast<size_t>(i)])) g_parts.partList[static_cast<size_t>(length++)] = order[static_cast<size_t>(i)];
    }
    g_parts.partListShown = length;
    for (int32_t i = 0; i < n; ++i) {
        if (!IsPartObtained(order[static_cast<size_t>(i)])) g_parts.partList[static_cast<size_t>(length++)] = order[static_cast<size_t>(i)];
    }
    // Clears what a longer list left behind, so that the comparison at the end sees only real
    // differences.
    std::fill(g_parts.partList.begin() + length, g_parts.partList.end(), 0);
    g_parts.partListLength = length;
    g_parts.lastListPage = LastPage(g_parts.partListShown, kPartsListRowsPerPage);
    g_parts.listPage = 0;
    g_parts.listRow = 0;
    // A selected part that is missing from the new tab leaves the cursor at the top.
    if (keepSelection && selected >= 0) {
        for (int32_t i = 0; i < g_parts.partListShown; ++i) {
            if (g_parts.partList[static_cast<size_t>(i)] != selected) continue;
            g_parts.listPage = i / kPartsListRowsPerPage;
            g_parts.listRow = i % kPartsListRowsPerPage;
        }
    }
    return length != beforeLength || before != g_parts.partList;
}

// Lists each unit of g_units that holds the kind, with -1 for any part. keepStarting lists the
// starting unit itself instead of the form now shown for it, and withoutFamily leaves out units of
// the current unit's family.
void BuildPartHolderList(int32_t kind, bool keepStarting, bool withoutFamily) {
    FreeHolderList();
    g_parts.holderKind = kind;
    int32_t left = g_units.Count();
    for (g_units.SetCursor(0); left > 0; --left) {
        Coordinator* unit = g_units.Current();
        g_units.Next();
        if (unit == nullptr) continue;
        // Done before any unit is filtered out, so marks from an earlier visit are also cleared on
        // units that will not be listed.
        if (kind == -1) SetMark(unit, false);
        if (CountHeldSlots(unit, kind) == 0) continue;
        if (withoutFamily && IsSameRobotFamily(unit, g_parts.currentUnit)) continue;
        Coordinator* listed = unit == g_parts.startingUnit && !keepStarting ? g_parts.currentUnit : unit;
        // Replacing the starting unit by its current form can produce a unit that is already
        // listed, so repeats are dropped.
        if (std::find(g_parts.holders.begin(), g_parts.holders.begin() + g_parts.holderCount, listed) !=
            g_parts.holders.begin() + g_parts.holderCount) {
            continue;
        }
        // The list has room for 128 units; units beyond it are not listed.
        if (g_parts.holderCount >= kPartsHolderCapacity) break;
        g_parts.holders[static_cast<size_t>(g_parts.holderCount++)] = listed;
    }
    g_parts.holderPage = 0;
    g_parts.holderRow = 0;
    SortPartHolderList();
    // Sorting makes the cursor follow the unit it was on, which may now stand further down, so the
    // cursor is set to the top again.
    g_parts.holderPage = 0;
    g_parts.holderRow = 0;
    g_parts.lastHolderPage = LastPage(g_parts.holderCount, kPartsHolderRowsPerPage);
}

// Orders by the order key, then by squad for sort kind 1 or by number of held parts, largest
// first, for sort kind 2. The cursor stays with its unit: it is remembered by pointer before
// sorting and its page and row are worked out again afterwards.
void SortPartHolderList() {
    const int32_t count = g_parts.holderCount;
    if (count < 2) return;
    Coordinator* under = HolderUnderCursor();
    auto* first = g_parts.holders.data();
    auto exchangeSort = [&](auto key, bool descending) {
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t j = i + 1; j < count; ++j) {
                const int32_t ki = key(first[i]);
                const int32_t kj = key(first[j]);
                if (descending ? kj > ki : kj < ki) std::swap(first[i], first[j]);
            }
        }
    };
    exchangeSort(OrderKey, false);
    if (g_parts.sortKind == 1) exchangeSort(SquadKey, false);
    if (g_parts.sortKind == 2) {
        // Marked units lose all their parts, so marking mode counts every held part and not just
        // those of one kind.
        const int32_t kind = g_parts.markingMode != 0 ? -1 : g_parts.holderKind;
        exchangeSort([kind](Coordinator* unit) { return CountHeldSlots(unit, kind); }, true);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (first[i] != under) continue;
        g_parts.holderPage = i / kPartsHolderRowsPerPage;
        g_parts.holderRow = i % kPartsHolderRowsPerPage;
    }
}

void RemovePartsFromMarkedUnits() {
    for (int32_t i = 0; i < g_parts.holderCount; ++i) {
        Coordinator* unit = g_parts.holders[static_cast<size_t>(i)];
        if (!IsMarked(unit)) continue;
        const int32_t slots = GetUnitPartSlotCount(unit);
        for (int32_t s = 0; s < slots; ++s) RemovePartFromSlot(unit, s);
        // Recomputed once after all slots are emptied, then passed on to the linked units, so they
        // do not see a half stripped unit.
        RecomputeParameters(unit, kRecomputeAll);
        RestoreUnitHpEn(unit);
        ApplyToLinkedUnits(unit, 1, 0);
    }
}

// Call this after changing the current unit or its parts. The preview is set equal to the
// baseline, so no difference shows until a new preview is computed.
void RefreshPartsBaseline() {
    WeaponListPanel::Open(g_parts.currentUnit, 0, 0, nullptr, -1, 0);
    g_parts.baseline = ReadPartsValues(g_parts.currentUnit);
    g_parts.preview = g_parts.baseline;
}

void ComputePartsListPreview() {
    const int32_t kind = GetSelectedPartKind();
    const int32_t slot = g_parts.slotCursor;
    // A cursor outside the list or the slot array, or a part not obtained, shows the plain
    // baseline. Kind 0 is let through, since removing a part has a preview of its own.
    if (kind < 0 || slot < 0 || slot >= kRobotPartSlots || (kind != 0 && !IsPartObtained(kind))) {
        g_parts.preview = g_parts.baseline;
        return;
    }
    g_parts.preview = PreviewWith(g_parts.currentUnit, [kind, slot](RobotData& data) {
        // For kind 0 all four fields are zero, which the rest of the code reads as an empty slot.
        data.parts[slot] = PartSlot{static_cast<uint8_t>(kind), static_cast<uint8_t>(kind != 0 ? 1 : 0), 0, 0};
    });
}

// Shows the holder as it would be after losing its parts: every slot in marking mode, otherwise
// just the first slot of the kind, matching the single copy that TakePartFromUnit removes.
PartsSceneValues ComputeHolderPreview(Coordinator* holder) {
    const bool all = g_parts.markingMode != 0;
    const int32_t kind = g_parts.holderKind;
    return PreviewWith(holder, [all, kind](RobotData& data) {
        for (PartSlot& slot : data.parts) {
            if (all || slot.kind == kind) {
                slot = PartSlot{};
                if (!all) break;
            }
        }
    });
}

// Tries the cheapest source first: a free copy is equipped at once, and only when all copies are
// in use is the player asked whom to take one from. With 2 in stock and both equipped, the free
// count is 0 and the holder list opens; with none in stock the choice is refused.
void ChoosePartForSlot() {
    Coordinator* unit = g_parts.currentUnit;
    const int32_t kind = GetSelectedPartKind();
    const int32_t slot = g_parts.slotCursor;
    if (kind < 0) return;
    if (kind == 0) {
        if (GetPartKind(unit, slot) == 0) {
            PlaySe(kImSeRefuse);
            return;
        }
        PlaySe(25);
        RemovePartFromSlot(unit, slot);
        SetMode(kPartsModeSlots);
        RefreshPartsBaseline();
        return;
    }
    if (GetFreePartCount(kind) > 0) {
        PlaySe(25);
        EquipPartInSlot(unit, slot, kind);
        SetMode(kPartsModeSlots);
        RefreshPartsBaseline();
        return;
    }
    if (GetPartStockCount(kind) < 1) {
        PlaySe(kImSeRefuse);
        return;
    }
    // The unit's own family is left out, so a part is not offered from another form of the unit
    // that wants it.
    BuildPartHolderList(kind, false, true);
    if (g_parts.holderCount == 0) {
        PlaySe(kImSeRefuse);
        return;
    }
    PlaySe(kImSeConfirm);
    // Remembered because moving through the holder list overwrites currentUnit, and both
    // confirming and cancelling need the asking unit back.
    g_parts.askingUnit = unit;
    SetMode(kPartsModeHolders);
}

// Expects currentUnit to be the receiver and slotCursor its target slot. Without a receiver or a
// holder record nothing is changed.
void TakePartFromUnit(Coordinator* holder) {
    Coordinator* unit = g_parts.currentUnit;
    const int32_t kind = g_parts.holderKind;
    const RobotData* data = vela::mt::RobotRecordOf(holder);
    if (data == nullptr || unit == nullptr) return;
    for (int32_t s = 0; s < kRobotPartSlots; ++s) {
        if (data->parts[s].kind != kind) continue;
        RemovePartFromSlot(holder, s);
        // Stops after one copy, so a holder with two of the same part keeps the second.
        break;
    }
    EquipPartInSlot(unit, g_parts.slotCursor, kind);
    // Both units changed, so each gets its values recomputed and its links updated, but only after
    // the part has fully moved.
    for (auto [target, mode] : {std::pair{unit, 0}, std::pair{holder, 2}}) {
        RecomputeParameters(target, kRecomputeAll);
        RestoreUnitHpEn(target);
        ApplyToLinkedUnits(target, 1, mode);
    }
}

int32_t GetPartClassByte(int32_t kind) { return PartClass(kind); }
int32_t CountPartHolderSlots(Coordinator* unit, int32_t kind) { return CountHeldSlots(unit, kind); }
Coordinator* GetPartHolderUnderCursor() { return HolderUnderCursor(); }

// Uses the same link mask and the same minimum of two as NextPartsForm, so the answer agrees with
// whether that switch can happen. Change both together.
bool HasPartsSceneForms() {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> linked{};
    return g_parts.currentUnit != nullptr &&
           vela::mt::CollectLinkedUnits(g_parts.currentUnit, linked, kLinkMaskTransformWithSelf, 0) >= 2;
}
