// The runtime record of a pilot (472 bytes). The save data stores it whole, so every offset below is part of the
// save format (docs/data-records.md gives the table); unlisted bytes are reserved and zero.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct PilotNameRecord;

// One of the six spirit slots of a pilot (also the layout of a definition's spirit entry and of a "brt-sp" row).
struct SpiritSlot {
    uint8_t kind;           // spirit command kind 1..35, 0 empty
    uint8_t learningLevel;
    uint8_t cost;           // current SP cost
    uint8_t reserved[5];
};
static_assert(sizeof(SpiritSlot) == 8);

// A skill-program entry: a skill group and the levels bought for it.
struct SkillProgramEntry {
    uint8_t group;
    uint8_t byte1;
    int8_t boughtLevels;
    uint8_t byte3;
};
static_assert(sizeof(SkillProgramEntry) == 4);

// A definition or effective skill entry.
struct SkillEntry {
    uint8_t id;  // category-local skill number, 0 empty
    uint8_t flags;
    uint8_t level;
    uint8_t byte3;
};
static_assert(sizeof(SkillEntry) == 4);

struct PilotData {
    int32_t sortScratch;                // sort pre-pass key; two sort rows use its bytes 0 and 1 separately
    uint8_t refreshMark;
    uint8_t listMarkSpare;              // low 3 bits order the pilot lists
    uint8_t listMarkOnMap;
    uint8_t listMarkRefreshPass;
    uint8_t listMarkSide;
    uint8_t listMarkPairing;
    int16_t actOrder;                   // computer squads act in ascending order; 10000 and above never
    int32_t scriptWork;                 // the event scripts' unit work value
    const PilotNameRecord* nameRecord;  // never taken from stored bytes (see SavePilotData)
    uint32_t activeSpiritFlags;
    uint32_t careerCounterA;            // at most 99999
    uint32_t careerCounterB;            // at most 99999
    uint8_t reserved36[16];
    uint8_t terrainRanks[4];            // air, ground, water, space; lower is better
    int16_t maxSp;
    int16_t stats[6];                   // stored in the order stat 1, 2, 5, 6, 3, 4
    uint16_t battleRewardCount;
    uint8_t terrainTraining[4];
    int16_t statTraining[6];            // same order as stats
    int16_t sp;
    int16_t will;
    uint16_t experience;                // at most 49000
    uint16_t killCount;
    uint16_t killCount2;                // also read as the pilot's score
    uint16_t killCount3;
    uint8_t level;
    uint8_t learnedSpiritMask;          // bit i = spirit slot i
    uint8_t supportAttackCount;
    uint8_t supportDefenceCount;
    uint8_t pilotAbility;               // category-2 local ability number, 0 none
    uint8_t killRank;                   // 0..2
    uint8_t ailments[3];
    uint8_t category;                   // low 3 bits
    SpiritSlot spirits[6];
    SkillProgramEntry skillProgram[30];
    SkillEntry definitionSkills[8];
    SkillEntry effectiveSkills[30];
    uint8_t spiritDisplayStates[6];     // low nibble state, high nibble windows
    uint8_t variant;                    // the byte beside the carried block
    uint8_t subOrder;                   // bits 0-2 the sub-order kind, 6 rewarded, 7 the sortie mark
    uint16_t growthValue;               // carried over by the growth copy
    uint8_t carried[16];                // moved as a whole
    uint8_t reserved456[4];
    uint32_t lockFlags;                 // bit 5 Will lock, 8, 12-17 lock timers, 18, 23 hidden, 24 after battle
    uint8_t status;                     // bit 0 joined, bits 3-6 owner side, bit 7 excluded
    uint8_t eventFlags;                 // bit 0 the version-up mark of the unit entries, bit 5 the scripts' event flag
    uint8_t stageByte;                  // cleared by the growth copy
    uint8_t reserved467;
    int16_t spValue;                    // cleared by the growth copy unless the pilot is fixed
    uint8_t reserved470[2];
};

static_assert(sizeof(PilotData) == 472);
static_assert(offsetof(PilotData, sortScratch) == 0);
static_assert(offsetof(PilotData, refreshMark) == 4);
static_assert(offsetof(PilotData, scriptWork) == 12);
static_assert(offsetof(PilotData, listMarkSpare) == 5);
static_assert(offsetof(PilotData, listMarkOnMap) == 6);
static_assert(offsetof(PilotData, actOrder) == 10);
static_assert(offsetof(PilotData, listMarkRefreshPass) == 7);
static_assert(offsetof(PilotData, listMarkSide) == 8);
static_assert(offsetof(PilotData, listMarkPairing) == 9);
static_assert(offsetof(PilotData, nameRecord) == 16);
static_assert(offsetof(PilotData, activeSpiritFlags) == 24);
static_assert(offsetof(PilotData, careerCounterA) == 28);
static_assert(offsetof(PilotData, careerCounterB) == 32);
static_assert(offsetof(PilotData, terrainRanks) == 52);
static_assert(offsetof(PilotData, maxSp) == 56);
static_assert(offsetof(PilotData, stats) == 58);
static_assert(offsetof(PilotData, battleRewardCount) == 70);
static_assert(offsetof(PilotData, terrainTraining) == 72);
static_assert(offsetof(PilotData, statTraining) == 76);
static_assert(offsetof(PilotData, sp) == 88);
static_assert(offsetof(PilotData, will) == 90);
static_assert(offsetof(PilotData, experience) == 92);
static_assert(offsetof(PilotData, killCount) == 94);
static_assert(offsetof(PilotData, killCount2) == 96);
static_assert(offsetof(PilotData, killCount3) == 98);
static_assert(offsetof(PilotData, level) == 100);
static_assert(offsetof(PilotData, learnedSpiritMask) == 101);
static_assert(offsetof(PilotData, supportAttackCount) == 102);
static_assert(offsetof(PilotData, supportDefenceCount) == 103);
static_assert(offsetof(PilotData, pilotAbility) == 104);
static_assert(offsetof(PilotData, killRank) == 105);
static_assert(offsetof(PilotData, ailments) == 106);
static_assert(offsetof(PilotData, category) == 109);
static_assert(offsetof(PilotData, spirits) == 110);
static_assert(offsetof(PilotData, skillProgram) == 158);
static_assert(offsetof(PilotData, definitionSkills) == 278);
static_assert(offsetof(PilotData, effectiveSkills) == 310);
static_assert(offsetof(PilotData, spiritDisplayStates) == 430);
static_assert(offsetof(PilotData, variant) == 436);
static_assert(offsetof(PilotData, subOrder) == 437);
static_assert(offsetof(PilotData, growthValue) == 438);
static_assert(offsetof(PilotData, carried) == 440);
static_assert(offsetof(PilotData, lockFlags) == 460);
static_assert(offsetof(PilotData, status) == 464);
static_assert(offsetof(PilotData, eventFlags) == 465);
static_assert(offsetof(PilotData, stageByte) == 466);
static_assert(offsetof(PilotData, spValue) == 468);

// The stored form of a pilot record: the record's bytes with 0 in place of the name-record pointer.
void SavePilotData(const PilotData& record, std::span<uint8_t, sizeof(PilotData)> out);
// Restores a record from its stored form. The name-record pointer is never read from the bytes: it is set from
// the pilot id (FindPilotNameRecord), or null for -1.
void RestorePilotData(PilotData& record, std::span<const uint8_t, sizeof(PilotData)> stored, int32_t pilotId);
