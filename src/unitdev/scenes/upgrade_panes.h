// The upgrade scene's pane tables: what each of its windows draws from the scene state (values now and after, the
// level gauges, money and cost, the weapons of the page, the header's hints, the custom-bonus notice and the
// full-custom-bonus grid with its preview). The callback numbers of the layouts:
//   "KZFK_Jikko_Kaizo_B": 1 the stat values, 2 the level gauges, 3 the weapon level, 4 money, cost and the rest,
//     5 the bonus line (or the upgrade percent), 6 the row cursor (window 5) or the weapon-row cursor and page
//     arrows (window 6);
//   "KZFK_Jikko_Kaizo_Weapon": 1 the weapon rows of the page;
//   "KZFK_Jikko_Kaizo_A": 1 the robot name, 2 the Ok hint and the execute image, 3 the Special1 hint and form arrows;
//   "KZFK_DL_Hanyo_BonusCustom": 1 the notice (robot name, custom bonus text and value, tag element);
//   "KZFK_DL_Hanyo_BonusFull": 1 the cursor frame, 2 the preview, 3 the Special2 hint.
#pragma once
#include <cstdint>

#include "intermission/scenekit/scene_window_set.h"

// Palette colour of the money left when it is negative (FF8080FF in the skins).
inline constexpr uint8_t kUpgradeShortColour = 19;
// Gauge cell states: 0 above the target, 1 pending (above the current level up to the target), 2 reached.
inline constexpr int kGaugeCellEmpty = 0;
inline constexpr int kGaugeCellPending = 1;
inline constexpr int kGaugeCellReached = 2;
// The terrain lines of the grid's preview, in the order air, ground, water, space: the cell whose bonus turns that
// terrain's rank to S.
inline constexpr int32_t kTerrainBonusCells[4] = {0, 1, 4, 5};
inline constexpr int32_t kPartSlotBonusCell = 7;

PaneTable UpgradeStatRowsPanes();
PaneTable UpgradeWeaponRowPanes();
PaneTable UpgradeWeaponListPanes();
PaneTable UpgradeHeaderPanes();
PaneTable UpgradeCustomNoticePanes();
PaneTable UpgradeBonusGridPanes();

// The state of gauge cell j (1-based) for a row at `current` with `target`.
int UpgradeGaugeCellState(int32_t j, int32_t current, int32_t target);
