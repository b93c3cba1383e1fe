// The pilot name records of the master data ("pilot-nw" rows): one 64-byte record per pilot with its name texts.
#pragma once
#include <cstddef>
#include <cstdint>

struct PilotNameRecord {
    const char* texts[4];       // nickname, surname, given name, the pilot's code text (null: none)
    int32_t pilotId;            // byte 32
    uint8_t nameOrderFlag;      // byte 36
    uint8_t reserved37[11];
    int16_t sortValue;          // byte 48: the pilot order key
    uint8_t reserved50[6];
    uint8_t displayFlag;        // byte 56
    uint8_t reserved57;
    int16_t value58;            // byte 58
    uint8_t reserved60[4];
};
static_assert(sizeof(PilotNameRecord) == 64);
static_assert(offsetof(PilotNameRecord, pilotId) == 32);
static_assert(offsetof(PilotNameRecord, nameOrderFlag) == 36);
static_assert(offsetof(PilotNameRecord, sortValue) == 48);
static_assert(offsetof(PilotNameRecord, displayFlag) == 56);
static_assert(offsetof(PilotNameRecord, value58) == 58);

// The name record of a pilot id found through the pilot name index; -1 or an unknown id gives the table's first
// record, and an empty record (no texts, id 0) stands in when the master data has no name table.
const PilotNameRecord* FindPilotNameRecord(int32_t pilotId);
