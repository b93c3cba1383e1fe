// The seen arrays read and written on the system progress record itself.
#include "encyclopedia/entries/seen_bits.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/progress/game_progress.h"
#include "data/services/seen_entries.h"

namespace {

class SeenBitsTest : public ::testing::Test {
protected:
    void SetUp() override { GetSystemProgress() = SystemProgress{}; }
    void TearDown() override { GetSystemProgress() = SystemProgress{}; }
    // Byte `offset` of the record as a save image holds it.
    static uint8_t RecordByte(size_t offset) {
        uint8_t byte = 0;
        std::memcpy(&byte, reinterpret_cast<const uint8_t*>(&GetSystemProgress()) + offset, 1);
        return byte;
    }
    static void PutRecordByte(size_t offset, uint8_t value) {
        std::memcpy(reinterpret_cast<uint8_t*>(&GetSystemProgress()) + offset, &value, 1);
    }
};

TEST_F(SeenBitsTest, ArraysReadTheRecordLeastSignificantBitFirst) {
    // Character 927: byte 115 of the character array (record byte 98 + 115 = 213), bit 7.
    PutRecordByte(213, 0x80);
    EXPECT_TRUE(IsSeenBit928(927));
    EXPECT_FALSE(IsSeenBit928(926));
    EXPECT_FALSE(IsSeenBit928(928)) << "past the array";
    EXPECT_FALSE(IsSeenBit784(783)) << "record byte 97 is the robot array's last";
    // Robot 9: byte 1, bit 1; character 0: record byte 98, bit 0; keyword 255: record byte 245, bit 7.
    PutRecordByte(1, 0x02);
    PutRecordByte(98, 0x01);
    PutRecordByte(245, 0x80);
    EXPECT_TRUE(IsSeenBit784(9));
    EXPECT_FALSE(IsSeenBit784(8));
    EXPECT_TRUE(IsSeenBit928(0));
    EXPECT_TRUE(IsSeenBit256(255));
    // Every array ends at its size, whatever the bytes after it hold.
    PutRecordByte(97, 0xFF);
    PutRecordByte(214, 0xFF);
    PutRecordByte(246, 0xFF);  // the first BGM-unlock byte
    EXPECT_TRUE(IsSeenBit784(783));
    EXPECT_FALSE(IsSeenBit784(784));
    EXPECT_FALSE(IsSeenBit928(-1));
    EXPECT_FALSE(IsSeenBit256(256));
    EXPECT_FALSE(IsSeenBit256(-1));
}

TEST_F(SeenBitsTest, MarkingAKeywordSetsOneBitOfItsByte) {
    SetSeenBit256(0);
    SetSeenBit256(13);  // byte 1, bit 5
    SetSeenBit256(256);
    SetSeenBit256(-1);
    EXPECT_EQ(RecordByte(214), 0x01);
    EXPECT_EQ(RecordByte(215), 0x20);
    EXPECT_EQ(RecordByte(246), 0x00) << "256 would spill into the BGM unlocks";
    EXPECT_EQ(RecordByte(213), 0x00) << "-1 would reach back into the character array";
    SetSeenBit256(8);  // byte 1, bit 0: the byte keeps bit 5
    EXPECT_EQ(RecordByte(215), 0x21);
}

TEST_F(SeenBitsTest, SettingStaysWithinTheGivenArray) {
    seen_bits::Set(seen_bits::CharacterBits(), 928);
    seen_bits::Set(seen_bits::RobotBits(), 784);
    seen_bits::Set(seen_bits::CharacterBits(), 927);
    seen_bits::Set(seen_bits::RobotBits(), 0);
    EXPECT_EQ(RecordByte(214), 0x00);
    EXPECT_EQ(RecordByte(98), 0x00);
    EXPECT_EQ(RecordByte(213), 0x80);
    EXPECT_EQ(RecordByte(0), 0x01);
}

}  // namespace
