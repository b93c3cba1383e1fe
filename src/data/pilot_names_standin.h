// Test control of the pilot-name stand-in.
#pragma once
#include <cstdint>

namespace standin {

// Gives a pilot id a name record (texts copied; null leaves a text empty). Up to four ids; ClearPilotNameRecords
// forgets them.
void SetPilotNameRecord(int32_t pilotId, const char* name, const char* second, const char* third, uint8_t flag);
void ClearPilotNameRecords();

}  // namespace standin
