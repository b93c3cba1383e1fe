// A scripted stand-in for the core services the main sequence calls through its seam (input, sound, file loads,
// movies, quit), and a reset of every state the main sequence, the soft reset and the title keep, for tests that
// step MainSequence frame by frame.
#pragma once
#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"

#include <bitset>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ScriptedServices {
    // Actions: held stays until changed; triggered and repeated last one frame (RunFrame clears them).
    std::bitset<64> held;
    std::bitset<64> triggered;
    std::bitset<64> repeated;
    MouseSnapshot mouse;
    bool confirmCancelSwapped = false;
    // The answer RunFrame gives the game-mode prompt while it is up: the choice index (Down that many times, then
    // Ok), 99 for Cancel, -1 none.
    int gameModeAnswer = -1;
    int gameModeDowns = 0;

    // Sound: commands that load or stop make it busy when busyOnCommand is set; the test makes it idle again.
    bool soundBusy = false;
    bool busyOnCommand = false;
    bool bgmStopped = false;
    std::vector<std::pair<int, int>> soundEffects;  // (bank, cue)
    int bgmStops = 0;
    int soundResets = 0;
    int soundUpdates = 0;

    // File loads and movies.
    bool loadLayerBusy = false;
    bool pumpFileLayer = false;  // the frame's file pump steps the real file layer (stage packages load)
    bool movieIdle = true;
    int entryLoadPolls = 1;             // polls a started entry load takes before it arrives
    std::vector<std::string> entryLoads;  // "archive|name" of every started load
    bool entryLoadRunning = false;
    int entryLoadPolled = 0;
    int entryLoadReleases = 0;

    int quitRequests = 0;
    int mouseReleases = 0;
    // When set, the seam calls that matter for ordering are appended here.
    std::vector<std::string>* callLog = nullptr;
};

ScriptedServices& Scripted();
// Fresh scripted state, installed as the main sequence's services.
void InstallScriptedServices();

// Back to process start for the main sequence and everything it steps: main state 0, soft reset open (lock 0),
// progress records reset, language 1 applied, every stand-in at its defaults, effect slots and fade stopped,
// 60 frames a second, scripted services installed.
void ResetMainSequenceWorld();

// One frame of MainSequence with the elapsed seconds; clears the one-frame actions afterwards.
void RunFrame(double elapsedSeconds = 1.0 / 60.0);
// Frames until the main state is `state` (true) or `limit` frames have run (false).
bool RunUntilState(MainSeq state, int limit, double elapsedSeconds = 1.0 / 60.0);
// Triggers an action for the next frame.
void Trigger(int action);
// From a fresh title with the terms accepted to its menu (menu state 4): the opening is passed with any input, at
// 30 frames a second; a test failure when the menu does not open.
void ReachTitleMenu();
// The protagonist choice's columns: the female protagonist (her stories begin with "002a") and the male one (his
// route flag set: "001a").
inline constexpr int kFemaleProtagonistColumn = 0;
inline constexpr int kMaleProtagonistColumn = 1;
// While the protagonist entry runs: triggers the next action that starts the game with the defaults of the
// protagonist in `column`: the cursor to that column, Ok, the cursor up to "GAME START!", Ok. Nothing in another
// state.
void TriggerProtagonistEntryStart(int column = kFemaleProtagonistColumn);

}  // namespace testsupport
