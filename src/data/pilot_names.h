// The pilot name records of the master data ("pilot-nw" rows): one 64-byte record per pilot with its name texts.
#pragma once
#include <cstdint>

struct PilotNameRecord {
    const char* texts[4];       // name, second text, third text, the pilot's code text (null: none)
    int32_t pilotId;            // byte 32
    uint8_t nameOrderFlag;
    uint8_t reserved[27];
};
static_assert(sizeof(PilotNameRecord) == 64);

// The name record of a pilot id; -1 or an unknown id gives the table's first record.
const PilotNameRecord* FindPilotNameRecord(int32_t pilotId);
