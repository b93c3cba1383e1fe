// The two fixed-layout progress records: GameProgress (the current playthrough, 8000 bytes) and SystemProgress
// (what survives playthroughs, 496 bytes). The save data copies both byte for byte, so every offset here is part of
// the save format; the static_asserts in game_progress.cpp pin them.
#pragma once
#include <cstdint>

#include "app/progress/unit_dev_progress.h"

#pragma pack(push, 1)

struct ProtagonistNameRecord {
    uint8_t flag;
    char name[81];
    char secondText[89];
    char thirdText[97];
    uint8_t birthdayDay;
    uint8_t birthdayMonth;
    uint8_t profile;  // 0..3
};

// One of the 128 entries the unit rules keep in the record: after a new game {255, 0, 0}.
struct ProgressRuleEntry {
    int64_t key;
    uint8_t data[16];
};

// Fields are named by what they are where this record knows it; "owner" fields belong to the layer named and are
// only reset here; reserved spans are never written.
struct GameProgress {
    int32_t money;               // 0..999999999
    int32_t carryMoney;          // basis of the next playthrough's money; never below money after AddMoney
    int32_t stageMoneyGain;
    int32_t dataModelValue;      // owner: data model; cleared by a new game
    int32_t newGameValue;        // cleared by a new game
    int32_t stageValue;          // cleared by every reset
    int32_t chips;               // 0..99999999
    int32_t carryChips;
    int32_t stageChipGain;
    uint16_t stageTurn;          // 1..999
    uint16_t totalTurn;          // 0..999
    char currentScenario[8];     // what "_now_" resolves to
    char nextScenario[8];        // what "_next_" resolves to
    uint16_t gameFlags[81];      // flag n: bit n % 16 of word n / 16
    uint8_t reserved218;
    uint8_t playthroughCount;
    uint8_t pointCounter;        // adds wrap at 256
    uint8_t pointCounterByte;    // cleared with the point counter
    uint8_t laterPlaythrough;
    uint8_t intermissionValues8[4][8];  // owner: intermission
    uint8_t gameMode;            // 2 or 0 from the new-game selection; non-zero: the extended-upgrade flag
    uint8_t eventByte;           // owner: event layer
    uint8_t stageBytes[4];       // owners: data model, event layer, map; cleared by every reset
    uint8_t reserved261[3];
    int32_t unitRulesValue;      // owner: unit rules
    uint8_t comboCount;
    uint8_t bestCombo;
    uint8_t unlockByte;          // owners: intermission and unit development
    uint8_t counterAttackTally;  // 271; owner: unit development; battles counted towards an achievement, 0..4
    uint8_t intermissionValues16[3][16];  // owner: intermission
    TacState tacState;           // offset 320; owner: unit development
    int64_t playTimeTicks;       // offset 344
    uint8_t oldProtagonist[272]; // an older form of the protagonist data, read only when old saves are converted
    char affiliationName[33];    // offset 624
    uint8_t protagonistKey;      // 657
    uint8_t protagonistVariant;
    uint8_t options[16];         // 659..674
    uint8_t reserved675;
    ProgressRuleEntry ruleEntries[128];  // 676; owner: unit rules
    SkillProgramState skillPrograms[kSkillProgramEntries];  // 3748; owner: unit development
    uint16_t sharedCounter;      // 5284; owners: data model, unit rules, map; cleared by a new game
    uint16_t stageWord;          // cleared by every reset
    int32_t windowValue;         // owner: UI windows; cleared by every reset
    int32_t eventCounter;        // 5292, 0..9999
    uint8_t dataModelByte;       // 5296; 1 after a new game
    uint8_t windowBytes[64];     // owners: UI windows, intermission, unit development, music; 0 after a new game
    uint8_t pilotIntroMet[64];   // 5361: introduction n seen is bit n % 8 of byte n / 8; cleared by a new game
    uint8_t newGameBlock[956];   // cleared by a new game
    uint8_t mapBytes[4];         // 6381; {2, 2, 0, 0} after a new game, the first two read by the intermission and map
    uint8_t reserved6385;
    uint16_t unitDevValue;       // 6386; owner: unit development
    int32_t defaultBattleBgm;    // 6388
    int32_t secondDefaultBgm;    // 6392
    uint8_t reserved6396[2];
    uint16_t unitRulesValues[4]; // owner: unit rules
    int32_t playthroughValue;    // cleared by a new game or restart
    int64_t eventSaveValue;      // owners: event layer and save data; cleared by a new game or restart
    uint8_t reserved6418[2];
    uint8_t eventBlock[1034];    // owner: event layer
    ProtagonistNameRecord protagonists[2];  // 7454, for protagonist keys 0 and 1
    uint8_t reserved7996[4];
};

struct SystemProgress {
    uint8_t encyclopediaBits0[98];
    uint8_t encyclopediaBits98[116];
    uint8_t encyclopediaBits214[32];
    uint8_t bgmUnlocks[32];      // 246: 256 bits
    uint8_t progressBits320[40]; // 278
    uint8_t progressBits32[4];   // 318
    uint8_t progressBits160[20]; // 322
    uint8_t reserved342[10];
    uint8_t playthroughData[2];  // 352: [0] the clear count, the highest lap count reached
    uint8_t routeCleared[2];     // 354: one byte per route (first: game flag 67 set), set at a lap change
    uint8_t startValue[2];       // 356; cleared at start-up
    uint8_t followUpLatch;       // 358
    uint8_t bgmUnlockSwitch;     // 359
    uint8_t seLevel;             // 360: level - 1
    uint8_t bgmLevel;            // 361
    uint8_t voiceLevel;          // 362
    uint8_t fourthLevel;         // 363
    uint8_t saveImageFlags[2];   // 364
    uint8_t dataModelByte;       // 366; owner: data model; cleared at start-up
    uint8_t language;            // 367: 0..4
    uint8_t languageChosen;      // 368
    uint8_t reserved369[7];
    uint8_t startValues[2][8];   // 376; cleared at start-up
    uint8_t consentGiven;        // 392
    uint8_t startBytes[103];     // cleared at start-up
};

#pragma pack(pop)

static_assert(sizeof(ProtagonistNameRecord) == 271);
static_assert(sizeof(ProgressRuleEntry) == 24);
static_assert(sizeof(GameProgress) == 8000);
static_assert(sizeof(SystemProgress) == 496);

GameProgress& GetGameProgress();
SystemProgress& GetSystemProgress();

inline constexpr int32_t kMoneyMax = 999999999;
inline constexpr int32_t kChipsMax = 99999999;
inline constexpr int kGameFlagCount = 1296;

// A play-time total (ticks of 10 MHz, as playTimeTicks holds it) as hours, minutes and seconds. Hours above 9999
// give 9999:59:59; a negative total (damaged save data) counts as 0.
void SplitPlayTime(int64_t ticks, int32_t& hours, int32_t& minutes, int32_t& seconds);

void AddMoney(int32_t amount, int keepCarry);
void SubtractMoney(int32_t amount);
void AddChips(int32_t amount, int keepCarry);
void SubtractChips(int32_t amount);
int32_t GetMoney();
int32_t GetChips();
int32_t GetStageChipGain();
void AddPoints(int32_t amount);
void AddEventCounter(int32_t amount);
int32_t GetEventCounter();
void AdvanceTurnCounters();
void ResetComboCount();
int GetComboCount();
int IsComboRecord();
void StoreComboRecord();

// Game flags 0..1295. Numbers come from event scripts: outside the array a flag reads 0 and writes nothing.
int GameFlagGet(int n);
void GameFlagSet(int n);
void GameFlagClear(int n);

void UnlockBgm(int n);
int IsBgmUnlocked(int n);
int TestProgressBit320(int n);
void SetProgressBit320(int n, int value);
int TestProgressBit32(int n);
void SetProgressBit32(int n);
int TestProgressBit160(int n);
int SetProgressBit160(int n);

// Start-up values of SystemProgress; sends the three sound levels to the sound manager.
void InitSystemProgress();
// 0 new game, 1 game over or clear (only per-stage values), 2 restart for the next playthrough.
void ResetGameProgress(int mode);
// Option bytes after a new game (index 10 keeps its value).
inline constexpr uint8_t kDefaultOptionBytes[16] = {1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1};

// ---- The protagonist ----

struct PilotNameRecord;

// A row of the protagonist table.
struct ProtagonistRow {
    uint8_t key;  // 0 or 1; 255 ends the table
    uint8_t variant;
    uint8_t birthdayMonth;
    uint8_t birthdayDay;
    uint8_t profile;  // 0..3
    int32_t pilotId;
};

inline constexpr ProtagonistRow kProtagonistTable[] = {
    {1, 0, 12, 13, 0, static_cast<int32_t>(0xC8D0001Au)},
    {0, 1, 2, 4, 3, static_cast<int32_t>(0xC8E0001Au)},
    {255, 0, 0, 0, 0, 0},
};
// The robot whose name stands in when neither protagonist's unit is found.
inline constexpr int32_t kProtagonistFallbackRobotId = static_cast<int32_t>(0xC8F0051Au);
// The system text written into the affiliation name when a protagonist is chosen.
inline constexpr const char* kDefaultAffiliationKey = "TBT_BELONG_NAME_DEFAULT";

// 1 when the first protagonist was chosen (the variant byte is 1), else 0.
int32_t IsFirstProtagonist();
// The stored name record of the chosen protagonist (key 1 the second record, any other key the first).
const ProtagonistNameRecord& GetSelectedProtagonistNameRecord();
// For keys 1 and 0: the pilot's name record copied from the master data, its texts owned by the table.
void InitProtagonistRecords();
// The key's row, or null when the table has none.
const ProtagonistRow* FindProtagonistRow(int key);
// The key's name record (filled by InitProtagonistRecords), or null when the table has no such row.
const PilotNameRecord* GetProtagonistNameRecord(int key);
// Makes `key` the protagonist of `record` (null: the live record): key, variant, both name records cleared and the
// key's filled from its name record and birthday, the default affiliation name of the language.
void SelectProtagonist(int key, GameProgress* record);
// As SelectProtagonist (key 0 or 1), with the other protagonist's record filled from its defaults too: both records
// whole, as a new game commits them and a save must hold them (a save with a record not whole reads as an older
// single-record save).
void ResetProtagonistRecords(int key, GameProgress* record);
// The robot id of the first unit flown by the key's pilot; -1 when none.
int32_t FindProtagonistRobotId(int key);
// The name of the stored protagonist's robot; failing that of the fallback robot, else of the other protagonist's.
const char* GetProtagonistRobotName();
// The encyclopedia profile of a birthday and profile byte: 288 for 11 November with profile 1, else date class x 24
// + profile x 6. -1 for a date outside the table or a profile byte above 3 (the record may come from save data).
int ProtagonistProfileIndex(const ProtagonistNameRecord& record);
// Passes the record's profile index to the encyclopedia; nothing for an index of -1.
void ApplyProtagonistProfile(const ProtagonistNameRecord& record);
