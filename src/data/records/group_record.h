// The group record of a unit (144 bytes; 212 of them in the data model's state, stored whole by the save data).
// Related robots share one record, reference counted. docs/data-records.md gives the table; unlisted bytes are
// reserved and zero.
#pragma once
#include <cstddef>
#include <cstdint>

struct RobotGroupRecord {
    uint8_t referenceCount;     // 0 = free
    uint8_t flagByte;           // bit 0 enemy-list bit (bit 0x100 of the 16-bit word at 0)
    uint8_t startupClearedByte;
    uint8_t aiMarker;           // 0xFF none
    int32_t targetRobotId;      // -1 none
    int32_t targetPilotId;      // -1 none
    uint32_t stateWord;         // bit 0 flow-removal (absent), 3 deployed, 4-5 remaining actions, 14 slot disabled,
                                // 25 event-removal
    uint8_t side;               // 0..15, kept equal to the squad's side
    uint8_t bgmPriority;        // the battle BGM choice: 0 none, a smaller value wins
    uint8_t reserved18[2];
    uint32_t flagsWord;         // bits 1-2 group mode, bit 21 launch
    uint8_t active;             // 1 when placed (the on-map byte)
    uint8_t facing;             // the third activation value, 0..31
    uint8_t reserved26[2];
    int16_t groupKey;
    uint8_t reserved30[2];
    int32_t scriptWords[4];     // the event scripts' words; the first is the group's unit work value
    int16_t eventValue;         // an enemy placement's group value; -1 after a player placement
    uint8_t eventPlaced;        // 1 when an enemy placement put the unit on the map
    uint8_t reserved51;
    int32_t linkedRobotId;      // the placement's linked robot, -1 none
    uint8_t reserved56[28];
    uint32_t cachedCrewSpiritFlags;  // the crew's spirit flags as the spirit windows' plan leaves them
    uint8_t reserved88[22];
    uint16_t cellX;
    uint16_t cellY;
    int16_t carrierLink;        // -1 not aboard; bit 15 is what the AI target walk reads
    int32_t aiValue0;
    int32_t aiValue1;           // think index of the last decision, -1 none
    int16_t thinkId;            // 999 is kept by the squad copy
    uint16_t aiResult;          // 0xFFFF none
    uint8_t aiCounter;
    uint8_t aiControl;
    uint8_t mirroredValue;      // the 7-bit value mirrored with map-state byte 143
    int8_t lastThinkCells[4];   // from x, from y, to x, to y
    uint8_t reserved135[9];
};

static_assert(sizeof(RobotGroupRecord) == 144);

static_assert(offsetof(RobotGroupRecord, referenceCount) == 0);
static_assert(offsetof(RobotGroupRecord, flagByte) == 1);
static_assert(offsetof(RobotGroupRecord, startupClearedByte) == 2);
static_assert(offsetof(RobotGroupRecord, aiMarker) == 3);
static_assert(offsetof(RobotGroupRecord, targetRobotId) == 4);
static_assert(offsetof(RobotGroupRecord, targetPilotId) == 8);
static_assert(offsetof(RobotGroupRecord, scriptWords) == 32);
static_assert(offsetof(RobotGroupRecord, stateWord) == 12);
static_assert(offsetof(RobotGroupRecord, side) == 16);
static_assert(offsetof(RobotGroupRecord, bgmPriority) == 17);
static_assert(offsetof(RobotGroupRecord, flagsWord) == 20);
static_assert(offsetof(RobotGroupRecord, active) == 24);
static_assert(offsetof(RobotGroupRecord, facing) == 25);
static_assert(offsetof(RobotGroupRecord, groupKey) == 28);
static_assert(offsetof(RobotGroupRecord, eventValue) == 48);
static_assert(offsetof(RobotGroupRecord, eventPlaced) == 50);
static_assert(offsetof(RobotGroupRecord, linkedRobotId) == 52);
static_assert(offsetof(RobotGroupRecord, cachedCrewSpiritFlags) == 84);
static_assert(offsetof(RobotGroupRecord, cellX) == 110);
static_assert(offsetof(RobotGroupRecord, cellY) == 112);
static_assert(offsetof(RobotGroupRecord, carrierLink) == 114);
static_assert(offsetof(RobotGroupRecord, aiValue0) == 116);
static_assert(offsetof(RobotGroupRecord, aiValue1) == 120);
static_assert(offsetof(RobotGroupRecord, thinkId) == 124);
static_assert(offsetof(RobotGroupRecord, aiResult) == 126);
static_assert(offsetof(RobotGroupRecord, aiCounter) == 128);
static_assert(offsetof(RobotGroupRecord, aiControl) == 129);
static_assert(offsetof(RobotGroupRecord, mirroredValue) == 130);
static_assert(offsetof(RobotGroupRecord, lastThinkCells) == 131);

// `flagsWord` bit 12: the unit was destroyed with drops that the battle paid out (cleared when its drops are taken).
inline constexpr uint32_t kGroupFlagDropMarker = 0x1000;
// `flagsWord` bit 20: set by the sortie's placement preparation (mode 1) and cleared by every other placement; the
// upgrade and unit lists keep a unit holding a record only while it is set.
inline constexpr uint32_t kGroupFlagPreparedForSortie = 1u << 20;
