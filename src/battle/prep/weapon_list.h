// What the weapon selection asks of the weapon list. The list lies above the battle layer (unit development's
// WeaponListPanel): it registers its operations at start-up, and the weapon selection reaches them through here.
// Before a registration the list is empty: it opens nothing, chooses nothing and never ends.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}
struct FollowUpRecord;

// RunWeaponList's results: 0 while running.
inline constexpr int32_t kWeaponListResultChosen = 1;
inline constexpr int32_t kWeaponListResultCancelled = 255;

struct WeaponListService {
    // The unit's list in a list mode (1 attack, 3 and 4 support, 5 counter against the target squad, 6 and 7
    // combination), the cursor on the start slot; the rule argument of mode 1 and the committed slot of mode 4.
    void (*open)(vela::mt::Coordinator* unit, int32_t mode, int32_t ruleArgument, rask::mt::TagDun* target,
                 int32_t startSlot, int16_t committedSlot) = nullptr;
    // One frame of the list as a chooser.
    int32_t (*update)() = nullptr;
    // The slot under the list's cursor; -1 for none.
    int32_t (*cursorSlot)() = nullptr;
    // The support candidate's evaluation the support modes list from.
    void (*setEvaluation)(const FollowUpRecord* record) = nullptr;
};
void RegisterWeaponListService(const WeaponListService& service);

void SetUpWeaponList(vela::mt::Coordinator* unit, int32_t mode, int32_t ruleArgument, rask::mt::TagDun* target,
                     int32_t startSlot, int16_t committedSlot);
int32_t RunWeaponList();
int32_t GetWeaponListSlot();
void SetWeaponListEvaluation(const FollowUpRecord* record);
