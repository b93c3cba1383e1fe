// The skill programs' kind queries, the shared stock (gifts, battle winnings and their delivery, developing,
// consuming, the resets) and the info record a window shows.
#include "app/progress/skill_programs.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "app/progress/game_progress.h"
#include "rules/providers/text_table.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/skill_program_tables.h"

namespace {

constexpr int32_t kPendingMax = 127;
// One field carries two facts: -1 means the kind is not available yet, while 0 means available
// with none held.
constexpr int32_t kNotAvailable = -1;

// The index is not checked; each caller has to validate the kind first.
SkillProgramState& StateOfKind(int32_t kind) { return GetGameProgress().skillPrograms[kind]; }

// Takes a 64-bit value so that a sum cannot overflow before it is limited. The lower bound of 0
// also means that clamping never makes a kind unavailable.
int32_t ClampStock(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kSkillProgramStockMax)); }

void MakeAvailable(SkillProgramState& state) {
    if (state.stock < 0) state.stock = 0;
}

// Makes every kind of the follow-up list available; the answer (whether the last one newly became available) is
// kept as the rules give it, though nothing reads it.
bool RunFollowUp(int32_t kind) {
    bool lastOpened = false;
    for (const int8_t next : SkillProgramKindRowOf(kind).followUps) {
        if (next < 0) break;
        SkillProgramState& state = StateOfKind(next);
        lastOpened = state.stock == kNotAvailable;
        // A kind that is already available keeps its stock. Kind 18 opens 24, 25 and 29 this way;
        // their own lists run only once programs of those kinds enter the stock.
        if (lastOpened) state.stock = 0;
    }
    return lastOpened;
}

// Programs entering the stock of an available kind: the follow-up runs before the count is added.
void PutIntoStock(int32_t kind, int32_t count, bool countsTowardTotal) {
    SkillProgramState& state = StateOfKind(kind);
    // Has to come before the sum, or the -1 mark would swallow one program: -1 + 3 gives 2. A
    // count below 1 still makes the kind available but opens no follow-ups.
    MakeAvailable(state);
    if (count < 1) return;
    RunFollowUp(kind);
    state.stock = ClampStock(int64_t{state.stock} + count);
    if (countsTowardTotal) state.total = ClampStock(int64_t{state.total} + count);
}

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

constexpr char kNamePrefix[] = "SklGrpName_";
constexpr char kDescriptionPrefix[] = "SklPrgText_";

// The description key: the name key with "SklPrgText_" in place of "SklGrpName_".
void DescriptionKeyOf(const char* nameKey, std::span<char> out) {
    // sizeof counts the terminating zero, hence the -1: 11 characters are skipped and
    // "SklGrpName_Mel" becomes "SklPrgText_Mel". The name key must begin with that prefix.
    const char* suffix = nameKey + sizeof kNamePrefix - 1;
    std::snprintf(out.data(), out.size(), "%s%s", kDescriptionPrefix, suffix);
}

}  // namespace

bool IsSkillProgramKindOpen(int32_t kind) {
    // Open is wider than available: a listed kind counts as open even with stock -1, while kinds
    // 32 to 37 are unlisted and open only once they are available.
    return IsTeachableSkillProgramKind(kind) && (SkillProgramKindRowOf(kind).listed == 1 || StateOfKind(kind).stock >= 0);
}

bool IsSkillProgramAvailable(int32_t kind) { return IsTeachableSkillProgramKind(kind) && StateOfKind(kind).stock >= 0; }

bool IsSkillProgramDeveloped(int32_t kind) {
    return IsTeachableSkillProgramKind(kind) && StateOfKind(kind).developed != 0;
}

bool IsSkillProgramKindInvalid(int32_t kind) { return kind > kSkillProgramKinds - 1; }

int32_t GetSkillProgramGroup(int32_t kind) {
    // Group 2 is the stat and terrain kinds, group 1 the skills, and 0 anything that cannot be
    // taught.
    if (kind >= 0 && kind <= 9) return 2;
    return IsTeachableSkillProgramKind(kind) ? 1 : 0;
}

int32_t GetSkillProgramCost(int32_t kind, int32_t count) {
    return IsTeachableSkillProgramKind(kind) ? SkillProgramKindRowOf(kind).cost * count : 0;
}

int32_t GetSkillProgramStepTotal(int32_t kind, int32_t count) {
    return IsTeachableSkillProgramKind(kind) ? SkillProgramKindRowOf(kind).step * count : 0;
}

const char* GetSkillProgramName(int32_t kind) {
    if (!HasSkillProgramKindRow(kind)) return "";
    return TextOrEmpty(TextTable::GetLine(SkillProgramKindRowOf(kind).nameKey, 0, {}));
}

int32_t GetSkillProgramPending(int32_t kind) { return HasSkillProgramKindRow(kind) ? StateOfKind(kind).pending : 0; }

// Takes a key-set id, not a kind: id 1 belongs to kind 10.
bool IsUnknownSkillProgramId(int32_t id) {
    return std::none_of(kSkillProgramKindTable.begin(), kSkillProgramKindTable.end(),
                        [id](const SkillProgramKindRow& row) { return row.keySetId == id; });
}

int32_t GetDevelopableCount(int32_t kind, SkillProgramPair& out) {
    out = {0, 0};
    // The cost test also protects the division below.
    if (!IsTeachableSkillProgramKind(kind) || SkillProgramKindRowOf(kind).cost <= 0) return 0;
    // The first value is the space left under the development limit, with an unavailable kind
    // counted as holding 0; the second is what the chips pay for. With 1000 chips and a cost of
    // 250, at most 4 can be developed. A stock above the limit makes the first value negative,
    // which the return raises to 0.
    out.first = kSkillProgramDevelopMax - std::max(StateOfKind(kind).stock, 0);
    out.second = GetChips() / SkillProgramKindRowOf(kind).cost;
    return std::max(std::min(out.first, out.second), 0);
}

void AddSkillProgramStock(int32_t kind, int32_t count, bool countsTowardTotal) {
    if (IsTeachableSkillProgramKind(kind)) PutIntoStock(kind, count, countsTowardTotal);
}

void AddSkillProgramPending(int32_t kind, int32_t count) {
    if (!HasSkillProgramKindRow(kind)) return;
    // Summed wide and held at 127: a sum past the byte's range must not wrap negative and lose the programs.
    int8_t& pending = StateOfKind(kind).pending;
    const int64_t sum = int64_t{pending} + count;
    pending = static_cast<int8_t>(std::clamp<int64_t>(sum, 0, kPendingMax));
}

void DeliverPendingSkillPrograms() {
    for (int32_t kind = 0; kind < kSkillProgramEntries; ++kind) {
        SkillProgramState& state = StateOfKind(kind);
        if (state.pending <= 0) continue;
        // An entry whose kind cannot be taught loses its pending count without delivery. Zeroing
        // pending afterwards keeps a second call from delivering the same programs again.
        if (IsTeachableSkillProgramKind(kind)) PutIntoStock(kind, state.pending, true);
        state.pending = 0;
    }
}

void ConsumeSkillProgramStock(int32_t kind, int32_t count) {
    // Without this test the clamp would turn the -1 of an unavailable kind into 0 and so open it.
    if (!IsSkillProgramAvailable(kind)) return;
    SkillProgramState& state = StateOfKind(kind);
    // A negative count empties the stock; the kind stays available in either case.
    state.stock = count < 0 ? 0 : ClampStock(int64_t{state.stock} - count);
}

// Returns 0 when the full count was developed, the smaller number when space or chips ran short,
// and -1 when nothing was. Asking for 5 of kind 10 with 1000 chips and enough space develops 4,
// takes 1000 chips and returns 4.
int32_t DevelopSkillProgram(int32_t kind, int32_t count) {
    if (count <= 0 || !IsSkillProgramAvailable(kind) || SkillProgramKindRowOf(kind).cost <= 0) return -1;
    SkillProgramPair pair{};
    const int32_t developable = GetDevelopableCount(kind, pair);
    if (developable <= 0) return -1;
    const int32_t bought = std::min(count, developable);
    PutIntoStock(kind, bought, true);
    SubtractChips(bought * SkillProgramKindRowOf(kind).cost);
    StateOfKind(kind).developed = 1;
    NotifySkillProgramDeveloped();
    return bought == count ? 0 : bought;
}

void ResetSkillProgramState() {
    for (SkillProgramState& state : GetGameProgress().skillPrograms) state = kUnavailableSkillProgram;
}

void ResetSkillProgramsForNewGame() {
    ResetSkillProgramState();
    // Must follow the reset, which would make these kinds unavailable again.
    for (const int8_t kind : kSkillProgramInitialKinds) StateOfKind(kind).stock = 0;
}

void ResetSkillProgramStockForNewLap() {
    for (SkillProgramState& state : GetGameProgress().skillPrograms) {
        // Availability survives into the new lap while the programs do not: 7 becomes 0 and -1
        // stays -1. The developed mark is left alone.
        state.stock = state.stock >= 0 ? 0 : kNotAvailable;
        state.total = 0;
        state.pending = 0;
    }
}

// ---- The info record ----

void InitSkillProgramInfo(SkillProgramInfo& info) { info = SkillProgramInfo{}; }

void ClearSkillProgramInfo(SkillProgramInfo& info) {
    // The cost is saved first because the assignment below resets the whole record.
    const int32_t cost = info.cost;
    info = SkillProgramInfo{};
    info.cost = cost;
}

int32_t LoadSkillProgramInfo(SkillProgramInfo& info, int32_t kind, const PilotObject* pilot) {
    InitSkillProgramInfo(info);
    if (!HasSkillProgramKindRow(kind)) return -1;
    const SkillProgramKindRow& row = SkillProgramKindRowOf(kind);
    info.kind = kind;
    info.keySetId = row.keySetId;
    // Points at the live progress entry, so later stock changes show through the record without
    // loading it again.
    info.state = &StateOfKind(kind);
    info.name = GetSkillProgramName(kind);
    char descriptionKey[64];
    DescriptionKeyOf(row.nameKey, descriptionKey);
    for (int32_t line = 0; line < 3; ++line) info.lines[line] = TextOrEmpty(TextTable::GetLine(descriptionKey, line, {}));
    info.cost = row.cost;
    // Without a pilot, room and code keep the defaults set by the reset above. Kind 38 has a row
    // but cannot be taught, so with a pilot it gets room 0 and the refused code.
    if (pilot != nullptr) {
        SkillProgramPair pair{};
        CheckSkillProgramLearn(pilot, kind, pair);
        info.room = pair.first;
        info.code = pair.second;
    }
    return 0;
}

int32_t LoadSkillProgramInfoFor(int32_t kind, SkillProgramInfo& info, const PilotObject* pilot) {
    return LoadSkillProgramInfo(info, kind, pilot);
}
