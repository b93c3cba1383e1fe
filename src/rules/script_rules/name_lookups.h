// Small id and name lookups over the master data that event scripts and windows use. Every text comes from the
// master data; the dashes stand in where a row or text is missing. GetRobotNameById is declared in
// rules/unit_container.h.
#pragma once
#include <cstdint>

// The part row's name; "ーーーー" when the row or its text is missing.
const char* GetPartName(int32_t partIndex);
// The spirit row's name for kinds 1..35; "ーーー" otherwise.
const char* GetSpiritName(int32_t kind);
// The pilot name record's first text; "ーーーー" for -1 or a missing text.
const char* GetPilotNameById(int32_t pilotId);
// The pilot name record's text at byte 24 (the code text); null for -1.
const char* GetPilotText24ById(int32_t pilotId);
// The robot record's pointer at byte 24 (the code text); null for -1 or a missing record.
const char* GetRobotRecordPtr24ById(int32_t robotId);
// The pilot name record's 16-bit value at byte 58; -1 without a record.
int32_t GetPilotDefinitionValue58(int32_t pilotId);
// Whether the pilot's definition is a fixed pilot (flag 0x80000); false for -1.
bool IsDefinitionFlag80000(int32_t pilotId);
// -2 for "pid_ValidEmpty" ("rid_ValidEmpty") without a lookup; else the id whose code text is the key, -1 when
// none has it.
int32_t PilotIdFromName(const char* key);
int32_t RobotIdFromName(const char* key);
