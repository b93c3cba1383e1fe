// The scene text table of a test: entries written as a text block by the content kit's writer and taken as the
// ready table.
#pragma once
#include "contentkit/text_block_writer.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>

namespace testsupport {

// Replaces the scene text table with the entries (the last of a repeated key wins).
void SetSceneTexts(std::span<const contentkit::TextBlockEntry> entries);
// Replaces the scene text table with the demo content's English scene texts (a test failure when they cannot be
// read).
void SetDemoSceneTexts();
// The line count of every key of a demo text source (content/demo/systext/<language>/<file>); a test failure and
// no keys when it cannot be read.
std::map<std::string, std::size_t> DemoTextLineCounts(const char* language, const char* file);
// Replaces the main system-text dictionary's texts with the entries.
void SetSystemTexts(std::span<const contentkit::TextBlockEntry> entries);

}  // namespace testsupport
