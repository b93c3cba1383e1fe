// Which sides (armies 0 to 15) treat which as attack targets: one 16-bit mask per side, bit t of side s's mask set
// when side s attacks side t. Stage data, kept in the event view record (script/event_view_record.h): the stage reset
// writes the default table. A side outside 0 to 15 changes nothing and has no relation.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int32_t kSideCount = 16;
// The stage reset's table.
inline constexpr std::array<uint16_t, kSideCount> kDefaultSideRelations{
    0x7770, 0x7770, 0x7770, 0x0000, 0x7707, 0x0707, 0x7700, 0x0000,
    0xF0FF, 0xF5FF, 0xF0FF, 0x0000, 0x0777, 0x0707, 0x0770, 0x0000,
};

// Mode 0 adds the mask's bits to the side's entry, mode 1 removes them, mode 2 adds them both ways (each side t of
// the mask also gets the side's bit); other modes change nothing. Only the low 16 bits of the mask count.
void EditSideRelation(int32_t side, int32_t mode, int32_t mask);
// Bit `bit` of the side's entry.
bool TestSideRelationBit(int32_t side, int32_t bit);
// The side's entry (bit t: the side attacks side t); 0 for a side outside 0 to 15.
uint16_t SideRelationBits(int32_t side);
// The stage reset's table.
void ResetSideRelations();
const std::array<uint16_t, kSideCount>& GetSideRelations();
