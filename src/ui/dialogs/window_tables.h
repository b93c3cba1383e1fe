// Globals of the map and battle windows that have their values from start-up: the unit entries the list windows
// point their items at, two global lists that single windows fill and empty, and the fixed screen positions and
// indicator sprites of the simplified battle display.
#pragma once
#include "data/lists/unit_list_mng.h"

#include <array>
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// One unit offered by a list window, with its values when the entry was filled.
struct UnitChoiceEntry {
    vela::mt::Coordinator* unit = nullptr;  // null: empty
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t en = 0;
    int32_t maxEn = 0;
};

// Shared by every list window that offers units: at most 16 units a window.
inline constexpr int kUnitChoiceEntryCount = 16;
extern std::array<UnitChoiceEntry, kUnitChoiceEntryCount> UnitChoiceEntries;

// The pilot-transfer windows' unit list and the map target list dialog's squad list.
CoordinatorListMng& TransferUnitList();
TagListMng& TargetTagList();

// A point of the 1920 x 1080 virtual screen.
struct VirtualScreenPoint {
    float x = 0, y = 0;
};

// The simplified battle display. Side 0 is the right half, side 1 the left half of the screen.
// [side x 2 + slot]: the two units of each side's squad.
extern const std::array<VirtualScreenPoint, 4> EasyBattleSlotPositions;
// [side x 2 + n]: further participants and the acting slot's stand-in unit.
extern const std::array<VirtualScreenPoint, 4> EasyBattleAltPositions;
// [side x 3 + n]: a column of three further participants, 64 pixels apart.
extern const std::array<VirtualScreenPoint, 6> EasyBattleExtraPositions;
// The two slots of side 1 while a map-weapon attack is shown.
extern const std::array<VirtualScreenPoint, 2> EasyBattleMapWeaponPositions;

// One indicator sprite cut from a texture of the shared effect texture set.
struct EasyBattleIndicatorSprite {
    int32_t textureIndex = 0;  // only the low 8 bits are used
    int32_t number = 0;
    VirtualScreenPoint rightPosition;  // top-left corner when the acting side is 0
    VirtualScreenPoint size;           // in texels
    VirtualScreenPoint mapWeaponPosition;
    VirtualScreenPoint textureOrigin;  // in texels
    VirtualScreenPoint leftPosition;   // top-left corner when the acting side is 1
};
extern const std::array<EasyBattleIndicatorSprite, 10> EasyBattleIndicatorSprites;
