// Builds the demo content set: everything the game loads, in the game's own formats, from the human-editable
// sources in content/demo and from data generated here.
#pragma once
#include "contentkit/archive_writer.h"

#include <string>

namespace contentkit {

struct DemoOptions {
    std::string sourceDir;  // content/demo
    std::string outputDir;  // the game's data folder
};

// Writes the whole set; on failure returns false and puts a message in `error`.
bool BuildDemoContent(const DemoOptions& options, std::string& error);

// Writes one archive of the set at `relativePath` ('/' separated, the case the game's paths fold onto) under the
// output folder. Each part of the set that loads from an archive fills an ArchiveWriter and calls this.
bool WriteDemoArchive(const DemoOptions& options, const std::string& relativePath, const ArchiveWriter& archive,
                      std::string& error);

}  // namespace contentkit
