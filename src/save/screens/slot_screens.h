// The slot screens of the save-and-load flow: the slot list (nine slots on three pages of three) and the
// three-choice target selector the map-save dialog shows before it. Each screen routine takes a flags word (bit 1:
// handle input, bit 2: draw) and returns a choice code. The screens are skins whose parts call the drawing routines
// here through one part-callback table.
#pragma once
#include "draw2d/skin/skin.h"
#include "save/screens/save_load_session.h"

#include <array>
#include <cstdint>

inline constexpr int kSlotScreenInput = 1;
inline constexpr int kSlotScreenDraw = 2;

// Choice codes.
inline constexpr int kSlotChoiceNone = -1;
inline constexpr int kSlotChoiceCancel = -2;
inline constexpr int kSlotChoiceDelete = -3;

inline constexpr int kSlotRowsPerPage = 3;
inline constexpr int kSlotScreenCallbackCount = 18;

// The list state, shared by both screens.
struct SlotListState {
    int32_t cursor = 0;
    int32_t count = 0;
    const SlotEntry* const* entries = nullptr;
    int32_t selector = 0;  // 0..2, kept across resets when 1 or more
    int32_t screenMode = 0;
    uint8_t flagBytes[2] = {};
};
const SlotListState& GetSlotListState();

// The slot list: the chosen list index (0..8), -1 for nothing, -2 for cancel, -3 for a delete request.
int SlotListScreen(int flags);
// The selector: 0, 1 or 2, -1 for nothing, -2 for cancel.
int TargetSelectScreen(int flags);
void SetSlotListEntries(const SlotEntry* const* entries, int32_t count);
// The list cursor when bit 1 is set, else -1.
int32_t GetSlotListCursor(int flags);
// Clears the list; the selector cursor becomes `selector` when that is below 1, else keeps its value.
void ResetSlotListState(int32_t selector);
void ResetSlotListCursor();

// What the screens' part callbacks draw, handed to the skin as the draw's user data.
struct SlotScreenData {
    std::array<const SlotEntry*, 2> entries{};  // callback 6 draws the first, 13 the second
    uint8_t flag = 0;                           // callbacks 1 and 14; callback 4: the selected tab
    std::array<const char*, 2> texts{};         // callback 17
};

// The texts of one slot entry as DrawSlotEntry shows them (no skin needed).
struct SlotEntryTexts {
    std::array<const char*, 4> keys{};  // the system-text keys of texts 0..3 that come from the dictionary
    const char* label = nullptr;  // text 0
    bool highlighted = false;
    char time[48] = {};           // text 1 ("BTKW_BAR_2_7" for an unused entry)
    char scenario[160] = {};      // text 2
    char nickname[82] = {};       // text 3
    bool numbersShown = false;
    int32_t numbers[9] = {};      // level, hours, minutes, seconds, byte 100, total turns, money, counter 116, byte 98
};
void FormatSlotEntry(const SlotEntry& entry, SlotEntryTexts& out);
// The entry into the part's text and number sub-parts.
void DrawSlotEntry(const SlotEntry& entry, SkinRecord part, DrawParam* param);
// The part-callback table of the screens' skins (numbers 0..17; those without routine are null).
const std::array<SkinCallback, kSlotScreenCallbackCount>& SlotScreenCallbacks();
