#include "rules/protagonist_names.h"

#include "base/utf8.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/list_iterators.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/scenario/scenario_table.h"
#include "data/windows/pilot_display.h"
#include "rules/roster/unit_lists.h"
#include "rules/providers/operation_display.h"
#include "script/work/local_work.h"

#include <algorithm>
#include <span>

namespace {

// While the current scenario is of this kind the protagonist has no level or name to show.
constexpr int kScenarioKindWithoutProtagonist = 6;

bool IsProtagonistPilotId(int32_t pilotId) {
    return std::ranges::find(kProtagonistPilotsA, pilotId) != kProtagonistPilotsA.end() ||
           std::ranges::find(kProtagonistPilotsB, pilotId) != kProtagonistPilotsB.end();
}

// A text field of a stored record ends within its bytes: a record from save data need not hold the zero byte, so the
// last place gets one when none is there, stepping back to the start of a UTF-8 character.
void TerminateField(std::span<char> field) {
    if (field.empty() || std::ranges::find(field, '\0') != field.end()) return;
    field[utf8::WholeCharacterPrefix(field.data(), field.size(), field.size() - 1)] = '\0';
}

void TerminateStoredNames(GameProgress& progress) {
    for (ProtagonistNameRecord& record : progress.protagonists) {
        TerminateField(record.name);
        TerminateField(record.secondText);
        TerminateField(record.thirdText);
    }
}

bool ProtagonistHidden() { return GetScenarioKind("_now_") == kScenarioKindWithoutProtagonist; }

// Points the name records of the listed pilots at the stored record's texts. Only a pilot that has its own name
// record is touched: the name index answers the first record for an unknown id, which must keep its names.
void BindNames(std::span<const int32_t> pilotIds, const ProtagonistNameRecord& stored) {
    PilotNameRecord* begin = nullptr;
    PilotNameRecord* end = nullptr;
    auto* db = rask::mt::DataOfRuntimeBuild::Instance();
    if (db == nullptr || !db->GetPilotNameTable(begin, end)) return;
    for (int32_t pilotId : pilotIds) {
        for (PilotNameRecord* record = begin; record != end; ++record) {
            if (record->pilotId != pilotId) continue;
            record->texts[0] = stored.name;
            record->texts[1] = stored.secondText;
            record->texts[2] = stored.thirdText;
            record->displayFlag = stored.flag;
            break;
        }
    }
}

}  // namespace

void NamePlaceholderTable::Build() {
    const ProtagonistNameRecord& stored = GetSelectedProtagonistNameRecord();
    ComposeNameToBuffer(stored.flag, stored.secondText, stored.thirdText, fullName,
                        static_cast<int32_t>(kFullNameSize));
    for (int i = 0; i < 3; ++i) {
        NumberToFullWidth(static_cast<uint32_t>(GetLocalWork(i)), numbers[i], kNumberSize);
    }
    NumberToFullWidth(static_cast<uint32_t>(GetRemainingTurns()), numbers[3], kNumberSize);
    NumberToFullWidth(static_cast<uint32_t>(GetRemainingShootDowns()), numbers[4], kNumberSize);
    pairs = {{
        {"＄フルネーム＄", fullName},
        {"＄あだ名＄", stored.name},
        {"＄名前＄", stored.thirdText},
        {"＄苗字＄", stored.secondText},
        {"＄ワーク０＄", numbers[0]},
        {"＄ワーク１＄", numbers[1]},
        {"＄ワーク２＄", numbers[2]},
        {"＄ターン数＄", numbers[3]},
        {"＄撃墜数＄", numbers[4]},
        {"DN_M_nickname_DN", stored.name},
        {"DN_F_nickname_DN", stored.name},
        {"DN_MF_nickname_DN", stored.name},
        {nullptr, nullptr},
    }};
}

bool ReplaceNamePlaceholders(const char* text, char* dst, std::size_t length) {
    NamePlaceholderTable table;
    table.Build();
    return ReplaceSubstrings(text, dst, length, table.pairs);
}

void ApplyProtagonistNames() {
    GameProgress& progress = GetGameProgress();
    TerminateStoredNames(progress);
    BindNames(kProtagonistPilotsA, progress.protagonists[1]);
    BindNames(kProtagonistPilotsB, progress.protagonists[0]);
    ApplyProtagonistProfile(GetSelectedProtagonistNameRecord());
}

namespace {

// The protagonist's pilot among the units: a player-named pilot of a protagonist id, looked for in the second list
// first, then in the main list (where a unit placed with flag bit 0 stands, as the player's sortied squads do) and
// the third; null while the current scenario hides the protagonist or no such unit is there.
const PilotObject* ProtagonistPilotAmongUnits() {
    if (ProtagonistHidden()) return nullptr;
    for (CoordinatorListMng* list : {&GetSecondUnitList(), &GetMainUnitList(), &GetThirdUnitList()}) {
        vela::mt::ListCoordIterator it(list);
        for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
            const PilotObject* pilot = unit->pilot;
            if (pilot == nullptr || pilot->definition == nullptr) continue;
            if ((pilot->definition->flags & kPilotNameEditable) == 0) continue;
            if (!IsProtagonistPilotId(vela::mt::Coordinator::GetPilotId(unit))) continue;
            return pilot;
        }
    }
    return nullptr;
}

}  // namespace

int32_t GetProtagonistLevel() {
    const PilotObject* pilot = ProtagonistPilotAmongUnits();
    return pilot != nullptr && pilot->data != nullptr ? pilot->data->level : 0;
}

const char* GetProtagonistName() {
    return ProtagonistPilotAmongUnits() != nullptr ? GetSelectedProtagonistNameRecord().name : "";
}
