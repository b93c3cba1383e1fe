// What a stage's opening waits for before the first player phase, answered by key presses as a player answers it,
// one press at a time, for the runs on the demo content that pass it on their way into a map: the prologue skipped
// and the sortie preparation driven to its launch.
#pragma once
#include <cstdint>
#include <string>

namespace testsupport {

// Triggers "Start", the prologue's skip, while a prologue's crawl runs and has not been skipped yet; false, with
// nothing pressed, when none does.
bool PressToSkipPrologue();
// A prologue is open (loading, running or closing).
bool PrologueOpen();
// A prologue's crawl is fading out on its skip.
bool PrologueSkipping();
// The first line of the running prologue's crawl, empty while none runs.
std::string PrologueTitle();

// The sortie question is open over the squad list (the list takes no input while it asks).
bool SortieQuestionOpen();
// Triggers the next press towards the launch of the first `squads` candidates in list order (every candidate when
// negative): "Ok" on the command menu (its first item opens the squad list), "Ok" on the squad at the list's cursor
// (which then moves on) until they are marked, "Start" unless the question has opened by itself, and "Ok" on the
// question's preset answer, the launch. A press a window is not ready for is lost and given again on the next call.
// False, with nothing pressed, when no preparation waits for input (none runs, or its launch is under way).
bool PressTowardsSortieLaunch(int32_t squads = -1);

}  // namespace testsupport
