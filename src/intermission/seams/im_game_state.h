// The intermission's resets of the game progress: the new-game flags (the progress reset and a scenario jump), the
// ten progress slots (the progress reset) and the visit flags (leaving the intermission).
#pragma once
#include <array>
#include <cstdint>

// Intermission flags 200..204 cleared and the TAC damage total 0.
void ResetImNewGameFlags();
// The ten progress slots -1 and the eight bytes after them 0.
void ResetImSlotRecords();
// Intermission flags 197, 198, 199, 196, 205, 206, 209, 208 and 207 cleared, then the first byte of each of the 988
// pilot records. The part stock's entries keep theirs: it is the owned count, which leaving must not discard.
void ClearImVisitFlags();

struct ImSlotRecords {
    std::array<int32_t, 10> slots{};
    std::array<uint8_t, 8> bytes{};
};
const ImSlotRecords& GetImSlotRecords();
