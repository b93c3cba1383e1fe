// The AI's weapon selector: which weapon the current unit should attack a target with. A selection runs an ordered
// list of weapon criteria over the candidate weapon list; the first criterion that names a weapon decides. The
// list depends on the think record's AI mode; criteria that compare weapons rank them by the simulated damage of
// CBattleRes, simulating each candidate at most once per selection (the entry's score caches it).
#pragma once
#include "ai/weapons/weapon_criteria.h"

#include <array>
#include <cstdint>

namespace vela::mt {
class Coordinator;
class CListWeapon;
}  // namespace vela::mt
struct WeaponRecord;

class CAi_Think_WeaponSelect {
public:
    virtual ~CAi_Think_WeaponSelect() = default;
    // 1 a weapon is chosen (chosenWeapon), 0 this criterion chose none (call again), -1 no criterion is left or the
    // call cannot run.
    virtual int32_t Select(vela::mt::Coordinator* target);
    // Appends the class's criteria: the five default criteria.
    virtual void BuildCriteria();

    // Fills the weapon list for the unit against the target and rebuilds the criteria; false without the unit's
    // robot or when no weapon is left.
    bool Begin(vela::mt::Coordinator* unit, vela::mt::Coordinator* target, bool mapWeapons, bool destinationDecided);
    int32_t GetCriteriaCount() const { return criteriaCount_; }

    const WeaponRecord* chosenWeapon = nullptr;

protected:
    void AddCriterion(WeaponCriterion criterion);

private:
    static constexpr int32_t kMaxCriteria = 8;
    std::array<WeaponCriterion, kMaxCriteria> criteria_{};
    int32_t criteriaCount_ = 0;
    int32_t cursor_ = 0;
};

// The selector the AI uses: its criteria by the AI mode of the current think record.
class CAIVrk_Think_WeaponSelect : public CAi_Think_WeaponSelect {
public:
    void BuildCriteria() override;
};

// Null while none exists.
CAIVrk_Think_WeaponSelect* FindAiWeaponSelect();
// Created on first use.
CAIVrk_Think_WeaponSelect* GetAiWeaponSelect();
void ReleaseAiWeaponSelect();

// The criteria of the AI modes. PrepareWeaponCandidates refills the list for the target and clears marks and
// scores; it never chooses.
const WeaponRecord* PrepareWeaponCandidates(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
// The weapons that pass every test the flags ask for (2 inflicts a status ailment, 4 weapon flag bit 0; 0 all), the
// best simulated among them when several do. 8 asks for no test: alone it passes, with 2 it selects as 2.
const WeaponRecord* PickWeaponByFlags(vela::mt::Coordinator* target, vela::mt::CListWeapon* list, int32_t flags);
const WeaponRecord* PickWeaponFlags10(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
const WeaponRecord* PickWeaponFlags6(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
const WeaponRecord* PickWeaponFlags8(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
const WeaponRecord* PickWeaponFlags4(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
const WeaponRecord* PickBestSimulatedWeapon(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
// Simulates the first n entries not simulated yet that can attack the target, sorts them by score (larger first,
// ties in list order) and answers how many lead with the best score; 0 when none can attack or the context is
// incomplete.
int32_t RankWeaponsBySimulation(vela::mt::Coordinator* target, vela::mt::CListWeapon* list, int32_t n);
