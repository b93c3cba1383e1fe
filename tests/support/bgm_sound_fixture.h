// The sound manager as BGM requests meet it in tests: started without a device on a data folder that holds the
// sound configuration and a BGM bank of short cues, and the BGM play commands waiting in its ring.
#pragma once
#include "app/sound/sound_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "support/temp_dir.h"

namespace testsupport {

// Writes the sound configuration and both BGM banks (`cues` cues of one short piece) under `dataDir`.
void WriteBgmSoundData(const std::string& dataDir, int cues);
// InitSound without a device or decoding thread, then LoadBgmBank, on the data folder in use (DUN_DATA_DIR).
void StartSoundWithoutDevice();

// A queued BGM play: the cue (or a user file's fallback cue), the file ("" for a cue) and the start values.
struct QueuedBgmPlay {
    int32_t sourceKind = 0;
    int32_t cue = -1;
    int32_t startPaused = 0;
    int32_t startMs = 0;
    std::string path;
};
// The play commands in the BGM ring, oldest first; `gains` counts the volume commands among them when given.
std::vector<QueuedBgmPlay> QueuedBgmPlays(int* gains = nullptr);

// For a test's length: the sound manager without a device on `cues` BGM cues of a fresh data folder, and the demo
// BGM table; BGM ids below `cues` are queued as plays, the others refused.
class BgmOnCues {
public:
    explicit BgmOnCues(int cues);
    ~BgmOnCues();
    BgmOnCues(const BgmOnCues&) = delete;
    BgmOnCues& operator=(const BgmOnCues&) = delete;
    // The cues of the table BGM plays queued so far (user files not counted).
    static std::vector<int32_t> QueuedCues();

private:
    TempDir dir_;
    std::optional<DataFolder> data_;
};

}  // namespace testsupport
