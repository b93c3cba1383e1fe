// Stage-data packs in a test's data folder, placed where the data-pack locator finds them for the current language
// (the settings' language byte), and the file layer restarted so that they are read anew.
#pragma once
#include "contentkit/stage_data_content.h"
#include "support/data_folder.h"

#include <initializer_list>
#include <string>

namespace testsupport {

// Writes `files` {number, bytes}; false with the reason in `error`.
bool WriteStageData(const DataFolder& data, const contentkit::StageDataFiles& files, std::string& error);
// Writes the demo set's files of the numbers, built from content/demo of the source tree.
bool WriteDemoStageData(const DataFolder& data, std::initializer_list<int> numbers, std::string& error);
// Loads the demo set's message texts through a data folder that lives for the load; false with the reason.
bool LoadDemoMessageTexts(std::string& error);

}  // namespace testsupport
