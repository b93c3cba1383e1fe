#include "support/data_folder.h"

#include "app/exe_paths.h"
#include "app/file_loader.h"
#include "app/memory.h"

namespace testsupport {

DataFolder::DataFolder() {
    env_.emplace("DUN_DATA_DIR", dir_.Path().c_str());
    GetExeDirectory();
    InitAllocationRegistry();
    InitFileSystem();
}

DataFolder::~DataFolder() {
    ShutdownFileSystem();
    FreeAllRegisteredAllocations();
    env_.reset();
    GetExeDirectory();  // back to the folder the environment names
}

void DataFolder::RestartFileLayer() {
    ShutdownFileSystem();
    InitFileSystem();
}

}  // namespace testsupport
