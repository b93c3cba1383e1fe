// The lap change, the money and TacP carry-over and the round-bonus notice.
#include "script/flow/lap_change.h"

#include <algorithm>
#include <array>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/list_iterators.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/unit_objects.h"
#include "data/resources/resource_tables.h"
#include "data/screen_fill.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/roster/unit_transfers.h"
#include "script/flow/progression_services.h"
#include "script/flow/takeover_scene.h"
#include "script/flow/unlock_checks.h"
#include "rules/providers/playthrough_records.h"
#include "script/script_fades.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/menus/question_dialogs.h"

namespace {

// Indexed by the lap count clamped to 0..3.
constexpr std::array<float, 4> kLapMoneyFactors = {0.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 4> kLapChipsFactors = {0.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 4> kLapKillsFactors = {0.0f, 1.0f, 1.0f, 1.0f};

constexpr uint64_t kNewLapRobotMask = 0x4000000000000008ull;
constexpr int kNoticeBgm = 87;
constexpr int kNoticeFillColour = 2;
constexpr int kNoticeFadeFrames = 30;
constexpr int kNoticeButtonMode = 1;
constexpr float kNoticeButtonOffset = 0.08f;
constexpr int kTakeoverSceneEnded = -2;
// The master-table rows the notice lists (0 ends the list).
constexpr int32_t kRoundBonusRows[] = {81, 82, 83, 84, 85, 86, 0};

struct RoundBonusNotice {
    int state = 0;
    KZT_UIT_OkButton* button = nullptr;
};
RoundBonusNotice g_notice;

// Lap counts outside the table use its nearest end: lap 7 reads entry 3, and a negative lap reads
// entry 0.
float LapFactor(const std::array<float, 4>& table, int lapCount) {
    return table[static_cast<std::size_t>(std::clamp(lapCount, 0, 3))];
}

// The companion counter times the factor in single precision, truncated and capped.
int32_t CarriedValue(int32_t companion, float factor, int32_t cap) {
    // The cap is applied while the value is still a float, so the conversion back to an integer
    // cannot overflow. Single precision also rounds large amounts: 16,777,217 becomes 16,777,216.
    const float value = std::min(static_cast<float>(companion) * factor, static_cast<float>(cap));
    return static_cast<int32_t>(value);
}

// Empties each slot by setting id 0 and level 255. Only the two lowest flag bits are cleared, so
// flags 0x07 become 0x04.
void ResetSkillSlotsForNewLap(PilotData& data) {
    for (SkillEntry& slot : data.effectiveSkills) {
        slot.id = 0;
        slot.flags = static_cast<uint8_t>(slot.flags & ~0x3u);
        slot.level = 255;
    }
}

}  // namespace

float LapMoneyFactor(int lapCount) { return LapFactor(kLapMoneyFactors, lapCount); }
float LapChipsFactor(int lapCount) { return LapFactor(kLapChipsFactors, lapCount); }
float LapKillsFactor(int lapCount) { return LapFactor(kLapKillsFactors, lapCount); }

void AdvanceLap() {
    GameProgress& g = GetGameProgress();
    SystemProgress& s = GetSystemProgress();
    if (g.playthroughCount < kMaxLapCount) ++g.playthroughCount;
    // The lap count is raised first, so the system record is compared with the new count; a higher
    // value from another playthrough is kept.
    s.playthroughData[0] = std::max(s.playthroughData[0], g.playthroughCount);
    // A set route flag marks byte 0, a clear one byte 1.
    s.routeCleared[GameFlagGet(kRouteFlag) != 0 ? 0 : 1] = 1;
    RunUnlockChecks();
}

void ResetUnitsForNewLap() {
    GameProgress& g = GetGameProgress();
    // The working amounts are overwritten, so money and chips that are not in the companion
    // counters are lost here.
    g.money = g.carryMoney;
    g.chips = g.carryChips;
    CoordinatorListMng robots;
    CollectUnitsByMask(GetSecondUnitList(), robots, kNewLapRobotMask, nullptr);
    vela::mt::ListCoordIterator it(&robots);
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (unit->robot != nullptr) RebuildRobotRuntime(unit, 0, 0, 0, 0, 0, 0, true);
    }
    ResetPilotsForNewLap();
    // The refresh comes last because it has to see the rebuilt robots and the reset pilots.
    RefreshAllUnitsAndPilots(false);
}

// Every pilot with a definition and data loses its skill slots, but only those that pass
// IsKillCarryPilot and have a valid key go on to the kill record.
void ResetPilotsForNewLap() {
    PilotObject* begin = nullptr;
    PilotObject* end = nullptr;
    GetPilotSlots(begin, end);
    for (PilotObject* slot = begin; slot != nullptr && slot != end; ++slot) {
        if (slot->definition == nullptr || slot->data == nullptr) continue;
        ResetSkillSlotsForNewLap(*slot->data);
        const int32_t key = KillCarryKey(slot->definition);
        if (!IsKillCarryPilot(slot->definition) || key == 0xFFFF) continue;
        // When no record is free, the pilot's kills are not carried over.
        if (KillCarryRecord* record = FindKillCarryRecord(key)) {
            // Keeps the better count: a record of 40 stays 40 when the pilot now has 25 kills.
            record->highestKills = std::max(record->highestKills, slot->data->killCount);
        }
    }
}

void ApplyLapCarryOver() {
    GameProgress& g = GetGameProgress();
    const int lap = g.playthroughCount;
    g.laterPlaythrough = lap >= 2 ? 1 : 0;
    // The new amount is written to both the companion and the working counter, so the two start
    // the lap equal. A companion of 1,500,000,000 becomes 1,000,000,000 at lap 1, and 0 at lap 0.
    g.money = g.carryMoney = CarriedValue(g.carryMoney, LapMoneyFactor(lap), kLapMoneyCap);
    g.chips = g.carryChips = CarriedValue(g.carryChips, LapChipsFactor(lap), kLapChipsCap);
    GameFlagSet(1);
    ResetRoundBonusNotice();
}

// Runs one state per call: 0 starts the BGM, the fade and the button, 1 shows the notice until it
// is confirmed, 2 starts the takeover scene, and 3 draws that scene until it ends and then applies
// it. State 4 returns false, so the caller hears of the end one call after the takeover is
// applied.
bool StepRoundBonusNotice() {
    RoundBonusNotice& n = g_notice;
    DrawPendingScreenFill(kNoticeFillColour);
    switch (n.state) {
    case 0:
        // The service is null until it has been installed; the notice then opens without BGM.
        if (const ProgressionServices& services = GetProgressionServices(); services.playBgmFromStart != nullptr) {
            services.playBgmFromStart(kNoticeBgm);
        }
        StartScriptFade(kScriptFadeBlack, kScriptFadeClear, kNoticeFadeFrames, false);
        n.button = CreateOkButtonWindow(kNoticeButtonMode, kNoticeButtonOffset);
        n.state = 1;
        return true;
    case 1: {
        DrawClearDataNotice(kRoundBonusRows);
        // The notice is drawn during the fade, but the button and input wait until the fade has
        // ended.
        if (IsScriptFadeRunning()) return true;
        if (n.button != nullptr) {
            n.button->Update(0);
            KZT_UIT_OkButton::Draw(n.button);
        }
        const bool ok = dialoginput::Triggered(dialoginput::kOk);
        // The notice cannot be cancelled: cancel only plays the refusal cue, and OK wins when both
        // are pressed.
        if (!ok && dialoginput::Triggered(dialoginput::kCancel)) dialoginput::PlayCue(dialoginput::kCueRefuse);
        // A click on the button confirms as well, but the decide cue here is played only for the
        // OK input.
        if (ok || (n.button != nullptr && n.button->firstClicked != 0)) {
            if (ok) dialoginput::PlayCue(dialoginput::kCueDecide);
            DestroyOkButtonWindow(n.button);
            n.state = 2;
        }
        return true;
    }
    case 2:
        StartTakeover();
        n.state = 3;
        return true;
    case 3:
        if (DrawTakeover() != kTakeoverSceneEnded) return true;
        ApplyTakeover();
        // Black to black over one frame keeps the screen dark for whatever follows the scene.
        StartScriptFade(kScriptFadeBlack, kScriptFadeBlack, 1, true);
        n.state = 4;
        return true;
    default:
        return false;
    }
}

int GetRoundBonusNoticeState() { return g_notice.state; }

void ResetRoundBonusNotice() {
    // The button has to go first, because the next line overwrites the notice's pointer to it.
    DestroyOkButtonWindow(g_notice.button);
    g_notice = RoundBonusNotice{};
}
