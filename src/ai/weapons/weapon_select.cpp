/*
 * Chooses a weapon against a target step by step, so the caller can spread the work over several
 * calls. Begin fills the shared candidate list and builds a row of criteria; each Select call then
 * runs one of them, until one gives a weapon or the row ends. In CAIVrk_Think_WeaponSelect the
 * first criterion refills the list and the later ones mark, sort and simulate it. An entry's value
 * holds short-lived marks, while its second value keeps the simulated damage from one criterion to
 * the next.
 */
#include "ai/weapons/weapon_select.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_flag_word.h"
#include "data/ai/ai_weapon_list.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "rules/ranges/range_cells.h"

using vela::mt::CListWeapon;
using vela::mt::Coordinator;

namespace {

// The tests of PickWeaponByFlags and the mark each adds to a weapon that passes.
constexpr int32_t kFlagAilment = 2;
constexpr int32_t kFlagBit0 = 4;
// The marks add up per weapon, so 1 and 2 keep the combinations apart: a sum of 3 means both tests
// passed.
constexpr int32_t kAilmentMark = 1;
constexpr int32_t kFlagBit0Mark = 2;

// The mark is an entry's value, the score its second value.
int32_t MarkOf(const CListWeapon& list, int32_t i) {
    int32_t mark = 0;
    return list.GetValue(i, mark) ? mark : 0;
}
int32_t ScoreOf(const CListWeapon& list, int32_t i) {
    int32_t score = 0;
    return list.GetSecondaryValue(i, score) ? score : 0;
}

// How many leading entries of the first n have the value.
template <class Value>
int32_t LeadingRun(const CListWeapon& list, int32_t n, int32_t value, Value valueOf) {
    // Counting stops at the first mismatch, so the list must already be sorted with the wanted
    // value in front: marks 3, 3, 2 with value 3 give 2.
    int32_t run = 0;
    while (run < n && valueOf(list, run) == value) ++run;
    return run;
}

// The acting unit and its robot with the target; false without the unit or its robot.
bool FillContext(CAiTargetRecord& context, Coordinator* target) {
    context.unit = GetAiCurrentUnit();
    context.robot = context.unit != nullptr ? context.unit->robot : nullptr;
    context.target = target;
    return context.unit != nullptr && context.robot != nullptr;
}

// The first of the n leading candidates when one is left, the best simulated when several are.
const WeaponRecord* FirstOrBestSimulated(Coordinator* target, CListWeapon* list, int32_t n) {
    if (n <= 0) return nullptr;
    // A lone candidate is returned without simulation, so its reach and damage are not tested
    // here.
    if (n == 1) return list->GetWeapon(0);
    return RankWeaponsBySimulation(target, list, n) != 0 ? list->GetWeapon(0) : nullptr;
}

}  // namespace

bool CAi_Think_WeaponSelect::Begin(Coordinator* unit, Coordinator* target, bool mapWeapons, bool destinationDecided) {
    chosenWeapon = nullptr;
    RobotObject* robot = unit != nullptr ? unit->robot : nullptr;
    if (robot == nullptr) return false;
    if (!FillWeaponsForTarget(unit, robot, target, mapWeapons, destinationDecided) ||
        CListWeapon::Instance()->GetCount() == 0) {
        return false;
    }
    // The selector is reused between choices, so the old criteria are dropped before new ones are
    // added. A failed Begin does not get this far, so Select belongs after a true answer.
    criteriaCount_ = 0;
    BuildCriteria();
    cursor_ = 0;
    return true;
}

int32_t CAi_Think_WeaponSelect::Select(Coordinator* target) {
    if (target == nullptr || criteriaCount_ == 0) return -1;
    CListWeapon* list = HeapSingleton<CListWeapon>::Exists() ? CListWeapon::Instance() : nullptr;
    if (list == nullptr || list->GetCount() == 0 || cursor_ >= criteriaCount_) return -1;
    // A hit leaves the cursor in place and a miss moves it on: with two criteria that both miss,
    // the calls answer 0 and then -1.
    if (const WeaponRecord* weapon = criteria_[static_cast<std::size_t>(cursor_)](target, list)) {
        chosenWeapon = weapon;
        return 1;
    }
    ++cursor_;
    return cursor_ >= criteriaCount_ ? -1 : 0;
}

void CAi_Think_WeaponSelect::AddCriterion(WeaponCriterion criterion) {
    if (criteriaCount_ < kMaxCriteria) criteria_[static_cast<std::size_t>(criteriaCount_++)] = criterion;
}

void CAi_Think_WeaponSelect::BuildCriteria() {
    for (WeaponCriterion criterion :
         {DestroyOrBestSpecial, DestroyOnlyUsable, FirstThatCanDestroy, BestSpecial, StrongestPrepared}) {
        AddCriterion(criterion);
    }
}

void CAIVrk_Think_WeaponSelect::BuildCriteria() {
    // Without source data the mode counts as 0, which leaves just the preparation and the
    // simulated pick. Mode 1 puts two picks between them, mode 2 four.
    const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    const int32_t mode = source != nullptr ? source->GetAiMode() : 0;
    AddCriterion(PrepareWeaponCandidates);
    if (mode == 2) {
        AddCriterion(PickWeaponFlags10);
        AddCriterion(PickWeaponFlags6);
    }
    if (mode == 1 || mode == 2) {
        AddCriterion(PickWeaponFlags8);
        AddCriterion(PickWeaponFlags4);
    }
    AddCriterion(PickBestSimulatedWeapon);
}

CAIVrk_Think_WeaponSelect* FindAiWeaponSelect() {
    using Singleton = HeapSingleton<CAIVrk_Think_WeaponSelect>;
    return Singleton::Exists() ? Singleton::Get() : nullptr;
}
CAIVrk_Think_WeaponSelect* GetAiWeaponSelect() { return HeapSingleton<CAIVrk_Think_WeaponSelect>::Get(); }
void ReleaseAiWeaponSelect() { HeapSingleton<CAIVrk_Think_WeaponSelect>::Destroy(); }

// Returns null even on success: it is a preparing step in the row of criteria, and null makes
// Select go on to the next one. Clearing the second values drops old scores, so the weapons are
// simulated afresh for this target.
const WeaponRecord* PrepareWeaponCandidates(Coordinator* target, CListWeapon* list) {
    if (list == nullptr) return nullptr;
    list->ClearValues();
    list->ClearSecondaryValues();
    CAiTargetRecord context;
    if (!FillContext(context, target)) return nullptr;
    FillWeaponsForTarget(context.unit, context.robot, target, false, IsAiDestinationDecided());
    return nullptr;
}

const WeaponRecord* PickWeaponByFlags(Coordinator* target, CListWeapon* list, int32_t flags) {
    if (target == nullptr || list == nullptr || list->GetCount() == 0) return nullptr;
    list->ClearValues();
    if (flags == 0) return FirstOrBestSimulated(target, list, list->GetCount());

    int32_t required = 0;
    int32_t ailments = 0;
    int32_t flagged = 0;
    if ((flags & kFlagAilment) != 0) {
        ailments = list->AddBonusByTrait(kFlagAilment, kAilmentMark);
        if (ailments == 0) return nullptr;
        required = kAilmentMark;
    }
    if ((flags & kFlagBit0) != 0) {
        flagged = list->AddBonusByTrait(kFlagBit0, kFlagBit0Mark);
        if (ailments > 0 && flagged == 0) {
            // The ailment marks are already on the entries, so they are wiped before passing.
            list->ClearValues();
            return nullptr;
        }
        required += kFlagBit0Mark;
    }
    if (required == 0 || (ailments == 0 && flagged == 0)) return nullptr;

    list->SortByValue(kWeaponSortLargerFirst, -1);
    // With flags 6 required is 3: marks 3, 2, 1 leave one candidate, while marks 2 and 1 leave
    // none although each test had a match.
    const int32_t n = LeadingRun(*list, list->GetCount(), required, MarkOf);
    list->ClearValues();
    return FirstOrBestSimulated(target, list, n);
}

// 10 is 8 plus 2, and just the 2 matches a test, so required is 1.
const WeaponRecord* PickWeaponFlags10(Coordinator* target, CListWeapon* list) {
    return PickWeaponByFlags(target, list, 10);
}
const WeaponRecord* PickWeaponFlags6(Coordinator* target, CListWeapon* list) {
    return PickWeaponByFlags(target, list, 6);
}
const WeaponRecord* PickWeaponFlags8(Coordinator* target, CListWeapon* list) {
    return PickWeaponByFlags(target, list, 8);
}
const WeaponRecord* PickWeaponFlags4(Coordinator* target, CListWeapon* list) {
    return PickWeaponByFlags(target, list, 4);
}

const WeaponRecord* PickBestSimulatedWeapon(Coordinator* target, CListWeapon* list) {
    if (target == nullptr || list == nullptr || list->GetCount() == 0) return nullptr;
    // Scores from earlier criteria are kept, which spares those weapons a second simulation.
    list->ClearValues();
    return FirstOrBestSimulated(target, list, list->GetCount());
}

// Puts the best of the first n weapons in front and returns how many tie for best. Damages 1200, 0
// and 1200 become scores 1200, 1 and 1200, sort to 1200, 1200, 1 and give 2.
int32_t RankWeaponsBySimulation(Coordinator* target, CListWeapon* list, int32_t n) {
    if (target == nullptr || list == nullptr || n <= 0 || list->GetCount() < n) return 0;
    CBattleRes* battle = CBattleRes::Instance();
    if (battle == nullptr) return 0;
    battle->Reset();
    battle->SetAttacker(GetAiCurrentUnit());
    CAiTargetRecord context;
    if (target->robot == nullptr || !FillContext(context, target)) return 0;
    battle->target = target;
    battle->targetRobot = target->robot;

    for (int32_t i = 0; i < n; ++i) {
        const WeaponRecord* weapon = list->GetWeapon(i);
        if (ScoreOf(*list, i) != 0 || weapon == nullptr) continue;
        BuildWeaponRangeCells(context.unit->owner, context.unit, weapon->slotNumber, nullptr, false);
        // The test also makes this slot the unit's current weapon, so the loop can end with a slot
        // other than the winner's selected. A rejected weapon keeps score 0 and sorts behind those
        // that can attack.
        if (!context.AcceptsWeapon(weapon->slotNumber)) continue;
        battle->weapon = weapon;
        const int32_t damage = battle->Simulate();
        // A weapon that can attack but deals nothing still counts: 0 would read as not simulated.
        list->SetSecondaryValue(i, damage != 0 ? damage : 1);
    }
    list->SortBySecondaryValue(kWeaponSortLargerFirst, n);
    const int32_t best = ScoreOf(*list, 0);
    // A best score of 0 means none of the n weapons could be simulated, so the caller gets no
    // pick.
    if (best <= 0) return 0;
    return LeadingRun(*list, n, best, ScoreOf);
}
