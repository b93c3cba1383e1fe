// Rule operations over the whole roster for scripts, menus and the save slots: the stage's kill total, the ace
// pilot, the save summary, the fixed-pilot switch and the BGM numbers of the master rows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/records/data_model_state.h"

struct PilotObject;

namespace vela::mt {
class Coordinator;
}

// The save summary the save slot screens show (DataModelState::saveSummary; the field layout is ours).
struct SaveSummary {
    int32_t valid;             // 1 once built
    int32_t money;             // the carried money counter
    int32_t scenarioNumber;    // of "_now_", at most the last number - 1
    int32_t scenarioShown;     // the smaller of it and the scenario counter
    int32_t pilotCount;        // -1 without units
    int32_t chips;             // the carried chip counter
    int32_t killRankCount;     // -1 without units
    int32_t aceKills;          // -1 without an ace
    char aceName[24];          // the ace's name, cut to fit; "ーーーー" without an ace
    char title[256];           // the current scenario's title
};
static_assert(sizeof(SaveSummary) == kSaveSummarySize);

// The sum of the second kill counters of the units with mask 0x800.
int32_t GetStageKillTotal();
// The flagged unit whose pilot has the most kills (above 0); ties go to more experience, then to the lower sort
// value of the name record, then to the earlier unit. Null with game-state flag bit 17 or without kills.
PilotObject* FindAcePilot();
// Rebuilds the party lists and fills the save summary; true.
bool BuildSaveSummary();
// The summary as stored in the data model's state.
SaveSummary& GetSaveSummary();
// On: game flag 33 and progress bit 13 set; off: flag 33 cleared. Then the fixed pilots among the pilot-distinct
// player units are refreshed from their definitions with SP and Will clamped anew.
void SetZenoxFlag(bool on);

// The BGM ids of each robot's theme slot and of its weapons' slots (music/slots/bgm_slots.h) replaced by their
// alternates where one exists, then the fixed reassignments of two robots' slots.
void RemapPilotAndRobotBgm();
// Whether a unit's own battle BGM may play: not while game-state flag bit 14 is set.
bool IsOwnBattleBgmAllowed(const vela::mt::Coordinator* unit, const vela::mt::Coordinator* other, int32_t keyA,
                           int32_t keyB);
