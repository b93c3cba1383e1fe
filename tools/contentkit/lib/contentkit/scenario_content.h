// The demo scenario content: per language folder and in the common folder, the keyword definition file
// ("CommonData/MtData/[<folder>/]MtA_all_keyword_def.cpk", entry 0) with one keyword per id of the encyclopedia
// constants; and the stage-data pack holding the scenario table (scenario_table_writer.h).
#pragma once
#include "contentkit/demo.h"

#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

// The keyword whose after-clear text is the spoiler marker alone (encyclopedia/spoiler_text.h), and the one whose after-clear text adds to it.
inline constexpr int kDemoKeywordMarkerAlone = 1;
inline constexpr int kDemoKeywordMarkerAndMore = 2;

// The keyword definition file of one language folder (and, as "COMMON", of the common folder): keywords 0 to
// kDemoKeywordCount - 1, whose first text is "<folder> keyword <id>".
std::vector<uint8_t> BuildDemoKeywordFile(std::string_view languageFolder);

bool WriteDemoScenarioContent(const DemoOptions& options, std::string& error);

}  // namespace contentkit
