// The event layer's one-off presentation scenes: script movies, the movie wait, the scenario title plate, the date
// caption, the lecture plates, the prologue, the platoon name entry and the two set-up stubs. Each has a start and
// a per-frame poll that the script command waits on.
#pragma once
#include <cstdint>

struct ScriptContinuation;

// Script movie kinds 0 to 6 are the movie table's entries 28 to 34, played as the map's overlay; other kinds start
// nothing and give false.
inline constexpr int32_t kScriptMovieCount = 7;
inline constexpr int32_t kFirstScriptMovie = 28;
bool StartScriptMovie(int32_t kind);
// Busy while a movie plays.
extern const ScriptContinuation kMovieIdleWait;
// Busy until the requested movie has begun (a movie that cannot be played ends the wait when it is dropped).
extern const ScriptContinuation kMovieStartedWait;
// The counter := frames; false without a movie; otherwise it counts once and the result is whether frames was 2 or
// more. The poll ends when the movie has ended or on the poll that finds the counter below 2.
bool StartMovieWait(int32_t frames);
extern const ScriptContinuation kMovieWait;

// The title plate of the current scenario; false when its record is not valid or its kind above 11.
inline constexpr int32_t kSubtitleScenarioKinds = 12;
bool StartSubtitlePlate();
extern const ScriptContinuation kSubtitlePlateWait;

// The date caption: the current scenario's date text, faded in, held for 300 frames ("Ok" ends the hold, "Cancel"
// ends the whole caption at once), faded out. False when the record is not valid or its date text empty.
inline constexpr int32_t kDateTextSize = 64;
inline constexpr int32_t kDateHoldFrames = 300;
bool StartDateDisplay();
// One frame of the caption; true while it runs.
bool StepDateDisplay();
extern const ScriptContinuation kDateDisplayWait;
struct DateDisplayView {
    int32_t step;
    int16_t countdown;
    const char* text;
};
DateDisplayView GetDateDisplayView();
// The caption closed (no step left, no countdown) with the current scenario's date text, empty when it has none.
void ResetDateDisplay();

// The lecture plate window of page 0 to 9; other pages open nothing and give false.
inline constexpr int32_t kMatomePageCount = 10;
bool OpenMatomePlate(int32_t page);
extern const ScriptContinuation kMatomePlateWait;

// The prologue screen; always true. Busy until the prologue has ended.
bool StartScriptPrologue(int32_t prologue);
extern const ScriptContinuation kPrologueWait;

// The platoon name entry, opened again after a refused name with the message box of "CX_IME_FILTERING".
void ResetPlatoonSetUp();
extern const ScriptContinuation kPlatoonSetUpWait;
int32_t GetPlatoonSetUpStep();

// Empty steps: the hero set-up lasts one frame, the territory map asks for no wait.
void SetUpHero();
extern const ScriptContinuation kHeroSetUpWait;
bool StartTerritoryMap();

// Start-up and tests: every scene state back to its start.
void ResetScriptPresentation();
