// A weapon's name drawn into a text sub-part of a pane: long names and combination weapons through a copy of the
// sub-part's text record with its spacing capped.
#pragma once
#include "draw2d/skin/skin.h"

struct WeaponRecord;

// nameLimit: names longer than twice this many bytes take the capped record (negative: never); spacingCap: the cap
// of the record's two spacing bytes (negative: unchanged); combinationFlag: combination weapons take it too.
void DrawWeaponName(const WeaponRecord* weapon, SkinRecord textSubPart, DrawParam* param, int nameLimit,
                    int spacingCap, int spare, int combinationFlag);
