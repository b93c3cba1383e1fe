// Stand-in: there are no bonus scenario records. Their work ends at once, and the follow-ups after a soft reset go
// back to the title (35). Tests may give codes a bonus-table entry. The benefit grants of the script function table
// change nothing and note their calls.
#include "script/bonus_scenario.h"
#include "script/bonus_scenario_standin.h"

#include <map>
#include <string>

#include "base/main_sequence_state.h"
#include "base/standin_calls.h"

namespace {

std::map<std::string, BonusScenarioEntry> g_standInBonusEntries;
std::map<std::string, std::string> g_standInBonusTitles;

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

const BonusScenarioEntry* GetBonusScenarioEntry(const char* code) {
    if (code == nullptr) return nullptr;
    const auto entry = g_standInBonusEntries.find(code);
    return entry != g_standInBonusEntries.end() ? &entry->second : nullptr;
}

void LoadBonusScenarioTexts(const char*) { NoteStandInCall("LoadBonusScenarioTexts"); }
int RegisterBonusScenario(const char*) { return 0; }
int StepBonusContent() { return 0; }

void BonusFollowUpA() {
    NoteStandInCall("BonusFollowUpA");
    SetMainSequence(kSeqSlotListRead);
}

void BonusFollowUpC() {
    NoteStandInCall("BonusFollowUpC");
    SetMainSequence(kSeqSlotListRead);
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
