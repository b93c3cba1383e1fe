// The number of cues in the cue sheet of every SE archive entry, indexed by entry number (0 where the entry holds
// no cue sheet). The sound manager takes a bank's cue count from here, and the content kit writes the SE archive
// from the same table, so the two always agree.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int kSeArchiveEntryCount = 1000;
// The SE archive entry of the default bank, loaded at start-up and after every soft reset.
inline constexpr int32_t kDefaultSeBankEntry = 600;

struct SeCueCountRow {
    uint16_t entry;
    uint8_t cues;
};

// The entries that hold a cue sheet, in entry order.
inline constexpr SeCueCountRow kSeCueCountRows[] = {
    {0, 9}, {1, 12}, {2, 6}, {3, 3}, {4, 8}, {5, 20}, {6, 6}, {7, 8}, {8, 5}, {9, 5},
    {10, 10}, {11, 2}, {12, 6}, {13, 4}, {14, 8}, {15, 12}, {16, 8}, {17, 3}, {18, 6}, {19, 3},
    {20, 1}, {21, 20}, {22, 2}, {23, 5}, {24, 8}, {25, 16}, {26, 1}, {27, 6}, {28, 8}, {29, 12},
    {30, 8}, {31, 6}, {32, 2}, {33, 3}, {34, 6}, {35, 3}, {36, 12}, {37, 4}, {38, 4}, {39, 20},
    {100, 18}, {101, 4}, {102, 2}, {103, 20}, {104, 5}, {105, 2}, {106, 5}, {107, 10}, {108, 4}, {109, 6},
    {110, 3}, {111, 6}, {112, 2}, {113, 2}, {114, 5}, {115, 2}, {116, 2}, {117, 8}, {118, 4}, {119, 10},
    {120, 20}, {121, 3}, {122, 3}, {123, 20}, {124, 2}, {125, 6}, {126, 8}, {127, 2}, {128, 5}, {129, 12},
    {130, 4}, {131, 5}, {132, 2}, {133, 4}, {134, 10}, {135, 8}, {136, 20}, {137, 6}, {138, 8}, {139, 1},
    {140, 20}, {141, 5}, {142, 5}, {143, 4}, {144, 5}, {145, 16}, {146, 6}, {147, 6}, {148, 2}, {149, 3},
    {150, 3}, {151, 6}, {152, 12}, {153, 3}, {154, 3}, {155, 4}, {156, 16}, {157, 5}, {158, 4}, {159, 12},
    {200, 8}, {201, 5}, {202, 4}, {203, 2}, {204, 6}, {205, 1}, {206, 12}, {207, 2}, {208, 8}, {209, 6},
    {210, 16}, {211, 20}, {212, 20}, {213, 12}, {214, 10}, {215, 6}, {216, 8}, {217, 10}, {218, 10}, {219, 2},
    {220, 1}, {221, 3}, {222, 10}, {223, 4}, {224, 3}, {225, 3}, {226, 2}, {227, 1}, {228, 8}, {229, 2},
    {300, 10}, {301, 16}, {302, 2}, {303, 8}, {304, 10}, {305, 1}, {306, 16}, {307, 20}, {308, 3}, {309, 1},
    {310, 6}, {311, 16}, {312, 3}, {313, 12}, {600, 74}, {601, 3}, {602, 2}, {603, 2}, {604, 12}, {605, 8},
    {606, 1}, {607, 12}, {608, 6}, {609, 4}, {610, 4}, {611, 2}, {612, 2}, {613, 16}, {614, 8}, {615, 6},
    {616, 2}, {617, 20}, {618, 12}, {619, 6}, {620, 1}, {621, 12}, {622, 2}, {623, 4}, {624, 20}, {625, 3},
    {626, 12}, {627, 2}, {628, 2}, {629, 1}, {630, 3}, {631, 10}, {632, 5},
};

inline constexpr std::array<uint8_t, kSeArchiveEntryCount> BuildSeCueCountTable() {
    std::array<uint8_t, kSeArchiveEntryCount> table{};
    for (const SeCueCountRow& row : kSeCueCountRows) table[row.entry] = row.cues;
    return table;
}

inline constexpr std::array<uint8_t, kSeArchiveEntryCount> kSeCueCounts = BuildSeCueCountTable();

static_assert(std::size(kSeCueCountRows) == 177);
static_assert(kSeCueCounts[0] == 9 && kSeCueCounts[100] == 18 && kSeCueCounts[kDefaultSeBankEntry] == 74);
