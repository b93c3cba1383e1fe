// The title's demo battles: a demo set is one entry of the language's demo archive (a header with the record
// count, the title banners' texture sub-entry and the demo records); each demo record is a compact battle expanded
// into the playback input and played like a real one, the demos following one another by the demo step.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "battleanim/resources/battle_loaders.h"

struct BattlePlaybackInput;
struct DemoLoader;
using DemoStep = void (*)(DemoLoader& loader);

// The loader of the title's demo battles: plays the demo records of one entry of the language's demo archive.
struct DemoLoader {
    int32_t status = 0;  // 0 running, 1 cancelled, 2 finished
    DemoStep step = nullptr;
    int8_t demoIndex = -1;
    BattleArchiveLoader set;  // the demo set's entry, its textures in texture set 12
    uint8_t count = 0;        // demo records in the set
    int32_t entry = -1;       // -1 after release
    uint8_t* playbackState = nullptr;  // the state byte the loader drives AdvancePlayback with
};

// Starts the demo battles of entry `n` (0..2) of the game's language: the entry is loaded at once.
void StartDemoLoad(DemoLoader& loader, int n);
// One frame of the demo loader; its status.
int32_t RunDemoStep(DemoLoader& loader);

// Requests demo BGM `bgm`; nonzero while the request cannot start yet (the demo then waits a frame). Until the music
// layer above battle animation registers its request at start-up, no BGM plays.
using DemoBgmRequest = int (*)(int32_t bgm);
void SetDemoBgmRequest(DemoBgmRequest request);

inline constexpr int kDemoUnitBlocksPerSide = 8;
inline constexpr std::size_t kDemoRecordHeader = 12;
inline constexpr std::size_t kDemoSideHeader = 8;
inline constexpr std::size_t kDemoUnitBlock = 12;
inline constexpr std::size_t kDemoWeaponRecord = 4;
inline constexpr std::size_t kDemoActionBlock = 16;

// An action kind's row: the acting side (taken XOR the player side) and the banner code.
struct DemoActionKindRow {
    uint8_t side;
    int8_t bannerCode;
};
inline constexpr std::array<DemoActionKindRow, 8> kDemoActionKinds{{
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 0}, {1, 2}, {1, -1},
}};

// A target's presentation row: the result's barrier, guard, second-defence and mark bytes.
using DemoPresentationRow = std::array<uint8_t, 4>;
inline constexpr std::array<DemoPresentationRow, 4> kDemoPresentations{{
    {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
}};

// Fills the playback input from a demo record (the input reset for it first). False, with the input reset, when
// the record does not fit: a count past its array, a reference or offset past the record, a row past its table.
//
// Unit block: int16 robot number, int16 pilot cut-in, weapon count, quote set (255 none), uint16 max HP, uint16 HP,
// max EN, EN, then per weapon int16 number and uint16 offset into the data after the action blocks.
// Action block: flags (bit 3 no targets, bit 4 mark all, bit 5 target count in byte 6), action kind, actor block,
// action code, uint16 damage, target count, result kind, HP state, result byte, then per target its block and
// presentation row. Blocks are numbered side 0 first.
bool ParseDemoRecord(std::span<const uint8_t> record, BattlePlaybackInput& input);
