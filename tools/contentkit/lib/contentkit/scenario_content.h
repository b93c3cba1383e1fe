// The demo scenario content: per language folder and in the common folder, the keyword definition file
// ("CommonData/MtData/[<folder>/]MtA_all_keyword_def.cpk", entry 0) with one keyword per id of the encyclopedia
// constants (written with the master data, whose keyword count the message layer loads them for at every scene
// start); and the story demos' background pictures.
#pragma once
#include "contentkit/demo.h"

#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

// The keyword whose after-clear text is the spoiler marker alone (encyclopedia/entries/spoiler_text.h), and the one whose after-clear text adds to it.
inline constexpr int kDemoKeywordMarkerAlone = 1;
inline constexpr int kDemoKeywordMarkerAndMore = 2;
// The keyword whose before-clear commentary runs to 15 lines, and the one locked until its game flag is set (every
// other keyword is always unlocked).
inline constexpr int kDemoKeywordLongCommentary = 3;
inline constexpr int kDemoKeywordLocked = 5;
inline constexpr int kDemoKeywordLockFlag = 60;

// The keyword definition file of one language folder (and, as "COMMON", of the common folder): keywords 0 to
// kDemoKeywordCount - 1, whose first text is "<folder> keyword <id>".
std::vector<uint8_t> BuildDemoKeywordFile(std::string_view languageFolder);

// The keyword definition files of every language folder and of the common folder.
bool WriteDemoKeywordPackages(const DemoOptions& options, std::string& error);

// The backgrounds the demo stage's story demos show (content/demo/stages/002a/sdemo.lua, command 16), each
// "ID%05d.DDS" at 1920x1080 in the image package the file fetcher reads ("Data\MtData\bgdata.cpk").
inline constexpr int kDemoStoryBackgroundIds[] = {1};
bool WriteDemoStoryBackgrounds(const DemoOptions& options, std::string& error);

}  // namespace contentkit
