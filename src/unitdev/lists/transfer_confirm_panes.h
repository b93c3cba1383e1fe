// The pane callbacks of the pilot-transfer confirmation ("KZFK_Jikko_Noseka_Kakuninn"): the two units involved side
// by side, each compared value coloured by whether it is lower or higher than on the other side. The screen draws the
// layout with a pair of UnitStatSnapshot records (record 0, then record 1) as the callback data.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"
#include "unitdev/lists/unit_snapshot.h"

// A compared value's palette colour is CompareNumberColour(other side's, own) (unitdev/lists/compare_panels.h): 1 lower,
// 4 higher, 0 equal.
// Bit t set for each terrain t whose rank equals, is lower than or higher than the other side's.
struct RankMasks {
    uint8_t equal = 0;
    uint8_t lower = 0;
    uint8_t higher = 0;
};
RankMasks CompareRanks(const uint8_t (&ranks)[4], const uint8_t (&other)[4]);

// Callback 1 the pictures and robot names, 2 and 3 the panes of records 0 and 1, 4 the "Ok" key glyph chip.
void PilotTransferConfirm_DrawPictures(SkinRecord record, DrawParam* param);
void PilotTransferConfirm_DrawUnitPane0(SkinRecord record, DrawParam* param);
void PilotTransferConfirm_DrawUnitPane1(SkinRecord record, DrawParam* param);
void PilotTransferConfirm_DrawChip(SkinRecord record, DrawParam* param);
// The layout's part-callback table.
SkinCallbacks PilotTransferConfirmParts();
