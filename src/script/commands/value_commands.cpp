/*
 * Reads and changes the player's money, chips, game flags and point counter for the event scripts,
 * and hands out stage awards. The plain commands finish within the call. The award commands change
 * the game state first, then open a message box or start the gifts and yield with a poll function
 * that holds the script until the display is done. Bits in the event stage record bar a second DN
 * point and can withhold the payment. The DN point notice keeps its progress in one global, filled
 * just before the yield.
 */
#include "script/commands/value_commands.h"

#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/squads/tag_registry.h"
#include "rules/script_rules/game_mode.h"
#include "rules/script_rules/roster_summary.h"
#include "rules/squads/squad_tension.h"
#include "script/commands/int_arg_command.h"
#include "script/commands/script_args.h"
#include "script/emblem_award_check.h"
#include "map/providers/event_stage_record.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "rules/providers/operation_display.h"
#include "script/payment_gifts.h"
#include "data/providers/pending_effects.h"
#include "script/presentation_scenes.h"
#include "data/providers/message_text.h"

#include <cstddef>

#include <lua.hpp>

namespace {

constexpr int32_t kCountForStage = 1;
constexpr int32_t kAccumulate = 1;
constexpr int32_t kSetFlag = 1;

// Valid flags run from 0 to the count less one. Outside that range a read gives 0 and a set is
// ignored.
bool IsScriptGameFlag(int32_t flag) { return flag >= 0 && flag < kScriptGameFlagCount; }

// Runs the add; with stage count 0 the stage's counter is put back, so the amount does not count for the stage.
template <class Add>
void AddForStage(int32_t& stageCounter, int32_t stageCount, Add add) {
    // With a counter of 500, an add that raises it by 200 and stage count 0, the counter ends at
    // 500 again while the money itself stays added. The reference must be the counter that the add
    // changes, or nothing is undone.
    const int32_t before = stageCounter;
    add();
    if (stageCount == 0) stageCounter = before;
}

}  // namespace

int32_t GetGameFlagChecked(int32_t flag) { return IsScriptGameFlag(flag) ? GameFlagGet(flag) : 0; }

int ScMoneyGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetMoney());
}

int ScMoneyAdd(lua_State* state) {
    const int32_t amount = ScriptIntArg(state, 1);
    const bool stageCountGiven = !lua_isnoneornil(state, 2);
    const int32_t stageCount = ScriptIntArgOr(state, 2, kCountForStage);
    // Accumulate is read only after a stage count.
    const int32_t accumulate = stageCountGiven ? ScriptIntArgOr(state, 3, kAccumulate) : kAccumulate;
    EndScriptArgs(state);
    // The script's accumulate value is turned round for AddMoney: 1 becomes 0 and anything else
    // becomes 1.
    AddForStage(GetGameProgress().stageMoneyGain, stageCount,
                [&] { AddMoney(amount, accumulate == kAccumulate ? 0 : 1); });
    return 0;
}

int ScZchipAdd(lua_State* state) {
    const int32_t amount = ScriptIntArg(state, 1);
    const int32_t stageCount = ScriptIntArgOr(state, 2, kCountForStage);
    EndScriptArgs(state);
    AddForStage(GetGameProgress().stageChipGain, stageCount, [&] { AddChips(amount, 0); });
    return 0;
}

int ScGflagSet(lua_State* state) {
    const int32_t flag = ScriptIntArg(state, 1);
    const int32_t value = ScriptIntArgOr(state, 2, kSetFlag);
    EndScriptArgs(state);
    if (!IsScriptGameFlag(flag)) return 0;
    // Only 1 sets the flag, which is also the default; 0, 2 and other values clear it.
    if (value == kSetFlag) {
        GameFlagSet(flag);
    } else {
        GameFlagClear(flag);
    }
    return 0;
}

int ScGflagGet(lua_State* state) { return PushQueryOfIntArg(state, GetGameFlagChecked); }

int ScDnPointGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetGameProgress().pointCounter);
}

// ---- The DN point ----

namespace {

constexpr int32_t kDnPointBoxStyle = 5;
// The box style supplies the text; the box only needs some text to open.
constexpr const char* kDnPointBoxPlaceholder = "文字列は要らない";
constexpr int32_t kDnPointTimerFrames = 60;
constexpr int32_t kDnPointCloseDelay = 15;
constexpr int32_t kDnPointSoundCue = 60;
constexpr int32_t kBeginnerKind = 3;

// The award notice: a 60-frame timer whose first frame plays the cue, the box until it closes, 15 frames, then the
// emblem award check until it is done.
struct DnPointNotice {
    int32_t timer = 0;
    int32_t delay = 0;
    bool boxOpen = false;
};
DnPointNotice g_dnPointNotice;

uint8_t PollDnPointNotice(TQLuaMng*) {
    DnPointNotice& notice = g_dnPointNotice;
    // The timer runs beside the box and does not hold the script. The cue is tested before the
    // count goes down, so it plays on the first poll alone, when the timer is still 60.
    if (notice.timer > 0) {
        if (notice.timer == kDnPointTimerFrames) GetSoundManager().PlaySe(kDnPointSoundCue, 0);
        --notice.timer;
    }
    if (notice.boxOpen) {
        DrawSaveMessageBox();
        if (PollSaveMessageBox() != kSaveMessageBoxOpen) {
            CloseSaveMessageBox();
            notice.boxOpen = false;
        }
        // The poll that closes the box still waits, so the closing delay starts on the next one.
        return kContinuationWaiting;
    }
    if (notice.delay > 0) {
        --notice.delay;
        return kContinuationWaiting;
    }
    // Reached once the delay is used up, then repeated on each poll until the award check reports
    // that it is done.
    return RunEmblemAwardCheck() ? 0 : kContinuationWaiting;
}

constexpr ScriptContinuation kDnPointNoticeWait = {PollDnPointNotice};

// True from the gift step means there is more to do, the opposite sense of the emblem award check
// above.
uint8_t PollPayment(TQLuaMng*) { return PaymentGiftStep() ? kContinuationWaiting : 0; }

constexpr ScriptContinuation kPaymentWait = {PollPayment};

uint8_t PollTensionBonusBox(TQLuaMng*) {
    DrawSaveMessageBox();
    if (PollSaveMessageBox() == kSaveMessageBoxOpen) return kContinuationWaiting;
    CloseSaveMessageBox();
    return 0;
}

constexpr ScriptContinuation kTensionBonusWait = {PollTensionBonusBox};

constexpr int32_t kTensionBonusBoxStyle = 1;
constexpr const char* kTensionBonusText = "TBT_APPUI_EV_DLC_START_MSG_PATTERN_B";
constexpr std::size_t kTensionBonusTextSize = 1024;

}  // namespace

bool CanAwardDnPoint() {
    const EventStageRecord& stage = GetEventStageRecord();
    if (IsGameModeKind(kBeginnerKind)) return false;
    if ((stage.stageFlags & kStageFlagGameOverReplay) != 0) return false;
    return (stage.dnPointState & kDnPointObtained) == 0;
}

int ScDnPointAdd(lua_State* state) {
    const int32_t show = ScriptIntArgOr(state, 1, kScriptShowByDefault);
    EndScriptArgs(state);
    if (!CanAwardDnPoint()) return 0;
    AddMoney(kDnPointMoney, 0);
    AddPoints(1);
    EventStageRecord& stage = GetEventStageRecord();
    // The bit is set before the show test, so an award without a notice also counts and
    // CanAwardDnPoint refuses the next one.
    stage.dnPointState |= kDnPointObtained;
    stage.stageFlags |= kStageFlagDnPointAwarded;
    if (show == 0) return 0;
    // The box opens even during an event skip, so pending effects are completed before it appears.
    if (IsEventSkipping()) CompletePendingEffects();
    OpenSaveMessageBox(kDnPointBoxPlaceholder, kDnPointBoxStyle, 0);
    g_dnPointNotice = {kDnPointTimerFrames, kDnPointCloseDelay, true};
    return YieldWithContinuation(state, kDnPointNoticeWait);
}

int ScZenoxFlagSet(lua_State* state) {
    const int32_t on = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    SetZenoxFlag(on != 0);
    return 0;
}

int ScPaymentB(lua_State* state) {
    const int32_t show = ScriptIntArgOr(state, 1, kScriptShowByDefault);
    EndScriptArgs(state);
    // Bit 17 also withholds the stage's payment.
    if ((GetEventStageRecord().stageFlags & kStageFlagNoDnPoint) != 0) return 0;
    // The start comes first in the test because the gifts must be started with show 0 too; just
    // the wait is left out then.
    if (!StartPaymentGifts(show != 0) || show == 0) return 0;
    if (IsEventSkipping()) CompletePendingEffects();
    return YieldWithContinuation(state, kPaymentWait);
}

int ScBonusTagTension(lua_State* state) {
    EndScriptArgs(state);
    if (IsEventSkipping()) CompletePendingEffects();
    for (const rask::mt::SquadLead& lead : rask::mt::InPlaySquadLeads()) {
        // The bonus goes to squads of side 0 that hold exactly one unit. The stage flag below is
        // set and the box shown even when no squad qualifies.
        if (lead.tag->State().side == 0 && lead.tag->OccupiedCount() == 1) AddTagTension(lead.tag, kTensionBonus);
    }
    GetEventStageRecord().stageFlags |= kStageFlagTensionBonus;
    char text[kTensionBonusTextSize] = {};
    GetMessageText(kTensionBonusText, text, sizeof text);
    OpenSaveMessageBox(text, kTensionBonusBoxStyle, 0);
    return YieldWithContinuation(state, kTensionBonusWait);
}
