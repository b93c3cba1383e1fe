// The stage's local flags in the event view record: numbers 0 to 959 only, and flags 0 to 15 as the side mask.
#include <gtest/gtest.h>

#include <cstring>

#include "script/event_view_record.h"
#include "script/flow/local_flags.h"

namespace {

TEST(LocalFlags, NumbersOutsideTheBlockAreRefusedAndTheFirstSixteenAreTheSideMask) {
    EventViewRecord& record = GetEventViewRecord();
    const EventViewRecord before = record;

    SetLocalFlag(959, true);
    SetLocalFlag(3, true);
    SetLocalFlag(8, true);
    EXPECT_EQ(GetLocalFlag(959), 1);
    EXPECT_EQ(record.localFlags[119], 0x80);
    EXPECT_EQ(GetStageSideMask(), 0x108);

    // Out of range: reads give 0 and writes touch no byte of the record (the local work after the flags included).
    const EventViewRecord withFlags = record;
    for (int32_t number : {-1, 960, 1024, 0x7FFFFFFF}) {
        SetLocalFlag(number, true);
        EXPECT_EQ(GetLocalFlag(number), 0) << number;
    }
    EXPECT_EQ(std::memcmp(&withFlags, &record, sizeof record), 0);

    SetLocalFlag(3, false);
    EXPECT_EQ(GetLocalFlag(3), 0);
    EXPECT_EQ(GetStageSideMask(), 0x100);
    record = before;
}

}  // namespace
