/*
 * Puts stage-data files where the game's own readers look for them: builds them in memory, writes
 * them for the current system language, then restarts the file layer.
 */
#include "support/stage_data_fixture.h"

#include "app/progress/game_progress.h"
#include "data/providers/message_text.h"

#include <cstdlib>

namespace testsupport {

bool WriteStageData(const DataFolder& data, const contentkit::StageDataFiles& files, std::string& error) {
    if (!contentkit::WriteStageDataFiles(data.Path(), GetSystemProgress().language, files, error)) return false;
    // The restart follows a successful write only; a failed write leaves the file layer as it was.
    DataFolder::RestartFileLayer();
    return true;
}

bool WriteDemoStageData(const DataFolder& data, std::initializer_list<int> numbers, std::string& error) {
    const char* root = std::getenv("DUN_TEST_SOURCE_DIR");
    if (root == nullptr) {
        error = "DUN_TEST_SOURCE_DIR is not set";
        return false;
    }
    contentkit::StageDataFiles files;
    for (const int number : numbers) {
        std::vector<uint8_t> bytes;
        // The files are all built before the first is written, so a number that fails to build
        // leaves the folder untouched.
        if (!contentkit::BuildDemoStageDataFile(std::string(root) + "/content/demo", number, bytes, error)) return false;
        files.emplace_back(number, std::move(bytes));
    }
    return WriteStageData(data, files, error);
}

bool LoadDemoMessageTexts(std::string& error) {
    DataFolder data;
    if (!WriteDemoStageData(data, {kMessageStageDataEntry}, error)) return false;
    LoadMessageTexts(nullptr);
    return true;
}

}  // namespace testsupport
