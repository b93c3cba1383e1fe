// The message texts (keyed texts with tags replaced by values).
#pragma once

// Replaces the message texts by those of the language code (null: the current language).
void LoadMessageTexts(const char* languageCode);
