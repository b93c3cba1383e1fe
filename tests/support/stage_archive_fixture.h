// Stage archives for tests: the current language's "DATA/STAGE/STGNOX_<code>.CPK" written with the content kit into a
// data folder, and the frame loop's part in loading stage packages (one file-layer pump, one advance) run by hand.
#pragma once
#include "contentkit/stage_archive_writer.h"

#include <string>
#include <vector>

namespace testsupport {

// Writes the archive of the stages for the current language under the folder; false (with a test failure) when it
// cannot be written. A fresh file layer reads it.
bool WriteStageArchive(const std::string& dataFolder, const std::vector<contentkit::StageSource>& stages);
// One stage of Lua chunks and data entries: {name, text} each, requested entries.
contentkit::StageSource StageOf(const std::string& id, const std::vector<std::pair<std::string, std::string>>& entries);
// Pumps the file layer and advances every stage package until none is busy; false after `frames`.
bool PumpStagePackages(int frames = 2000);
// Makes `id` the current scenario ("_now_").
void SetCurrentStage(const char* id);

}  // namespace testsupport
