// The runtime record of a robot (136 bytes), stored whole by the save data; docs/data-records.md gives the table.
// Unlisted bytes are reserved and zero.
#pragma once
#include <cstddef>
#include <cstdint>

// A part slot of a robot.
struct PartSlot {
    uint8_t kind;  // part kind 1..86, 0 empty
    uint8_t used;
    uint8_t pool;
    uint8_t byte3;
};
static_assert(sizeof(PartSlot) == 4);

// The 64 robot ability bits: bit p lives in byte p / 8. Bits 0-61 are ability positions, 62 the derived flag;
// bits 24 and 25 are supply and repair. The status bytes that windows read at 102, 103, 104 and 107 of the robot
// record and the two flag bytes of the servicers are bytes of this field (103 bits 0-1 = bits 24-25, 104 bit 2 =
// bit 34, 102 bit 7 = bit 23, 107 bit 7 = bit 63).
struct RobotAbilityBits {
    uint8_t bytes[8];

    bool Test(int bit) const { return bit >= 0 && bit < 64 && (bytes[bit / 8] >> (bit % 8) & 1) != 0; }
    void Set(int bit, bool on) {
        if (bit < 0 || bit >= 64) return;
        const auto mask = static_cast<uint8_t>(1u << (bit % 8));
        bytes[bit / 8] = static_cast<uint8_t>(on ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
    }
};
static_assert(sizeof(RobotAbilityBits) == 8);

struct RobotData {
    int32_t sortScratch;
    uint8_t refreshMark;
    uint8_t listMarkSpare;
    uint8_t listMarkOnMap;
    uint8_t listMarkRefreshPass;
    uint8_t listMarkSide;
    uint8_t listMarkPairing;
    uint8_t eventFlags;            // bit 0 the version-up mark of the unit entries, bit 7 the scripts' event flag
    uint8_t reserved11;
    int32_t scriptWork;            // the event scripts' unit work value
    int32_t eventWord;             // an enemy placement's robot word, for the unit rules that read it
    int32_t eventValues[2];        // an enemy placement's robot event values 1 and 2
    int16_t eventShorts[2];        // its robot event values 3 and 4
    uint8_t terrainRanks[4];       // air, ground, water, space
    uint8_t movementCaps;          // low 4 bits derived from the definition, high 4 kept
    uint8_t movement;
    int16_t sight;                 // combat stat 3
    int16_t mobility;              // combat stat 2
    int16_t armour;                // combat stat 1
    uint8_t abilityId;             // copied from the definition
    uint8_t weaponUpgradeLevel;    // upgrade kind 5, 0..15
    int16_t value16;               // GetRobotValue16
    int32_t maxHp;
    int32_t hp;
    int16_t maxEn;
    int16_t en;
    uint8_t carried[16];           // moved as a whole
    uint8_t reserved76[4];
    PartSlot parts[4];
    uint8_t ailments[3];
    uint8_t robotAbility;          // category-3 local ability number, 0 none
    RobotAbilityBits abilityBits;
    uint8_t startupCommand;        // bit 7: run unit commands 3, 10, 22 on map entry
    uint8_t reserved109[15];
    uint32_t stateWord;            // bits 11, 12, 16 kept across resets; 0xC0000 support-defence candidate
    uint8_t status;                // bit 0 initialised, 1 has transfer candidates, 2-5 map side, 7 excluded
    uint8_t upgrades[4];           // HP high nibble of [0]; EN low/sight high of [1]; mobility low/armour high of
                                   // [2]; custom-bonus kind low nibble of [3]
    uint8_t kindSummary;           // low 6 bits
    uint8_t subKindSummary;        // bits 3-6
    uint8_t lastByte;              // bits 0-2 cleared by the ability recompute
};

static_assert(sizeof(RobotData) == 136);
static_assert(offsetof(RobotData, sortScratch) == 0);
static_assert(offsetof(RobotData, refreshMark) == 4);
static_assert(offsetof(RobotData, scriptWork) == 12);
static_assert(offsetof(RobotData, listMarkSpare) == 5);
static_assert(offsetof(RobotData, listMarkPairing) == 9);
static_assert(offsetof(RobotData, eventFlags) == 10);
static_assert(offsetof(RobotData, eventWord) == 16);
static_assert(offsetof(RobotData, eventValues) == 20);
static_assert(offsetof(RobotData, eventShorts) == 28);
static_assert(offsetof(RobotData, terrainRanks) == 32);
static_assert(offsetof(RobotData, movementCaps) == 36);
static_assert(offsetof(RobotData, movement) == 37);
static_assert(offsetof(RobotData, sight) == 38);
static_assert(offsetof(RobotData, mobility) == 40);
static_assert(offsetof(RobotData, armour) == 42);
static_assert(offsetof(RobotData, abilityId) == 44);
static_assert(offsetof(RobotData, weaponUpgradeLevel) == 45);
static_assert(offsetof(RobotData, value16) == 46);
static_assert(offsetof(RobotData, maxHp) == 48);
static_assert(offsetof(RobotData, hp) == 52);
static_assert(offsetof(RobotData, maxEn) == 56);
static_assert(offsetof(RobotData, en) == 58);
static_assert(offsetof(RobotData, carried) == 60);
static_assert(offsetof(RobotData, parts) == 80);
static_assert(offsetof(RobotData, ailments) == 96);
static_assert(offsetof(RobotData, robotAbility) == 99);
static_assert(offsetof(RobotData, abilityBits) == 100);
static_assert(offsetof(RobotData, startupCommand) == 108);
static_assert(offsetof(RobotData, stateWord) == 124);
static_assert(offsetof(RobotData, status) == 128);
static_assert(offsetof(RobotData, upgrades) == 129);
static_assert(offsetof(RobotData, kindSummary) == 133);
static_assert(offsetof(RobotData, subKindSummary) == 134);
static_assert(offsetof(RobotData, lastByte) == 135);
