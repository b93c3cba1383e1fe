/*
 * Runs a small state machine from idle through introductions, factory script and notices to done.
 * AdvanceOpeningEvents chooses the next stage and passes over those with nothing to do;
 * StepOpeningEvents runs the current stage for a frame and calls it again when the stage ends.
 * Queue, stage, mode and services share one global object. StartOpeningEvents must come first,
 * since an idle state makes the phase step ask for phase -1, while a finished one turns the stored
 * mode into a factory phase.
 */
#include "intermission/topmenu/opening_events.h"

#include <array>
#include <span>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "rules/providers/im_flags.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/im_unit_lists.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "script/dead_message.h"
#include "data/providers/pending_effects.h"
#include "script/script_messages.h"

namespace {

// The placeholder pilot of the data model is never introduced.
constexpr int32_t kPlaceholderPilotId = static_cast<int32_t>(0x8010001Au);
constexpr int32_t kIntroPhaseFade = 6;
constexpr int32_t kPhaseFactoryBuy = 23;
constexpr int32_t kPhaseFactorySell = 24;
constexpr int32_t kPhaseCrystal = 25;
constexpr int kNoIntroScenarioMode = 1;  // byte 13 of the current scenario: no introductions there

// The cast's introductions: the pilot, its scene number and met bit, and the bits of the forms it shares them with.
// The table ends with pilot -1.
constexpr std::array<PilotIntroRow, 6> kPilotIntroTable{{
    {static_cast<int32_t>(0x8020001Au), 1, {-1, -1, -1}},
    {static_cast<int32_t>(0x8030001Au), 2, {3, -1, -1}},
    {static_cast<int32_t>(0x8040001Au), 3, {2, -1, -1}},
    {static_cast<int32_t>(0x8050001Au), 4, {-1, -1, -1}},
    {static_cast<int32_t>(0x8F60000Eu), 5, {-1, -1, -1}},
    {-1, 0, {-1, -1, -1}},
}};

enum OpeningState : int32_t { kOpeningIdle, kOpeningIntroductions, kOpeningFactoryScript, kOpeningNotices, kOpeningDone };

struct IntroQueue {
    CoordinatorListMng units;  // its cursor stands on the unit introduced last
    uint8_t skip = 0;
    uint8_t running = 0;
};

struct OpeningEvents {
    int32_t state = kOpeningIdle;
    int32_t mode = 0;
    IntroQueue queue;
    OpeningEventServices services;
};
// Never destroyed: its unit list must not be released at exit after the list node pool has gone.
OpeningEvents& g_opening = *new OpeningEvents;

// Null for a pilot without a row. The id -1 ends the search, so it cannot be looked up itself.
const PilotIntroRow* FindIntroRow(int32_t pilotId) {
    for (int32_t i = 0; i < kPilotIntroRowLimit && i < static_cast<int32_t>(kPilotIntroTable.size()); ++i) {
        const PilotIntroRow& row = kPilotIntroTable[static_cast<std::size_t>(i)];
        if (row.pilotId == -1) break;
        if (row.pilotId == pilotId) return &row;
    }
    return nullptr;
}

// The row's bits: the introduction, then the alternatives up to the first -1.
template <typename Visit>
void ForEachIntroBit(const PilotIntroRow& row, Visit visit) {
    visit(row.introduction);
    for (const int16_t bit : row.alternatives) {
        if (bit == -1) break;
        visit(bit);
    }
}

// One met bit is enough to rule the pilot out. Pilot 0x8030001A has bits 2 and 3 and pilot
// 0x8040001A has 3 and 2, so introducing either settles both.
const PilotIntroRow* PendingRow(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->definition == nullptr) return nullptr;
    const int32_t id = pilot->definition->pilotId;
    if (id == kPlaceholderPilotId || !HasKillRank(pilot)) return nullptr;
    const PilotIntroRow* row = FindIntroRow(id);
    if (row == nullptr) return nullptr;
    bool met = false;
    ForEachIntroBit(*row, [&met](int32_t bit) { met = met || IsPilotIntroMet(bit); });
    return met ? nullptr : row;
}

void CollectIntroCandidates(CoordinatorListMng& list) {
    list.Clear();
    CollectUnitsByMask(GetMainUnitList(), list, kImTopUnitMask, nullptr);
}

void FinishOpening() {
    g_opening.state = kOpeningDone;
    SetImOpeningDone();
    ImTopScene::State().menuMarker = 0;
}

}  // namespace

void SetOpeningEventServices(const OpeningEventServices& services) { g_opening.services = services; }

bool IsPilotIntroMet(int32_t bit) {
    // A bit outside the set counts as met: such a row is never introduced.
    if (bit < 0 || bit >= kPilotIntroMetBits) return true;
    // Bit 10 is bit 2 of byte 1: 10 / 8 = 1 and 10 % 8 = 2. The shift binds tighter than the &, so
    // a single bit is left.
    return (GetGameProgress().pilotIntroMet[bit / 8] >> (bit % 8) & 1) != 0;
}

void SetPilotIntroMet(int32_t bit) {
    if (bit < 0 || bit >= kPilotIntroMetBits) return;
    GetGameProgress().pilotIntroMet[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
}

bool IsPilotIntroPending(const PilotObject* pilot) { return PendingRow(pilot) != nullptr; }

bool HasPendingPilotIntro() {
    CoordinatorListMng units;
    CollectIntroCandidates(units);
    bool pending = false;
    units.ForEachInPlace([&pending](const vela::mt::Coordinator* unit) {
        pending = unit != nullptr && IsPilotIntroPending(unit->pilot);
        return pending;
    });
    return pending;
}

bool CollectPilotIntroEvents() {
    IntroQueue& queue = g_opening.queue;
    // The old queue is dropped first, so a second call does not append to its units.
    queue.units.Clear();
    queue.skip = queue.running = 0;
    CoordinatorListMng candidates;
    CollectIntroCandidates(candidates);
    candidates.ForEachInPlace([&queue](vela::mt::Coordinator* unit) {
        const PilotIntroRow* row = unit != nullptr ? PendingRow(unit->pilot) : nullptr;
        if (row == nullptr) return false;
        // Marked now, so that the introduction never repeats (a second unit of the same pilot is not queued).
        ForEachIntroBit(*row, SetPilotIntroMet);
        queue.units.Append(unit);
        return false;
    });
    // With no newly met pilot the demo package stays unopened.
    if (queue.units.Count() == 0) return false;
    OpenDemoPackage500();
    queue.units.Begin(nullptr);
    return true;
}

// A call does one thing: it steps the running demo, takes the next unit, or finishes with -1.
int32_t StepPilotIntroEvents() {
    IntroQueue& queue = g_opening.queue;
    // The request is remembered until the running demo ends; then no further unit is taken. The
    // skipped pilots keep the met bits set by CollectPilotIntroEvents, so they are not introduced
    // later.
    if (GetInputManager().IsTriggered(kActionSkipLong)) queue.skip = 1;
    if (queue.running != 0) {
        queue.running = StepPackage500Demo() ? 1 : 0;
        return 0;
    }
    const vela::mt::Coordinator* unit = queue.skip == 0 ? queue.units.Next() : nullptr;
    if (unit != nullptr) {
        const PilotIntroRow* row = unit->pilot != nullptr && unit->pilot->definition != nullptr
                                       ? FindIntroRow(unit->pilot->definition->pilotId)
                                       : nullptr;
        if (row != nullptr) {
            CompletePendingEffects();
            // If the demo does not start, running stays 0 and the following call moves on to the
            // next unit.
            queue.running = BeginPackage500Demo(row->introduction) ? 1 : 0;
        }
        return 0;
    }
    CompletePendingEffects();
    queue.units.Clear();
    queue.skip = queue.running = 0;
    return -1;
}

void StartOpeningEvents(int32_t mode) {
    g_opening.state = kOpeningIdle;
    g_opening.mode = mode;
    AdvanceOpeningEvents();
}

// The current state decides where the search resumes: idle tries the introductions first, the
// introductions go on to the script, the script to the notices. The first stage with work returns;
// if none has any, the opening finishes in the same call.
void AdvanceOpeningEvents() {
    OpeningEvents& opening = g_opening;
    if (opening.state >= kOpeningNotices) {
        FinishOpening();
        return;
    }
    // The collecting call stands last because it marks pilots as met; it must not run from another
    // state or in a scenario without introductions.
    if (opening.state == kOpeningIdle && GetScenarioByte13("_now_") != kNoIntroScenarioMode &&
        CollectPilotIntroEvents()) {
        opening.state = kOpeningIntroductions;
        return;
    }
    // The state test keeps the script from being started again when its own end leads back here.
    if (opening.state != kOpeningFactoryScript && !IsImOpeningDone() && StartScenarioReadingEvent()) {
        opening.state = kOpeningFactoryScript;
        if (opening.services.notifyFactoryEvent != nullptr) opening.services.notifyFactoryEvent();
        return;
    }
    if (opening.services.isProductionNoticePending != nullptr && opening.services.isProductionNoticePending()) {
        opening.state = kOpeningNotices;
    } else {
        FinishOpening();
    }
}

int32_t StepOpeningEvents() {
    OpeningEvents& opening = g_opening;
    switch (opening.state) {
    case kOpeningIdle:
        return -1;
    case kOpeningIntroductions:
        if (StepPilotIntroEvents() == -1) AdvanceOpeningEvents();
        return 0;
    case kOpeningFactoryScript:
        if (!IsEventLayerBusyForScene()) AdvanceOpeningEvents();
        return 0;
    case kOpeningNotices:
        if (opening.services.stepAwardNotices == nullptr || opening.services.stepAwardNotices()) {
            AdvanceOpeningEvents();
        }
        return 0;
    // The done state hands back the mode on each further call until a new start or a reset.
    default:
        return opening.mode;
    }
}

// Mode and installed services are left as they are; StartOpeningEvents sets the mode anew.
void ResetOpeningEvents() {
    IntroQueue& queue = g_opening.queue;
    queue.units.Clear();
    queue.skip = queue.running = 0;
    g_opening.state = kOpeningIdle;
}

// Modes 1, 2 and 3 select phases 23, 24 and 25, and -1 is passed on as phase -1. A result of 0
// means the events are still running and changes nothing.
int32_t StepOpeningEventsPhase() {
    const int32_t result = StepOpeningEvents();
    int32_t phase = 0;
    switch (result) {
    case 1: phase = kPhaseFactoryBuy; break;
    case 2: phase = kPhaseFactorySell; break;
    case 3: phase = kPhaseCrystal; break;
    case -1: phase = -1; break;
    default: return 0;
    }
    // The fade belongs to the new phase, so a refused change starts none.
    if (ImTopScene::ChangePhase(phase, 0, false, false) != -1) StartFadeFromBlack(kIntroPhaseFade);
    return 0;
}
