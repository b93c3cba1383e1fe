// The stage's 64 local work values of the event scripts: plain numbers, packed positions (x in the upper, y in the
// lower 16 bits), rectangles (four signed bytes x1, y1, x2, y2 from the most significant) and distance conditions
// (x, y, distance, 0), kept in the event view record's local block (script/event_view_record.h). Indices outside 0 to
// 63 read 0 and write nothing.
#pragma once
#include <cstdint>

#include "script/event_view_record.h"

int32_t GetLocalWork(int32_t index);
// False, with nothing written, for an index outside 0 to 63.
bool SetLocalWork(int32_t index, int32_t value);
void ResetLocalWork();

struct LocalWorkRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};
// The four signed bytes of a local work rectangle, as stored.
LocalWorkRect GetLocalWorkRect(int32_t index);
// A rectangle or a distance condition packed into one value.
int32_t PackLocalWorkBytes(int32_t b3, int32_t b2, int32_t b1, int32_t b0);
