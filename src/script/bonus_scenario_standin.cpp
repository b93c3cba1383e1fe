// Stand-in: there are no bonus scenarios. Their work ends at once, none follows, and the follow-ups after a soft
// reset go back to the title (35); the bonus-table step goes on to the intermission's check (62). Tests may give
// codes a bonus-table entry. No stage id is a bonus stage id unless a test names one. The benefit grants of the
// script function table change nothing and note their calls.
#include "script/bonus_scenario.h"
#include "script/bonus_scenario_standin.h"

#include <map>
#include <string>

#include "base/main_sequence_state.h"
#include "base/standin_calls.h"

namespace {

std::map<std::string, BonusScenarioEntry> g_standInBonusEntries;
std::map<std::string, std::string> g_standInBonusTitles;
std::string g_standInBonusStageId;

}  // namespace

void standin::SetBonusScenarioEntry(const char* code, const char* title) {
    if (code == nullptr) {
        g_standInBonusEntries.clear();
        g_standInBonusTitles.clear();
        return;
    }
    g_standInBonusTitles[code] = title != nullptr ? title : "";
    g_standInBonusEntries[code].title = title != nullptr ? g_standInBonusTitles[code].c_str() : nullptr;
}

void standin::SetBonusStageId(const char* stageId) { g_standInBonusStageId = stageId != nullptr ? stageId : ""; }

bool IsBonusStageId(const char* stageId) {
    return stageId != nullptr && !g_standInBonusStageId.empty() && g_standInBonusStageId == stageId;
}

const BonusScenarioEntry* GetBonusScenarioEntry(const char* code) {
    if (code == nullptr) return nullptr;
    const auto entry = g_standInBonusEntries.find(code);
    return entry != g_standInBonusEntries.end() ? &entry->second : nullptr;
}

void LoadBonusScenarioTexts(const char*) { NoteStandInCall("LoadBonusScenarioTexts"); }
void ResetBonusPairTable() { NoteStandInCall("ResetBonusPairTable"); }
int RegisterBonusScenario(const char*) { return 0; }
int StepBonusContent() { return 0; }
bool HasBonusScenario(const char*, const char*) { return false; }
bool StepBonusScenario() { return false; }

void BonusFollowUpA() {
    NoteStandInCall("BonusFollowUpA");
    SetMainSequence(kSeqSlotListRead);
}

void BonusFollowUpB() {
    NoteStandInCall("BonusFollowUpB");
    SetMainSequence(kSeqSlotListRead);
}

void BonusFollowUpC() {
    NoteStandInCall("BonusFollowUpC");
    SetMainSequence(kSeqSlotListRead);
}

void ApplyBonusTableFlags() {
    NoteStandInCall("ApplyBonusTableFlags");
    SetMainSequence(kSeqBonusCheckReset);
}

// The benefit grants change nothing; each notes its call.
bool EraseBenefitUnits() {
    NoteStandInCall("EraseBenefitUnits");
    return true;
}

bool RemoveBenefitParts() {
    NoteStandInCall("RemoveBenefitParts");
    return true;
}
