// The second system-text dictionary: the texts of the name entry, the world map and other scenes (keys such as
// "CX_IME_FILTERING" and "WorldMap_001"), entry 0 of a per-language archive beside the common data. Loaded at
// start-up and replaced whole by a language change; the file of the language in use must be there.
#pragma once
#include "base/sys_text_dictionary.h"

#include <cstdint>

inline constexpr int32_t kExtraTextEntry = 0;

// The archive of a language index: 0..4 their own file; any other value (the language not yet set) the Japanese
// file when the content-variant flag is 1, the English one otherwise.
const char* ExtraTextArchivePath(int language, uint8_t contentVariant);

// Frees the previous block, then loads the current language's archive (blocking) and indexes it. A missing or
// unreadable entry ends the program with the load error.
void LoadExtraTextDictionary();

SysTextDictionary& GetExtraTextDictionary();
// Line n of the key, or null when absent.
const char* GetExtraText(const char* key, int32_t line);
