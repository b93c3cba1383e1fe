// Demo battle records of the title's demo sets, written from their unit blocks and action blocks.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace contentkit {

struct DemoWeaponRecord {
    int16_t number = 0;
    uint16_t offset = 0;  // into the data after the action blocks
};

struct DemoUnitBlock {
    int16_t robot = 0;
    int16_t pilotCutIn = -1;
    uint8_t quoteSet = 255;  // 255 none
    uint16_t maxHp = 5000;
    uint16_t hp = 5000;
    uint8_t maxEn = 200;
    uint8_t en = 200;
    std::vector<DemoWeaponRecord> weapons;
};

struct DemoActionBlock {
    uint8_t flags = 0;  // bit 3 no targets, bit 4 mark all, bit 5 target count in byte 6
    uint8_t kind = 0;
    uint8_t actor = 0;  // unit block, side 0's first
    uint8_t actionCode = 0;
    uint16_t damage = 0;
    uint8_t targetCount = 0;
    uint8_t resultKind = 0;
    uint8_t hpState = 3;
    uint8_t resultByte = 0;
    std::vector<std::array<uint8_t, 2>> targets;  // unit block, presentation row
};

struct DemoRecordLayout {
    uint8_t playerSide = 0;
    uint8_t titleKind = 0;
    uint8_t bgm = 0;
    std::array<uint8_t, 2> backgroundFlag{};
    std::array<int16_t, 2> background{};
    std::array<uint8_t, 2> panelKind{};
    std::array<std::vector<DemoUnitBlock>, 2> units;
    std::vector<DemoActionBlock> actions;
    std::vector<uint8_t> data;  // after the action blocks
};

std::vector<uint8_t> WriteDemoRecord(const DemoRecordLayout& record);

// The demo records of demo set n (0 to 2) of the demo content.
std::vector<DemoRecordLayout> DemoSetRecords(int set);

}  // namespace contentkit
