// A game data folder with the file-loading layer started on it, for tests that load through the layer: DUN_DATA_DIR
// names the folder while the object lives; the allocation registry and the file layer are started on construction
// and taken down (every registered block freed) on destruction.
#pragma once
#include "support/temp_dir.h"

#include <optional>
#include <string>

namespace testsupport {

class DataFolder {
public:
    // On a fresh temporary folder, removed with the object.
    DataFolder();
    // On a folder that outlives the object (a suite's data written once, the demo content set).
    explicit DataFolder(const std::string& path);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The temporary folder (of the first constructor only).
    const TempDir& Dir() const { return *own_; }
    const std::string& Path() const { return path_; }
    // Copies into this folder the file the game names `gamePath` (its own spelling, "data\\quenby\\..."), taken from
    // the demo content set at `demoDir`, which stores the game's "data" folder as "DATA". False when it cannot.
    bool CopyFromDemoSet(const std::string& demoDir, std::string gamePath) const;
    // The same into this folder's "DATA" folder, where the content kit's writers put their archives: a "data" folder
    // beside theirs would be the one the file layer reads, and their archives would go unseen.
    bool CopyFromDemoSetBesideKitArchives(const std::string& demoDir, std::string gamePath) const;
    // A fresh file layer, so that a rewritten archive is read anew rather than through its old binding.
    static void RestartFileLayer();

private:
    void Start();

    std::optional<TempDir> own_;
    std::string path_;
    std::optional<ScopedEnv> env_;
};

}  // namespace testsupport
