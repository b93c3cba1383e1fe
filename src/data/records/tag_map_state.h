// The map state of a squad (152 bytes), saved byte for byte. docs/data-records.md gives the table; unlisted bytes
// are reserved and zero. A new squad has every field zero except the carrier link (-1).
#pragma once
#include <cstddef>
#include <cstdint>

struct TagMapState {
    uint32_t stateFlags;        // bits 0-1 kept on placing, 2 deployed, 3-4 remaining actions, 5 target-candidate mark,
                                // 6 unavailable, 7-8 surround level 0..2, 10 list mark, 12-18 script flags,
                                // 20-31 window value (28 special icon, 29 placing argument, 30 per-stage, 31 stepped)
    uint32_t modeWord;          // bits 3-4 copy of the mode, 8-9 mode 0..2, 11 and 28 script flags
    uint8_t side;               // 0..15
    uint8_t kind;               // 0 none, 1..5
    uint8_t number;             // within its kind, 0-based
    uint8_t stageFlagByte;
    uint32_t placeValue;        // given when the squad is placed
    int32_t displayPosition[3]; // written by each movement step
    uint8_t mapLayerData[12];
    uint32_t mapLayerValues[2];
    int32_t scriptWords[2];     // the event scripts' words; the first is the squad's unit work value
    uint8_t byte56;             // zero at construction
    uint8_t facing;             // 0..3, (direction + 1) mod 4
    int16_t carrierLink;        // -1 not aboard
    uint8_t pendingAction;      // consumed by the map layer (11, 14, 50)
    uint8_t byte61;
    int16_t x;
    int16_t y;
    int16_t mapLayerShorts[4];
    uint8_t byte74;
    uint8_t byte75;
    uint8_t layer;              // 0..3, the movement state
    uint8_t byte77;
    int16_t layerHeight;        // -8, 0, 46, 8 for layers 0..3
    int16_t layerOffset2;       // 18, 18, -20 for layers 0..2
    uint8_t stageData82[6];
    void* movementJob;          // running movement job; never stored in a save
    int16_t value96;
    uint8_t byte98;
    uint8_t onMap;              // nonzero while placed
    uint8_t stageFlag100;
    uint8_t byte101;
    uint8_t byte102;
    uint8_t selectedSlot;
    uint8_t byte104;
    uint8_t tensionValues[3];   // clamped 0..2, 0..2, 0..5
    uint8_t tensionGauge;       // 0..10
    uint8_t exActionFlags;      // bits 0-3
    uint8_t phaseBattleCount;   // battles fought this phase, 0..20 (the battle counter of 0..10 is byte 108)
    uint8_t multiActionCount;   // counted actions this phase towards the multi-action achievement, 0..3
    uint64_t battleWords[2];    // the two battle words; ClearSquadBattleWords sets them to 0
    uint8_t mirrored128[8];     // mirrored with the unit's group record
    int16_t value136;
    int16_t value138;           // mirrored
    int16_t value140;           // mirrored
    uint8_t mirrored142;
    uint8_t aiBits;             // bit 0 AI control; bits 1-7 the value mirrored with the group record
    uint8_t stageBytes144[4];   // mirrored as one 32-bit value
    uint8_t nibbles148;
    uint8_t nibbles149;
    uint8_t unused150[2];
};

static_assert(sizeof(TagMapState) == 152);
static_assert(offsetof(TagMapState, stateFlags) == 0);
static_assert(offsetof(TagMapState, modeWord) == 4);
static_assert(offsetof(TagMapState, side) == 8);
static_assert(offsetof(TagMapState, kind) == 9);
static_assert(offsetof(TagMapState, number) == 10);
static_assert(offsetof(TagMapState, stageFlagByte) == 11);
static_assert(offsetof(TagMapState, placeValue) == 12);
static_assert(offsetof(TagMapState, displayPosition) == 16);
static_assert(offsetof(TagMapState, mapLayerData) == 28);
static_assert(offsetof(TagMapState, mapLayerValues) == 40);
static_assert(offsetof(TagMapState, scriptWords) == 48);
static_assert(offsetof(TagMapState, byte56) == 56);
static_assert(offsetof(TagMapState, facing) == 57);
static_assert(offsetof(TagMapState, carrierLink) == 58);
static_assert(offsetof(TagMapState, pendingAction) == 60);
static_assert(offsetof(TagMapState, byte61) == 61);
static_assert(offsetof(TagMapState, x) == 62);
static_assert(offsetof(TagMapState, y) == 64);
static_assert(offsetof(TagMapState, mapLayerShorts) == 66);
static_assert(offsetof(TagMapState, byte74) == 74);
static_assert(offsetof(TagMapState, layer) == 76);
static_assert(offsetof(TagMapState, byte77) == 77);
static_assert(offsetof(TagMapState, layerHeight) == 78);
static_assert(offsetof(TagMapState, layerOffset2) == 80);
static_assert(offsetof(TagMapState, stageData82) == 82);
static_assert(offsetof(TagMapState, movementJob) == 88);
static_assert(offsetof(TagMapState, value96) == 96);
static_assert(offsetof(TagMapState, byte98) == 98);
static_assert(offsetof(TagMapState, onMap) == 99);
static_assert(offsetof(TagMapState, stageFlag100) == 100);
static_assert(offsetof(TagMapState, selectedSlot) == 103);
static_assert(offsetof(TagMapState, byte104) == 104);
static_assert(offsetof(TagMapState, tensionValues) == 105);
static_assert(offsetof(TagMapState, tensionGauge) == 108);
static_assert(offsetof(TagMapState, exActionFlags) == 109);
static_assert(offsetof(TagMapState, multiActionCount) == 111);
static_assert(offsetof(TagMapState, phaseBattleCount) == 110);
static_assert(offsetof(TagMapState, battleWords) == 112);
static_assert(offsetof(TagMapState, mirrored128) == 128);
static_assert(offsetof(TagMapState, value136) == 136);
static_assert(offsetof(TagMapState, value138) == 138);
static_assert(offsetof(TagMapState, value140) == 140);
static_assert(offsetof(TagMapState, mirrored142) == 142);
static_assert(offsetof(TagMapState, aiBits) == 143);
static_assert(offsetof(TagMapState, stageBytes144) == 144);
static_assert(offsetof(TagMapState, nibbles148) == 148);
static_assert(offsetof(TagMapState, nibbles149) == 149);
static_assert(offsetof(TagMapState, unused150) == 150);
