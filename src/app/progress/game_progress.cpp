/*
 * Holds the two process-wide progress records and the rules for changing them: the game record for
 * a playthrough and its current stage, and the system record that ResetGameProgress does not write
 * directly. Money, chips and counters are kept in range by the functions here, while the bit sets
 * share one index check, so a bad number reads 0 and writes nothing. Some changes also notify
 * other modules, after the record has been updated. GetGameProgress and GetSystemProgress hand out
 * writable references, and a write through them bypasses both the limits and the notifications.
 */
#include "app/progress/game_progress.h"

#include "app/sound/sound_manager.h"
#include "platform/os/clock.h"

#include "intermission/seams/im_game_state.h"
#include "script/addons/first_benefits.h"
#include "script/bonus/bonus_slots.h"
#include "script/event_progress.h"
#include "script/flow/scenario_cleared.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"
#include "app/progress/skill_programs.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the progress records are stored little-endian");

// Ties a field to its byte offset at compile time: inserting, resizing or reordering a field stops
// the build with that field's name instead of silently shifting the stored layout.
#define PIN(type, field, offset) static_assert(offsetof(type, field) == (offset), #field)
PIN(GameProgress, money, 0);
PIN(GameProgress, carryMoney, 4);
PIN(GameProgress, stageMoneyGain, 8);
PIN(GameProgress, dataModelValue, 12);
PIN(GameProgress, newGameValue, 16);
PIN(GameProgress, stageValue, 20);
PIN(GameProgress, chips, 24);
PIN(GameProgress, carryChips, 28);
PIN(GameProgress, stageChipGain, 32);
PIN(GameProgress, stageTurn, 36);
PIN(GameProgress, totalTurn, 38);
PIN(GameProgress, currentScenario, 40);
PIN(GameProgress, nextScenario, 48);
PIN(GameProgress, gameFlags, 56);
PIN(GameProgress, reserved218, 218);
PIN(GameProgress, playthroughCount, 219);
PIN(GameProgress, pointCounter, 220);
PIN(GameProgress, pointCounterByte, 221);
PIN(GameProgress, laterPlaythrough, 222);
PIN(GameProgress, intermissionValues8, 223);
PIN(GameProgress, gameMode, 255);
PIN(GameProgress, eventByte, 256);
PIN(GameProgress, stageBytes, 257);
PIN(GameProgress, unitRulesValue, 264);
PIN(GameProgress, comboCount, 268);
PIN(GameProgress, bestCombo, 269);
PIN(GameProgress, unlockByte, 270);
PIN(GameProgress, counterAttackTally, 271);
PIN(GameProgress, intermissionValues16, 272);
PIN(GameProgress, tacState, 320);
// TacState starts at 320, so its own offsets must be 4 for the obtained options and 20 for the
// damage total. Checking the sums catches a change inside the nested type that the pin on tacState
// alone would miss.
static_assert(offsetof(GameProgress, tacState) + offsetof(TacState, obtained) == 324 &&
                  offsetof(GameProgress, tacState) + offsetof(TacState, damageTotal) == 340,
              "TacState: obtained options at 324..336, damage total at 340");
PIN(GameProgress, playTimeTicks, 344);
PIN(GameProgress, oldProtagonist, 352);
PIN(GameProgress, affiliationName, 624);
PIN(GameProgress, protagonistKey, 657);
PIN(GameProgress, protagonistVariant, 658);
PIN(GameProgress, options, 659);
PIN(GameProgress, reserved675, 675);
PIN(GameProgress, ruleEntries, 676);
PIN(GameProgress, skillPrograms, 3748);
PIN(GameProgress, sharedCounter, 5284);
PIN(GameProgress, stageWord, 5286);
PIN(GameProgress, windowValue, 5288);
PIN(GameProgress, eventCounter, 5292);
PIN(GameProgress, dataModelByte, 5296);
PIN(GameProgress, windowBytes, 5297);
PIN(GameProgress, pilotIntroMet, 5361);
PIN(GameProgress, newGameBlock, 5425);
PIN(GameProgress, mapBytes, 6381);
PIN(GameProgress, unitDevValue, 6386);
PIN(GameProgress, defaultBattleBgm, 6388);
PIN(GameProgress, secondDefaultBgm, 6392);
PIN(GameProgress, unitRulesValues, 6398);
PIN(GameProgress, playthroughValue, 6406);
PIN(GameProgress, eventSaveValue, 6410);
PIN(GameProgress, eventBlock, 6420);
PIN(GameProgress, protagonists, 7454);
PIN(GameProgress, reserved7996, 7996);
PIN(ProtagonistNameRecord, name, 1);
PIN(ProtagonistNameRecord, secondText, 82);
PIN(ProtagonistNameRecord, thirdText, 171);
PIN(ProtagonistNameRecord, birthdayDay, 268);
PIN(ProtagonistNameRecord, birthdayMonth, 269);
PIN(ProtagonistNameRecord, profile, 270);
PIN(SystemProgress, encyclopediaBits98, 98);
PIN(SystemProgress, encyclopediaBits214, 214);
PIN(SystemProgress, bgmUnlocks, 246);
PIN(SystemProgress, progressBits320, 278);
PIN(SystemProgress, progressBits32, 318);
PIN(SystemProgress, progressBits160, 322);
PIN(SystemProgress, playthroughData, 352);
PIN(SystemProgress, routeCleared, 354);
PIN(SystemProgress, startValue, 356);
PIN(SystemProgress, followUpLatch, 358);
PIN(SystemProgress, bgmUnlockSwitch, 359);
PIN(SystemProgress, seLevel, 360);
PIN(SystemProgress, bgmLevel, 361);
PIN(SystemProgress, voiceLevel, 362);
PIN(SystemProgress, fourthLevel, 363);
PIN(SystemProgress, saveImageFlags, 364);
PIN(SystemProgress, dataModelByte, 366);
PIN(SystemProgress, language, 367);
PIN(SystemProgress, languageChosen, 368);
PIN(SystemProgress, startValues, 376);
PIN(SystemProgress, consentGiven, 392);
PIN(SystemProgress, startBytes, 393);
#undef PIN

namespace {

// The start-up record: every skill-program entry unavailable (stock -1).
GameProgress StartUpGameProgress() {
    GameProgress record{};
    for (SkillProgramState& entry : record.skillPrograms) entry = kUnavailableSkillProgram;
    return record;
}

GameProgress g_gameProgress = StartUpGameProgress();
SystemProgress g_systemProgress{};

// Limits to 0..high. Callers add in 64 bits first, so two large int32 values cannot overflow
// before the limit is applied.
int32_t Clamp(int64_t value, int32_t high) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, high)); }

// Index rules shared by the bit sets: numbers are taken as signed 16-bit values; a bit outside the set does not
// exist (reads 0, writes nothing).
bool InBits(int n, int count, int& index) {
    index = static_cast<int16_t>(n);
    return index >= 0 && index < count;
}

// Bits count from the lowest bit of the first byte: index 10 is byte 1, mask 4. Neither helper
// checks the range, so the index must have passed InBits.
int TestBit(const uint8_t* bits, int index) { return (bits[index / 8] >> (index % 8)) & 1; }
void PutBit(uint8_t* bits, int index, bool on) {
    const auto mask = static_cast<uint8_t>(1u << (index % 8));
    bits[index / 8] = on ? static_cast<uint8_t>(bits[index / 8] | mask) : static_cast<uint8_t>(bits[index / 8] & ~mask);
}

// Takes the field by reference so that sizeof covers a whole array; a pointer passed here would
// only clear the pointer itself.
template <typename T>
void Zero(T& field) {
    std::memset(&field, 0, sizeof field);
}

}  // namespace

GameProgress& GetGameProgress() { return g_gameProgress; }
SystemProgress& GetSystemProgress() { return g_systemProgress; }

// The carry amount is what a mode 2 reset turns back into money. A nonzero keepCarry leaves it out
// of the addition, yet it is still raised to at least the money held: with money 500 and carry
// 1000, adding 200 gives 700 and 1000, but with carry 500 it gives 700 and 700. A negative amount
// lowers the values, down to 0.
void AddMoney(int32_t amount, int keepCarry) {
    GameProgress& g = g_gameProgress;
    g.money = Clamp(int64_t{g.money} + amount, kMoneyMax);
    g.stageMoneyGain = Clamp(int64_t{g.stageMoneyGain} + amount, kMoneyMax);
    g.carryMoney = Clamp(int64_t{g.carryMoney} + (keepCarry == 0 ? amount : 0), kMoneyMax);
    if (g.carryMoney < g.money) g.carryMoney = g.money;
    NotifyMoneyChanged();
}

// Spending leaves carryMoney and the stage gain alone, so money spent returns with a mode 2 reset.
// A price above the balance empties it without any report, so a caller that must refuse the
// purchase checks GetMoney first. Negative amounts count as 0.
void SubtractMoney(int32_t amount) {
    if (amount < 0) amount = 0;
    g_gameProgress.money = amount < g_gameProgress.money ? g_gameProgress.money - amount : 0;
}

// Unlike AddMoney, a nonzero keepCarry leaves carryChips entirely untouched, with no raise to the
// chips held.
void AddChips(int32_t amount, int keepCarry) {
    GameProgress& g = g_gameProgress;
    g.chips = Clamp(int64_t{g.chips} + amount, kChipsMax);
    g.stageChipGain = Clamp(int64_t{g.stageChipGain} + amount, kChipsMax);
    if (keepCarry == 0) g.carryChips = Clamp(int64_t{g.carryChips} + amount, kChipsMax);
    NotifyChipsChanged();
}

void SubtractChips(int32_t amount) {
    if (amount < 0) amount = 0;
    g_gameProgress.chips = amount < g_gameProgress.chips ? g_gameProgress.chips - amount : 0;
}

int32_t GetMoney() { return g_gameProgress.money; }
int32_t GetChips() { return g_gameProgress.chips; }
int32_t GetStageChipGain() { return g_gameProgress.stageChipGain; }

// The counter is one byte and wraps rather than stopping: 250 plus 10 is stored as 4.
void AddPoints(int32_t amount) {
    g_gameProgress.pointCounter = static_cast<uint8_t>(g_gameProgress.pointCounter + amount);
    NotifyPointsChanged();
}

// Only the low 16 bits of the amount count, taken as unsigned, so this cannot subtract: -1 adds
// 65535 and ends at the cap of 9999.
void AddEventCounter(int32_t amount) {
    // A damaged save can hold any counter value: the sum is taken wide, so it cannot overflow.
    const int64_t sum = int64_t{g_gameProgress.eventCounter} + static_cast<uint16_t>(amount);
    g_gameProgress.eventCounter = static_cast<int32_t>(std::min<int64_t>(sum, 9999));
}

int32_t GetEventCounter() { return g_gameProgress.eventCounter; }

// Each counter stops at 999 independently, so the total can stand still while the stage turn goes
// on.
void AdvanceTurnCounters() {
    if (g_gameProgress.stageTurn != 999) ++g_gameProgress.stageTurn;
    if (g_gameProgress.totalTurn != 999) ++g_gameProgress.totalTurn;
}

void ResetComboCount() {
    g_gameProgress.comboCount = 0;
    g_gameProgress.bestCombo = 0;
}

int GetComboCount() { return g_gameProgress.comboCount; }

// A tie is no record, and neither is a count of 0. Ask before StoreComboRecord, which makes the
// two counts equal and so turns the answer to 0.
int IsComboRecord() {
    return g_gameProgress.comboCount != 0 && g_gameProgress.comboCount > g_gameProgress.bestCombo ? 1 : 0;
}

void StoreComboRecord() { g_gameProgress.bestCombo = g_gameProgress.comboCount; }

// Game flags are stored in 16-bit words, unlike the byte-based sets below, so TestBit and PutBit
// are not used: flag 37 is bit 5 of word 2.
int GameFlagGet(int n) {
    int index;
    if (!InBits(n, kGameFlagCount, index)) return 0;
    return (g_gameProgress.gameFlags[index / 16] >> (index % 16)) & 1;
}

void GameFlagSet(int n) {
    int index;
    if (InBits(n, kGameFlagCount, index)) {
        g_gameProgress.gameFlags[index / 16] |= static_cast<uint16_t>(1u << (index % 16));
    }
}

void GameFlagClear(int n) {
    int index;
    if (InBits(n, kGameFlagCount, index)) {
        g_gameProgress.gameFlags[index / 16] &= static_cast<uint16_t>(~(1u << (index % 16)));
    }
}

// The unlocks are in the system record, so a new game does not take them away; InitSystemProgress
// does.
void UnlockBgm(int n) {
    int index;
    if (InBits(n, 256, index)) PutBit(g_systemProgress.bgmUnlocks, index, true);
}

int IsBgmUnlocked(int n) {
    int index;
    return InBits(n, 256, index) ? TestBit(g_systemProgress.bgmUnlocks, index) : 0;
}

int TestProgressBit320(int n) {
    int index;
    return InBits(n, 320, index) ? TestBit(g_systemProgress.progressBits320, index) : 0;
}

// Exactly 1 sets the bit; any other value clears it. An index outside the set returns before the
// milestone check and the notification, while a valid one notifies even if the bit did not change.
void SetProgressBit320(int n, int value) {
    int index;
    if (!InBits(n, 320, index)) return;
    PutBit(g_systemProgress.progressBits320, index, value == 1);
    // The latch lets the milestone be announced once: when it is set, the scenario check is
    // skipped altogether. It is raised before the notification, so a call coming back here from
    // there would not announce again.
    if (g_systemProgress.followUpLatch == 0 && AreAllScenariosCleared()) {
        g_systemProgress.followUpLatch = 1;
        NotifyProgressMilestone();
    }
    NotifyValueForUnlocks(index);
}

int TestProgressBit32(int n) {
    int index;
    return InBits(n, 32, index) ? TestBit(g_systemProgress.progressBits32, index) : 0;
}

void SetProgressBit32(int n) {
    int index;
    if (InBits(n, 32, index)) PutBit(g_systemProgress.progressBits32, index, true);
}

int TestProgressBit160(int n) {
    int index;
    return InBits(n, 160, index) ? TestBit(g_systemProgress.progressBits160, index) : 0;
}

// Returns the bit's place within its byte, not its index: 13 gives 5. Results for valid indices
// are 0 to 7, so 160 clearly marks a refused one.
int SetProgressBit160(int n) {
    int index;
    if (!InBits(n, 160, index)) return 160;
    PutBit(g_systemProgress.progressBits160, index, true);
    return index % 8;
}

// Fields not named here keep their values, among them the language and the consent. The sound
// manager must be usable by now, since the default levels are passed to it at once.
void InitSystemProgress() {
    SystemProgress& s = g_systemProgress;
    Zero(s.encyclopediaBits0);
    Zero(s.encyclopediaBits98);
    Zero(s.bgmUnlocks);
    Zero(s.progressBits320);
    Zero(s.progressBits160);
    Zero(s.playthroughData);
    Zero(s.startValue);
    s.dataModelByte = 0;
    Zero(s.startValues);
    Zero(s.startBytes);
    s.progressBits32[0] = 255;  // bits 0 to 11 set
    s.progressBits32[1] = 15;
    s.progressBits32[2] = 0;
    s.progressBits32[3] = 0;
    s.bgmUnlockSwitch = 0;
    s.seLevel = 4;
    s.bgmLevel = 4;
    s.voiceLevel = 4;
    s.fourthLevel = 10;
    SoundManager& sound = GetSoundManager();
    // The manager's levels are one above the stored ones: a stored 4 is sent as 5. The literal 5
    // for the voice matches voiceLevel, so both must change together.
    sound.SetVoiceVolumeLevel(5);
    sound.SetSeVolumeLevel(s.seLevel + 1);
    sound.SetBgmVolumeLevel(s.bgmLevel + 1);
}

// Mode 0 starts a new game, mode 2 a further lap that keeps what the first branch below does not
// touch, and any other mode resets just the stage values at the end.
void ResetGameProgress(int mode) {
    GameProgress& g = g_gameProgress;
    const GameProgress copy = g;
    if (mode == 0 || mode == 2) {
        g.pointCounter = 0;
        g.pointCounterByte = 0;
        g.totalTurn = 0;
        Zero(g.currentScenario);
        Zero(g.nextScenario);
        g.gameMode = 0;
        if (mode == 2) {
            // The carry amount replaces the current money: 300 held with a carry of 1200 becomes
            // 1200.
            g.money = copy.carryMoney;
            g.carryMoney = copy.carryMoney;
            g.laterPlaythrough = copy.laterPlaythrough;
        } else {
            g.playthroughCount = 0;
            g.money = g.carryMoney = g.chips = g.carryChips = 0;
            g.dataModelValue = g.newGameValue = g.stageChipGain = 0;
            g.laterPlaythrough = 0;
            g.sharedCounter = 0;
            for (int i = 0; i < 16; ++i) {
                // Option byte 10 is left out and keeps the player's value through a new game.
                if (i != 10) g.options[i] = kDefaultOptionBytes[i];
            }
            g.dataModelByte = 1;
            Zero(g.windowBytes);
            Zero(g.pilotIntroMet);
            Zero(g.newGameBlock);
            g.defaultBattleBgm = 123;
            g.secondDefaultBgm = 103;
            const uint8_t mapBytes[4] = {2, 2, 0, 0};
            std::memcpy(g.mapBytes, mapBytes, 4);
            for (ProgressRuleEntry& entry : g.ruleEntries) entry = ProgressRuleEntry{255, {}};
            InitTacState(g.tacState);
            ResetSkillProgramsForNewGame();
            ResetUnlockTrackingForNewGame();
        }
        Zero(g.gameFlags);
        // Must follow the clearing of the flags, which would wipe out any flag this call sets.
        SyncBenefitFlagToGameFlag();
        g.eventSaveValue = 0;
        if (mode == 2) {
            ResetBonusSlotsForNewLap();
        } else {
            InitBonusSlots();
        }
        ResetImSlotRecords();
        g.playthroughValue = 0;
    }
    // From here on every mode takes part. The stage turn starts at 1, whereas the total set above
    // starts at 0.
    Zero(g.stageBytes);
    g.stageTurn = 1;
    g.comboCount = 0;
    g.bestCombo = 0;
    g.stageWord = 0;
    g.windowValue = 0;
    g.eventCounter = 0;
    g.stageMoneyGain = 0;
    g.stageValue = 0;
    g.stageChipGain = 0;
    ResetImNewGameFlags();
}

// Fills all three outputs in every case. For example, 7384 whole seconds give 2 hours, 3 minutes
// and 4 seconds; fractions of a second are dropped.
void SplitPlayTime(int64_t ticks, int32_t& hours, int32_t& minutes, int32_t& seconds) {
    // The stored total comes from save data: a negative value counts as nothing, and the conversion divides
    // before it multiplies so that no total can overflow.
    if (ticks < 0) ticks = 0;
    const int64_t frequency = plat::os::kTicksPerSecond;
    const int64_t wholeSeconds = ticks / frequency;
    const int64_t hoursTotal = wholeSeconds / 3600;
    // Tested while still 64 bits wide, because a huge total would not fit the int32 result. From
    // 10000 hours on the time stays at 9999:59:59.
    if (hoursTotal > 9999) {
        hours = 9999;
        minutes = 59;
        seconds = 59;
        return;
    }
    hours = static_cast<int32_t>(hoursTotal);
    minutes = static_cast<int32_t>(wholeSeconds / 60 % 60);
    seconds = static_cast<int32_t>(wholeSeconds % 60);
}
