// The spirit command window: opening, the frame, its messages, the confirmation routing, the others list and the
// question before the marks are dropped.
#include "map/spirit_window.h"

#include <cstring>

#include "ui/providers/battle_prepare_window.h"
#include "data/crews/pilot_relation.h"
#include "data/party_queries.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/search_result_open.h"
#include "map/spirits/spirit_codes.h"
#include "map/spirits/spirit_execution.h"
#include "map/spirits/spirit_window_draw.h"
#include "map/windows/map_window_input.h"
#include "ui/providers/unit_move_task.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_text_block.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

using dialoginput::PlayCue;
using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// Holds only until DrawSpiritWindow measures the list's text height, and stays in force when that
// height is 0.
constexpr float kStartRowPitch = 17.0f;

// The slide-in every time the window shows.
void StartSpiritSlide(KZT_UIT_Com_Spirit& window) { KZT_UITask_Wnd::StartSlide(window, 1, 0.2f, 0.0f, -0.1f, 0.0f, 0); }

// The width and height of element 5 of a skin image; 0 when absent.
void CellSize(const char* image, float (&size)[2]) {
    // Cleared before the lookups so that each early return leaves 0, which makes the offsets
    // computed from the cell vanish instead of using old values.
    size[0] = size[1] = 0.0f;
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || !skin->IsBound()) return;
    SkinRecord part = skin->FindByName(2, image);
    int32_t kind = -1;
    SkinRecord element = part != nullptr ? skin->GetElementTarget(part, 5, &kind) : nullptr;
    if (element == nullptr) return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    skin->GetPartBounds(element, kind, minX, minY, maxX, maxY);
    size[0] = maxX - minX;
    size[1] = maxY - minY;
}

// A given manager is the only one searched. Without one, the map, auxiliary and battle managers
// are tried in that order and the first hit wins.
KZT_UITask* FindContextTask(KZT_UI_TaskMng* manager, int kind) {
    if (manager != nullptr) return manager->FindTaskByKind(kind);
    for (KZT_UI_TaskMng* each : {&GetMapTaskMng(), &GetAuxTaskMng(), &GetBattleTaskMng()}) {
        if (KZT_UITask* task = each->FindTaskByKind(kind)) return task;
    }
    return nullptr;
}

// Walks the crew from the unit's own pilot to the preselected one; the cursor takes that page and the first row of
// the preselected code.
void ApplyPreselection(KZT_UIT_Com_Spirit& window, const SpiritWindowParams& params) {
    // Needs the list cache already reset for this squad, because the entry counts and codes below
    // are read from it.
    TagDun* squad = window.link.tag;
    Coordinator* unit = GetTagSetUnit(&window.link);
    // Only the squad's own unit qualifies: the entries are looked up under unit index 0, so a
    // preselection for another unit of the squad would land on the wrong crew.
    if (squad == nullptr || unit == nullptr || unit != squad->Unit() || params.pilot == nullptr) return;
    std::vector<PilotObject*> crew;
    // When no crew can be collected, the unit's own pilot stands in as a crew of one on page 0.
    if (!vela::mt::PilotRelationInfo::Instance()->CollectCrew(unit, crew)) crew.assign(1, unit->pilot);
    int32_t page = -1;
    for (std::size_t i = 0; i < crew.size(); ++i) {
        if (crew[i] == params.pilot) {
            page = static_cast<int32_t>(i);
            break;
        }
    }
    // A pilot outside the crew leaves the cursor on page 0, row 0, as Open set it.
    if (page < 0) return;
    // The place in the crew serves directly as the page. It is kept even when the code isn't found
    // below; the row then stays 0.
    window.crewPage = page;
    const int32_t count = GetSpiritEntryCount(0, page);
    for (int32_t c = 0; c < count; ++c) {
        if (GetSpiritEntryCode(0, page, c) == params.target) {
            window.row = c;
            return;
        }
    }
}

}  // namespace

// Builds the flags from nothing and overwrites the old ones, so the link and the layout option
// must be filled in before this call.
void SpiritWindowParams::SetContextFlags(SpiritWindowParams* params, int callerFlag, KZT_UI_TaskMng* manager) {
    if (params == nullptr) return;
    int32_t flags = callerFlag != 0 ? kSpiritContextOnMap : 0;
    if (params->link.tag != nullptr && IsTagActionCounterZero(params->link.tag)) flags |= kSpiritContextNotActed;
    // The others-caster layout leaves out the battle preparation and move flags, even while such
    // tasks are open.
    if (params->option != kSpiritLayoutOthersCaster) {
        if (KZT_UITask* prepare = FindContextTask(manager, kBattlePrepareTask)) {
            flags |= kSpiritContextPrepare;
            const auto* window = dynamic_cast<const KZT_UIT_BattlePrepare*>(prepare);
            // Can only be set together with the preparation flag, since it is read from that task.
            if (window != nullptr && window->PlayerDefends()) flags |= kSpiritContextDefends;
        }
        if (FindContextTask(manager, kUnitMoveTask) != nullptr) flags |= kSpiritContextMove;
    }
    // Stored in eight bits: a flag above 0x80 would be lost here.
    params->contextFlags = static_cast<uint8_t>(flags);
}

// A single mark is enough to make the list unavailable, whatever it holds.
bool KZT_UIT_Com_Spirit::OthersAvailable() { return !HasSpiritMarks() && GetOthersCount() > 0; }

int KZT_UIT_Com_Spirit::Open(void* parameters, const KZT_TagCoordSet* source) {
    BuildAllTagsVectorAndRefresh();
    TakeOpenLink(source);
    contextFlags = 0;
    rask::mt::SyncAboardTagPositions();
    crewPage = 0;
    layoutMode = kSpiritLayoutSingle;
    focusArea = 0;
    unitIndex = 0;
    row = 0;
    rowPitch = kStartRowPitch;
    const auto* params = static_cast<const SpiritWindowParams*>(parameters);
    // Without a source link the cache isn't reset and the preselection is skipped; the window then
    // opens in the single layout with no context flags.
    if (params != nullptr && source != nullptr) {
        layoutMode = params->option >= kSpiritLayoutSingle && params->option <= kSpiritLayoutOthersCaster
                         ? params->option
                         : kSpiritLayoutSingle;
        if (layoutMode == kSpiritLayoutOthersCaster && params->targetLink != nullptr) targetLink = *params->targetLink;
        contextFlags = params->contextFlags;
        // Must come before the preselection, which searches the cache, and after the flags are
        // taken, which the cache is built with.
        ResetMapListCache(link.tag, contextFlags);
        ApplyPreselection(*this, *params);
    }
    CellSize("KZIK_SpiritCommand_Tag_M", smallCell);
    CellSize("KZIK_SpiritCommand_Tag_L", largeCell);
    StartSpiritSlide(*this);
    // Draws once at opening, after the slide has started, so that this frame already has the
    // slide's offset and the row pitch is measured before the first input.
    DrawSpiritWindow(*this);
    return 0;
}

int KZT_UIT_Com_Spirit::Update(int) {
    // Compares against the whole mask, so a window with only some of its bits set still goes on. A
    // suspended window neither takes input nor draws, and doesn't see a close request.
    if ((stateFlags & kTaskSuspended) == kTaskSuspended) return 0;
    // Withdrawn at first and asked for again only just before drawing, so the map view isn't kept
    // hidden by an update that leaves without drawing.
    RequestMapViewHidden(false);
    int result = 0;
    if ((stateFlags & kTaskCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        result = 1;
    } else if (stateFlags == 0) {
        // Input runs only while no state flag at all is set; even the flag that keeps the slide
        // holds it back.
        switch (layoutMode) {
        case kSpiritLayoutCrewGrid:
            result = InputCrewGrid(this);
            break;
        case kSpiritLayoutOthersCaster:
            result = InputOthersCaster(this);
            break;
        default:
            result = InputSingle(this);
            break;
        }
    }
    // The flags are read again because the input above may have changed them. A window that has
    // just switched its drawing off can ask for one more frame through the draw-once flag, which
    // is then used up.
    if ((stateFlags & kTaskDrawOff) != 0 && (stateFlags & kSpiritDrawOnce) == 0) return result;
    RequestMapViewHidden(true);
    ClearStateFlags(kSpiritDrawOnce);
    DrawSpiritWindow(*this);
    return result;
}

void KZT_UIT_Com_Spirit::Close(int) {
    // The owner's focus is dropped before the parent is told, so the parent's handler runs with
    // the window already out of focus.
    if (owner != nullptr) owner->ClearFocus(this);
    if (parent != nullptr) parent->OnMessage(0, 9, this);
}

int KZT_UIT_Com_Spirit::OnMessage(int message, int operation, void* value) {
    if (message == 1 && operation == 1) {
        // For this message the value isn't a pointer but a set of flags to clear, of which the low
        // 16 bits count: 0x12345 gives 0x2345.
        const auto bits = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value) & 0xFFFF);
        if ((bits & kTaskDrawOff) != 0) {
            // The flag skips one slide and is used up by that, so the next time drawing is
            // switched on the window slides in again.
            if ((stateFlags & kSpiritKeepSlide) != 0) {
                ClearStateFlags(kSpiritKeepSlide);
            } else {
                StartSpiritSlide(*this);
            }
        }
        ClearStateFlags(bits);
        return 1;
    }
    // Rebuilds the cache with the context flags taken at opening, then still lets the base class
    // handle the message.
    if (message == 0 && operation == 26) ResetMapListCache(link.tag, contextFlags);
    return KZT_UITask::OnMessage(message, operation, value);
}

void KZT_UIT_Com_Spirit::Confirm(KZT_UIT_Com_Spirit* window) {
    // Results 1 and 2 cast at once and differ only in the target argument, while 3 to 7 put a
    // target selection in between. Any other result only plays the refusal cue and leaves the
    // window as it was.
    switch (PrepareSpiritCast(window->unitIndex, window->crewPage, window->row)) {
    case 1:
        ExecuteSpiritCast(window, -1);
        break;
    case 2:
        ExecuteSpiritCast(window, 0);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        OpenTargetSelect(window, &SpiritSingleTargetDefinition(), true);
        break;
    case 7:
        OpenTargetSelect(window, &SpiritAreaTargetDefinition(), false);
        break;
    default:
        PlayCue(dialoginput::kCueRefuse);
        break;
    }
}

void KZT_UIT_Com_Spirit::OpenOthersList(KZT_UIT_Com_Spirit* window) {
    // The row is read as a place in the others list, so the cursor must be in that area when this
    // is called.
    const int32_t code = GetOthersCode(window->row);
    // Emptied first, so units gathered at an earlier opening aren't offered again.
    window->casters.Clear();
    const int32_t collected = CollectPilotUnitsOfCode(code, window->casters);
    // Every spirit code has its place in the unit search's spirit list.
    if (collected == 0 || !IsSpiritCode(code)) {
        PlayCue(dialoginput::kCueRefuse);
        window->casters.Clear();
        return;
    }
    // The list is given the address of the window's own collection, which therefore has to live on
    // after this function and must not be cleared while the list is open.
    SearchResultListParams params{"KZFK_Kensaku_Sho_Seisin", 3, &window->casters};
    params.kind = 0;
    params.searchedCode = code;
    params.keyHelpKey = "KHKW_OTHERS_LIST";
    params.targetUnit = GetTagSetUnit(&window->link);
    params.listMode = kSearchOthersListMode;
    KZT_UITask* list = OpenUITask(MapWindowManager(window), kSearchResultListTask, &params, &window->link);
    if (list == nullptr) {
        PlayCue(dialoginput::kCueRefuse);
        window->casters.Clear();
        return;
    }
    PlayCue(dialoginput::kCueDecide);
    // The list takes input from its first update on: nothing would ever switch its input on again.
    list->parent = window;
    // Done only once the list exists: a window suspended without a list would have nothing to wake
    // it. The draw-once flag still gives it the frame of this update.
    window->SetStateFlags(kTaskSuspended | kSpiritDrawOnce);
}

void OpenMarkClearDialog(KZT_UITask* window, int (*yes)(KZT_UITask* dialog)) {
    DialogTextBlock text;
    const char* first = GetSysText("BTKW_SPM_ALLMARKCLEAR_1", 0);
    const char* second = GetSysText("BTKW_SPM_ALLMARKCLEAR_2", 0);
    std::strncpy(text.lines[0], first != nullptr ? first : "", kDialogLineBytes - 1);
    std::strncpy(text.lines[1], second != nullptr ? second : "", kDialogLineBytes - 1);
    text.lineCount = 2;
    text.choice = 0;
    auto* dialog = static_cast<KZT_UIT_ConfirmDialog*>(
        OpenUITask(MapWindowManager(window), kConfirmDialogTask, &text, &window->link));
    // Leaves before any flag is set, so the window keeps its input when no dialog could be opened.
    if (dialog == nullptr) return;
    // The handler is passed only the dialog, so it depends on this parent to find the window.
    dialog->parent = window;
    dialog->yes = yes;
    window->SetStateFlags(kTaskInputOff);
    if (auto* spirit = dynamic_cast<KZT_UIT_Com_Spirit*>(window)) {
        // The slide starts now, behind the dialog, and the flag makes the next message that
        // switches drawing on skip its own, so the window doesn't slide in twice.
        StartSpiritSlide(*spirit);
        spirit->SetStateFlags(kSpiritKeepSlide);
    }
}

int OnSpiritWindowClearConfirmed(KZT_UITask* dialog) {
    // The cache and the cast budgets are reset even when the dialog has no window to close.
    RebuildMapListCacheEntries();
    ResetCastBudgets();
    KZT_UITask* window = dialog != nullptr ? dialog->parent : nullptr;
    if (window != nullptr) {
        // Has to be lifted, because Update returns at once while the window is suspended and would
        // never reach the close request set next.
        window->ClearStateFlags(kTaskSuspended);
        window->SetStateFlags(kTaskDrawOff | kTaskCloseRequest);
        // A battle preparation parent is notified right here, ahead of the notice that the
        // window's next Update sends when it handles the close request.
        if (window->parent != nullptr && window->parent->kind == kBattlePrepareTask) {
            KZT_UITask::NotifyParent(window, kTaskDrawOff);
        }
    }
    return 1;
}
