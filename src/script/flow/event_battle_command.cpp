/*
 * Plays a battle whose course a script dictates. ScEventBattle reads the table, stores it in the
 * single file-level run, has PrepareEventBattle fill the shared battle preparation state and
 * resolve the exchange, then yields to StepEventBattle. That step is called again and again and
 * keeps its place in the run's state number. The table readers take values one after another, so
 * the order of the read calls is the table's format. A new scripted battle replaces the whole run,
 * including the script that GetEventBattleScript returns.
 */
#include "script/flow/event_battle_command.h"

#include <lua.hpp>

#include "base/main_sequence_state.h"
#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "script/commands/script_tables.h"
#include "script/frame/event_covers.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/lua/lua_table_reader.h"
#include "map/providers/script_bgm.h"
#include "script/script_fades.h"

namespace {

constexpr int32_t kDefaultBattleBgm = 1;  // a BGM constant name not in the table
constexpr uint32_t kAllPrepParts = 0xF;
constexpr uint32_t kTagActionEnded = 0x20;  // bit 5 of a squad's map-state flags
constexpr int32_t kStartCountdown = 4;
constexpr int kFadeClear = 0;
constexpr int kFadeBlack = 1;
constexpr int kFadeFrames = 30;

// The one battle in progress. ScEventBattle fills it by position, so the member order must match
// that initialiser.
struct EventBattleRun {
    EventBattleScript script;
    int32_t wallColour = 0;
    int32_t state = 0;
    int32_t countdown = 0;
};
EventBattleRun g_battle;

// Takes two values: the selector kind, then a pilot name for kind 1, a robot name for kind 2 or a
// plain number for any other kind. A value that is not a string gives id -1, and it still takes
// its turn in the table.
EventBattleSide ReadSide(lua_State* state, int index) {
    EventBattleSide side;
    side.selectorKind = NextTableInt(state, index);
    const char* text = nullptr;
    switch (side.selectorKind) {
        case 1:
            side.pilotId = NextTableString(state, &text, index) == kTableStringRead ? PilotIdFromName(text) : -1;
            break;
        case 2:
            side.robotId = NextTableString(state, &text, index) == kTableStringRead ? RobotIdFromName(text) : -1;
            break;
        default: side.number = NextTableInt(state, index); break;
    }
    return side;
}

EventBattleOutcome ReadOutcome(lua_State* state, int index) {
    EventBattleOutcome outcome;
    outcome.kind = NextTableInt(state, index);
    outcome.damageRule = NextTableInt(state, index);
    outcome.damageValue = NextTableInt(state, index);
    // Only the low 8 bits are kept, so 256 would read as 0.
    outcome.hitFlag = static_cast<uint8_t>(NextTableInt(state, index));
    return outcome;
}

// Takes one value whatever it holds. A value that is not a string and a name that is not found
// both give the default.
int32_t ReadBgm(lua_State* state, int index) {
    const char* text = nullptr;
    int32_t value = kDefaultBattleBgm;
    if (NextTableString(state, &text, index) != kTableStringRead || !FindScriptConstant(text, value)) {
        return kDefaultBattleBgm;
    }
    return value;
}

// Scripted battle steps: a short hold, the battle BGM and its start, a fade to black, then the battle animation.
uint8_t StepEventBattle(TQLuaMng*) {
    switch (g_battle.state) {
        case 0:
            // Starting from 4, the counter goes 3, 2, 1, 0 and the step waits four times; the
            // fifth call reaches -1 and goes straight on to the BGM.
            if (--g_battle.countdown >= 0) return kContinuationWaiting;
            g_battle.state = 1;
            [[fallthrough]];
        case 1:
            // A negative BGM skips the request: state 3 is set and the next case falls through to
            // the fade in the same call.
            if (g_battle.script.battleBgm >= 0) {
                RequestScriptBgm(g_battle.script.battleBgm, -1, 0);
                g_battle.state = 2;
                return kContinuationWaiting;
            }
            g_battle.state = 3;
            [[fallthrough]];
        case 2:
            // Case 1 also falls into this case with state 3, when no BGM was requested and there
            // is nothing to wait for.
            if (g_battle.state == 2) {
                if (IsBgmRequestDone() != 0) return kContinuationWaiting;
                g_battle.state = 3;
            }
            [[fallthrough]];
        case 3:
            StartScriptFade(kFadeClear, kFadeBlack, kFadeFrames, false);
            g_battle.state = 4;
            return kContinuationWaiting;
        case 4:
            // The main sequence changes only once the fade to black has ended, so the switch is
            // hidden.
            if (IsScriptFadeRunning()) return kContinuationWaiting;
            SetMainSequence(kSeqBattleAnimRequest);
            // A fade from black to black keeps the screen covered across the change of sequence.
            StartScriptFade(kFadeBlack, kFadeBlack, 1, false);
            if (g_battle.wallColour != 0) SetEventCover(true, g_battle.wallColour);
            g_battle.state = 5;
            return kContinuationWaiting;
        // State 5 arrives here on the next call, and the step stops waiting.
        default: return 0;
    }
}

constexpr ScriptContinuation kEventBattleStep{StepEventBattle};

}  // namespace

// The script is reset first, so a failed read leaves no values of an earlier battle in it. With a
// bad action count, the count and scene number are filled in but no action is read.
bool ReadEventBattleTable(lua_State* state, int index, EventBattleScript& script) {
    script = EventBattleScript{};
    if (ReadTableVersion(state, true, index) < kMinStageTableVersion) return false;
    script.actionCount = NextTableInt(state, index);
    script.sceneNumber = static_cast<int16_t>(NextTableInt(state, index));
    // Room for five actions: a longer table is not read.
    const bool fits = script.actionCount >= 1 && script.actionCount <= kEventBattleActionCapacity;
    for (int32_t n = 0; fits && n < script.actionCount; ++n) {
        EventBattleAction& action = script.actions[static_cast<size_t>(n)];
        action.kind = NextTableInt(state, index);
        const int32_t bgm = ReadBgm(state, index);
        // Each action carries a BGM entry that has to be read to reach the next value, but only
        // the first action's BGM is used.
        if (n == 0) script.battleBgm = bgm;
        action.side1 = ReadSide(state, index);
        action.weaponSlot = static_cast<int16_t>(NextTableInt(state, index));
        action.side2 = ReadSide(state, index);
        action.outcome2 = ReadOutcome(state, index);
        action.side3 = ReadSide(state, index);
        action.outcome3 = ReadOutcome(state, index);
    }
    lua_settop(state, index);
    return fits;
}

// Works in a fixed order: build the request, reset the preparation state, set the attacker, then
// either the self-target path or the full defender path. Both paths end by setting the event
// battle and resolving the exchange with the script's outcomes. A failed request returns before
// the preparation state is touched.
bool PrepareEventBattle(EventBattleScript& script) {
    if (!script.BuildRequest()) return false;
    const EventBattleRequest& r = script.request;
    BattlePrepState& prep = GetBattlePrepState();
    prep.Reset(kAllPrepParts);
    prep.SetAttacker(r.attacker, 0, r.alternateMark);
    prep.SelectWeapon(r.attackerWeapon);
    prep.SetSelectedIndex(r.defenderPosition);
    const auto group = static_cast<int16_t>(GetCurrentScenarioGroup());
    // With a self target no defender is set. The action-ended bit is cleared on every squad in
    // play and then set on the request's defender alone, before the support attackers are built
    // automatically.
    if (r.selfTarget != 0) {
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            tag->State().stateFlags &= ~kTagActionEnded;
        }
        r.defender->State().stateFlags |= kTagActionEnded;
        prep.AutoBuildSupportAttackers();
        prep.SetEventBattle(group, script.sceneNumber);
        GetBattleCalc().ResolveExchange(&script.outcomes, 0, 1);
        return true;
    }
    // -1 means the attacker's second unit takes no part. The alternate mark chooses between the B
    // and A setters, and the option flag is passed on only in the A case.
    if (r.attackerSecondWeapon != -1) {
        if (r.alternateMark != 0) {
            prep.SetAttackerUnitMarkB(1, 1);
            prep.SetAttackerUnitWeapon(1, r.attackerSecondWeapon);
            prep.SetAttackerUnitActionB(1, 1);
        } else {
            if (r.optionFlag != 0) prep.SetOptionFlag(1);
            prep.SetAttackerUnitMarkA(1, 1);
            prep.SetAttackerUnitWeapon(1, r.attackerSecondWeapon);
            prep.SetAttackerUnitActionA(1, 1);
        }
    }
    if (r.supportAttacker != nullptr) {
        prep.SetAttackerSupportSlotCount(1);
        prep.AddSupportAttacker(r.supportAttacker, r.supportWeapon);
        prep.SelectAttackerSupport(r.supportAttacker);
    }
    prep.SetDefender(r.defender);
    prep.SetDefenderResponse(r.defenderPosition, r.defenderReaction, r.defenderWeapon);
    // The defender's second unit joins only in a counter and only with a weapon. A counter without
    // a second weapon enters neither branch, so word1 keeps its value; any other reaction sets it
    // to 1.
    if (r.defenderReaction == kCounterReaction && r.defenderSecondWeapon != -1) {
        prep.SetDefenderUnitMark(1, 1);
        prep.SetDefenderUnitWeapon(1, r.defenderSecondWeapon);
        prep.SetDefenderUnitAction(1, 1);
    } else if (r.defenderReaction != kCounterReaction) {
        script.outcomes.word1 = 1;
    }
    if (r.supportDefender != nullptr) {
        prep.SetDefenderSupportSlotCount(1);
        // When the defending squad supports itself, the other position is used: defender position
        // 0 gives 1, and 1 gives 0. Another squad supports from position 0.
        prep.AddSupportDefender(r.supportDefender, r.supportDefender == r.defender ? 1 - r.defenderPosition : 0);
        prep.SelectDefenderSupport(0);
    }
    prep.ClearForecast();
    prep.SetEventBattle(group, script.sceneNumber);
    GetBattleCalc().ResolveExchange(&script.outcomes, 0, 1);
    return true;
}

const EventBattleScript& GetEventBattleScript() { return g_battle.script; }

int ScEventBattle(lua_State* state) {
    // The colour has to be read before the stack is cut to one entry, which drops argument 2.
    const int32_t wallColour = ScriptIntArgOr(state, 2, 0);
    lua_settop(state, 1);
    EventBattleScript script;
    const bool read = ReadEventBattleTable(state, 1, script);
    EndScriptArgs(state);
    // With an unreadable table or a skipped event there is no battle and the stored run stays as
    // it was, but a nonzero wall colour still puts up the cover at once.
    if (!read || IsEventSkipping()) {
        if (wallColour != 0) SetEventCover(true, wallColour);
        return 0;
    }
    // The preparation works on the stored copy, not the local one, because the outcomes point into
    // that script and the steps read it after this function has returned.
    g_battle = EventBattleRun{script, wallColour, 0, kStartCountdown};
    if (!PrepareEventBattle(g_battle.script)) return 0;
    return YieldWithContinuation(state, kEventBattleStep);
}
