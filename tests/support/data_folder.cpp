#include "support/data_folder.h"

#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "base/memory.h"
#include "ui/task_manager.h"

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
    FreeAllRegisteredAllocations();
    env_.reset();
    GetExeDirectory();  // back to the folder the environment names
}

void DataFolder::RestartFileLayer() {
    ShutdownFileSystem();
    InitFileSystem();
}

}  // namespace testsupport
