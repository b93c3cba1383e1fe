// Builds the demo content set: everything the game loads, in the game's own formats, from the human-editable
// sources in content/demo and from data generated here.
#pragma once
#include <string>

namespace contentkit {

struct DemoOptions {
    std::string sourceDir;  // content/demo
    std::string outputDir;  // the game's data folder
};

// Writes the whole set; on failure returns false and puts a message in `error`.
bool BuildDemoContent(const DemoOptions& options, std::string& error);

}  // namespace contentkit
