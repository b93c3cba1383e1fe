// The game program played by a player's keys, twice at once: two processes of the game on the demo content set, each
// in a folder of its own, both given the same key-file lines (DUN_INPUT_FILE) in lockstep (DUN_LOCKSTEP=1: a frame
// that finds no further line waits for one and tells the frame it waits in, with the screens' probe line). Every
// step sends the same lines to both and reads both to their next wait; the road goes on only while both told the
// same traces on the same frames.
#pragma once
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace road {

// One probe line of the game: "PROBE <frame> MAIN <state> ..." split into its frame, its main-sequence state and
// its named fields ("ENTRY 1" -> field "ENTRY" "1"; a bracketed text keeps its spaces).
struct Probe {
    std::string line;
    int64_t frame = -1;
    int32_t main = -1;
    // The value after `name` (empty when the line has none).
    std::string Field(const std::string& name) const;
    bool Has(const std::string& text) const { return line.find(text) != std::string::npos; }
    int32_t Number(const std::string& name, int32_t absent = -1) const;
};

class RoadGames {
public:
    static constexpr int kRuns = 2;

    // Starts both games; false (with a test failure) when one could not start. Each slot folder of `slots` is copied
    // into both games' save storage first, as a player copies a save in.
    bool Start(const std::vector<std::filesystem::path>& slots = {});
    // Appends `lines` to both key files and reads both games to their next wait. False (with a test failure) when a
    // game ended or hung, or the two told different traces.
    bool Send(const std::vector<std::string>& lines);
    // Steps of `step` frames without a key until `done` holds for the probe; false after `limit` frames.
    bool WaitUntil(const std::function<bool(const Probe&)>& done, int64_t limit, int step = 10);
    // A key pressed (held five frames), then `after` frames.
    bool Press(const std::string& key, int after = 10);
    // `key` pressed (each press followed by `after` frames) until `done` holds for the probe; false after `presses`.
    bool PressUntil(const std::string& key, const std::function<bool(const Probe&)>& done, int presses = 20,
                    int after = 20);
    // The desktop's quit request (SIGTERM) sent to both games; true when both end with exit code 0 within a step's
    // time (a test failure otherwise).
    bool Quit();
    // Every file the games wrote under their data homes, by path inside the home, with a digest of its bytes; a
    // test failure when the two runs' files differ in names or bytes.
    std::vector<std::pair<std::string, uint64_t>> SaveDigests() const;

    // The slot folder `folder` ("SLOT03") of the first run's save storage.
    std::filesystem::path SlotFolder(const std::string& folder) const;

    const Probe& Last() const { return last_; }
    // Every trace line of the first run (the second's are the same), in order.
    const std::vector<std::string>& Trace() const { return trace_; }
    // The frame a "MAIN SEQUENCE STATE <state>" was first told in (-1 never).
    int64_t FrameOfMainState(int32_t state) const;
    // The main-sequence states in the order they were told.
    std::vector<int32_t> MainStates() const;
    // The main-sequence states told from trace line `from` on, each with the frame it was told in.
    std::vector<std::pair<int32_t, int64_t>> MainStatesSince(std::size_t from) const;
    // The last `count` trace lines, for a failure message.
    std::string Tail(std::size_t count = 30) const;

private:
    struct Run {
        std::unique_ptr<testsupport::TempDir> folder;
        testsupport::ChildProcess game;
        std::string keys;
        std::vector<std::string> lines;  // read since the last wait
    };
    bool ReadToWait(Run& run);

    Run runs_[kRuns];
    Probe last_;
    std::vector<std::string> trace_;
};

}  // namespace road
