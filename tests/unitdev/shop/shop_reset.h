// The shop's state for the shop tests: rule entries unset, intermission flags clear, entries, line-up and windows
// fresh; and the same taken down after a test (the shop closed, the effect backdrop reset).
#pragma once
#include "app/progress/game_progress.h"
#include "rules/providers/im_flags.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "unitdev/shop/factory_shop.h"
#include "unitdev/shop/shop_entries.h"

namespace shoptest {

inline void FreshShop() {
    for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
    ClearAllImFlags();
    ResetShopEntries();
    ResetFactoryShop();
}

inline void CloseShop() {
    CloseFactoryShop();
    ResetFactoryShop();
    EffectBackdrop::Reset();
    ResetShopEntries();
    ClearAllImFlags();
}

}  // namespace shoptest
