// Hand-made command records of a scene stream for the message layer's tests.
#pragma once
#include "dialogue/source/ev_src_data_manager.h"

// A record of the type with number arguments param2..param4.
inline EvSrcRecord MakeEvSrcRecord(int32_t type, int64_t p2 = 0, int64_t p3 = 0, int64_t p4 = 0) {
    EvSrcRecord record;
    record.kind = type;
    record.value2.number = p2;
    record.value3.number = p3;
    record.value4.number = p4;
    return record;
}
