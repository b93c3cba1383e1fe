// The panes of the unit search's result layouts and of its map target selections. The result tables: 1 the
// details (page numbers, sort-row tabs, the spirits of the unit under the cursor), 2 the rows by result kind with
// the cursor bar, 3 the searched item's name. The map target tables: 1 the searched item's name, 2 the confirm text,
// 3 the two key elements.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

namespace vela::mt {
class Coordinator;
}

// The values of a skill result's row: the level of the searched group on the unit's pilot; for groups 1 and 4 the
// level and the pilot's own count of that kind (its bytes 102 and 103, the values those groups sort by), both capped
// at 9.
struct SearchSkillRowValues {
    int32_t level = 0;
    int32_t own = 0;
    bool paired = false;
};
SearchSkillRowValues GetSearchSkillRowValues(const vela::mt::Coordinator* unit, int32_t group);

void DrawSearchResultDetails(SkinRecord cell, DrawParam* param);
void DrawSearchResultRows(SkinRecord cell, DrawParam* param);
void DrawSearchResultItemName(SkinRecord cell, DrawParam* param);
void DrawSearchTargetItemName(SkinRecord cell, DrawParam* param);
void DrawSearchTargetConfirm(SkinRecord cell, DrawParam* param);
void DrawSearchTargetKeys(SkinRecord cell, DrawParam* param);

extern const SkinCallback kSearchResultPanes[4];
extern const SkinCallback kSearchTargetPanes[4];
