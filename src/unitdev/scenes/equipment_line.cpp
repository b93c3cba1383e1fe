// The equipment line of execution panel B: the display name of the variant the confirmation record compares
// against (its second robot, the highlighted variant of the equipment change), drawn in the group sub-part's place.
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_format.h"
#include "ui/providers/question_records.h"
#include "unitdev/list_window.h"
#include "unitdev/scenes/equipment_change_scene.h"

void DrawEquipmentLine(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || subPart == nullptr || param == nullptr) return;
    const auto* record = static_cast<const ExecutionConfirmRecord*>(param->userData);
    if (record == nullptr || record->secondRobot == nullptr) return;
    const char* text = GetVariantPartsText(vela::mt::Coordinator::GetRobotId(record->secondRobot));
    if (text == nullptr) return;
    DrawParam moved = *param;
    moved.x += skinfmt::Read<float>(subPart, 4);
    moved.y += skinfmt::Read<float>(subPart, 8);
    skin->DrawTextSubPart(text, skin->GetSubPartTarget(subPart), 0, &moved, 0);
}
