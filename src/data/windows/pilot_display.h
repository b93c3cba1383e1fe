// Pilot display names composed in the language's name order, and the safe pilot accessors of the status screens.
#pragma once
#include <cstdint>
#include <string>

#include "data/records/unit_objects.h"

// Orders the two name parts for the current language and joins them: languages 0, 3 and 4 put (a, b) together
// with flag 1, else (b, a) around "Com_NameBullet"; languages 1 and 2 give (a, b) with flag 1, else (b, a), around
// "Com_Blank". A null part or "-" is absent; only one part present gives that part, none gives "Com_Blank".
void ComposeNameParts(int32_t flag, const char* a, const char* b, std::string& out);
// The same into a caller buffer (cleared first, always terminated); nothing for a null buffer or a length <= 0.
void ComposeNameToBuffer(int32_t flag, const char* a, const char* b, char* buffer, int32_t length);
// The pilot's surname and given name in the name record's order (in language 1 order flag 0 unless the
// definition is name-editable, flag 0x20000); "Com_Blank" without pilot, runtime record, definition or name record.
void ComposePilotDisplayName(const PilotObject* pilot, std::string& out);

// 0 without pilot or runtime record.
int32_t GetPilotMaxSpOrZero(const PilotObject* pilot);
int32_t GetPilotExpOrZero(const PilotObject* pilot);
int32_t GetPilotLevelOrZero(const PilotObject* pilot);
int32_t GetPilotSpOrZero(const PilotObject* pilot);
int32_t GetPilotWillOrZero(const PilotObject* pilot);
int32_t GetPilotExpToNextOrZero(const PilotObject* pilot);
// Will >= value (0 >= value without runtime record).
bool IsPilotWillAtLeast(const PilotObject* pilot, int32_t value);
// 50 for a pilot with a kill rank whose id family is 0x99D0 or 0x9B10; else 0.
int32_t GetHeroRankBonus(const PilotObject* pilot);
