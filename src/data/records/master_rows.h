// Views over the rows of the master-data tables, as the chunk files carry them (the same layout in memory).
// An 8-byte field marked "text" holds a string number in the file and, after the load's text pass, a pointer into
// the master text block: read it through MasterText (runtime_build.h), which answers null for anything that is not
// a resolved text. A column marked "ours" lies where this engine placed it, the content kit writing the same layout
// (docs/data-records.md lists them). Unlisted bytes are reserved.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "data/pilot_names.h"
#include "data/records/pilot_data.h"

using TextRef = uint64_t;

// "pilot" (112 bytes).
struct PilotDefinition {
    uint64_t flags;              // bit 17 name-editable, 18 skill refresh skips it, 19 fixed; bit k robot class k
    int32_t pilotId;             // bit 31 set; upper 16 bits the id family
    int32_t definitionNumber;    // ours; 370..373 the protagonist definitions
    uint16_t skillRows[8];       // ours; "skill" rows of definition skill slots 0..7
    uint8_t willChangeType;      // ours; 0..4
    uint8_t growthType;          // ours
    uint8_t protagonistKind;     // ours; read for name-editable pilots: 0 or 1 which protagonist, else neither
    uint8_t sex;                 // ours; 0 female, 1 male
    uint8_t battleQuoteSet;      // ours; the pilot's battle quote set (DNAC5 entry) + 1, 0 none
    uint8_t battleCutIn;         // ours; the pilot's cut-in number (PCI00 entry less the weapon's offset) + 1, 0 none
    uint8_t reserved38[2];
    uint8_t category40;
    uint8_t reserved41;
    uint8_t category42;
    uint8_t reserved43;
    uint8_t baseMaxSp;
    uint8_t baseStats[6];        // stats 1..6 at 45..50; stat 1 = 0 marks a non-combat pilot
    uint8_t kind;
    uint8_t baseTerrain[4];      // ours
    uint16_t experienceValue;    // ours; what defeating the pilot is worth in experience
    uint8_t reserved58[6];
    SpiritSlot spirits[6];       // {kind, learning level, base SP cost}; rewritten from "brt-sp" for bit 17
};
static_assert(sizeof(PilotDefinition) == 112);
static_assert(offsetof(PilotDefinition, pilotId) == 8);
static_assert(offsetof(PilotDefinition, definitionNumber) == 12);
static_assert(offsetof(PilotDefinition, skillRows) == 16);
static_assert(offsetof(PilotDefinition, willChangeType) == 32);
static_assert(offsetof(PilotDefinition, growthType) == 33);
static_assert(offsetof(PilotDefinition, protagonistKind) == 34);
static_assert(offsetof(PilotDefinition, battleQuoteSet) == 36);
static_assert(offsetof(PilotDefinition, battleCutIn) == 37);
static_assert(offsetof(PilotDefinition, sex) == 35);
static_assert(offsetof(PilotDefinition, category40) == 40);
static_assert(offsetof(PilotDefinition, category42) == 42);
static_assert(offsetof(PilotDefinition, baseMaxSp) == 44);
static_assert(offsetof(PilotDefinition, baseStats) == 45);
static_assert(offsetof(PilotDefinition, kind) == 51);
static_assert(offsetof(PilotDefinition, baseTerrain) == 52);
static_assert(offsetof(PilotDefinition, experienceValue) == 56);
static_assert(offsetof(PilotDefinition, spirits) == 64);

inline constexpr uint64_t kPilotNameEditable = 0x20000;
inline constexpr uint64_t kPilotSkillRefreshSkips = 0x40000;
inline constexpr uint64_t kPilotFixed = 0x80000;

// "robot" (112 bytes).
struct RobotDefinition {
    uint64_t flags;              // bits 0-3 movement type, 4 special movement, 35 carrier, 36 fixed
    TextRef name;
    TextRef text2;
    TextRef codeText;
    int32_t robotId;
    uint16_t experienceValue;    // ours; what defeating the robot is worth in experience
    uint8_t chipValue;           // ours; the chips it gives when destroyed
    uint8_t reserved39;
    uint16_t rewardBase;         // ours; the reward base value
    uint8_t reserved42[2];
    int32_t baseMaxHp;
    uint16_t baseMaxEn;
    uint16_t hpPerLevel;
    uint16_t baseSight;
    uint16_t baseMobility;
    uint16_t baseArmour;
    uint16_t value58;
    uint8_t reserved60[6];
    uint16_t pictureNumber;      // the robot's status picture (row of the robot picture table)
    uint16_t robotNumber;        // what the motion robot lists hold, 0 none
    uint16_t carrierKey;
    uint16_t mapIconKey;
    uint16_t orderKey;
    uint16_t value76;
    int16_t bgmNumber;           // ours: the theme number, 0 none (BGM assignment slot bgmNumber + 1)
    uint8_t enPerLevel;
    uint8_t sightPerLevel;
    uint8_t mobilityPerLevel;
    uint8_t armourPerLevel;
    uint8_t baseMovement;
    uint8_t sizeClass;           // GetRobotDefinitionByte85
    uint8_t weaponCostRow;
    uint8_t basePartSlots;
    uint8_t baseTerrain[4];
    uint8_t kindCode;
    uint8_t reserved93;
    uint8_t subKindCode;
    uint8_t defaultBgm;          // ours: the BGM id its theme slot gets at a reset
    uint8_t robotClass;          // 0..63
    uint8_t motionForm;          // ours: its form among the robots of its robot number (0 the first)
    uint8_t reserved98[6];
    uint8_t abilityId;
    uint8_t pictureMirror;       // non-zero: the status picture is drawn mirrored
    uint8_t reserved106;
    uint8_t bgmGroup;            // the robot's BGM group: a row of the group-name table (none when outside it)
    uint8_t byte108;             // GetRobotDefinitionByte108
    uint8_t motionLock;          // ours
    uint16_t motionField;        // ours
};
static_assert(sizeof(RobotDefinition) == 112);
static_assert(offsetof(RobotDefinition, name) == 8);
static_assert(offsetof(RobotDefinition, text2) == 16);
static_assert(offsetof(RobotDefinition, codeText) == 24);
static_assert(offsetof(RobotDefinition, robotId) == 32);
static_assert(offsetof(RobotDefinition, experienceValue) == 36);
static_assert(offsetof(RobotDefinition, chipValue) == 38);
static_assert(offsetof(RobotDefinition, rewardBase) == 40);
static_assert(offsetof(RobotDefinition, baseMaxHp) == 44);
static_assert(offsetof(RobotDefinition, baseMaxEn) == 48);
static_assert(offsetof(RobotDefinition, hpPerLevel) == 50);
static_assert(offsetof(RobotDefinition, baseSight) == 52);
static_assert(offsetof(RobotDefinition, baseMobility) == 54);
static_assert(offsetof(RobotDefinition, baseArmour) == 56);
static_assert(offsetof(RobotDefinition, value58) == 58);
static_assert(offsetof(RobotDefinition, pictureNumber) == 66);
static_assert(offsetof(RobotDefinition, robotNumber) == 68);
static_assert(offsetof(RobotDefinition, motionForm) == 97);
static_assert(offsetof(RobotDefinition, carrierKey) == 70);
static_assert(offsetof(RobotDefinition, mapIconKey) == 72);
static_assert(offsetof(RobotDefinition, orderKey) == 74);
static_assert(offsetof(RobotDefinition, value76) == 76);
static_assert(offsetof(RobotDefinition, bgmNumber) == 78);
static_assert(offsetof(RobotDefinition, enPerLevel) == 80);
static_assert(offsetof(RobotDefinition, baseMovement) == 84);
static_assert(offsetof(RobotDefinition, sizeClass) == 85);
static_assert(offsetof(RobotDefinition, weaponCostRow) == 86);
static_assert(offsetof(RobotDefinition, basePartSlots) == 87);
static_assert(offsetof(RobotDefinition, baseTerrain) == 88);
static_assert(offsetof(RobotDefinition, kindCode) == 92);
static_assert(offsetof(RobotDefinition, subKindCode) == 94);
static_assert(offsetof(RobotDefinition, defaultBgm) == 95);
static_assert(offsetof(RobotDefinition, robotClass) == 96);
static_assert(offsetof(RobotDefinition, abilityId) == 104);
static_assert(offsetof(RobotDefinition, pictureMirror) == 105);
static_assert(offsetof(RobotDefinition, bgmGroup) == 107);
static_assert(offsetof(RobotDefinition, byte108) == 108);
static_assert(offsetof(RobotDefinition, motionLock) == 109);
static_assert(offsetof(RobotDefinition, motionField) == 110);

inline constexpr uint64_t kRobotCarrier = uint64_t{1} << 35;
inline constexpr uint64_t kRobotFixed = uint64_t{1} << 36;

// The weapon record proper (56 bytes), from byte 8 of a "weapon" row.
struct WeaponRecord {
    uint32_t attributes;         // 0x10 combination, 0x20 after moving, 0x40 beam, 0x80 barrier penetration,
                                 // 0x100 size-gap ignoring, 0x1000 counter, 0x2000 gravity
    uint8_t reserved4[4];
    TextRef text2;
    TextRef displayName;
    uint16_t basePower;          // 0: no usable weapon
    uint16_t baseHit;
    uint16_t baseCritical;
    int16_t battleAnimation;     // ours: the battle animation's weapon entry (WP00) of the weapon's attack
    uint8_t requirementKind;
    uint8_t requiredSkillLevel;
    uint8_t battleCutIn;         // ours: the cut-in number + 2 (0 none, 1 the pilot's, n >= 2 WCI00 entry n - 2)
    uint8_t ailmentKind;
    uint8_t slotNumber;          // 0..20
    uint8_t weaponKind;
    uint8_t minRange;
    uint8_t maxRange;
    uint8_t baseAmmo;
    uint8_t baseEnCost;
    uint8_t requiredWill;
    uint8_t upgradeClass;
    uint8_t terrainRanks[4];
    uint8_t mapWeaponKind;
    uint8_t areaShape;
    uint8_t pointRadius;
    uint8_t enemiesOnly;
    int16_t bgmNumber;           // ours: the weapon's BGM number, 0 none (BGM assignment slot bgmNumber + 161)
    uint8_t defaultBgm;          // ours: the BGM id its slot gets at a reset
    uint8_t mapAnimation;        // ours; the map-weapon animation index 0..37 (0: none)
};
static_assert(sizeof(WeaponRecord) == 56);
static_assert(offsetof(WeaponRecord, text2) == 8);
static_assert(offsetof(WeaponRecord, displayName) == 16);
static_assert(offsetof(WeaponRecord, basePower) == 24);
static_assert(offsetof(WeaponRecord, baseHit) == 26);
static_assert(offsetof(WeaponRecord, baseCritical) == 28);
static_assert(offsetof(WeaponRecord, battleAnimation) == 30);
static_assert(offsetof(WeaponRecord, requirementKind) == 32);
static_assert(offsetof(WeaponRecord, battleCutIn) == 34);
static_assert(offsetof(WeaponRecord, requiredSkillLevel) == 33);
static_assert(offsetof(WeaponRecord, ailmentKind) == 35);
static_assert(offsetof(WeaponRecord, slotNumber) == 36);
static_assert(offsetof(WeaponRecord, weaponKind) == 37);
static_assert(offsetof(WeaponRecord, minRange) == 38);
static_assert(offsetof(WeaponRecord, maxRange) == 39);
static_assert(offsetof(WeaponRecord, baseAmmo) == 40);
static_assert(offsetof(WeaponRecord, baseEnCost) == 41);
static_assert(offsetof(WeaponRecord, requiredWill) == 42);
static_assert(offsetof(WeaponRecord, upgradeClass) == 43);
static_assert(offsetof(WeaponRecord, terrainRanks) == 44);
static_assert(offsetof(WeaponRecord, mapWeaponKind) == 48);
static_assert(offsetof(WeaponRecord, areaShape) == 49);
static_assert(offsetof(WeaponRecord, pointRadius) == 50);
static_assert(offsetof(WeaponRecord, enemiesOnly) == 51);
static_assert(offsetof(WeaponRecord, bgmNumber) == 52);
static_assert(offsetof(WeaponRecord, defaultBgm) == 54);
static_assert(offsetof(WeaponRecord, mapAnimation) == 55);

// "weapon" (64 bytes).
struct WeaponRow {
    int32_t slotNumber;          // 0..20
    uint8_t reserved4[4];
    WeaponRecord record;
};
static_assert(sizeof(WeaponRow) == 64);
static_assert(offsetof(WeaponRow, record) == 8);

// "wpn-1r" (16 bytes). In the file `entries` holds the number of the set's first weapon row; after loading, a
// pointer to it (null, with count 0, when the rows do not lie inside the weapon table).
struct WeaponSet {
    int32_t robotId;
    int32_t count;
    WeaponRow* entries;
};
static_assert(sizeof(WeaponSet) == 16);
static_assert(offsetof(WeaponSet, count) == 4);
static_assert(offsetof(WeaponSet, entries) == 8);

// "pilot-nw" rows are PilotNameRecord (data/pilot_names.h).
static_assert(sizeof(PilotNameRecord) == 64);

// The two keyed-text tables (16 bytes).
struct KeyedTextRow {
    int32_t key;
    uint8_t reserved4[4];
    TextRef text;
};
static_assert(sizeof(KeyedTextRow) == 16);

// "sk-pri" (72 bytes).
struct SkPriRow {
    uint8_t reserved0[8];
    TextRef texts[5];
    uint8_t reserved48[24];
};
static_assert(sizeof(SkPriRow) == 72);
static_assert(offsetof(SkPriRow, texts) == 8);

// "skill" (16 bytes).
struct SkillRow {
    uint8_t firstSkillId;        // 0 none
    uint8_t byte1;
    uint8_t thresholds[9];       // pilot levels, ascending
    uint8_t reserved11[5];
};
static_assert(sizeof(SkillRow) == 16);
static_assert(offsetof(SkillRow, thresholds) == 2);

// "spirit" (40 bytes; row = command kind, row 0 empty).
struct SpiritRow {
    uint8_t flags;               // bit 0 own squad may be listed, bit 2 holder search
    uint8_t reserved1[7];
    TextRef name;
    TextRef description;
    TextRef text3;
    uint8_t timingType;          // ours; 0..8
    uint8_t targetSide;          // 0 own, 1 allies, 2 enemies
    uint8_t targetScope;         // 0 one, 1 area, 2 all, 3 whole squad
    uint8_t reserved35[5];
};
static_assert(sizeof(SpiritRow) == 40);
static_assert(offsetof(SpiritRow, name) == 8);
static_assert(offsetof(SpiritRow, description) == 16);
static_assert(offsetof(SpiritRow, text3) == 24);
static_assert(offsetof(SpiritRow, timingType) == 32);
static_assert(offsetof(SpiritRow, targetSide) == 33);
static_assert(offsetof(SpiritRow, targetScope) == 34);

// "brt-sp" (8 bytes): one spirit entry, read six at a time into name-editable pilot rows.
using BrtSpRow = SpiritSlot;

// "deadmsg" (24 bytes).
struct DeadMessageRow {
    TextRef text;
    int32_t key;
    uint8_t reserved12[4];
    int32_t value16;
    uint8_t reserved20[4];
};
static_assert(sizeof(DeadMessageRow) == 24);
static_assert(offsetof(DeadMessageRow, key) == 8);
static_assert(offsetof(DeadMessageRow, value16) == 16);

// "grow" (8 bytes): growth of stats 1..6 and of maximum SP.
struct GrowRow {
    uint8_t stats[6];
    uint8_t maxSp;
    uint8_t unused;
};
static_assert(sizeof(GrowRow) == 8);

// "pro-name" (32 bytes): the group table of the BGM screens, indexed by BGM group numbers.
struct ProductNameRow {
    TextRef texts[3];  // the name (the BGM group captions), a robot code, the display name (the tag names)
    uint8_t work;      // the work number
    uint8_t reserved25[7];
};
static_assert(sizeof(ProductNameRow) == 32);
static_assert(offsetof(ProductNameRow, work) == 24);

// "boost-p" (128 bytes; row = part kind 1..86). The rate at 76 is thousandths in the file, a float after loading.
struct BoostPartRow {
    uint8_t reserved0[8];
    TextRef texts[8];            // texts 1..8
    uint8_t reserved72[4];
    uint32_t rate;
    int16_t powerBonus;
    uint16_t requiredWill;
    int16_t maxHp;
    uint16_t maxEn;
    uint16_t armour;
    uint16_t sellValue;          // byte 90: TacP the factory pays for a copy
    uint8_t reserved92[4];
    uint8_t displayValue;        // byte 96: the category (0..4)
    uint8_t movement;
    uint8_t mobility;
    uint8_t sight;
    uint8_t reserved100;
    uint8_t hpRecovery;
    uint8_t enRecovery;
    uint8_t ammoRecovery;
    uint8_t movementGrant;
    uint8_t terrainOverride;
    uint8_t barrier;
    uint8_t special107;
    uint8_t criticalBonus;
    uint8_t rangeNonMelee;
    uint8_t rangeAll;
    uint8_t special111;
    uint8_t summed112;
    uint8_t special113;
    uint8_t special114;
    uint8_t special115;
    uint8_t reserved116[3];
    uint8_t last119;
    uint8_t reserved120[8];

    float Rate() const { return std::bit_cast<float>(rate); }
};
static_assert(sizeof(BoostPartRow) == 128);
static_assert(offsetof(BoostPartRow, texts) == 8);
static_assert(offsetof(BoostPartRow, rate) == 76);
static_assert(offsetof(BoostPartRow, powerBonus) == 80);
static_assert(offsetof(BoostPartRow, requiredWill) == 82);
static_assert(offsetof(BoostPartRow, maxHp) == 84);
static_assert(offsetof(BoostPartRow, maxEn) == 86);
static_assert(offsetof(BoostPartRow, armour) == 88);
static_assert(offsetof(BoostPartRow, sellValue) == 90);
static_assert(offsetof(BoostPartRow, displayValue) == 96);
static_assert(offsetof(BoostPartRow, movement) == 97);
static_assert(offsetof(BoostPartRow, hpRecovery) == 101);
static_assert(offsetof(BoostPartRow, movementGrant) == 104);
static_assert(offsetof(BoostPartRow, special107) == 107);
static_assert(offsetof(BoostPartRow, criticalBonus) == 108);
static_assert(offsetof(BoostPartRow, special111) == 111);
static_assert(offsetof(BoostPartRow, summed112) == 112);
static_assert(offsetof(BoostPartRow, special115) == 115);
static_assert(offsetof(BoostPartRow, last119) == 119);

// The four id indexes (8 bytes): id, row position; id -1 marks an empty pair.
struct IdIndexPair {
    int32_t id;
    int32_t position;
};
static_assert(sizeof(IdIndexPair) == 8);

// "jstr-i2i" (8 bytes).
struct StringIndexRow {
    int32_t number;
    int32_t offset;              // into "j-string"
};
static_assert(sizeof(StringIndexRow) == 8);
