/*
 * Turns one controller input into the number of its hint picture. Each public function hands its
 * input and its family's table to LookUpHint, which returns the first matching row's image. The
 * tables share image numbers: XInput A (0x1000) and the PS4 cross (0x4000) both give 7.
 */
#include "app/input/button_hints.h"

#include <span>

namespace {

struct HintEntry {
    int32_t input;
    int image;
};

// Rows hold single-bit masks and are matched whole, so a combined mask such as 0x30 finds nothing;
// look up a chord's inputs one at a time.
constexpr HintEntry kPs4Hints[] = {
    {0x2, 17},   {0x4, 18},   {0x10, 16},   {0x20, 15},   {0x40, 13},   {0x80, 14},   {0x100, 1},     {0x200, 2},
    {0x400, 3},  {0x800, 4},  {0x1000, 5},  {0x2000, 6},  {0x4000, 7},  {0x8000, 8},  {0x100000, 9},
};

constexpr HintEntry kXInputHints[] = {
    {0x1, 16},   {0x2, 13},   {0x4, 14},    {0x8, 15},    {0x20, 9},    {0x40, 17},   {0x80, 17},  {0x100, 3},
    {0x200, 4},  {0x1000, 7}, {0x2000, 6},  {0x4000, 8},  {0x8000, 5},  {0x10000, 1}, {0x20000, 2},
};

constexpr HintEntry kSteamHints[] = {
    {1, 7},     {192, 7},   {2, 6},     {193, 6},   {3, 8},     {194, 8},   {4, 5},     {195, 5},   {5, 3},
    {196, 3},   {6, 4},     {197, 4},   {10, 9},    {199, 9},   {14, 16},   {31, 16},   {207, 16},  {213, 16},
    {217, 16},  {15, 13},   {32, 13},   {208, 13},  {214, 13},  {218, 13},  {16, 14},   {33, 14},   {209, 14},
    {215, 14},  {219, 14},  {17, 15},   {34, 15},   {210, 15},  {216, 15},  {220, 15},  {25, 1},    {26, 1},
    {201, 1},   {202, 1},   {27, 2},    {28, 2},    {203, 2},   {204, 2},   {29, 17},   {30, 17},   {205, 17},
    {206, 17},  {211, 18},  {212, 18},
};

constexpr HintEntry kSteamPlayStationHints[] = {
    {50, 7},  {51, 6},  {52, 5},  {53, 8},  {54, 3},  {55, 4},  {79, 1},  {80, 1},  {81, 2},
    {82, 2},  {84, 17}, {90, 18}, {95, 16}, {96, 13}, {97, 14}, {98, 15},
};

// Origins come in pairs 39 apart with the same image: 114 and 153 both give 7.
constexpr HintEntry kSteamXboxHints[] = {
    {114, 7},  {153, 7},  {115, 6},  {154, 6},  {116, 8},  {155, 8},  {117, 5},  {156, 5},  {118, 3},  {157, 3},
    {119, 4},  {158, 4},  {121, 9},  {160, 9},  {122, 1},  {123, 1},  {161, 1},  {162, 1},  {124, 2},  {125, 2},
    {163, 2},  {164, 2},  {127, 17}, {133, 17}, {166, 17}, {172, 17}, {138, 16}, {177, 16}, {139, 13}, {178, 13},
    {140, 14}, {179, 14}, {141, 15}, {180, 15},
};

// The 64-bit parameter holds both unsigned masks and signed origins without changing their value.
int LookUpHint(std::span<const HintEntry> table, int64_t input) {
    for (const HintEntry& e : table) {
        if (e.input == input) return e.image;
    }
    // No row uses image 0, so 0 can only mean "not found".
    return 0;
}

}  // namespace

int ButtonHintIndexPS4(uint32_t mask) { return LookUpHint(kPs4Hints, mask); }

int ButtonHintIndexXInput(uint32_t mask) { return LookUpHint(kXInputHints, mask); }

int ButtonHintIndexSteam(int32_t origin) { return LookUpHint(kSteamHints, origin); }

int ButtonHintIndexSteamPlayStation(int32_t origin) {
    // Covers 58 to 78 inclusive, which have no table rows; 79 goes on to the table and gives 1.
    if (origin >= 58 && origin <= 78) return 9;  // the touch-pad origins
    return LookUpHint(kSteamPlayStationHints, origin);
}

int ButtonHintIndexSteamXbox(int32_t origin) { return LookUpHint(kSteamXboxHints, origin); }
