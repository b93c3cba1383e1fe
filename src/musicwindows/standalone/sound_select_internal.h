// The sound select's objects, shared by its frame logic and its drawing.
#pragma once
#include "data/providers/bgm_table.h"
#include "musicwindows/standalone/sound_select_screen.h"

#include <array>
#include <cstdint>

namespace soundselect {

inline constexpr int32_t kIdCapacity = 131;
inline constexpr uint8_t kIdEnd = 0xFF;

enum Slot : int32_t { kCursor = 0, kStart = 1, kPlainMark = 2, kAlternateMark = 3, kNowPlaying = 4, kSlotCount = 5 };

// The frames of the slots: first, last, looping.
struct SlotFrames {
    int32_t first;
    int32_t last;
    bool loop;
    bool packageByte;  // byte 15 of the bound package set to 3
};
inline constexpr std::array<SlotFrames, kSlotCount> kSlotFrames = {{
    {0, 89, true, true},
    {90, 179, false, true},
    {180, 180, false, false},
    {185, 185, false, false},
    {190, 279, true, true},
}};

struct Work {
    int32_t state = 0;
    SoundSelectPages pages;
    std::array<int32_t, kSlotCount> slots = {-1, -1, -1, -1, -1};
    std::array<BgmRow, kBgmRowCount> rows{};
};

struct Manager {
    uint8_t startAnimation = 0;
    uint8_t nowPlaying = 0;
    int32_t playingPosition = -1;
    int32_t stoppedMarker = -1;
    int32_t resumeBgm = -1;
    int32_t backgroundSlot = -1;
    uint8_t countdown = 5;
    std::array<int32_t, kSlotCount + 1> effectStates = {1, 1, 1, 1, 1, 1};
    std::array<uint8_t, kIdCapacity + 1> ids{};
    int32_t count = 0;
};

SoundSelectServices& Services();
// The BGM id at a list position of the open screen, -1 outside.
int32_t IdAt(const Manager& manager, int32_t position);
// The playing position's row on the current page, or -1 when it is on another page.
int32_t PlayingRowOnPage(const Manager& manager, const Work& work);

void BlackOut();
void Draw(Manager& manager, Work& work);

}  // namespace soundselect
