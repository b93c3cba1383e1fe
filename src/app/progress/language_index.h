// The current game language as the floors read it: its index (SystemProgress byte 367: 0 Japanese, 1 English,
// 2 Korean, 3 and 4 the two Chinese variants), its codes, the applied language (the one whose texts are loaded) and the
// platform-information record. Choosing and switching the language stay at the top (app/flow/game_language.h).
#pragma once
#include "base/strings.h"

void StoreAppliedLanguage(int index);
int GetAppliedLanguage();
int GetLanguageIndex();
// True while the current language is Japanese (index 0).
bool IsJapaneseLanguage();
// "JP", "EN", "HG", "TW", "HK" by the current language (a value outside 0..4 counts as 0).
const char* GetLanguageCode();
// "JP", "EN", "HG", "CN", "CN".
const char* GetLanguagePackCode();

// The platform-information record; cleared at language set-up.
PlatformInfo& GetPlatformInfo();
