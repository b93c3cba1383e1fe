/*
 * Runs the command menus from opening to drawing. Open picks a row of the kind table, measures the
 * skin part and works out which items are selectable or greyed; each Update then reads input, runs
 * the chosen item's handler and has the skin draw the menu through the callbacks below. The two
 * item masks are shared by layout, input and drawing, so LayoutCommandMenu must follow each
 * BuildCommandMenuItems. The cursor counts shown rows, not item numbers, and ForEachShownItem
 * converts between them. Other windows steer an open menu through OnMessage, mostly to relink it
 * or have it rebuilt.
 */
#include "ui/menus/command_menu.h"

#include "app/input/mouse_state.h"
#include "base/design_screen.h"
#include "data/party_queries.h"
#include "data/progress_display.h"
#include "data/squads/carriers.h"
#include "data/tag_crew.h"
#include "data/lists/unit_list_mng.h"
#include "ui/providers/preparation_availability.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "draw2d/skin/image_part.h"
#include "ui/providers/map_window_services.h"
#include "rules/squad_queries.h"
#include "rules/commands/command_events.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/skin_geometry.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "rules/parts/part_slots.h"
#include "ui/providers/unit_lists.h"

#include <algorithm>
#include <array>

namespace {

using namespace dialoginput;
using skinfmt::Read;

// Not a dialog button like kOk or kCancel; Update tests it just to end the input step for that
// frame.
constexpr int kHelpButton = 24;
constexpr uint32_t kToggleVariantFlag = 0x20000000;
constexpr uint32_t kGreyedRowFlags = 0x2e0;
constexpr uint32_t kGreyedCursorFlags = 0x6e0;

// Slot 1 rows, 2 cursor row, 3 marks.
constexpr SkinCallback kMenuCallbacks[] = {nullptr, DrawCommandMenuRows, DrawCommandMenuCursor, DrawCommandMenuMarks};
// Callbacks are indexed by slot number, so the leading nullptr keeps slot 0 empty and puts the
// panel drawer in slot 1.
constexpr SkinCallback kMapPanelCallbacks[] = {nullptr, DrawMapMenuPanel};
constexpr SkinCallback kSortiePanelCallbacks[] = {nullptr, DrawSortieMenuPanel};

// Indexed by menuRow, so the order is fixed and the 0..8 clamps in Kind and Open depend on the
// nine rows. Rows 1, 2, 3, 7 and 8 share the unit items and differ just in layout and in what the
// availability query answers. The static is built on the first call, which avoids relying on the
// start-up order of the files.
const std::array<CommandMenuKind, 9>& KindRows() {
    static const std::array<CommandMenuKind, 9> rows = {{
        {"KZFK_DL_Command_Zenttai", MapCommandItems().data(), 10, "KZFK_DL_Komado_ComZentai", kMapPanelCallbacks},
        {"KZFK_DL_Command_Kobetu", UnitCommandItems().data(), 26, nullptr, nullptr},
        {"KZFK_CommandMenu_ONE", UnitCommandItems().data(), 26, nullptr, nullptr},
        {"KZFK_CommandMenu_ONE", UnitCommandItems().data(), 26, nullptr, nullptr},
        {"KZFK_DL_Command_ShutuJun", SortieCommandItems().data(), 5, "KZFK_DL_Komado_ComKobetu", kSortiePanelCallbacks},
        {"KZFK_DL_Command_ShutuJun_Menu", PreparationCommandItems().data(), 7, nullptr, nullptr},
        {"KZFK_DL_Command_Bokan_Menu", MotherShipCommandItems().data(), 2, nullptr, nullptr},
        {"KZFK_CommandMenu_ONE", UnitCommandItems().data(), 26, nullptr, nullptr},
        {"KZFK_CommandMenu_ONE", UnitCommandItems().data(), 26, nullptr, nullptr},
    }};
    return rows;
}

// The preparation menu's items and the availability bit each needs.
constexpr std::array<std::array<uint16_t, 2>, 7> kPreparationNeeds = {{
    {0x80, 0}, {0x100, 1}, {0x200, 2}, {0x40, 3}, {0x04, 4}, {0x02, 5}, {0x400, 6},
}};

// Sixteen bits cover the menus that work without a unit, the longest having seven items;
// LayoutCommandMenu cuts off the surplus.
constexpr uint64_t kAllItems = 0xFFFF;

// Five items give 0x1F. A count of 64 or more is handled apart because shifting a 64-bit value by
// its full width is undefined.
uint64_t ItemBits(int32_t count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

// userData is a void pointer, so it must have been stored as exactly this class, as Update does;
// storing a derived pointer there could break the cast.
KZT_CommandMenuMng* MenuOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_CommandMenuMng*>(param->userData) : nullptr;
}

// The shown items in order.
template <typename Visit>
void ForEachShownItem(const KZT_CommandMenuMng& menu, Visit visit) {
    // Hidden items take no row: with items 0, 1 and 5 shown, the visitor gets (0,0), (1,1) and
    // (5,2). The visitor cannot stop the walk, so callers keep the match and let it finish.
    const CommandMenuKind& kind = menu.Kind();
    int32_t row = 0;
    for (int32_t item = 0; item < kind.itemCount; ++item) {
        if (!menu.IsShown(item)) continue;
        visit(item, row);
        ++row;
    }
}

// The shown row of an item, or -1.
int32_t RowOfItem(const KZT_CommandMenuMng& menu, int32_t wanted) {
    int32_t found = -1;
    ForEachShownItem(menu, [&](int32_t item, int32_t row) {
        if (item == wanted) found = row;
    });
    return found;
}

// Image sub-part m at the row of the move item, when it is shown.
void DrawAtMoveItemRow(const KZT_CommandMenuMng& menu, SkinRecord part, int m, const DrawParam& base) {
    const int32_t row = RowOfItem(menu, kMoveItem);
    // The move item can be hidden for the current unit; its marks then vanish with it instead of
    // landing on row 0.
    if (row < 0) return;
    DrawParam at = base;
    at.y += static_cast<float>(row) * menu.rowPitch;
    GetSystemSkin()->DrawImageSubPart(0, part, m, &at);
}

bool HasUnitMarks(int32_t row) { return row == kUnitMenuRow || row == kOneLineUnitMenuRow || row == kTargetTurnMenuRow; }

// A row label: text sub-part 0 of the part named by image sub-part `m` plus `offset`, at that sub-part's offset.
void DrawRowLabel(KZT_Skin& skin, SkinRecord part, int m, int offset, const char* text, const DrawParam& base) {
    // The sub-part is used twice: the floats at bytes 4 and 8 shift the text, and the part it
    // names supplies the text style. A missing sub-part or text leaves the row without a label.
    SkinRecord sub = skin.FindSubPart(part, skinfmt::kTablePartGroup, m);
    if (sub == nullptr || text == nullptr) return;
    DrawParam param = base;
    param.x += Read<float>(sub, 4);
    param.y += Read<float>(sub, 8);
    skin.DrawTextSubPart(text, skin.GetSubPartTargetAt(sub, offset), 0, &param, 0);
}

void MoveCursor(KZT_CommandMenuMng& menu, int32_t row) {
    // The row is stored unchecked, so callers pass one below visibleRows. Restarting the pulse
    // makes the highlight begin afresh on the new row.
    menu.cursor = row;
    PlayCue(kCueCursor);
    ResetPulseTimer(1);
}

void DrawPanel(SkinRecord record, DrawParam* param, bool sortie) {
    KZT_CommandMenuMng* menu = MenuOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), record);
    KZT_Skin* skin = GetSystemSkin();
    if (menu == nullptr || part == nullptr) return;
    // Progress of 100 or more outranks the point status, so chip 2 wins even when the status is 1.
    int chip = 0;
    if (GetScenarioProgressByte() >= 100) {
        chip = 2;
    } else if (GetDnPointStatus() == 1) {
        chip = 1;
    }
    skin->DrawImageSubPart(chip, part, 0, param);
    int32_t second = GetTurnNumberCapped();
    // The cast is unchecked: the sortie flag may be set just for a menu that really is a
    // KZT_SortieCommandMenu, which is why this drawer is tied to the sortie row of the kind table.
    if (sortie) second = static_cast<KZT_SortieCommandMenu*>(menu)->slotCount;
    // Limited to two digits here on top of the getter's own cap, so 120 would show as 99; the
    // money below is held to eight digits in the same way.
    skin->DrawNumberSubPart(std::min(GetDnPointCountCapped(), 99), part, 0, param);
    skin->DrawNumberSubPart(second, part, 1, param);
    skin->DrawNumberSubPart(GetTacP(), part, 2, param);
    skin->DrawNumberSubPart(std::min(GetMoneyCapped(), 99'999'999), part, 3, param);
}

}  // namespace

std::span<const CommandMenuKind> CommandMenuKindTable() { return KindRows(); }

int32_t CommandMenuRowAt(const KZT_CommandMenuMng& menu, float x, float y) {
    // Borders count as outside, here and for the rows. With hitTop 10, rowPitch 30 and
    // hitRowHeight 24, y = 50 lies in row 1 (40 to 64), while y = 36 falls in the gap after row 0
    // (10 to 34) and gives -1.
    if (!(x > menu.hitLeft && x < menu.hitLeft + menu.hitWidth)) return -1;
    for (int32_t row = 0; row < menu.visibleRows; ++row) {
        const float top = menu.hitTop + static_cast<float>(row) * menu.rowPitch;
        if (y > top && y < top + menu.hitRowHeight) return row;
    }
    return -1;
}

const CommandMenuKind& KZT_CommandMenuMng::Kind() const {
    // Falls back to the shared table for a menu whose kinds pointer has not been set; the clamp
    // keeps a bad menuRow from indexing past the nine rows.
    const CommandMenuKind* table = kinds != nullptr ? kinds : KindRows().data();
    return table[std::clamp(menuRow, 0, 8)];
}

// ---- masks and layout ------------------------------------------------------------------------------------------

uint64_t ComputeCommandMenuMasks(int32_t menuRow, void* openingParameter, vela::mt::Coordinator* unit,
                                 rask::mt::TagDun* tag, KZT_UI_TaskMng& mapManager, uint64_t& greyedOut,
                                 int32_t* availability) {
    // Cleared first because the map menu returns early and the unit branch only adds bits. The
    // result is the selectable mask; an item in neither mask is not shown.
    greyedOut = 0;
    if (menuRow == kMapMenuRow) {
        int32_t counts[4] = {};
        const int32_t groups = CountTagsPerSideGroup(counts);
        // 0xFDE3 shows items 0, 1 and 5 to 8. The other three masks add one team-list item each:
        // bit 4 when the first group is empty, bit 3 when one group is present, bit 2 otherwise.
        if (groups == 0) return 0xFDE3;
        if (counts[0] == 0) return 0xFDF3;
        return groups == 1 ? 0xFDEB : 0xFDE7;
    }
    if (unit != nullptr) {
        int32_t row = menuRow;
        // While the target menu lock is set, the one-line unit menu asks for the availability of
        // the target-turn row; menuRow itself, and with it the layout, stays the same.
        if (row == kOneLineUnitMenuRow && mapManager.targetMenuLock != 0) row = kTargetTurnMenuRow;
        int32_t local[kAvailabilityWords] = {};
        // The query always needs a full record, so a caller that wants just the masks may pass
        // null and a local one is used.
        int32_t* record = availability != nullptr ? availability : local;
        QueryCommandAvailability(tag, row, record, openingParameter);
        uint64_t selectable = 0;
        for (int item = 0; item < kAvailabilityItems; ++item) {
            // The first half of the record holds one state per item: 1 selectable, -1 greyed,
            // anything else hidden. With record[4] at -1, bit 0x10 goes to greyedOut and the item
            // keeps its row but is refused.
            if (record[item] == 1) selectable |= uint64_t{1} << item;
            if (record[item] == -1) greyedOut |= uint64_t{1} << item;
        }
        // Computing the masks has side effects: the unit becomes the script's acting unit and the
        // map manager's copy of the record is replaced, even for a caller that discards the
        // result.
        SetScriptActingUnit(unit);
        std::copy(record, record + kAvailabilityWords, mapManager.availabilityCopy);
        return selectable;
    }
    uint64_t selectable = kAllItems;
    if (menuRow == kPreparationMenuRow) {
        const uint16_t word = GetPreparationAvailability();
        for (const auto& [needed, item] : kPreparationNeeds) {
            // A missing bit greys the item rather than hiding it. If the word lacks just 0x40,
            // item 3 is greyed: greyedOut is 0x08 and the returned mask 0xFFF7.
            if ((word & needed) == 0) greyedOut |= uint64_t{1} << item;
        }
    } else if (menuRow == kMotherShipMenuRow) {
        if (!HasAnyPartInStock()) greyedOut |= uint64_t{1} << 1;
    }
    // Taking the greyed bits out keeps the masks disjoint, so a greyed item never counts as
    // selectable as well.
    return selectable & ~greyedOut;
}

void BuildCommandMenuItems(KZT_CommandMenuMng* menu, void* openingParameter) {
    if (menu == nullptr) return;
    // Null means "keep the stored parameter", which lets rebuilds use the one from opening.
    if (openingParameter != nullptr) menu->openingParameter = openingParameter;
    menu->selectable =
        ComputeCommandMenuMasks(menu->menuRow, menu->openingParameter, KZT_UITask::GetTargetUnit(menu),
                                menu->link.tag, GetMapTaskMng(), menu->greyed, menu->availability);
    // This build also satisfies a pending rebuild request, so Update will not repeat it. The row
    // count is still the old one until LayoutCommandMenu runs.
    menu->rebuild = 0;
}

void LayoutCommandMenu(KZT_CommandMenuMng* menu) {
    if (menu == nullptr) return;
    const CommandMenuKind& kind = menu->Kind();
    // The masks can have bits beyond the table: 0xFDE3 cut to ten map items is 0x1E3, which makes
    // six rows. Without the cut, visibleRows would count rows that nothing draws.
    const uint64_t shown = (menu->selectable | menu->greyed) & ItemBits(kind.itemCount);
    menu->visibleRows = std::popcount(shown);
    for (int32_t item = 0; item < kind.itemCount; ++item) {
        // Pushes the menu's value out to the variable the item names, so the two agree after each
        // layout, including the reset to 0 at opening.
        if (kind.items[item].toggleTarget != nullptr) *kind.items[item].toggleTarget = menu->toggleValue;
    }
    // Six rows with a pitch of 30, a first row at 12 and a gap of 8 give 200. The pitch and gap
    // come from MeasureRows, which therefore has to run first.
    menu->frameHeight =
        static_cast<float>(menu->visibleRows) * menu->rowPitch + menu->firstRowTop + menu->bottomGap;
}

void KZT_CommandMenuMng::MeasureRows(KZT_CommandMenuMng* menu) {
    const KZT_Skin* skin = GetSystemSkin();
    if (menu == nullptr || skin == nullptr) return;
    SkinRecord part = skin->GetNamedRow(menu->partIndex);
    if (part == nullptr || skin->FindByName(2, menu->Kind().layoutKey) == nullptr) return;
    SkinRecord frame = skin->GetRowRecord(menu->partIndex);
    SkinRect row;
    // With a frame record, sub-part 0 is the model row; without one, sub-part 1 serves and the
    // frame keeps the defaults set in Open.
    if (!ImageSubPartRect(*skin, part, frame != nullptr ? 0 : 1, row)) return;
    menu->firstRowTop = row.top;
    menu->rowPitch = row.bottom - row.top;
    if (frame != nullptr) {
        menu->frameX = Read<float>(frame, 0);
        menu->frameY = Read<float>(frame, 4);
        // The record holds left, top, right and bottom, while the menu stores position and size,
        // hence the subtractions.
        menu->frameWidth = Read<float>(frame, 8) - menu->frameX;
        menu->frameHeight = Read<float>(frame, 12) - menu->frameY;
        // Taken now, while frameHeight is still the height from the skin; LayoutCommandMenu later
        // overwrites it with the height for the shown rows and needs this gap to do so.
        menu->bottomGap = menu->frameHeight - row.bottom;
    }
}

void KZT_CommandMenuMng::MeasureHitArea(KZT_CommandMenuMng* menu) {
    const KZT_Skin* skin = GetSystemSkin();
    if (menu == nullptr || skin == nullptr) return;
    SkinRecord part = skin->GetNamedRow(menu->partIndex);
    if (part == nullptr || skin->FindByName(2, menu->Kind().layoutKey) == nullptr) return;
    SkinRect hit;
    // The clickable strip comes from sub-part 1 and may be narrower or lower than the row pitch.
    // If it cannot be read, the hit fields keep their earlier values.
    if (!ImageSubPartRect(*skin, part, 1, hit)) return;
    menu->hitLeft = hit.left;
    menu->hitTop = hit.top;
    menu->hitWidth = hit.right - hit.left;
    menu->hitRowHeight = hit.bottom - hit.top;
}

// ---- window ----------------------------------------------------------------------------------------------------

int KZT_CommandMenuMng::Open(void* parameters, const KZT_TagCoordSet* source) {
    if (parameters == nullptr) return 0;
    TakeOpenLink(source);
    // Kind reads both kinds and menuRow, so they must be set before the layout lookup and the two
    // measuring calls below.
    kinds = KindRows().data();
    frameX = frameY = 0;
    frameWidth = frameHeight = 64;
    bottomGap = 0;
    toggleValue = 0;
    selectable = greyed = 0;
    cursor = 0;
    rebuild = 0;
    cameraCountdown = 0;
    carriedList = nullptr;
    skipCounter = 0;
    keepPulse = 0;
    // Update counts this down before doing anything, so 2 means one update passes without input or
    // drawing and the second one runs.
    openDelay = 2;
    const auto* open = static_cast<const CommandMenuOpenParams*>(parameters);
    menuRow = std::clamp(open->menuRow, 0, 8);
    // If the layout is not in the skin the index stays 0, and the measuring functions leave the
    // defaults alone because they look up the layout name again.
    partIndex = 0;
    if (const KZT_Skin* skin = GetSystemSkin()) {
        int32_t index = 0;
        if (skin->FindByName(2, Kind().layoutKey, &index) != nullptr) partIndex = static_cast<uint16_t>(index);
    }
    MeasureRows(this);
    MeasureHitArea(this);
    openingParameter = open->openingParameter;
    // The parameter was stored just above, so null is passed to keep it. Measuring, building and
    // laying out must stay in this order.
    BuildCommandMenuItems(this, nullptr);
    LayoutCommandMenu(this);
    StartSlide(*this, 1, 0.2f, 0.0f, 0.0f, 0.0f, 0);
    return 0;
}

int32_t KZT_CommandMenuMng::GetCursorItem(const KZT_CommandMenuMng* menu) {
    int32_t found = -1;
    int32_t shown = 0;
    ForEachShownItem(*menu, [&](int32_t item, int32_t row) {
        if (row == menu->cursor) found = item;
        ++shown;
    });
    // With no shown row under the cursor the result is the number of shown items, not -1. For an
    // empty menu that is 0, which the IsShown tests in Execute and in the OK branch turn away.
    return found >= 0 ? found : shown;
}

const char* KZT_CommandMenuMng::GetItemText(const KZT_CommandMenuMng* menu, int32_t item) {
    const CommandMenuKind& kind = menu->Kind();
    if (item < 0 || item >= kind.itemCount) return "";
    // All unit menus share one item table, so comparing its address identifies them without
    // listing their rows. On a space stage just the name of the sky item changes, not its handler.
    if (kind.items == UnitCommandItems().data() && item == kSkyLayerItem && IsSpaceStage()) {
        return GetSysText("BTKW_COMMANDITEMSTRINGEXCHANGE_SPACE", 0);
    }
    const char* key = kind.items[item].textKey;
    return key != nullptr ? GetSysText(key, 0) : "";
}

int32_t KZT_CommandMenuMng::Execute() {
    const int32_t item = GetCursorItem(this);
    const CommandMenuKind& kind = Kind();
    if (item < 0 || item >= kind.itemCount || !IsShown(item)) return 0;
    BuildAllTagsVectorAndRefresh();
    // The second half of the record holds a value per item: item 4 reads word kAvailabilityItems +
    // 4. It goes into the link before the handler runs, so a window opened with this link can
    // receive it.
    if (item < kAvailabilityItems) link.extra = availability[kAvailabilityItems + item];
    const CommandMenuItem& entry = kind.items[item];
    const int32_t result = entry.handler != nullptr ? entry.handler(this, entry.kindOrMode, entry.parameter) : 0;
    // Only 1 notifies the parent here; other results go back to the caller unannounced. The test
    // is on the number, so a handler that returns mode 1 takes this path too.
    if (result == 1 && parent != nullptr) NotifyParent(this, 3);
    return result;
}

int32_t KZT_CommandMenuMng::ExecuteCursorItem(KZT_CommandMenuMng* menu, int32_t* item) {
    // Read before executing, because a handler may relink and rebuild the menu, after which the
    // same cursor row can stand for another item.
    if (item != nullptr) *item = GetCursorItem(menu);
    return menu->Execute();
}

int KZT_CommandMenuMng::Update(int) {
    // Nothing is drawn during the delay either, since this returns before the drawing step.
    if (openDelay > 0 && --openDelay > 0) return 0;
    if (IsSuspended()) return 0;
    // A menu marked done (the combination step marks the carrier's menu) closes at its next update.
    if ((stateFlags & kTaskCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return kTaskFinished;
    }
    RequestMapViewHidden(false);
    int result = 0;
    bool skip = (stateFlags & kTaskInputOff) != 0;
    // OnMessage sets the counter to 2 when input comes back, so one update ignores input while
    // still drawing. This keeps the button press that ended the child from acting on this menu
    // too.
    if (skipCounter > 0 && --skipCounter > 0) skip = true;
    if (!skip) {
        // The lambda lets each input branch return early without skipping the drawing below. One
        // update handles at most one action.
        [&] {
            if (rebuild != 0) {
                BuildCommandMenuItems(this, nullptr);
                LayoutCommandMenu(this);
            }
            // Counts only updates that take input, so the camera move waits while a child has the
            // menu switched off. A value of 1 moves it on the next such update.
            if (cameraCountdown > 0 && --cameraCountdown == 0) {
                int32_t x = 0, y = 0;
                if (link.tag != nullptr && GetTagMapCell(link.tag, x, y)) RequestMapCameraMove(x, y, 0, 2);
            }
            if (Triggered(kCancel)) {
                // These two menus cannot be cancelled; the press is swallowed and no cue plays.
                if (menuRow == kTargetCommandMenuRow || menuRow == kSortieMenuRow) return;
                if (parent != nullptr) {
                    if (menuRow == kOneLineUnitMenuRow) {
                        // The record lives on the stack, so the receiver may use it just during
                        // this call.
                        AfterMoveReturn back{this, 0};
                        parent->OnMessage(0, 1, &back);
                    } else if (menuRow == kFreeCursorMenuRow && carriedList != nullptr) {
                        auto* list = static_cast<TagListMng*>(carriedList);
                        if (rask::mt::TagDun* first = list->First()) {
                            // The first carried tag is put back on its carrier before the list is
                            // reloaded and the unit menu rebuilt, since both are meant to reflect
                            // the restored link.
                            rask::mt::LinkTagToCarrier(first, GetTargetUnit(this));
                        }
                        ReloadTeamUnitList(parent, nullptr);
                        if (KZT_UITask* unitMenu = FindAncestorByKind(this, kCommandMenuTask, IsCommandMenuRow1)) {
                            unitMenu->OnMessage(0, 0, nullptr);
                        }
                        parent->OnMessage(0, 10, GetTargetUnit(this));
                    }
                    // The window that opened the menu (the free cursor, the move window, a list) waits hidden
                    // until the menu ends.
                    NotifyParent(this, 3);
                }
                PlayCue(kCueCancel);
                result = 1;
                return;
            }
            const int32_t item = GetCursorItem(this);
            if (Triggered(kOk)) {
                if (!IsShown(item)) return;
                if (IsGreyed(item)) {
                    PlayCue(kCueRefuse);
                    return;
                }
                result = Execute();
                // Uses the item read before Execute, so the cue belongs to the choice made even if
                // the handler rebuilt the menu. Items marked silent leave the sound to others.
                if (item < Kind().itemCount && Kind().items[item].silent == 0) PlayCue(kCueDecide);
                return;
            }
            if (visibleRows > 0 && Repeated(kUp)) {
                // Adding visibleRows before subtracting keeps the value from going negative: from
                // row 0 of 6 this gives 5. The test for zero rows above prevents a division by
                // zero.
                MoveCursor(*this, (cursor + visibleRows - 1) % visibleRows);
                return;
            }
            if (visibleRows > 0 && Repeated(kDown)) {
                MoveCursor(*this, (cursor + 1) % visibleRows);
                return;
            }
            const MouseState& mouse = GetMouseState();
            // Left, right and the wheel matter just while the cursor is on a toggle item; both
            // directions flip the same two-valued setting.
            const bool toggle = item < Kind().itemCount && Kind().items[item].toggle != 0;
            if (toggle && (Triggered(kLeft) || Triggered(kRight) || mouse.wheel != 0)) {
                toggleValue ^= 1;
                if (int32_t* target = Kind().items[item].toggleTarget) *target = toggleValue;
                PlayCue(kCueCursor);
                return;
            }
            if (Triggered(kHelpButton)) return;
            const Pointer pointer = ReadPointer();
            // The hit area was measured in skin coordinates, so the pointer has to be converted
            // before the two are compared.
            const SkinSpacePoint at = DesignToSkinCentred(pointer.x, pointer.y);
            const int32_t row = CommandMenuRowAt(*this, at.x, at.y);
            if (pointer.click && row >= 0) {
                // Set directly instead of through MoveCursor, so a click plays one cue, refuse or
                // decide, without the cursor sound on top.
                cursor = row;
                const int32_t clicked = GetCursorItem(this);
                if (IsGreyed(clicked)) {
                    PlayCue(kCueRefuse);
                    return;
                }
                result = Execute();
                if (clicked < Kind().itemCount && Kind().items[clicked].silent == 0) PlayCue(kCueDecide);
            } else if (pointer.moved && row >= 0 && row != cursor) {
                MoveCursor(*this, row);
            }
        }();
    }
    // Drawn after input, so a cursor move shows in the same frame. A menu that has just finished
    // is drawn once more.
    if ((stateFlags & kTaskDrawOff) == 0) {
        if (KZT_Skin* skin = GetSystemSkin()) {
            DrawParam param;
            InitDrawParam(param);
            ApplySlide(*this, param.x, param.y, 0, 0);
            param.userData = this;
            const CommandMenuKind& kind = Kind();
            if (kind.panelKey != nullptr && skin->FindByName(2, kind.panelKey) != nullptr) {
                // The panel goes first so that the menu lies over it. Both share the slide offset
                // and the userData through which the callbacks find this menu.
                skin->DrawPartByName(kind.panelKey, &param, kind.panel);
            }
            skin->DrawPartByName(kind.layoutKey, &param, kMenuCallbacks);
        }
    }
    return result;
}

void KZT_CommandMenuMng::Close(int) {
    if (owner != nullptr) owner->ClearFocus(this);
}

int KZT_CommandMenuMng::OnMessage(int message, int operation, void* value) {
    if (message == 1 && operation == 0) {
        // The pointer argument carries the flag bits themselves, cut to 16 bits; it is never
        // dereferenced.
        const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value));
        if ((flags & kTaskDrawOff) != 0) StartSlide(*this, 1, 0.2f, 0.0f, 0.0f, 0.0f, 0);
        SetStateFlags(flags);
        return 1;
    }
    if (message == 1 && operation == 1) {
        const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value));
        if ((flags & kTaskInputOff) != 0) {
            // Arms the one-update input pause described in Update.
            skipCounter = 2;
            if (menuRow == kFreeCursorMenuRow && owner != nullptr) owner->ClearFocus(nullptr);
        }
        ClearStateFlags(flags);
        return 1;
    }
    if (message == 0) {
        switch (operation) {
        case 0:
            // A null link is a plain rebuild for the current target. This case rebuilds at once,
            // whereas operation 3 just marks the menu and leaves the work to its next input step.
            if (value != nullptr) link = *static_cast<const KZT_TagCoordSet*>(value);
            BuildCommandMenuItems(this, nullptr);
            LayoutCommandMenu(this);
            return 1;
        case 2: return 1;
        case 3: rebuild = 1; return 1;
        case 4: cameraCountdown = static_cast<int32_t>(reinterpret_cast<intptr_t>(value)); return 1;
        default: break;
        }
    }
    if (message == 1 && operation == 2) {
        // Passed on to the parent untouched; 0 tells the sender that this menu did not handle it.
        if (parent != nullptr) parent->OnMessage(1, 2, value);
        return 0;
    }
    if (message == 1 && operation == 3) {
        if (value != nullptr) {
            // Replaces the link without rebuilding, so the items still describe the previous
            // target until a rebuild follows. Null clears tag and slot and leaves link.extra as it
            // was.
            link = *static_cast<const KZT_TagCoordSet*>(value);
        } else {
            link.tag = nullptr;
            link.slot = 0;
        }
        return 0;
    }
    KZT_UITask::OnMessage(message, operation, value);
    return 1;
}

void KZT_SortieCommandMenu::Reset(KZT_SortieCommandMenu* menu) {
    if (menu == nullptr) return;
    // Restores the running state that Open sets but keeps the menu row, link, opening parameter
    // and measurements. With visibleRows at 0, up, down and the mouse do nothing until the items
    // are built and laid out again.
    menu->openDelay = 2;
    menu->toggleValue = 0;
    menu->selectable = menu->greyed = 0;
    menu->cursor = 0;
    menu->rebuild = 0;
    menu->cameraCountdown = 0;
    menu->skipCounter = 0;
    menu->visibleRows = 0;
    menu->carriedList = nullptr;
}

// ---- services --------------------------------------------------------------------------------------------------

int32_t GetCommandMenuRow(const KZT_UITask* menu) {
    // A null task or another kind of window gives -1, which matches no menu row, so the predicates
    // below need no check of their own.
    const auto* launcher = dynamic_cast<const KZT_CommandMenuMng*>(menu);
    return launcher != nullptr ? launcher->menuRow : -1;
}

bool IsCommandMenuRow3(KZT_UITask* task) { return GetCommandMenuRow(task) == kTargetCommandMenuRow; }
bool IsCommandMenuRow1(KZT_UITask* task) { return GetCommandMenuRow(task) == kUnitMenuRow; }

KZT_CommandMenuMng* FindCommandMenuAncestor(KZT_UITask* task) {
    // The search starts with the task itself, so a menu passed in is its own answer.
    for (KZT_UITask* at = task; at != nullptr; at = at->parent) {
        if (at->kind == kCommandMenuTask) {
            if (auto* menu = dynamic_cast<KZT_CommandMenuMng*>(at)) return menu;
        }
    }
    return nullptr;
}

void RelinkCommandMenus(KZT_UITask* task, const KZT_TagCoordSet* newLink, const rask::mt::TagDun* tag) {
    for (KZT_UITask* at = task; at != nullptr; at = at->parent) {
        auto* menu = at->kind == kCommandMenuTask ? dynamic_cast<KZT_CommandMenuMng*>(at) : nullptr;
        if (menu == nullptr || menu->link.tag == nullptr) continue;
        // A null tag relinks each linked menu on the way up; otherwise just those showing that
        // tag. The test must come before the message, which replaces the link.
        if (tag != nullptr && menu->link.tag != tag) continue;
        menu->OnMessage(0, 0, const_cast<KZT_TagCoordSet*>(newLink));
        // The walk ends at the first free-cursor menu it relinks, so windows above that one keep
        // their links.
        if (menu->menuRow == kFreeCursorMenuRow) return;
    }
}

void EndUnitActionForTask(KZT_UITask* task) {
    if (task == nullptr) return;
    // The task may be the target menu itself or lie below it. In both cases the sequence goes to
    // the result windows instead of the end of the player's action.
    KZT_UITask* targetMenu = IsCommandMenuRow3(task) ? task
                                                      : KZT_UITask::FindAncestorByKind(task, kCommandMenuTask,
                                                                                       IsCommandMenuRow3);
    SetMapSequenceState(targetMenu != nullptr ? kMapSeqResultWindows : kMapSeqPlayerActionEnd, kMapSeqKeepContinue);
}

// ---- drawing ---------------------------------------------------------------------------------------------------

void DrawCommandMenuRows(SkinRecord record, DrawParam* param) {
    KZT_CommandMenuMng* menu = MenuOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), record);
    KZT_Skin* skin = GetSystemSkin();
    if (menu == nullptr || part == nullptr) return;
    const CommandMenuKind& kind = menu->Kind();
    DrawParam row = *param;
    int32_t shown = 0;
    ForEachShownItem(*menu, [&](int32_t item, int32_t index) {
        // Computed from the base each time, not added up, so the skipped cursor row leaves its gap
        // and no rounding error builds up.
        row.y = param->y + static_cast<float>(index) * menu->rowPitch;
        shown = index + 1;
        // The cursor callback draws this row in its own style. It is skipped after shown has been
        // updated, so it still counts when it is the last one.
        if (index == menu->cursor) return;
        skin->DrawImageSubPart(0, part, 0, &row);
        // Greying changes this copy alone; the row image and later rows keep the normal colours.
        DrawParam label = row;
        if (menu->IsGreyed(item)) {
            label.brightness = 128;
            label.colorOverride = 0xff4040ffu;
            label.flags |= kGreyedRowFlags;
        }
        DrawRowLabel(*skin, part, 1, kind.items[item].labelImage, KZT_CommandMenuMng::GetItemText(menu, item),
                     label);
        if (menu->menuRow == kTargetCommandMenuRow && item == kMoveItem) skin->DrawImageSubPart(0, part, 2, &row);
    });
    if (HasUnitMarks(menu->menuRow)) {
        // One row below the last: with five rows shown, the closing piece sits at five times the
        // pitch.
        row.y = param->y + static_cast<float>(shown) * menu->rowPitch;
        skin->DrawImageSubPart(0, part, 3, &row);
    }
}

void DrawCommandMenuCursor(SkinRecord record, DrawParam* param) {
    KZT_CommandMenuMng* menu = MenuOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), record);
    KZT_Skin* skin = GetSystemSkin();
    if (menu == nullptr || part == nullptr) return;
    // The skin's parameter is moved and flagged below, and the extra marks need the unshifted
    // position, so it is restored before they are drawn.
    const DrawParam saved = *param;
    param->y += static_cast<float>(menu->cursor) * menu->rowPitch;
    // Holds the highlight still while a child has the input, unless keepPulse asks for it to go
    // on.
    if ((menu->stateFlags & kTaskInputOff) != 0 && menu->keepPulse == 0) param->flags |= drawflag::kPulseLock;
    skin->DrawImageSubPart(0, part, 0, param);
    // Covers just the next image. The push needs its matching pop, or the label would be drawn
    // with the pulse as well.
    DrawParam::PushPulse(param, -1, false, false, false, 256, 0);
    skin->DrawImageSubPart(0, part, 1, param);
    DrawParam::PopPulse(param, false);
    const int32_t item = KZT_CommandMenuMng::GetCursorItem(menu);
    const CommandMenuKind& kind = menu->Kind();
    if (item < kind.itemCount) {
        const CommandMenuItem& entry = kind.items[item];
        if (entry.toggle != 0) {
            DrawParam toggle = *param;
            toggle.flags |= kToggleVariantFlag;
            // The value 0 or 1 picks variant 1 or 2. A toggle item shows this image in place of
            // the text label.
            skin->DrawSubPart(skin->FindSubPart(part, skinfmt::kTablePartGroup, 2), menu->toggleValue + 1, &toggle,
                              nullptr);
        } else {
            DrawParam label = *param;
            if (menu->IsGreyed(item)) {
                label.brightness = 128;
                label.colorOverride = 0xff8080ffu;
                label.paletteIndex = 0;
                label.flags |= kGreyedCursorFlags;
            }
            DrawRowLabel(*skin, part, 2, entry.cursorLabelImage, KZT_CommandMenuMng::GetItemText(menu, item), label);
        }
    }
    *param = saved;
    DrawCommandMenuExtraMarks(record, param);
}

void DrawCommandMenuMarks(SkinRecord record, DrawParam* param) {
    KZT_CommandMenuMng* menu = MenuOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), record);
    if (menu == nullptr || part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    if (HasUnitMarks(menu->menuRow)) {
        // Drawn at the menu's base position, unlike the target menu's mark, which follows the move
        // item's row.
        skin->DrawImageSubPart(0, part, 3, param);
    } else if (menu->menuRow == kTargetCommandMenuRow) {
        DrawAtMoveItemRow(*menu, part, 2, *param);
    }
}

void DrawCommandMenuExtraMarks(SkinRecord record, DrawParam* param) {
    KZT_CommandMenuMng* menu = MenuOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), record);
    if (menu == nullptr || part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    if (HasUnitMarks(menu->menuRow)) {
        const int combo = GetGameStateFlagByte();
        // A count of 1 draws sub-part 6, 2 draws 7 and so on; at 0 there is no mark. The skin part
        // needs an image for each count that can occur.
        if (combo > 0) skin->DrawImageSubPart(0, part, 5 + combo, param);
    } else if (menu->menuRow == kTargetCommandMenuRow) {
        DrawAtMoveItemRow(*menu, part, 3, *param);
    }
}

// The map and sortie panels share one drawer and differ in the second number: the turn here, the
// menu's slotCount for the sortie.
void DrawMapMenuPanel(SkinRecord record, DrawParam* param) { DrawPanel(record, param, false); }
void DrawSortieMenuPanel(SkinRecord record, DrawParam* param) { DrawPanel(record, param, true); }
