/*
 * Drives two copies of the game through the same keys and fails as soon as their output differs.
 * Start gives both a folder with the program, settings, saves and an empty key file, and launches
 * them. Press, WaitUntil and PressUntil go through Send, which appends lines to both key files,
 * reads both games to their next wait line, compares the output, adds it to trace_ and refreshes
 * last_. Start must come first, as the other steps use the folders and processes it made.
 */
#include "road/road_game.h"

#include "app/settings/game_options.h"
#include "app/settings/profile_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace road {
namespace {

// A limit for a game that hangs, not for a slow one: one step is a few hundred frames at most.
constexpr int kStepTimeoutMs = 240'000;
// A quit request ends a game in its next frame or two.
constexpr int kQuitTimeoutMs = 60'000;
constexpr const char* kWaitPrefix = "INPUT WAIT FRAME ";
constexpr const char* kMainStatePrefix = "MAIN SEQUENCE STATE ";

// Lines that differ between two runs of the same input without saying anything of the road: none today; the list
// is where such a line would be named.
bool ComparedLine(const std::string& line) { return !line.empty(); }

// The labels are read into word and not checked: "PROBE 120 MAIN 7 TURN 2" gives frame 120 and
// main 7. The full text stays in line, where Field looks up the rest.
Probe ParseProbe(const std::string& line) {
    Probe probe;
    probe.line = line;
    std::istringstream in(line);
    std::string word;
    in >> word >> probe.frame >> word >> probe.main;
    return probe;
}

}  // namespace

// The spaces around the name keep TURN from matching inside a longer word; the first match counts.
// In "... LEAD [Kestrel/Vanguard] HP 3000/3000", LEAD gives the text between the brackets and HP
// gives "3000/3000". A bracket that is not closed runs to the end of the line, and an empty one
// reads the same as a missing field.
std::string Probe::Field(const std::string& name) const {
    const std::string key = " " + name + " ";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size();
    if (start < line.size() && line[start] == '[') {
        const std::size_t end = line.find(']', start);
        return line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    const std::size_t end = line.find(' ', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// strtol stops at the first character that is no digit, so "3000/3000" gives 3000. A value that is
// present but not a number gives 0, not absent.
int32_t Probe::Number(const std::string& name, int32_t absent) const {
    const std::string value = Field(name);
    return value.empty() ? absent : static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
}

bool RoadGames::Start(const std::vector<std::filesystem::path>& slots) {
    for (Run& run : runs_) {
        run.folder = std::make_unique<testsupport::TempDir>();
        const testsupport::TempDir& folder = *run.folder;
        std::error_code ec;
        std::filesystem::copy_file(DUN_GAME_EXECUTABLE, folder / "dun", ec);
        if (ec) {
            ADD_FAILURE() << "the game could not be copied: " << ec.message();
            return false;
        }
        // A small frame buffer: the screens draw the same, in less time (the probes read the game's state).
        const std::string options = folder / kGameOptionsFileName;
        if (!WriteProfileValue(options, "SCREEN", "type", "1") ||
            !WriteProfileValue(options, "WINDOW", "windowW", "160") ||
            !WriteProfileValue(options, "WINDOW", "windowH", "90")) {
            ADD_FAILURE() << "the settings file could not be written";
            return false;
        }
        std::filesystem::create_directories(folder / "run");
        std::filesystem::create_directories(folder / "home");
        // The slots go below the folder that XDG_DATA_HOME names further down, and are in place
        // before the game starts.
        for (const std::filesystem::path& slot : slots) {
            const std::filesystem::path to = std::filesystem::path(folder / "home") / "DUNA" / "Saves" / slot.filename();
            std::filesystem::create_directories(to);
            std::filesystem::copy(slot, to, std::filesystem::copy_options::recursive, ec);
            if (ec) {
                ADD_FAILURE() << "the slot " << slot << " could not be copied: " << ec.message();
                return false;
            }
        }
        run.keys = folder / "keys.txt";
        std::ofstream(run.keys).flush();
        // The sanitizers' allocator neither fills new blocks with a pattern nor gives freed pages back to the system
        // as it goes: the game allocates and frees large blocks as its scenes change, and both took a tenth to a
        // fifth of a road's processor time (the checks themselves stay on).
        const char* given = std::getenv("ASAN_OPTIONS");
        std::string allocator = "ASAN_OPTIONS=";
        if (given != nullptr && *given != '\0') allocator += std::string(given) + ":";
        allocator += "max_malloc_fill_size=0:allocator_release_to_os_interval_ms=-1";
        const std::vector<std::string> environment = {allocator,"SDL_VIDEODRIVER=offscreen",
                                                      "SDL_AUDIODRIVER=dummy",
                                                      std::string("DUN_DATA_DIR=") + DUN_DEMO_DATA_DIR,
                                                      "DUN_DEBUG_LOG=1",
                                                      "DUN_FRAME_PACING=0",
                                                      "DUN_LOCKSTEP=1",
                                                      "DUN_LANGUAGE=english",
                                                      "DUN_INPUT_FILE=" + run.keys,
                                                      "XDG_RUNTIME_DIR=" + (folder / "run"),
                                                      "XDG_DATA_HOME=" + (folder / "home")};
        if (!run.game.Start(folder / "dun", environment)) {
            ADD_FAILURE() << "the game did not start";
            return false;
        }
    }
    return true;
}

// One game's failure does not keep the other from being asked to quit. Output is read to its end
// before Wait, which is skipped for a game that did not end in time. The status is a raw wait
// status, so death by a signal fails like a nonzero exit code.
bool RoadGames::Quit() {
    bool ended = true;
    for (Run& run : runs_) {
        run.game.Signal(SIGTERM);
        std::vector<std::string> lines;
        if (!run.game.ReadToEnd(lines, kQuitTimeoutMs)) {
            ADD_FAILURE() << "the game did not end on the quit request";
            ended = false;
            continue;
        }
        const int status = run.game.Wait();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << "the game ended on the quit request with status " << status;
            ended = false;
        }
    }
    return ended;
}

// Clearing first leaves just this step's output in lines, which Send compares or, after a failed
// read, shows.
bool RoadGames::ReadToWait(Run& run) {
    run.lines.clear();
    return run.game.ReadUntil(kWaitPrefix, run.lines, kStepTimeoutMs);
}

bool RoadGames::Send(const std::vector<std::string>& lines) {
    // Both files are written before either game is read, so the two can work on the step at the
    // same time. Leaving the loop body closes the stream and flushes it; otherwise the read below
    // could wait for lines still in the buffer.
    for (Run& run : runs_) {
        std::ofstream out(run.keys, std::ios::app);
        for (const std::string& line : lines) out << line << '\n';
    }
    for (Run& run : runs_) {
        if (!ReadToWait(run)) {
            trace_.insert(trace_.end(), run.lines.begin(), run.lines.end());
            ADD_FAILURE() << "the game ended or stopped answering; its last lines:\n" << Tail();
            return false;
        }
    }
    std::vector<std::string> compared[kRuns];
    for (int r = 0; r < kRuns; ++r) {
        for (const std::string& line : runs_[r].lines) {
            if (ComparedLine(line)) compared[r].push_back(line);
        }
    }
    trace_.insert(trace_.end(), runs_[0].lines.begin(), runs_[0].lines.end());
    if (compared[0] != compared[1]) {
        std::string first;
        std::string second;
        for (const std::string& line : compared[0]) first += line + "\n";
        for (const std::string& line : compared[1]) second += line + "\n";
        ADD_FAILURE() << "the same keys gave two runs different traces:\n--- first\n"
                      << first << "--- second\n"
                      << second;
        return false;
    }
    // Searched from the back, since the newest probe line of the step counts. The first run stands
    // for both after the comparison. Without a probe line last_ keeps its old value.
    for (auto it = runs_[0].lines.rbegin(); it != runs_[0].lines.rend(); ++it) {
        if (it->rfind("PROBE ", 0) == 0) {
            last_ = ParseProbe(*it);
            break;
        }
    }
    return true;
}

// done is asked before the limit, so a condition that already holds sends nothing, and one met on
// the last step still counts. From frame 500 with limit 1200 the steps go on until the probe's
// frame reaches 1700. False can also mean that Send failed.
bool RoadGames::WaitUntil(const std::function<bool(const Probe&)>& done, int64_t limit, int step) {
    const int64_t end = last_.frame + limit;
    while (!done(last_)) {
        if (last_.frame >= end) return false;
        if (!Send({"wait " + std::to_string(step)})) return false;
    }
    return true;
}

bool RoadGames::Press(const std::string& key, int after) { return Send({key, "wait " + std::to_string(after)}); }

// A condition that already holds presses no key, and the final check covers the last press.
bool RoadGames::PressUntil(const std::string& key, const std::function<bool(const Probe&)>& done, int presses,
                           int after) {
    for (int n = 0; n < presses && !done(last_); ++n) {
        if (!Press(key, after)) return false;
    }
    return done(last_);
}

std::vector<std::pair<std::string, uint64_t>> RoadGames::SaveDigests() const {
    std::vector<std::pair<std::string, uint64_t>> digests[kRuns];
    for (int r = 0; r < kRuns; ++r) {
        const std::filesystem::path home = *runs_[r].folder / "home";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            uint64_t hash = 14695981039346656037ull;
            // The byte is made unsigned before the XOR: a char of 0xFF could otherwise widen to -1
            // and flip all 64 bits. The product wraps modulo 2^64, as unsigned arithmetic does.
            for (char c; in.get(c);) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
            digests[r].emplace_back(std::filesystem::relative(entry.path(), home).string(), hash);
        }
        // Directory iteration has no fixed order, so the lists are sorted by path before they are
        // compared.
        std::sort(digests[r].begin(), digests[r].end());
    }
    EXPECT_EQ(digests[0], digests[1]) << "the same keys wrote different files";
    return digests[0];
}

std::filesystem::path RoadGames::SlotFolder(const std::string& folder) const {
    return std::filesystem::path(*runs_[0].folder / "home") / "DUNA" / "Saves" / folder;
}

int64_t RoadGames::FrameOfMainState(int32_t state) const {
    // The text after the number keeps state 1 from matching a line of state 12.
    const std::string wanted = kMainStatePrefix + std::to_string(state) + " FRAME ";
    for (const std::string& line : trace_) {
        if (line.rfind(wanted, 0) == 0) return std::strtoll(line.c_str() + wanted.size(), nullptr, 10);
    }
    return -1;
}

std::vector<int32_t> RoadGames::MainStates() const {
    std::vector<int32_t> states;
    for (const auto& [state, frame] : MainStatesSince(0)) states.push_back(state);
    return states;
}

std::vector<std::pair<int32_t, int64_t>> RoadGames::MainStatesSince(std::size_t from) const {
    std::vector<std::pair<int32_t, int64_t>> states;
    const std::string prefix = kMainStatePrefix;
    for (std::size_t i = from; i < trace_.size(); ++i) {
        const std::string& line = trace_[i];
        if (line.rfind(prefix, 0) != 0) continue;
        char* end = nullptr;
        const auto state = static_cast<int32_t>(std::strtol(line.c_str() + prefix.size(), &end, 10));
        // strtol leaves end just behind the state number. For "MAIN SEQUENCE STATE 7 FRAME 340"
        // that is " FRAME 340"; skipping " FRAME" leaves " 340", whose space strtoll passes over.
        const int64_t frame = std::strtoll(end + std::strlen(" FRAME"), nullptr, 10);
        states.emplace_back(state, frame);
    }
    return states;
}

// Walks back from the newest line and inserts at the front, which keeps the original order. TITLE
// EFFECT lines are left out and do not use up count.
std::string RoadGames::Tail(std::size_t count) const {
    std::string tail;
    std::size_t shown = 0;
    for (auto it = trace_.rbegin(); it != trace_.rend() && shown < count; ++it) {
        if (it->rfind("TITLE EFFECT ", 0) == 0) continue;
        tail.insert(0, *it + "\n");
        ++shown;
    }
    return tail;
}

}  // namespace road
