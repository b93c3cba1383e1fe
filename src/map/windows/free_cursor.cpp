/*
 * Turns the player's map input into camera moves, windows and commands, one frame at a time.
 * Update finds the squad under the cursor, passes the frame to HandleInput unless input is off,
 * then refreshes the terrain record and drops a shown range the cursor has left. HandleInput acts
 * on the first input that matches, so the order of its tests is the order of priority. Opening a
 * menu, the help or the ability window suspends the cursor. The task manager's cursorTag,
 * links[0], lastAlly and lastEnemy are shared state that this code writes for the windows and
 * handlers it starts and for squad cycling.
 */
#include "map/windows/free_cursor.h"

#include "app/input/input_manager.h"
#include "app/settings/map_services.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/party_queries.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_registry.h"
#include "data/tag_crew.h"
#include "map/geometry/map_geometry.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_markers.h"
#include "map/movement/move_range.h"
#include "map/spirit_slot_queries.h"
#include "map/windows/map_window_input.h"
#include "data/windows/unit_states.h"
#include "rules/squads/terrain_tables.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/key_help.h"
#include "ui/menus/command_handlers.h"
#include "ui/task_manager.h"

namespace {

using namespace dialoginput;

// The command codes double as bit positions in the 64-bit availability masks: code 22 is tested as
// bit 22.
constexpr int kAbilityCommand = 22;
constexpr int kSpiritCommand = 21;
constexpr int kTransformCommand = 14;
constexpr int kToggleTransformCommand = 25;
constexpr int32_t kEnemySideFirst = 4;
constexpr int32_t kSideCount = 64;
constexpr const char* kMapHelpKey = "BTKW_HELP_MAP";

bool IsComputerControlled(const rask::mt::TagDun* tag) { return IsTagMapFlag143Bit0(tag); }

// Enemies are computer-controlled squads of sides 4 to 63. Allies are squads of side 0 under the
// player's control, so a squad of side 1 passes neither filter.
bool PassesFilter(rask::mt::TagDun* tag, CycleFilter filter) {
    if (tag == nullptr || tag->State().onMap == 0) return false;
    const TagMapState& s = tag->State();
    if (filter == CycleFilter::Enemies) {
        return s.side >= kEnemySideFirst && s.side < kSideCount && IsComputerControlled(tag);
    }
    if (s.side != 0 || IsComputerControlled(tag)) return false;
    // A squad that has used its actions still counts as an ally to visit while its unit is a
    // carrier with cargo.
    return !IsTagActionCounterZero(tag) || rask::mt::IsCarrierUnitWithCargo(tag->Unit());
}

rask::mt::TagDun* TagAtCursor() {
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    return rask::mt::FindTagAtPosition(x, y);
}

void ClearRangeHighlights() {
    GetMapAreaHighlight(kRangeHighlight).Clear();
    GetMapAreaHighlight(kTargetOutlineHighlight).Clear();
}

KZT_TagCoordSet LinkOf(rask::mt::TagDun* tag) {
    KZT_TagCoordSet link;
    link.tag = tag;
    link.slot = 0;
    return link;
}

// The help window's frame inside the function task: the key help until it closes; then the map view is asked
// shown again.
int StepMapHelp(uint64_t*, KZT_UITask*) {
    KZT_UIT_KeyHelp& help = GetKeyHelpWindow();
    // Returning 0 keeps the function task stepping; the 1 below matches the expected value set in
    // HandleInput and ends it.
    if (help.Update(0) == 0) return 0;
    RequestMapViewHidden(false);
    return 1;
}

const CommandMenuItem* FindItemByCommand(std::span<const CommandMenuItem> items, int32_t command) {
    for (const CommandMenuItem& item : items) {
        if (item.index == command) return &item;
    }
    return nullptr;
}

}  // namespace

// One pass over the list gathers the neighbours and both ends. With A, B and C passing and B
// current, before is A and after is C; from C the next one wraps to A, and from A the previous one
// wraps to C.
rask::mt::TagDun* CycleUnit(bool next, CycleFilter filter, rask::mt::TagDun* current) {
    rask::mt::TagDun* first = nullptr;
    rask::mt::TagDun* last = nullptr;
    rask::mt::TagDun* before = nullptr;  // the candidate before current
    rask::mt::TagDun* after = nullptr;   // the candidate after current
    bool seenCurrent = false;
    int32_t count = 0;
    rask::mt::AllTagList().ForEachInPlace([&](rask::mt::TagDun* tag) {
        if (!PassesFilter(tag, filter)) return false;
        ++count;
        if (first == nullptr) first = tag;
        if (tag == current) {
            seenCurrent = true;
            // Read before last moves on to this squad, so it still holds the previous candidate,
            // or null when current comes first.
            before = last;
        } else if (seenCurrent && after == nullptr) {
            after = tag;
        }
        last = tag;
        return false;
    });
    if (count == 0) return nullptr;
    // A current squad that no longer passes the filter has no neighbours here, so cycling starts
    // again from the first in either direction.
    if (!seenCurrent) return first;
    if (next) return after != nullptr ? after : first;
    return before != nullptr ? before : last;
}

void FillCursorTerrainInfo(MiniInfoLandRecord& record) {
    int32_t x = 0;
    int32_t y = 0;
    if (GetMapCamera() != nullptr) GetMapCursorCell(x, y);
    const MapCell* cell = GetMapGrid().At(x, y);
    // Off the grid the record keeps whatever it held before.
    if (cell == nullptr) return;
    // The effects are looked up by the cell's terrain type, the name further down by its terrain
    // row; the two are separate indices.
    const TerrainEffect& effect = TerrainEffectOfRow(TerrainRowOfType(cell->terrainType));
    record.hpRecovery = effect.hpPercent;
    record.enRecovery = effect.enPercent;
    record.defenceBonus = effect.battleA;
    record.evasionBonus = effect.battleB;
    const TerrainEntry* entry = GetMapTerrainEntry(cell->terrainRow);
    record.name = entry != nullptr ? GetTerrainName(static_cast<int32_t>(entry->nameIndex)) : "";
}

void DrawCursorLandWindow(float y) {
    MiniInfoLandRecord record;
    FillCursorTerrainInfo(record);
    DrawMapLandWindow(&record, y);
}

int32_t QuickActionCommand(uint8_t option, bool onUnit) {
    // Option 1 ability / map save, 2 spirit / team list, 3 toggle transform / search.
    static constexpr int32_t kOnUnit[4] = {-1, kAbilityCommand, kSpiritCommand, kToggleTransformCommand};
    static constexpr int32_t kOnEmptyCell[4] = {-1, 8, 2, 1};
    // Option 0 yields -1 through the tables, and this test keeps larger values from reading past
    // them. Option 2 gives 21 on a unit and 2 on an empty cell.
    if (option > 3) return -1;
    return onUnit ? kOnUnit[option] : kOnEmptyCell[option];
}

uint64_t QuickActionUnitCommands(uint64_t available, bool outsidePlayerSides) {
    uint64_t commands = available;
    // This has to come before the toggle is derived from the transform bit, or a squad outside the
    // player's sides would gain the toggle. With bits 14 and 21 available, such a squad ends with
    // bit 22 alone, while a player's squad ends with 21, 22 and 25.
    if (outsidePlayerSides) commands &= ~((uint64_t{1} << kTransformCommand) | (uint64_t{1} << kSpiritCommand));
    commands |= uint64_t{1} << kAbilityCommand;
    if ((commands & (uint64_t{1} << kTransformCommand)) != 0) {
        commands &= ~(uint64_t{1} << kTransformCommand);
        commands |= uint64_t{1} << kToggleTransformCommand;
    }
    return commands;
}

int KZT_UIT_FreeCursor::Open(void* parameters, const KZT_TagCoordSet* source) {
    BuildAllTagsVectorAndRefresh();
    openParameters.fill(0);
    if (parameters != nullptr) {
        // Non-null parameters must point to at least four 32-bit words, since all four are read.
        const auto* words = static_cast<const int32_t*>(parameters);
        for (size_t i = 0; i < openParameters.size(); ++i) openParameters[i] = words[i];
    }
    TakeOpenLink(source);
    if (MapCameraCtrl* camera = GetMapCamera()) {
        camera->FollowCursor();
        camera->SetFramePreset(0);
    }
    stateFlags = 0;
    infoWindow = nullptr;
    rangeTag = nullptr;
    delayFrames = 0;
    landRecord = MiniInfoLandRecord{};
    return 0;
}

void KZT_UIT_FreeCursor::Close(int) {}

void KZT_UIT_FreeCursor::CentreOn(rask::mt::TagDun* tag) {
    int32_t x = 0;
    int32_t y = 0;
    // The camera is left alone when the squad has no map cell.
    if (GetTagMapCell(tag, x, y)) RequestMapCameraMove(x, y, 1, 2);
}

void KZT_UIT_FreeCursor::OpenInfoWindow() {
    KZT_UI_TaskMng& manager = MapWindowManager(this);
    const KZT_TagCoordSet link = LinkOf(manager.cursorTag);
    auto* window = dynamic_cast<KZT_UIT_MiniInfoWindow*>(OpenUITask(manager, kMiniInfoTask, nullptr, &link));
    if (window == nullptr) return;
    window->parent = this;
    // The window is given the address of this object's record, which Update refills each frame, so
    // the terrain shown follows the cursor.
    window->landRecord = &landRecord;
    FillCursorTerrainInfo(landRecord);
    infoWindow = window;
}

void KZT_UIT_FreeCursor::CloseInfoWindow() {
    if (infoWindow != nullptr) infoWindow->OnMessage(0, kMiniInfoCloseMessage, nullptr);
    // The pointer is dropped here whether or not the window reports its closing; the handler of
    // that message does no more than this.
    infoWindow = nullptr;
}

// A null squad opens the map menu, any other the unit menu. The unit lists are marked dirty and
// rebuilt before the menu opens.
void KZT_UIT_FreeCursor::OpenCommandMenu(KZT_UI_TaskMng& manager, rask::mt::TagDun* tag) {
    vela::mt::MarkUnitListsDirty();
    RebuildUnitListOnMap(nullptr);
    const KZT_TagCoordSet menuLink = LinkOf(tag);
    manager.links[0] = menuLink;
    CommandMenuOpenParams open{tag != nullptr ? kFreeCursorMenuRow : kMapMenuRow, nullptr};
    KZT_UITask* menu = OpenUITask(manager, kCommandMenuTask, &open, &menuLink);
    // If the menu fails to open, the cursor is neither suspended nor loses its information window,
    // and input goes on as before.
    if (menu == nullptr) return;
    menu->parent = this;
    AddStateFlags(kTaskSuspended);
    CloseInfoWindow();
}

// Decides between the command menu, a first press that shows the squad's range and a second that
// opens its ability window. It does nothing until the camera has settled.
int KZT_UIT_FreeCursor::OpenMenuOrRange(KZT_UI_TaskMng& manager, bool click) {
    if (!IsMapCameraSettled()) return kTaskKeepRunning;
    PlayCue(kCueDecide);
    rask::mt::TagDun* tag = TagAtCursor();
    manager.cursorTag = tag;
    if (tag == nullptr) {
        // On an empty cell only the button opens the map menu; a pointer click just plays the cue.
        if (!click) OpenCommandMenu(manager, nullptr);
        return kTaskKeepRunning;
    }
    if (!IsComputerControlled(tag)) {
        uint64_t greyed = 0;
        const uint64_t commands = ComputeCommandMenuMasks(kFreeCursorMenuRow, nullptr, GetTagSlotUnit(tag, 0), tag,
                                                          manager, greyed, nullptr);
        // The ability command alone does not justify a menu: a mask with only bit 22 set becomes 0
        // here, and the squad is handled by its range like a computer-controlled one.
        if ((commands & ~(uint64_t{1} << kAbilityCommand)) != 0) {
            OpenCommandMenu(manager, tag);
            return kTaskKeepRunning;
        }
    }
    // A range is already shown, so this is the second press. Update clears rangeTag as soon as the
    // cursor leaves the squad, which makes the next press a first one again.
    if (rangeTag != nullptr) {
        ClearRangeHighlights();
        const KZT_TagCoordSet link = LinkOf(rangeTag);
        if (OpenAbilityWindowForTarget(this, &link, true)) AddStateFlags(kTaskSuspended);
        rangeTag = nullptr;
        return kTaskKeepRunning;
    }
    ComputeMoveRange(tag, nullptr, 0, 1);
    rangeTag = tag;
    return kTaskKeepRunning;
}

int KZT_UIT_FreeCursor::RunQuickAction(KZT_UI_TaskMng& manager) {
    rask::mt::TagDun* tag = TagAtCursor();
    manager.cursorTag = tag;
    // The link is set in the manager and in this object before the handler runs, because the
    // handler gets this cursor in place of a command menu.
    manager.links[0] = LinkOf(tag);
    link = manager.links[0];
    const bool onUnit = tag != nullptr;
    const int32_t command = QuickActionCommand(GetMapActionOption(onUnit), onUnit);
    if (command < 0) return kTaskKeepRunning;
    uint64_t available = 0;
    if (onUnit) {
        uint64_t greyed = 0;
        available = ComputeCommandMenuMasks(kFreeCursorMenuRow, nullptr, GetTagSlotUnit(tag, 0), tag, manager, greyed,
                                            nullptr);
        available = QuickActionUnitCommands(available, IsTagUnitOutsideSideGroup0(tag));
    } else {
        uint64_t greyed = 0;
        available = ComputeCommandMenuMasks(kMapMenuRow, nullptr, nullptr, nullptr, manager, greyed, nullptr);
    }
    // The shift binds before the mask, so this reads the command's own bit; an unavailable command
    // ends quietly, without a cue.
    if ((available >> command & 1u) == 0) return kTaskKeepRunning;
    const CommandMenuItem* item = FindItemByCommand(onUnit ? UnitCommandItems() : MapCommandItems(), command);
    if (item == nullptr || item->handler == nullptr) return kTaskKeepRunning;
    if (item->silent == 0) PlayCue(kCueDecide);
    const int32_t result = item->handler(this, item->kindOrMode, item->parameter);
    // A handler's finished result would end the cursor task itself, so it is turned into keep
    // running; other results pass through.
    return result == kTaskFinished ? kTaskKeepRunning : result;
}

// Returns after the first input it handles. The range, view and marker updates come ahead of the
// tests so that they also run in frames where input is held back by the delay.
int KZT_UIT_FreeCursor::HandleInput(KZT_UI_TaskMng& manager) {
    InputManager& input = GetInputManager();
    UpdateCursorUnitRange();
    RequestMapViewHidden(false);
    UpdateMarkers();
    // Other input is ignored while the delay counts down. A delay of 3 opens the information
    // window on the third frame, provided the camera has settled by then.
    if (delayFrames != 0) {
        if (--delayFrames == 0 && IsMapCameraSettled()) OpenInfoWindow();
        return kTaskKeepRunning;
    }
    // The map help is offered only with the cursor on an empty cell.
    if (input.IsTriggered(kActionHelp) && manager.cursorTag == nullptr) {
        GetKeyHelpWindow().Open(nullptr, nullptr);
        GetKeyHelpWindow().textKey = kMapHelpKey;
        ExFuncExecParams params;
        params.step = StepMapHelp;
        params.expected = 1;
        const ExFuncExecParams* record = &params;
        if (KZT_UITask* help = OpenUITask(manager, kExFuncExecTask, &record, nullptr)) {
            help->parent = this;
            AddStateFlags(kTaskSuspended);
            CloseInfoWindow();
        }
        return kTaskKeepRunning;
    }
    const bool prevEnemy = input.IsTriggered(kActionPrevEnemy);
    const bool prevAlly = input.IsTriggered(kActionPrevAlly);
    if (prevEnemy || input.IsTriggered(kActionNextEnemy) || prevAlly || input.IsTriggered(kActionNextAlly)) {
        if (!CanMapCameraAcceptInput()) return kTaskKeepRunning;
        // When several of the four actions arrive together, enemies win over allies and previous
        // wins over next.
        const bool enemies = prevEnemy || input.IsTriggered(kActionNextEnemy);
        // A reference, so the result is written back into the manager as the start of the next
        // step, including the null that CycleUnit gives when no squad qualifies.
        rask::mt::TagDun*& last = enemies ? manager.lastEnemy : manager.lastAlly;
        last = CycleUnit(!(prevEnemy || prevAlly), enemies ? CycleFilter::Enemies : CycleFilter::Allies, last);
        if (last != nullptr) {
            CentreOn(last);
            manager.cursorTag = last;
        }
        return kTaskKeepRunning;
    }
    const bool click = IsMapPointerClicked();
    if (input.IsTriggered(kActionOpenMapMenu) || click) return OpenMenuOrRange(manager, click);
    if (input.IsTriggered(kActionUnitInfo)) {
        if (infoWindow != nullptr) {
            CloseInfoWindow();
        } else if (IsMapCameraSettled()) {
            PlayCue(kCueDecide);
            OpenInfoWindow();
        }
        return kTaskKeepRunning;
    }
    if (input.IsTriggered(kActionMapAction)) {
        return IsMapCameraSettled() ? RunQuickAction(manager) : kTaskKeepRunning;
    }
    // Reached only when no action above took the frame, so the camera is not handed control in the
    // same frame as a command.
    GrantMapCameraControl();
    rask::mt::TagDun* tag = TagAtCursor();
    manager.cursorTag = tag;
    // Resting the cursor on a squad makes it the starting point for later cycling. A squad of
    // sides 1 to 3 changes neither memory.
    if (tag != nullptr && tag->State().onMap != 0 && CanMapCameraAcceptInput()) {
        if (tag->State().side == 0 && !IsComputerControlled(tag)) {
            manager.lastAlly = tag;
        } else if (tag->State().side >= kEnemySideFirst && IsComputerControlled(tag)) {
            manager.lastEnemy = tag;
        }
    }
    return kTaskKeepRunning;
}

int KZT_UIT_FreeCursor::Update(int) {
    KZT_UI_TaskMng& manager = MapWindowManager(this);
    manager.cursorTag = TagAtCursor();
    int result = kTaskKeepRunning;
    // Suspension stops only the input; the terrain record and the range check below still run.
    if ((stateFlags & kTaskInputOff) == 0) result = HandleInput(manager);
    if (infoWindow != nullptr) FillCursorTerrainInfo(landRecord);
    // The cursor is read again because the input step may have moved it since the start of the
    // frame.
    if (rangeTag != nullptr && TagAtCursor() != rangeTag) {
        ClearRangeHighlights();
        rangeTag = nullptr;
    }
    return result;
}

int KZT_UIT_FreeCursor::OnMessage(int message, int operation, void* value) {
    // The value is a flag word only for operations 0 and 1 of message 1. For a chosen unit it is a
    // pointer, so its low bits mean nothing and the operation must be tested too.
    const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value) & 0xFFFFu);
    if (message == 1 && (flags & kTaskSuspended) != 0) {
        if (operation == 1) RequestMapViewHidden(false);
        if (operation == 0) ClearCursorUnitRange();
    }
    // The base class sees each message first; one that it handles goes no further.
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 0;
    KZT_UI_TaskMng& manager = MapWindowManager(this);
    if (message == 1 && operation == kFreeCursorUnitChosen) {
        auto* unit = static_cast<vela::mt::Coordinator*>(value);
        rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
        // A unit that belongs to no squad still counts as an answered message, but nothing moves.
        if (tag == nullptr) return 1;
        (IsTagUnitOutsideSideGroup0(tag) ? manager.lastEnemy : manager.lastAlly) = tag;
        CentreOn(tag);
        manager.cursorTag = tag;
        manager.links[0] = LinkOf(tag);
        return 1;
    }
    if (message != 0) return 0;
    switch (operation) {
    case kFreeCursorInfoClosed: infoWindow = nullptr; return 0;
    case kFreeCursorInfoDelay:
        // Only the low byte of the value is kept, so 300 would become 44, and 0 means that the
        // window is not reopened.
        delayFrames = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(value));
        infoWindow = nullptr;
        return 0;
    case kFreeCursorTagChosen: {
        auto* tag = static_cast<rask::mt::TagDun*>(value);
        // The chosen squad is remembered as an ally without a look at its side. cursorTag is not
        // set here, because Update reads it anew from the cursor each frame.
        manager.lastAlly = tag;
        manager.links[0] = LinkOf(tag);
        CentreOn(tag);
        return 0;
    }
    default: return 0;
    }
}
