/*
 * Asks the player to confirm a spirit command on another unit, and casts it on OK. The caster,
 * receiver, cost and SP shown are read from the spirit window, which must be the parent of this
 * task. On OK, Update fills cast 0, selects the receiver and executes the cast with this task as
 * parent of the effect; the task then stays suspended until the end callback notifies it. Open
 * creates the button and Close releases it.
 */
#include "map/spirits/spirit_others_confirm.h"

#include <new>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/records/master_rows.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_markers.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_execution.h"
#include "map/spirits/spirit_target_draw.h"
#include "map/spirits/spirit_window_draw.h"
#include "rules/pilots/pilot_values.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"

using dialoginput::PlayCue;

namespace {

constexpr int32_t kButtonStyle = 3;  // an OK and a cancel button

// The spirit window behind the confirmation a pane is drawn for.
KZT_UIT_Com_Spirit* SpiritWindowOf(const DrawParam* param) {
    // The cast is unchecked, so userData must hold the confirmation whenever these callbacks are
    // drawn; Update sets it on both draw parameters.
    auto* confirm = param != nullptr ? static_cast<KZT_UIT_Com_Spirit_OthersConfirm*>(param->userData) : nullptr;
    return confirm != nullptr ? confirm->SpiritWindow() : nullptr;
}

// Sub-part 21 #0 the caster (first unit of the spirit window's squad), #1 the receiving unit.
void Units(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = SpiritWindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    skin->DrawSubPart21WithData(window->link.tag != nullptr ? window->link.tag->Unit() : nullptr, 0, part, 0, param);
    // The receiver comes from the window's target link, not from cast 0, which is not prepared
    // until the player confirms.
    skin->DrawSubPart21WithData(window->targetLink.tag != nullptr ? window->targetLink.tag->Unit() : nullptr, 0, part,
                                1, param);
}

// The caster pilot: name, the cost of its slot with the command, SP, maximum SP and id.
void CasterPilot(SkinRecord record, DrawParam* param) {
    KZT_UIT_Com_Spirit* window = SpiritWindowOf(param);
    KZT_Skin* skin = SpiritSkin();
    if (window == nullptr || skin == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    PilotObject* pilot = GetCrewPilot(window->unitIndex, window->crewPage);
    // The same unit, page and row go to PrepareSpiritCast on OK, so the cost shown belongs to the
    // command that is cast.
    const int32_t code = GetSpiritEntryCode(window->unitIndex, window->crewPage, window->row);
    const char* name = GetPilotName(pilot);
    skin->DrawTextSubPart(name != nullptr ? name : "", part, 0, param, 0);
    skin->DrawNumberSubPart(GetPilotSpiritCost(pilot, code, false), part, 0, param);
    skin->DrawNumberSubPart(GetPilotSp(pilot), part, 1, param);
    skin->DrawNumberSubPart(GetPilotMaxSp(pilot), part, 2, param);
    skin->DrawTextSubPart("", part, 1, param, 0);
    // The id is -1 when the pilot or its definition is missing. It is handed over by address, so
    // the variable must outlive the draw call.
    int32_t pilotId = pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1;
    skin->DrawSubPart21WithData(&pilotId, 0, part, 0, param);
}

// The first entry is empty and the callback sits at index 1; an entry inserted before it would
// shift it.
constexpr SkinCallback kViewerParts[] = {nullptr, Units};
constexpr SkinCallback kBoxParts[] = {nullptr, CasterPilot};

}  // namespace

KZT_UIT_Com_Spirit_OthersConfirm::~KZT_UIT_Com_Spirit_OthersConfirm() = default;

KZT_UIT_Com_Spirit* KZT_UIT_Com_Spirit_OthersConfirm::SpiritWindow() const {
    // Null when the parent is missing or of another class; callers then draw nothing or treat the
    // cast as failed.
    return dynamic_cast<KZT_UIT_Com_Spirit*>(parent);
}

int KZT_UIT_Com_Spirit_OthersConfirm::Open(void*, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    // Two slides are started, told apart by the last argument: Update applies 1 to the window part
    // and 0 to the two boxes.
    StartSlide(*this, 1, 0.2f, 0.0f, -0.1f, 0.0f, 0);
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.05f, 1);
    // A failed allocation leaves the pointer null. Each later use tests for that, and the dialog
    // still works through the input actions.
    button.reset(new (std::nothrow) KZT_UIT_OkButton());
    if (button != nullptr) {
        int32_t style = kButtonStyle;
        button->Open(&style, nullptr);
        button->verticalOffset = 0.0f;
    }
    return 0;
}

int KZT_UIT_Com_Spirit_OthersConfirm::Update(int) {
    // While the cast's animation runs, the dialog neither reads input nor draws.
    if (IsSuspended()) return 0;
    RequestMapViewHidden(false);
    // Updated before its click flags are read below, so a click counts in the same frame.
    if (button != nullptr) button->Update(0);
    int result = 0;
    // A close request goes before any input. The dialog is still drawn once more in this frame,
    // unlike on cancel, which returns at once.
    if ((stateFlags & kTaskCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        result = 1;
    } else if ((stateFlags & kTaskInputOff) == 0) {
        InputManager& input = GetInputManager();
        const bool ok = input.IsTriggered(kActionOk) || (button != nullptr && button->firstClicked != 0);
        const bool cancel = input.IsTriggered(kActionCancel) || (button != nullptr && button->secondClicked != 0);
        // OK is tested first, so it wins when both arrive in one frame.
        if (ok) {
            KZT_UIT_Com_Spirit* window = SpiritWindow();
            bool executed = false;
            if (window != nullptr) {
                // The order matters: preparing fills cast 0, toggling selects the receiver in it,
                // and the execution collects nothing but selected targets.
                PrepareSpiritCast(window->unitIndex, window->crewPage, window->row);
                ToggleCastTarget(0, GetTagSetUnit(&window->targetLink));
                executed = ExecuteSpiritCast(this, 0);
            }
            // With no spirit window or no running effect, the dialog closes and gives the focus
            // back, as on cancel.
            if (!executed) {
                PlayCue(dialoginput::kCueCancel);
                NotifyParent(this, kTaskCloseToFocus);
                return 1;
            }
            // The dialog stays open because it is the parent of the running effect.
            SetStateFlags(kTaskSuspended);
            PlayCue(dialoginput::kCueDecide);
        } else if (cancel) {
            PlayCue(dialoginput::kCueCancel);
            NotifyParent(this, kTaskCloseToFocus);
            return 1;
        } else {
            UpdateMarkers();
        }
    }
    KZT_Skin* skin = SpiritSkin();
    // Without a skin nothing is drawn, but the result still goes back so that a close request
    // takes effect.
    if (skin == nullptr) return result;
    DrawParam param;
    InitDrawParam(param);
    param.userData = this;
    ApplySlide(*this, param.x, param.y, 0, 1);
    skin->DrawPartByName("KZFK_MapG_Seisin_others", &param, SpiritAreaWindowParts());
    DrawParam boxes;
    InitDrawParam(boxes);
    boxes.userData = this;
    ApplySlide(*this, boxes.x, boxes.y, 0, 0);
    skin->DrawPartByName("KZFK_DL_Viewer_SeisinSitei_Others", &boxes, kViewerParts);
    skin->DrawPartByName("KZFK_DL_Komado_SeisinSitei_Others", &boxes, kBoxParts);
    if (button != nullptr) KZT_UIT_OkButton::Draw(button.get());
    return result;
}

void KZT_UIT_Com_Spirit_OthersConfirm::Close(int) {
    // A second call finds no button and does nothing. The button is closed before it is deleted.
    if (button == nullptr) return;
    button->Close(0);
    button.reset();
}
