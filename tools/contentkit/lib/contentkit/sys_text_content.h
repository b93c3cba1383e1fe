// The system-text archives of the demo set: "DATA\KZTDATA\<language>\SysText.cpk" for each of the five languages,
// entry 0 (the main dictionary) from content/demo/systext/<language>/main.txt and entry 3 (the word lists) from
// words.txt beside it; and the intermission's scene text tables, entry 0 of
// "CommonData\PelkData\LanguageData\<language>\LT00_<language>.CPK" from scene.txt beside them; and the second
// dictionary, entry 0 of "CommonData\corvan\defaultSS_<letter>.cpk", from extra.txt beside them.
#pragma once
#include "contentkit/demo.h"

#include <string>

namespace contentkit {

inline constexpr int32_t kSysTextMainEntry = 0;
inline constexpr int32_t kSysTextWidthEntry = 2;  // EN and KR: the skin's character widths
inline constexpr int32_t kSysTextWordListEntry = 3;

// The language folders, in language order.
inline constexpr const char* kSysTextLanguageFolders[] = {"JP", "EN", "KR", "TW", "HK"};

bool WriteDemoSysText(const DemoOptions& options, std::string& error);
bool WriteDemoSceneTexts(const DemoOptions& options, std::string& error);
bool WriteDemoExtraTexts(const DemoOptions& options, std::string& error);

}  // namespace contentkit
