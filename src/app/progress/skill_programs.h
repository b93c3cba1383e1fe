// Skill programs: consumables bought with TacP into a shared stock and taught to single pilots. Kinds 0..5 raise a
// stat by 5 (up to 400), kinds 6..9 improve a terrain rank by one step, kinds 10..37 add a level to a skill; kind 38
// stands for none. The per-kind state (stock, total, developed flag, programs won but not yet delivered) lives in
// GameProgress (skillPrograms); a kind is available while its stock is 0 or more, and putting programs of a kind into
// the stock makes the kinds of its follow-up list available (a tree from kind 18).
#pragma once
#include <cstdint>

#include "app/progress/unit_dev_progress.h"

namespace vela::mt {
class Coordinator;
}
struct PilotObject;

inline constexpr int32_t kSkillProgramKinds = 38;  // 0..37 can be developed and taught
inline constexpr int32_t kSkillProgramNoKind = 38;
inline constexpr int32_t kSkillProgramStockMax = 9999;
inline constexpr int32_t kSkillProgramDevelopMax = 99;

// Room codes: a skill slot 0..29, or these.
inline constexpr int32_t kSkillProgramCodeParameter = 30;
inline constexpr int32_t kSkillProgramCodeNoSlot = -1;
inline constexpr int32_t kSkillProgramCodeNoPilot = -2;
inline constexpr int32_t kSkillProgramCodeRefused = -4;
// Teaching status: 0 all taught, 1 fewer than asked, -1 invalid kind, -2 no pilot, -3 nothing left, -4 barred.
inline constexpr int32_t kTeachAll = 0;
inline constexpr int32_t kTeachFewer = 1;
inline constexpr int32_t kTeachNothingLeft = -3;

// Kind ranges of the pilot-wide operations: a kind 0..37 alone, or these; any other value means all kinds.
inline constexpr int32_t kSkillProgramRangeAll = -1;
inline constexpr int32_t kSkillProgramRangeSkills = -2;
inline constexpr int32_t kSkillProgramRangeParameters = -3;

struct SkillProgramPair {
    int32_t first;
    int32_t second;
};

// What a window shows of one kind. A cleared record has kind 38 and everything else empty.
struct SkillProgramInfo {
    int32_t kind = kSkillProgramNoKind;
    int32_t keySetId = 0;
    SkillProgramState* state = nullptr;
    const char* name = nullptr;
    const char* lines[3] = {};
    int32_t room = 0;
    int32_t code = 0;
    int32_t cost = 0;

    // Room and code again for the unit's pilot; the room, or -2 without a unit.
    int32_t RefreshRoom(const vela::mt::Coordinator* unit);
};

// ---- Kind queries (kinds above 37 answer false or 0 unless said) ----

// Offered in the lists: listed from the start, or available.
bool IsSkillProgramKindOpen(int32_t kind);
bool IsSkillProgramAvailable(int32_t kind);
bool IsSkillProgramDeveloped(int32_t kind);
bool IsSkillProgramKindInvalid(int32_t kind);
// 2 the parameter kinds 0..9, 1 the skill kinds 10..37, else 0.
int32_t GetSkillProgramGroup(int32_t kind);
int32_t GetSkillProgramCost(int32_t kind, int32_t count);
int32_t GetSkillProgramStepTotal(int32_t kind, int32_t count);
// The name text of kinds 0..38 (empty while the scene text table lacks it); empty for other kinds.
const char* GetSkillProgramName(int32_t kind);
// Programs won but not delivered, kinds 0..38.
int32_t GetSkillProgramPending(int32_t kind);
// The id is none of the kind table's key-set ids (1..28 and 50..59).
bool IsUnknownSkillProgramId(int32_t id);
// The pilot may never be taught the kind (bar table; character 0x8010, which an absent pilot reads as, never).
bool IsPilotBarredFromSkillProgram(const PilotObject* pilot, int32_t kind);
// min(99 - stock, TacP / cost), not below 0; out {99 - stock, TacP / cost} (both 0 for a refused kind).
int32_t GetDevelopableCount(int32_t kind, SkillProgramPair& out);

// 0, or -1 (the record cleared) for a kind outside 0..38; pilot may be null.
int32_t LoadSkillProgramInfo(SkillProgramInfo& info, int32_t kind, const PilotObject* pilot);
int32_t LoadSkillProgramInfoFor(int32_t kind, SkillProgramInfo& info, const PilotObject* pilot);
// Both clear the record; ClearSkillProgramInfo keeps the cost.
void InitSkillProgramInfo(SkillProgramInfo& info);
void ClearSkillProgramInfo(SkillProgramInfo& info);

// ---- Stock ----

// Kinds 0..37: makes the kind available; a count of 1 or more runs the follow-up and adds to the stock (and, when
// asked, the total), each kept within 0..9999. Gifts and developing.
void AddSkillProgramStock(int32_t kind, int32_t count, bool countsTowardTotal);
// Kinds 0..38: pending += count, kept within 0..127 (a sum past 127 stays 127). Programs won in battle.
void AddSkillProgramPending(int32_t kind, int32_t count);
// Between maps: every pending count goes to its kind's stock and total (with the follow-ups) and back to 0.
void DeliverPendingSkillPrograms();
// An available kind's stock -= count (a negative count takes it all), kept within 0..9999.
void ConsumeSkillProgramStock(int32_t kind, int32_t count);
// Buys min(count, developable) programs with TacP: 0 when all were bought, else the number bought; -1 when refused
// (count below 1, an invalid or unavailable kind, or nothing developable), nothing taken then.
int32_t DevelopSkillProgram(int32_t kind, int32_t count);
// Every entry: stock -1, total, flags and pending 0.
void ResetSkillProgramState();
// That, then kinds 18 and 0..9 available with stock 0.
void ResetSkillProgramsForNewGame();
// The next playthrough: available kinds to stock 0, total and pending 0, the developed flags kept.
void ResetSkillProgramStockForNewLap();

// ---- A pilot's programs ----

// The room the pilot has for the kind, or a negative refusal; out {room, code}.
int32_t CheckSkillProgramLearn(const PilotObject* pilot, int32_t kind, SkillProgramPair& out);
// Teaches up to count programs (the caller keeps count within the stock) and takes them from the stock: the number
// taught; status as above (untouched without a unit or pilot).
int32_t TeachSkillProgram(vela::mt::Coordinator* unit, int32_t kind, int32_t count, int32_t& status);
// The programs taught in the kind; out {level, code}.
int32_t GetPilotSkillProgramLevel(const PilotObject* pilot, int32_t kind, SkillProgramPair& out);
// The TacP the pilot's programs of the range cost: the sum of cost x level.
int32_t GetPilotSkillProgramValue(const PilotObject* pilot, int32_t range);
// Puts the pilot's programs of the range back into the stock (the total and the pilot unchanged).
void ReturnPilotSkillProgramsToStock(const PilotObject* pilot, int32_t range);
// Removes the pilot's programs of the range and recomputes the pilot.
void ClearPilotSkillPrograms(PilotObject* pilot, int32_t range);
