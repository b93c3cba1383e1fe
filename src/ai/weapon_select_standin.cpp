// Stand-in: no weapon criteria. The selector chooses the weapon a test names, after as many undecided answers as
// the test asks for; by default it chooses none.
#include "ai/weapon_select.h"
#include "ai/weapon_select_standin.h"

#include "data/heap_singleton.h"

namespace standin {

WeaponSelectState& WeaponSelect() {
    static WeaponSelectState state;
    return state;
}

void ResetWeaponSelect() { WeaponSelect() = WeaponSelectState{}; }

}  // namespace standin

bool CAIVrk_Think_WeaponSelect::Begin(vela::mt::Coordinator*, vela::mt::Coordinator*, int32_t, bool) {
    chosenWeapon = nullptr;
    return standin::WeaponSelect().begins;
}

int32_t CAIVrk_Think_WeaponSelect::Select(vela::mt::Coordinator*) {
    standin::WeaponSelectState& s = standin::WeaponSelect();
    ++s.selectCalls;
    if (s.pendingSelects > 0) {
        --s.pendingSelects;
        return 0;
    }
    chosenWeapon = s.weapon;
    return s.weapon != nullptr ? 1 : -1;
}

CAIVrk_Think_WeaponSelect* FindAiWeaponSelect() {
    using Singleton = HeapSingleton<CAIVrk_Think_WeaponSelect>;
    return Singleton::Exists() ? Singleton::Get() : nullptr;
}
CAIVrk_Think_WeaponSelect* GetAiWeaponSelect() { return HeapSingleton<CAIVrk_Think_WeaponSelect>::Get(); }
void ReleaseAiWeaponSelect() { HeapSingleton<CAIVrk_Think_WeaponSelect>::Destroy(); }
