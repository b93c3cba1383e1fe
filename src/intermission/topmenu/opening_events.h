// The opening events that run before the factory opens: the pilot introductions (story demos of the package "500",
// one per newly met pilot), the scenario's factory script and the award notices; then the factory's mode goes back
// to the top menu. A pilot is introduced once: queuing it marks its introduction and alternative bits in the met set
// of the progress record.
#pragma once
#include <cstdint>

struct PilotObject;

// What the opening events need of unit development (which lies above the intermission), installed at start-up.
// A missing service counts as "nothing to do": no factory trigger, no notice pending, the awards done.
struct OpeningEventServices {
    void (*notifyFactoryEvent)() = nullptr;
    bool (*isProductionNoticePending)() = nullptr;
    bool (*stepAwardNotices)() = nullptr;  // one frame; true when done
};
void SetOpeningEventServices(const OpeningEventServices& services);

// ---- Pilot introductions ----

// One row of the introduction table: the pilot, its met bit (also the introduction scene's number) and up to three
// further met bits (-1 ends them).
struct PilotIntroRow {
    int32_t pilotId;
    int16_t introduction;
    int16_t alternatives[3];
};
inline constexpr int32_t kPilotIntroRowLimit = 99;  // rows looked at
inline constexpr int32_t kPilotIntroMetBits = 512;  // bits of the met set

bool IsPilotIntroMet(int32_t bit);
void SetPilotIntroMet(int32_t bit);
// The pilot exists, is not the placeholder, has a kill rank and a row, and none of the row's bits is set.
bool IsPilotIntroPending(const PilotObject* pilot);
// Some unit of the main list (the top window's mask) has a pending pilot.
bool HasPendingPilotIntro();
// Rebuilds the queue of units to introduce, marking their bits; true when it holds one (the package is then loaded).
bool CollectPilotIntroEvents();
// One frame of the introductions: -1 when finished, else 0. The long skip ends the queue after the running scene.
int32_t StepPilotIntroEvents();

// ---- Opening events (the top scene's phase 22) ----

// Mode 1 buys, 2 sells: what StepOpeningEvents hands back at the end.
void StartOpeningEvents(int32_t mode);
// 0 while running, the mode at the end; -1 before a start.
int32_t StepOpeningEvents();
void AdvanceOpeningEvents();
// The soft reset's: the queue emptied, nothing running.
void ResetOpeningEvents();
// The phase's frame: the opening events' result turned into the factory's phase (or back), then a fade from black.
int32_t StepOpeningEventsPhase();
