#include "support/data_folder.h"

#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "base/memory.h"
#include "map/providers/easy_battle.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace testsupport {

DataFolder::DataFolder() : own_(std::in_place), path_(own_->Path()) { Start(); }

DataFolder::DataFolder(const std::string& path) : path_(path) { Start(); }

void DataFolder::Start() {
    env_.emplace("DUN_DATA_DIR", path_.c_str());
    GetExeDirectory();
    InitAllocationRegistry();
    InitFileSystem();
}

DataFolder::~DataFolder() {
    ShutdownFileSystem();
    // Tasks are registered allocations: closed and unlisted first, so that no manager keeps a freed task.
    CloseAllUITasks();
    GetBattleTaskMng().CloseAll();
    // So is a simplified battle display's state, which a map case's attack may have left: let go of first.
    ReleaseEasyBattle();
    FreeAllRegisteredAllocations();
    env_.reset();
    GetExeDirectory();  // back to the folder the environment names
}

namespace {

bool CopyDemoFile(const std::string& demoDir, std::string gamePath, const std::string& folder, bool kitSpelling) {
    namespace fs = std::filesystem;
    std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
    constexpr std::string_view kDataFolder = "data/";
    if (gamePath.rfind(kDataFolder, 0) != 0) return false;
    const std::string inData = gamePath.substr(kDataFolder.size());
    const fs::path to = kitSpelling ? fs::path(folder) / "DATA" / inData : fs::path(folder) / gamePath;
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    return !error &&
           fs::copy_file(fs::path(demoDir) / "DATA" / inData, to, fs::copy_options::overwrite_existing, error);
}

}  // namespace

bool DataFolder::CopyFromDemoSet(const std::string& demoDir, std::string gamePath) const {
    return CopyDemoFile(demoDir, std::move(gamePath), path_, false);
}

bool DataFolder::CopyFromDemoSetBesideKitArchives(const std::string& demoDir, std::string gamePath) const {
    return CopyDemoFile(demoDir, std::move(gamePath), path_, true);
}

void DataFolder::RestartFileLayer() {
    ShutdownFileSystem();
    InitFileSystem();
}

}  // namespace testsupport
