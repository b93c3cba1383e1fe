// The system texts: every text a window shows, looked up by key in the dictionaries of the current language.
// Entry 0 of the language's "SysText.cpk" is the main dictionary, entry 3 the word lists of the name-entry screens.
// A missing archive, entry or key gives null (or 0), and callers draw nothing.
#pragma once
#include "base/sys_text_dictionary.h"

#include <cstdint>

// Line n of the key in the main dictionary; null when the key or line is absent. GetSysTextLine is the same.
const char* GetSysText(const char* key, int line);
const char* GetSysTextLine(const char* key, int line);
// 0 for a null or absent key.
int GetSysTextLineCount(const char* key);
// False for an absent key (the ref emptied) or a null key (the ref left as it is).
bool FindSysTextRef(const char* key, SysTextRef& ref);

SysTextDictionary& GetMainSysTextDictionary();
// The word lists: "PLAX_WHITE_WORDS" and "PLAX_FILTER_WORDS", one word a line.
SysTextDictionary& GetWordListDictionary();

// Both dictionaries anew from the current language's "SysText.cpk"; both stay empty for a language outside 0..4,
// the main one also when its entry is missing or fails its checks.
void LoadSysText();
// The language switch of the UI layer (the caller sets the language byte first): the glyph atlases to the
// language's font, both dictionaries from that language's archive, and the skin reloaded when the language shows
// another text column than the skin does (not for the language already shown).
void ReloadSystemTexts(int language);
