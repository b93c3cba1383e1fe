// The bonus scenario selection screen of the intermission top menu: it waits for the add-on content scan, lists the
// bonus scenario records five to a page, shows the message of the chosen row and either reports the choice (the
// menu then starts the scenario) or, in a later lap, pays the clear rewards at once. One screen at a time.
#pragma once
#include "script/bonus/bonus_select_items.h"
#include "script/bonus/bonus_select_list.h"

#include <cstdint>
#include <memory>
#include <vector>

struct DrawParam;

inline constexpr const char* kBonusSelectLayout = "KZFK_Bonus_Scenario";

// Sub-states.
inline constexpr int32_t kBonusScreenList = 0;
inline constexpr int32_t kBonusScreenMessage = 2;
inline constexpr int32_t kBonusScreenRewardMessage = 4;
// Modes.
inline constexpr int32_t kBonusModeCreated = 1;
inline constexpr int32_t kBonusModeScanning = 2;
inline constexpr int32_t kBonusModeReady = 3;
// UpdateBonusSelectScreen results besides 1 (running).
inline constexpr int kBonusScreenCancelled = 2;
inline constexpr int kBonusScreenChosen = 7;
inline constexpr int kBonusScreenRewardsPaid = 8;

struct BonusSelectScreen {
    int32_t initState = 0;  // 0..5
    int32_t subState = kBonusScreenList;
    int32_t mode = kBonusModeCreated;
    uint8_t initialising = 1;
    uint8_t keepCursor = 0;
    std::vector<BonusListRow> rows;
    BonusListState list;
    BonusListItem* chosen = nullptr;
};

// A new screen in init state 0, made the current one (a screen still held is dropped).
BonusSelectScreen* CreateBonusSelectScreen();
void DestroyBonusSelectScreen();
BonusSelectScreen* GetBonusSelectScreen();
// One frame: -1 cancelled, 1 a choice (GetChosenBonusItem holds it), 0 running. 0 without a screen.
int StepBonusSelectScreen();
const BonusListItem& GetChosenBonusItem();

// One frame of the screen: 1 running, 2 cancel, 7 a choice, 8 rewards paid.
int UpdateBonusSelectScreen(BonusSelectScreen& screen);
// Init states 0 to 5; 3 once ready (mode 3), else the mode.
int InitBonusSelectScreen(BonusSelectScreen& screen);
// Starts the initialisation again from state 1, keeping the cursor unless the number of rows changes.
void ReinitBonusSelectScreen(BonusSelectScreen& screen);
// The item states refreshed and one row per listed item; a changed row count makes the rows anew and resets the
// cursor, as does building without keepCursor.
int32_t BuildBonusListRows(BonusSelectScreen& screen, bool keepCursor);
// The skin callback (number 1) of the list's layout; its data is the list state.
void DrawBonusListRows(const uint8_t* subPart, DrawParam* param);
// Flag 1: the list's input (HandleBonusListInput); flag 2: drawn. The chosen index, -1 nothing, -2 cancel.
int32_t UpdateBonusList(BonusListState& list, uint32_t flags);
