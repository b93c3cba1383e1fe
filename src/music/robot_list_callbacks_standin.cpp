// Stand-in: a robot row shows the robot's name only; the column pages draw nothing.
#include "music/robot_list_callbacks.h"

#include "data/coordinator.h"
#include "data/window_queries.h"
#include "draw2d/skin/skin_format.h"

namespace {

constexpr uint32_t kUnitData = 0x80000000u;

void DrawRobotName(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    // The user data is a unit only when the flag says so, hence this test before the cast below.
    if (skin == nullptr || cell == nullptr || param == nullptr || (param->flags & kUnitData) == 0) return;
    // The name is drawn into the target of a part-group cell; a cell of another type draws
    // nothing.
    if (cell[14] != skinfmt::kTablePartGroup) return;
    const auto* unit = static_cast<const vela::mt::Coordinator*>(param->userData);
    // The flag is cleared in a copy, so the caller's own parameters keep it.
    DrawParam local = *param;
    local.flags &= ~kUnitData;
    skin->DrawTextSubPart(GetUnitRobotName(unit), skin->GetSubPartTarget(cell), 0, &local, 0);
}

}  // namespace

void DrawRobotListRow(SkinRecord cell, DrawParam* param) { DrawRobotName(cell, param); }
void DrawTransferRobotListRow(SkinRecord cell, DrawParam* param) { DrawRobotName(cell, param); }
void DrawRobotPageRow(int, SkinRecord, DrawParam*) {}
