// A temporary game data folder with the file-loading layer started on it, for tests that load through the layer:
// DUN_DATA_DIR names the folder while the object lives; the allocation registry and the file layer are started on
// construction and taken down (every registered block freed) on destruction.
#pragma once
#include "support/temp_dir.h"

#include <optional>

namespace testsupport {

class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const TempDir& Dir() const { return dir_; }
    // A fresh file layer, so that a rewritten archive is read anew rather than through its old binding.
    static void RestartFileLayer();

private:
    TempDir dir_;
    std::optional<ScopedEnv> env_;
};

}  // namespace testsupport
