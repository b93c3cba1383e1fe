/*
 * Draws the contents of list windows: page rows, cursor bar, sort labels, page indicator and
 * footer. The row callbacks get a layout cell and draw parameters whose user data is the list
 * window, find the cell's part, take the row pitch from it and walk the current page, drawing
 * names, numbers, images and elements for an entry at a time. The window's row pitch is shared
 * state: row drawers store it and the cursor bar multiplies by it, so both stay in step. Draw
 * parameters are changed in place or in a copy, and callers rely on getting them back as they
 * were. The pilot selection rows work on a dialog instead of a window, and the robot lists hand
 * each unit on to a row callback.
 */
#include "ui/providers/list_rows.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/tag_crew.h"
#include "data/windows/unit_states.h"
#include "data/window_queries.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "data/squads/carriers.h"
#include "map/spirits/spirit_window_draw.h"
#include "music/screens/robot_list_callbacks.h"
#include "rules/pilots/pilot_values.h"
#include "ui/dialogs/list_dialogs.h"
#include "unitdev/lists/list_row_draw.h"
#include "rules/parts/part_slots.h"
#include "unitdev/scenes/pilot_transfer.h"
#include "ui/providers/list_window.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kCursorPulseTimer = 6;
constexpr int kUnitPulseTimer = 7;
constexpr int kNumberColourFlag = 33;  // game flag: list numbers in colour 2
constexpr uint8_t kFlaggedNumberColour = 2;

using namespace listdraw;

// Lights one image of a group: the sub-part whose index equals selected gets image 1, the others
// image 0. A selected value outside the group, negative included, is harmless and leaves them all
// at image 0.
void DrawImageRowsSelected(SkinRecord cell, DrawParam* param, int32_t selected) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (part == nullptr || param == nullptr) return;
    // The layout decides how many images there are. Counting stops at the first index without a
    // sub-part, so the sub-parts must be numbered from 0 without gaps.
    for (int i = 0; skin->FindSubPart(part, skinfmt::kTablePartGroup, i) != nullptr; ++i) {
        Image(*skin, part, i, i == selected ? 1 : 0, param);
    }
}

}  // namespace

// ---- shared routines ----

void DrawListImageShifted(SkinRecord cell, DrawParam* param, int index, float step) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(cell);
    if (part == nullptr) return;
    const DrawParam saved = *param;
    // The offset is counted from the y the caller passed in: index 3 with a step of 20 draws 60
    // lower, index 0 draws in place.
    param->y += static_cast<float>(index) * step;
    // Push and pop must stay paired around the part with no return between them, so that the pulse
    // applies to this part alone.
    DrawParam::PushPulse(param, kCursorPulseTimer, false, false, false, 256, 0);
    skin->RunPart(part, param);
    DrawParam::PopPulse(param, false);
    *param = saved;
}

void DrawListCursorBar(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (window == nullptr) return;
    // Saved here as well as in DrawListImageShifted, because that function puts back what it was
    // given, which already includes the input-off flag added below.
    const DrawParam saved = *param;
    if ((window->stateFlags & kTaskInputOff) != 0) param->flags |= listrow::kInputOffBar;
    DrawListImageShifted(cell, param, window->cursor.row, window->rowPitch);
    *param = saved;
}

// The same bar without the input-off flag, so it looks the same whether or not the window takes
// input.
void DrawListCursorBarShifted(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (window != nullptr) DrawListImageShifted(cell, param, window->cursor.row, window->rowPitch);
}

void DrawListImageRows(SkinRecord cell, DrawParam* param) {
    if (const KZT_UIT_SF_ListWindow* window = ListOf(param)) DrawImageRowsSelected(cell, param, window->sortRow);
}

void DrawListImageRowsAlt(SkinRecord cell, DrawParam* param) {
    if (const KZT_UIT_SF_ListWindow* window = ListOf(param)) DrawImageRowsSelected(cell, param, window->columnPage);
}

// Sort rows are numbered across all column pages while the labels of a page start at 0, so the
// page's first sort row is subtracted: sort row 7 on a page starting at 5 lights label 2. If the
// active sort row belongs to an earlier page the result is negative and no label is lit. Without a
// column page the sort row is used as it is.
void DrawPageSortLabels(SkinRecord cell, DrawParam* param) {
    const KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (window == nullptr) return;
    const ListColumnPage* page = window->CurrentColumnPage();
    const int32_t first = page != nullptr ? page->firstSortRow : 0;
    DrawImageRowsSelected(cell, param, window->sortRow - first);
}

void DrawPageIndicatorRow(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_SF_ListWindow* window = ListOf(param);
    if (skin == nullptr || window == nullptr || cell == nullptr) return;
    const DrawParam saved = *param;
    // The page is kept from 0 and shown from 1, so page 0 of 4 gives the values 1 and 4. The array
    // is local, which is why the parameters must be put back before returning: otherwise their
    // user data would point at a dead array.
    std::array<int32_t, 2> values = {window->cursor.page + 1, window->cursor.pageCount};
    param->userData = values.data();
    skin->DrawProgramRow(cell[15], param);
    *param = saved;
}

// Group dimming is opt-in: unless the window carries kListPilotPageGroupDim the answer is false
// whatever the group record says. A unit without a group record is not dimmed either.
bool IsGroupDimmedListRow(const vela::mt::Coordinator* unit, const KZT_UIT_SF_ListWindow* window) {
    constexpr uint8_t kGroupDimBit = 0x02;  // flag 0x200 of the group record's first word
    if (unit == nullptr || window == nullptr || (window->borrowFlags & kListPilotPageGroupDim) == 0) return false;
    const RobotGroupRecord* group = unit->GetGroupRecord();
    return group != nullptr && (group->flagByte & kGroupDimBit) != 0;
}

// The decision belongs to the unit's squad. A null unit or a unit without a squad goes on as a
// null tag, which clears the dimming and does not leave the parameters untouched.
bool DimListRowForUnit(const vela::mt::Coordinator* unit, DrawParam* param, const KZT_UIT_SF_ListWindow* window) {
    if (param == nullptr) return false;
    const rask::mt::TagDun* tag = unit != nullptr ? GetUnitTag(unit) : nullptr;
    return DimListRowForTag(tag, param, window);
}

// Dims when every condition holds: the window does not exempt its rows, there is a squad, its map
// flag is clear, its action counter is zero and it is not outside side group 0. One failed
// condition is enough for a row at normal brightness. The result tells the caller which way it
// went.
bool DimListRowForTag(const rask::mt::TagDun* tag, DrawParam* param, const KZT_UIT_SF_ListWindow* window) {
    if (param == nullptr) return false;
    const bool exempt = window != nullptr && (window->borrowFlags & kListNoUnitDimming) != 0;
    if (!exempt && tag != nullptr && !IsTagMapFlag143Bit0(tag) && IsTagActionCounterZero(tag) &&
        !IsTagUnitOutsideSideGroup0(tag)) {
        Dim(param, listrow::kDimBrightness);
        return true;
    }
    // Clearing the flag also cancels a dimming the caller had set earlier, so a row drawer that
    // dims for a reason of its own must do so after this call. The brightness value stays in the
    // parameters, but its flag is off.
    param->flags &= ~listdraw::kDimFlags;
    return false;
}

void RunListElementWithValue(SkinRecord cell, DrawParam* param, int element, int32_t value) {
    if (KZT_Skin* skin = GetSystemSkin()) skinprog::TargetValueElement(*skin, cell, element, value, param);
}

void RunListElementWithPair(SkinRecord cell, DrawParam* param, int32_t a, int32_t b, int style) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(cell);
    if (part == nullptr) return;
    const DrawParam saved = *param;
    std::array<int32_t, 2> pair = {a, b};
    // Styles 0 to 2 select the element of that number and run it with the caller's own user data;
    // the pair is not passed. Any higher style, 3 or 7 alike, runs element 3 with the pair as
    // data.
    if (style > 2) {
        param->userData = pair.data();
        skinprog::Element(*skin, part, 3, param);
    } else {
        skinprog::Element(*skin, part, style, param);
    }
    *param = saved;
}

// Styles 0 to 2 name the element directly. From style 3 on the level picks it, starting after
// those three: level 1 runs element 3, level 4 runs element 6. The level is passed as the value in
// both cases.
void RunListElementLevel(SkinRecord cell, DrawParam* param, int32_t level, int style) {
    RunListElementWithValue(cell, param, style < 3 ? style : level + 2, level);
}

// The off state wins over the flag: off gives element 1 even when flag is true; otherwise true
// gives element 2 and false element 0.
void RunListElementFlag(SkinRecord cell, DrawParam* param, bool flag, bool off) {
    RunListElementWithValue(cell, param, off ? 1 : (flag ? 2 : 0), 0);
}

void DrawListNumberPartStyled(SkinRecord part, int n, int32_t value, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    const DrawParam saved = *param;
    // The colour is overridden only while the game flag is set; otherwise the number keeps
    // whatever palette settings the caller passed.
    if (GameFlagGet(kNumberColourFlag)) {
        param->flags |= drawflag::kPaletteOverride;
        param->paletteIndex = kFlaggedNumberColour;
    }
    skin->DrawNumberSubPart(value, part, n, param);
    *param = saved;
}

// Takes a cell where DrawListNumberPartStyled takes a part. A cell without a target part needs no
// test here, since that function returns on a null part.
void DrawListNumberStyled(SkinRecord cell, int n, int32_t value, DrawParam* param) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin != nullptr && cell != nullptr) DrawListNumberPartStyled(skin->GetSubPartTarget(cell), n, value, param);
}

namespace {
// Element 0 of the footer with the glyph of an input action (the key item program 33 reads).
void RunFooterWith(SkinRecord cell, DrawParam* param, int32_t action) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(cell);
    if (part == nullptr) return;
    const DrawParam saved = *param;
    // The caller may have marked its user data as a unit or squad. The footer element is about a
    // key, so those marks are taken off for this draw.
    param->flags &= ~(listrow::kUnitData | listrow::kSquadData);
    {
        // The inner block ends the key item's lifetime before the parameters are put back. The key
        // item is built on these parameters, so its destructor must run first and the restore must
        // have the last word.
        const ScopedKeyItem key(*param, ActionKeyItem(action));
        skinprog::Element(*skin, part, 0, param);
    }
    *param = saved;
}
}  // namespace

// The two footers differ only in the input action whose glyph they show.
void RunFooterElement(SkinRecord cell, DrawParam* param) { RunFooterWith(cell, param, 25); }
void RunLaunchFooter(SkinRecord cell, DrawParam* param) { RunFooterWith(cell, param, 0); }

// Draws the robot of another unit, such as a carrier, inside a row. Callers pass the result of
// FindSubPart straight in, so a layout without that sub-part gives a null cell and nothing is
// drawn.
void DrawUnitSubPart(const vela::mt::Coordinator* unit, SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    // All changes go into a copy, so the row being drawn keeps its own data, flags and pulse
    // state.
    DrawParam local = *param;
    // The user data becomes the robot id as a plain word, no longer a pointer. The unit and squad
    // flags must therefore go too, or the word would be taken for a pointer to one of them.
    local.userData = skinprog::WordData(GetUnitRobotId(unit));
    local.flags &= ~(listrow::kUnitData | listrow::kSquadData);
    DrawParam::PushPulse(&local, kUnitPulseTimer, false, false, false, 256, 0);
    skin->DrawSubPart(cell, 0, &local, nullptr);
    DrawParam::PopPulse(&local, false);
}

// Windows with a marker toggle use a second run of marker images, reached by adding a fixed offset
// to the pilot variant. A null window counts as having no toggle.
int32_t ListRowMarkerValue(const vela::mt::Coordinator* unit, const KZT_UIT_SF_ListWindow* window) {
    const int32_t marker = GetUnitPilotVariant(unit);
    return window != nullptr && window->HasMarkerToggle() ? marker + listrow::kMarkerToggleOffset : marker;
}

// ---- rows ----

namespace {

// A row drawer: the window and its cell's part, the row pitch taken from the part's first text; false when there is
// nothing to draw into.
struct RowFrame {
    KZT_UIT_SF_ListWindow* window = nullptr;
    SkinRecord part = nullptr;
    KZT_Skin* skin = nullptr;
};
// Must run before the page walk, which adds the window's row pitch after each row. If the part has
// no text, or its line pitch is not positive, the window keeps the pitch it had. The frame may be
// used only when the answer is true; on false its skin is still null.
bool StartRows(SkinRecord cell, DrawParam* param, RowFrame& frame) {
    frame.window = ListOf(param);
    frame.part = ImagePartOf(GetSystemSkin(), cell);
    if (frame.window == nullptr || frame.part == nullptr) return false;
    frame.skin = GetSystemSkin();
    TakeTextRowPitch(*frame.skin, frame.part, frame.window);
    return true;
}

// The rows of the current page: draw(skin, part, window, unit) for each unit, the row pitch taken first.
template <typename Draw>
void ForUnitRows(SkinRecord cell, DrawParam* param, Draw draw) {
    RowFrame frame;
    if (!StartRows(cell, param, frame)) return;
    ForPageUnits(frame.window, param,
                 [&](vela::mt::Coordinator* unit) { return draw(*frame.skin, frame.part, frame.window, unit); });
}

// Images 0 to 2 of a row: icon state, relation state and the marker.
void DrawRowStates(KZT_Skin& skin, SkinRecord part, const vela::mt::Coordinator* unit, int32_t marker,
                   DrawParam* param) {
    Image(skin, part, 0, GetUnitIconState(unit), param);
    Image(skin, part, 1, GetUnitRelationState(unit, unit != nullptr ? unit->pilot : nullptr), param);
    Image(skin, part, 2, marker, param);
}

}  // namespace

void DrawUnitRows(SkinRecord cell, DrawParam* param) {
    RowFrame frame;
    if (!StartRows(cell, param, frame)) return;
    KZT_UIT_SF_ListWindow* window = frame.window;
    SkinRecord part = frame.part;
    KZT_Skin& skin = *frame.skin;
    // In list 9 element 0 is run with the value 0 and does not get the unit.
    const bool shotDown = window->definition != nullptr && window->definition->listId == 9;
    // The page is drawn in two walks, first elements and images, then names, so the names come
    // after all the other drawing of the page. Both walks must skip the same units, or the names
    // would slip away from their rows.
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        // Answering false uses up the entry without moving down. With a pitch of 20 and a second
        // unit that has no robot, the first unit is drawn at 0 and the third at 20.
        if (unit->robot == nullptr) return false;
        DimListRowForUnit(unit, param, window);
        if (shotDown) {
            WordElement(skin, part, 0, 0, param);
        } else {
            UnitElement(skin, part, 0, unit, param);
        }
        DrawRowStates(skin, part, unit, ListRowMarkerValue(unit, window), param);
        UnitElement(skin, part, 1, unit, param, listrow::kSecondCrew);
        // The leader is shown as the carrier only when it is a different unit; a unit that leads
        // its own squad would otherwise show itself.
        vela::mt::Coordinator* carrier = rask::mt::GetTagLeaderUnit(unit);
        if (carrier != nullptr && carrier != unit)
            DrawUnitSubPart(carrier, skin.FindSubPart(part, skinfmt::kTableProgramPart, 2), param);
        return true;
    });
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        if (unit->robot == nullptr) return false;
        // Dimming has to be worked out again, because the walk puts the parameters back after
        // every entry and nothing remains from the first pass.
        DimListRowForUnit(unit, param, window);
        Text(skin, part, 0, GetUnitRobotName(unit), param);
        return true;
    });
}

void DrawTransferRobotRows(SkinRecord cell, DrawParam* param) {
    ForUnitRows(cell, param,
                [&](KZT_Skin& skin, SkinRecord part, KZT_UIT_SF_ListWindow*, vela::mt::Coordinator* unit) {
                    if (unit->robot == nullptr) return false;
                    // Here dimming means that the robot has no transfer candidates; the squad
                    // state plays no part. It comes before the first draw so that it covers the
                    // whole row, and ends with the row when the walk restores the parameters.
                    if (!HasTransferCandidates(unit->robot)) Dim(param, listrow::kDimBrightness);
                    UnitElement(skin, part, 1, unit, param);
                    Text(skin, part, 0, GetUnitRobotName(unit), param);
                    Image(skin, part, 0, GetUnitIconState(unit), param);
                    Image(skin, part, 1, GetUnitRelationState(unit, unit->pilot), param);
                    UnitElement(skin, part, 0, unit, param);
                    return true;
                });
}

namespace {

// A row of the map's target lists: the robot's name, elements 0 and 1 with 0, the icon and relation states, and the
// carrier in element 2 when the unit's squad is aboard one; with `marks`, image 2 shows whether the unit's squad is
// selected (mode 2) and image 3 the pilot variant.
void DrawTargetRows(SkinRecord cell, DrawParam* param, bool marks) {
    RowFrame frame;
    if (!StartRows(cell, param, frame)) return;
    KZT_UIT_SF_ListWindow* window = frame.window;
    SkinRecord part = frame.part;
    KZT_Skin& skin = *frame.skin;
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        DimListRowForUnit(unit, param, window);
        // A unit without a robot loses only its name. The rest is drawn and the row still takes up
        // its pitch, unlike in DrawUnitRows.
        if (unit->robot != nullptr) Text(skin, part, 0, GetUnitRobotName(unit), param);
        WordElement(skin, part, 0, 0, param);
        Image(skin, part, 0, GetUnitIconState(unit), param);
        Image(skin, part, 1, GetUnitRelationState(unit, nullptr), param);
        WordElement(skin, part, 1, 0, param);
        vela::mt::Coordinator* leader = rask::mt::GetTagLeaderUnit(unit);
        if (leader != nullptr && leader != unit)
            DrawUnitSubPart(leader, skin.FindSubPart(part, skinfmt::kTableProgramPart, 2), param);
        if (marks) {
            // Images 2 and 3 are touched only with marks on, so layouts used without marks need
            // not have them.
            Image(skin, part, 2, rask::mt::IsTagMode2(GetUnitTag(unit)) ? 1 : 0, param);
            Image(skin, part, 3, GetUnitPilotVariant(unit), param);
        }
        return true;
    });
}

}  // namespace

void DrawTargetUnitRows(SkinRecord cell, DrawParam* param) { DrawTargetRows(cell, param, false); }
void DrawTargetTagRows(SkinRecord cell, DrawParam* param) { DrawTargetRows(cell, param, false); }
void DrawSpiritTargetRows(SkinRecord cell, DrawParam* param) { DrawTargetRows(cell, param, true); }

void DrawSpiritTargetListKey(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    DrawSpiritKeyGlyph(*skin, skin->GetSubPartTarget(cell), 0, kActionSpecial1, param);
}

void DrawPilotRows(SkinRecord cell, DrawParam* param) {
    ForUnitRows(cell, param,
                [&](KZT_Skin& skin, SkinRecord part, KZT_UIT_SF_ListWindow* window, vela::mt::Coordinator* unit) {
                    if (unit->pilot == nullptr) return false;
                    Text(skin, part, 0, GetUnitPilotName(unit), param);
                    DrawRowStates(skin, part, unit, ListRowMarkerValue(unit, window), param);
                    UnitElement(skin, part, 0, unit, param);
                    // The level uses the zero-style number draw here, while the transfer and
                    // training lists use the plain one.
                    Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
                    return true;
                });
}

void DrawTransferPilotRows(SkinRecord cell, DrawParam* param) {
    ForUnitRows(cell, param,
                [&](KZT_Skin& skin, SkinRecord part, KZT_UIT_SF_ListWindow* window, vela::mt::Coordinator* unit) {
                    // As in the other pilot list, a unit without a pilot takes no row: the next
                    // unit is drawn at the same height.
                    if (unit->pilot == nullptr) return false;
                    Text(skin, part, 0, GetUnitPilotName(unit), param);
                    UnitElement(skin, part, 0, unit, param);
                    UnitElement(skin, part, 1, unit, param);
                    DrawRowStates(skin, part, unit, ListRowMarkerValue(unit, window), param);
                    Number(skin, part, 0, GetUnitPilotLevel(unit), param, false);
                    return true;
                });
}

void DrawSquadRows(SkinRecord cell, DrawParam* param) {
    RowFrame frame;
    // The squad list is required: without it the page walk would turn to the window's units and
    // pass a null squad to the drawing below.
    if (!StartRows(cell, param, frame) || frame.window->tags == nullptr) return;
    KZT_UIT_SF_ListWindow* window = frame.window;
    SkinRecord part = frame.part;
    KZT_Skin& skin = *frame.skin;
    // Here the names come first and the images and elements in a second walk. Dimming is set in
    // this walk only and is undone after each entry, so it affects the name and not the parts
    // drawn later.
    ForPageEntries(window, param, [&](vela::mt::Coordinator*, rask::mt::TagDun* tag) {
        DimListRowForTag(tag, param, window);
        Text(skin, part, 0, GetTagDisplayName(tag), param);
        return true;
    });
    ForPageEntries(window, param, [&](vela::mt::Coordinator* first, rask::mt::TagDun* tag) {
        // Slot 0 is the first unit passed in by the walk, slot 1 the second. Either may be empty:
        // the row is still drawn, and with no second unit element 2 is left out.
        vela::mt::Coordinator* second = GetTagSlotUnit(tag, 1);
        UnitElement(skin, part, 0, first, param);
        Image(skin, part, 0, GetUnitIconState(first), param);
        Image(skin, part, 1, GetUnitRelationState(first, first != nullptr ? first->pilot : nullptr), param);
        UnitElement(skin, part, 1, first, param, listrow::kSecondCrew);
        if (second != nullptr) UnitElement(skin, part, 2, second, param);
        vela::mt::Coordinator* carrier = first != nullptr ? rask::mt::GetTagLeaderUnit(first) : nullptr;
        if (carrier != nullptr && carrier != first) {
            // The carrier sits in sub-part 3 here, not 2 as in the unit rows, because element 2
            // belongs to the squad's second unit.
            DrawUnitSubPart(carrier, skin.FindSubPart(part, skinfmt::kTableProgramPart, 3), param);
        }
        return true;
    });
}

void DrawTrainingPilotRows(SkinRecord cell, DrawParam* param) {
    ForUnitRows(cell, param, [&](KZT_Skin& skin, SkinRecord part, KZT_UIT_SF_ListWindow*, vela::mt::Coordinator* unit) {
        // Name and level are drawn for every unit and the row always advances; only the elements
        // and state images depend on there being a pilot.
        Text(skin, part, 0, GetUnitPilotName(unit), param);
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, false);
        if (unit->pilot != nullptr) {
            UnitElement(skin, part, 0, unit, param);
            // The marker offset is added without asking the window, so this list uses the second
            // run of marker images even if it has no marker toggle.
            DrawRowStates(skin, part, unit, GetUnitPilotVariant(unit) + listrow::kMarkerToggleOffset, param);
            WordElement(skin, part, 1, GetUnitPilotZeroValue(unit), param);
        }
        return true;
    });
}

void DrawPartsRobotRows(SkinRecord cell, DrawParam* param) {
    ForUnitRows(cell, param,
                [&](KZT_Skin& skin, SkinRecord part, KZT_UIT_SF_ListWindow* window, vela::mt::Coordinator* unit) {
                    if (unit->robot == nullptr) return false;
                    Text(skin, part, 0, GetUnitRobotName(unit), param);
                    UnitElement(skin, part, 1, unit, param, listrow::kSecondCrew);
                    UnitElement(skin, part, 0, unit, param);
                    DrawRowStates(skin, part, unit, ListRowMarkerValue(unit, window), param);
                    // The element reads the four values through a pointer to this local array, and
                    // ValueElement puts the old user data back before the array goes out of scope.
                    std::array<int32_t, 4> slots{};
                    PartSlotValues(unit, slots);
                    ValueElement(skin, part, 2, slots.data(), param);
                    return true;
                });
}

// Fills all four entries: 0 for a slot the unit does not have, 1 for one whose slot byte is zero,
// 2 for one whose byte is set. A unit with two slots and only the first in use gives 2, 1, 0, 0.
// The byte is read only for slots below the unit's count, and a count above four is cut off by the
// loop.
void PartSlotValues(const vela::mt::Coordinator* unit, std::array<int32_t, 4>& slots) {
    const int32_t usable = GetUnitPartSlotCount(unit);
    for (int32_t slot = 0; slot < 4; ++slot) {
        if (slot >= usable) {
            slots[static_cast<std::size_t>(slot)] = 0;
        } else {
            slots[static_cast<std::size_t>(slot)] = GetUnitRobotSlotByte(unit, slot) != 0 ? 2 : 1;
        }
    }
}

void DrawPilotSelectRows(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    // The user data is an untyped pointer to the dialog's base class, so it is first cast back to
    // exactly that type and only then checked down to the list dialog. Casting straight to the
    // derived type would skip the check. Another kind of dialog gives null and nothing is drawn.
    auto* dialog = param != nullptr
                       ? dynamic_cast<KZT_UIT_ListDialog*>(static_cast<KZT_UIT_MultiLineSelectDlg*>(param->userData))
                       : nullptr;
    if (part == nullptr || dialog == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    // The cursor bar of the same dialog moves by this pitch, so it stands on the cursor's entry.
    if (SkinRecord text = skin.FindSubPart(part, skinfmt::kTableText, 0)) {
        const float pitch = GetLayoutLinePitch(text);
        if (pitch > 0.0f) dialog->rowPitch = pitch;
    }
    // Keeps the index inside the item arrays: a negative count draws nothing and one above the
    // capacity stops at the capacity. There are no pages here, so every item is visited.
    const int32_t count = std::clamp(dialog->itemCount, 0, kListItemCapacity);
    DrawParam row = *param;
    for (int32_t i = 0; i < count; ++i) {
        const auto* entry = static_cast<const PilotRingEntry*>(dialog->items[i]);
        // An empty item is passed over without moving down, so it leaves no gap.
        if (entry == nullptr) continue;
        // The running copy carries the height from entry to entry, while dimming goes into a fresh
        // copy, so a disabled entry does not darken those after it.
        DrawParam local = row;
        if ((dialog->itemFlags[i] & kListItemDisabled) != 0) Dim(&local, listrow::kDimBrightness);
        // A missing name must not be passed on as null, since Text takes null as a request for the
        // layout's own label.
        Text(skin, part, 0, entry->pilotName != nullptr ? entry->pilotName : "", &local);
        Number(skin, part, 0, entry->sp, &local, false);
        Number(skin, part, 1, GetPilotMaxSp(entry->pilot), &local, false);
        row.y += dialog->rowPitch;
    }
}

namespace {

// The rows of a robot list: the robot-list row callback with each unit that has a robot, one row pitch apart.
void DrawRobotRowsWith(SkinRecord cell, DrawParam* param, void (*row)(SkinRecord, DrawParam*)) {
    RowFrame frame;
    if (!StartRows(cell, param, frame)) return;
    ForPageUnits(frame.window, param, [&](vela::mt::Coordinator* unit) {
        if (unit->robot == nullptr) return false;
        // Must come before the copy below, which carries the dimming to the row callback.
        DimListRowForUnit(unit, param, frame.window);
        DrawParam local = *param;
        // The row callback finds its unit in the user data, where the list window was until now.
        // The swap is made in a copy and the unit flag marks the new kind of data.
        local.userData = unit;
        local.flags |= listrow::kUnitData;
        row(cell, &local);
        return true;
    });
}

// Fixes the page number at compile time, giving the page's row drawer the plain
// cell-and-parameters form of a callback.
template <int Page>
void RobotPageRow(SkinRecord cell, DrawParam* param) {
    DrawRobotPageRow(Page, cell, param);
}

// A robot column page: the page's row callback with each unit, one row pitch apart.
template <int Page>
void DrawRobotColumn(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    // The part is looked up only to see that there is something to draw into. The row pitch is not
    // taken from it: the walk uses the pitch the window already holds.
    if (window == nullptr || ImagePartOf(GetSystemSkin(), cell) == nullptr) return;
    ForPageUnits(window, param, [&](vela::mt::Coordinator* unit) {
        DrawParam local = *param;
        // Column pages dim by the unit's group record, and only in windows that ask for it; the
        // squad state is not consulted.
        if (IsGroupDimmedListRow(unit, window)) Dim(&local, listrow::kDimBrightness);
        local.userData = unit;
        local.flags |= listrow::kUnitData;
        RobotPageRow<Page>(cell, &local);
        return true;
    });
}

}  // namespace

void DrawRobotRows(SkinRecord cell, DrawParam* param) { DrawRobotRowsWith(cell, param, DrawRobotListRow); }
void DrawTransferRobotListRows(SkinRecord cell, DrawParam* param) {
    DrawRobotRowsWith(cell, param, DrawTransferRobotListRow);
}
// The page functions are numbered from 1 and the template argument from 0, so page 1 draws column
// page 0 and page 5 draws 4.
void DrawRobotPage1(SkinRecord cell, DrawParam* param) { DrawRobotColumn<0>(cell, param); }
void DrawRobotPage2(SkinRecord cell, DrawParam* param) { DrawRobotColumn<1>(cell, param); }
void DrawRobotPage3(SkinRecord cell, DrawParam* param) { DrawRobotColumn<2>(cell, param); }
void DrawRobotPage4(SkinRecord cell, DrawParam* param) { DrawRobotColumn<3>(cell, param); }
void DrawRobotPage5(SkinRecord cell, DrawParam* param) { DrawRobotColumn<4>(cell, param); }
