// The system-text dictionary: text key to text, per language.
#pragma once

// The text of one line of a key; null when the key is absent.
const char* GetSysText(const char* key, int line);
// Replaces the dictionary by that of a language (0..4).
void ReloadSystemTexts(int language);
