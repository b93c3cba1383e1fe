#include "app/progress/game_progress.h"

#include "app/sound/sound_manager.h"

#include "intermission/im_game_state.h"
#include "script/event_progress.h"
#include "unitdev/unlock_notify.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the progress records are stored little-endian");

#define PIN(type, field, offset) static_assert(offsetof(type, field) == (offset), #field)
PIN(GameProgress, money, 0);
PIN(GameProgress, carryMoney, 4);
PIN(GameProgress, stageMoneyGain, 8);
PIN(GameProgress, value12, 12);
PIN(GameProgress, value16, 16);
PIN(GameProgress, value20, 20);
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
PIN(GameProgress, intermissionValues223, 223);
PIN(GameProgress, gameMode, 255);
PIN(GameProgress, eventByte256, 256);
PIN(GameProgress, perResetBytes257, 257);
PIN(GameProgress, value264, 264);
PIN(GameProgress, comboCount, 268);
PIN(GameProgress, bestCombo, 269);
PIN(GameProgress, byte270, 270);
PIN(GameProgress, intermissionValues272, 272);
PIN(GameProgress, unlockBlock, 320);
PIN(GameProgress, playTimeTicks, 344);
PIN(GameProgress, oldProtagonist, 352);
PIN(GameProgress, affiliationName, 624);
PIN(GameProgress, protagonistKey, 657);
PIN(GameProgress, protagonistVariant, 658);
PIN(GameProgress, options, 659);
PIN(GameProgress, reserved675, 675);
PIN(GameProgress, entries676, 676);
PIN(GameProgress, block3748, 3748);
PIN(GameProgress, counter5284, 5284);
PIN(GameProgress, value5286, 5286);
PIN(GameProgress, value5288, 5288);
PIN(GameProgress, eventCounter, 5292);
PIN(GameProgress, byte5296, 5296);
PIN(GameProgress, bytes5297, 5297);
PIN(GameProgress, block5361, 5361);
PIN(GameProgress, bytes6381, 6381);
PIN(GameProgress, value6386, 6386);
PIN(GameProgress, defaultBattleBgm, 6388);
PIN(GameProgress, secondDefaultBgm, 6392);
PIN(GameProgress, values6398, 6398);
PIN(GameProgress, value6406, 6406);
PIN(GameProgress, value6410, 6410);
PIN(GameProgress, block6420, 6420);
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
PIN(SystemProgress, value356, 356);
PIN(SystemProgress, followUpLatch, 358);
PIN(SystemProgress, bgmUnlockSwitch, 359);
PIN(SystemProgress, seLevel, 360);
PIN(SystemProgress, bgmLevel, 361);
PIN(SystemProgress, voiceLevel, 362);
PIN(SystemProgress, fourthLevel, 363);
PIN(SystemProgress, saveImageFlags, 364);
PIN(SystemProgress, byte366, 366);
PIN(SystemProgress, language, 367);
PIN(SystemProgress, languageChosen, 368);
PIN(SystemProgress, values376, 376);
PIN(SystemProgress, consentGiven, 392);
PIN(SystemProgress, cleared393, 393);
#undef PIN

namespace {

GameProgress gGameProgress{};
SystemProgress gSystemProgress{};

int32_t Clamp(int64_t value, int32_t high) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, high)); }

// Index rules shared by the bit sets: numbers are taken as signed 16-bit values; a bit outside the set does not
// exist (reads 0, writes nothing).
bool InBits(int n, int count, int& index) {
    index = static_cast<int16_t>(n);
    return index >= 0 && index < count;
}

int TestBit(const uint8_t* bits, int index) { return (bits[index / 8] >> (index % 8)) & 1; }
void PutBit(uint8_t* bits, int index, bool on) {
    const auto mask = static_cast<uint8_t>(1u << (index % 8));
    bits[index / 8] = on ? static_cast<uint8_t>(bits[index / 8] | mask) : static_cast<uint8_t>(bits[index / 8] & ~mask);
}

template <typename T>
void Zero(T& field) {
    std::memset(&field, 0, sizeof field);
}

}  // namespace

GameProgress& GetGameProgress() { return gGameProgress; }
SystemProgress& GetSystemProgress() { return gSystemProgress; }

void AddMoney(int32_t amount, int keepCarry) {
    GameProgress& g = gGameProgress;
    g.money = Clamp(int64_t{g.money} + amount, kMoneyMax);
    g.stageMoneyGain = Clamp(int64_t{g.stageMoneyGain} + amount, kMoneyMax);
    g.carryMoney = Clamp(int64_t{g.carryMoney} + (keepCarry == 0 ? amount : 0), kMoneyMax);
    if (g.carryMoney < g.money) g.carryMoney = g.money;
    NotifyMoneyChanged();
}

void SubtractMoney(int32_t amount) {
    if (amount < 0) amount = 0;
    gGameProgress.money = amount < gGameProgress.money ? gGameProgress.money - amount : 0;
}

void AddChips(int32_t amount, int keepCarry) {
    GameProgress& g = gGameProgress;
    g.chips = Clamp(int64_t{g.chips} + amount, kChipsMax);
    g.stageChipGain = Clamp(int64_t{g.stageChipGain} + amount, kChipsMax);
    if (keepCarry == 0) g.carryChips = Clamp(int64_t{g.carryChips} + amount, kChipsMax);
    NotifyChipsChanged();
}

void SubtractChips(int32_t amount) {
    if (amount < 0) amount = 0;
    gGameProgress.chips = amount < gGameProgress.chips ? gGameProgress.chips - amount : 0;
}

int32_t GetMoney() { return gGameProgress.money; }
int32_t GetChips() { return gGameProgress.chips; }
int32_t GetStageChipGain() { return gGameProgress.stageChipGain; }

void AddPoints(int32_t amount) {
    gGameProgress.pointCounter = static_cast<uint8_t>(gGameProgress.pointCounter + amount);
    NotifyPointsChanged();
}

void AddEventCounter(int32_t amount) {
    // A damaged save can hold any counter value: the sum is taken wide, so it cannot overflow.
    const int64_t sum = int64_t{gGameProgress.eventCounter} + static_cast<uint16_t>(amount);
    gGameProgress.eventCounter = static_cast<int32_t>(std::min<int64_t>(sum, 9999));
}

int32_t GetEventCounter() { return gGameProgress.eventCounter; }

void AdvanceTurnCounters() {
    if (gGameProgress.stageTurn != 999) ++gGameProgress.stageTurn;
    if (gGameProgress.totalTurn != 999) ++gGameProgress.totalTurn;
}

void ResetComboCount() {
    gGameProgress.comboCount = 0;
    gGameProgress.bestCombo = 0;
}

int GetComboCount() { return gGameProgress.comboCount; }

int IsComboRecord() {
    return gGameProgress.comboCount != 0 && gGameProgress.comboCount > gGameProgress.bestCombo ? 1 : 0;
}

void StoreComboRecord() { gGameProgress.bestCombo = gGameProgress.comboCount; }

int GameFlagGet(int n) {
    int index;
    if (!InBits(n, kGameFlagCount, index)) return 0;
    return (gGameProgress.gameFlags[index / 16] >> (index % 16)) & 1;
}

void GameFlagSet(int n) {
    int index;
    if (InBits(n, kGameFlagCount, index)) gGameProgress.gameFlags[index / 16] |= static_cast<uint16_t>(1u << (index % 16));
}

void GameFlagClear(int n) {
    int index;
    if (InBits(n, kGameFlagCount, index)) {
        gGameProgress.gameFlags[index / 16] &= static_cast<uint16_t>(~(1u << (index % 16)));
    }
}

void UnlockBgm(int n) {
    int index;
    if (InBits(n, 256, index)) PutBit(gSystemProgress.bgmUnlocks, index, true);
}

int IsBgmUnlocked(int n) {
    int index;
    return InBits(n, 256, index) ? TestBit(gSystemProgress.bgmUnlocks, index) : 0;
}

int TestProgressBit320(int n) {
    int index;
    return InBits(n, 320, index) ? TestBit(gSystemProgress.progressBits320, index) : 0;
}

void SetProgressBit320(int n, int value) {
    int index;
    if (!InBits(n, 320, index)) return;
    PutBit(gSystemProgress.progressBits320, index, value == 1);
    if (gSystemProgress.followUpLatch == 0 && CheckProgressFollowUp() == 1) gSystemProgress.followUpLatch = 1;
    NotifyValueForUnlocks(index);
}

int TestProgressBit32(int n) {
    int index;
    return InBits(n, 32, index) ? TestBit(gSystemProgress.progressBits32, index) : 0;
}

void SetProgressBit32(int n) {
    int index;
    if (InBits(n, 32, index)) PutBit(gSystemProgress.progressBits32, index, true);
}

int TestProgressBit160(int n) {
    int index;
    return InBits(n, 160, index) ? TestBit(gSystemProgress.progressBits160, index) : 0;
}

int SetProgressBit160(int n) {
    int index;
    if (!InBits(n, 160, index)) return 160;
    PutBit(gSystemProgress.progressBits160, index, true);
    return index % 8;
}

void InitSystemProgress() {
    SystemProgress& s = gSystemProgress;
    Zero(s.encyclopediaBits0);
    Zero(s.encyclopediaBits98);
    Zero(s.bgmUnlocks);
    Zero(s.progressBits320);
    Zero(s.progressBits160);
    Zero(s.playthroughData);
    Zero(s.value356);
    s.byte366 = 0;
    Zero(s.values376);
    Zero(s.cleared393);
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
    sound.SetVoiceVolumeLevel(5);
    sound.SetSeVolumeLevel(s.seLevel + 1);
    sound.SetBgmVolumeLevel(s.bgmLevel + 1);
}

void ResetGameProgress(int mode) {
    GameProgress& g = gGameProgress;
    const GameProgress copy = g;
    if (mode == 0 || mode == 2) {
        g.pointCounter = 0;
        g.pointCounterByte = 0;
        g.totalTurn = 0;
        Zero(g.currentScenario);
        Zero(g.nextScenario);
        g.gameMode = 0;
        if (mode == 2) {
            g.money = copy.carryMoney;
            g.carryMoney = copy.carryMoney;
            g.laterPlaythrough = copy.laterPlaythrough;
        } else {
            g.playthroughCount = 0;
            g.money = g.carryMoney = g.chips = g.carryChips = 0;
            g.value12 = g.value16 = g.stageChipGain = 0;
            g.laterPlaythrough = 0;
            g.counter5284 = 0;
            for (int i = 0; i < 16; ++i) {
                if (i != 10) g.options[i] = kDefaultOptionBytes[i];
            }
            g.byte5296 = 1;
            Zero(g.bytes5297);
            Zero(g.block5361);
            g.defaultBattleBgm = 123;
            g.secondDefaultBgm = 103;
            const uint8_t bytes6381[4] = {2, 2, 0, 0};
            std::memcpy(g.bytes6381, bytes6381, 4);
            for (int k = 0; k < 128; ++k) {  // each entry becomes {8-byte value 255, 8 bytes 0, 8 bytes 0}
                uint8_t* entry = g.entries676 + 24 * k;
                std::memset(entry, 0, 24);
                entry[0] = 255;
            }
            ResetUnlockBlock();
            ResetUnlockCounters();
        }
        Zero(g.gameFlags);
        SyncPlaythroughFlag();
        g.value6410 = 0;
        if (mode == 2) {
            ResetEventEntryFlags();
        } else {
            ResetEventEntryNames();
        }
        ResetImGameState();
        ResetImSelection();
        g.value6406 = 0;
    }
    Zero(g.perResetBytes257);
    g.stageTurn = 1;
    g.comboCount = 0;
    g.bestCombo = 0;
    g.value5286 = 0;
    g.value5288 = 0;
    g.eventCounter = 0;
    g.stageMoneyGain = 0;
    g.value20 = 0;
    g.stageChipGain = 0;
    ResetImSessionFlags();
}
