// Two list dialogs (task kind 22) of the unit commands: the tactics list (definition 13), whose row hands a tactic
// to the tactics area's squad target window, and the extra actions list (definition 14), where the acting squad
// selects boosts paid from its battle counter, sees their plates and then pays and marks them used. Also the row
// flag operations of the list dialogs.
#pragma once
#include <cstdint>

#include "ui/dialogs/list_dialogs.h"

class KZT_UITask;

inline constexpr int32_t kTacticsListId = 13;
inline constexpr int32_t kExActionListId = 14;
inline constexpr int32_t kTacticCount = 3;
inline constexpr int32_t kExActionRows = 4;
// The plate effect of extra action i is 79 + i.
inline constexpr int32_t kFirstExActionEffect = 79;

// Bit 1 of a row's flag word: the row may be toggled by Special1.
inline constexpr uint32_t kListRowSelectable = kListItemMarkable;

// Sets (clears) the bits in the flag word of the row; a negative row means all 16 rows; rows 16 and above are
// ignored.
void SetListRowFlags(KZT_UIT_ListDialog* list, int32_t row, uint32_t bits);
void ClearListRowFlags(KZT_UIT_ListDialog* list, int32_t row, uint32_t bits);

struct TacticTexts {
    const char* guideKey;
    int32_t tactic;
};
inline constexpr TacticTexts kTactics[kTacticCount] = {
    {"BTKW_TC_COMMANDGUIDE_ATTACK", 0},
    {"BTKW_TC_COMMANDGUIDE_DEFENCE", 1},
    {"BTKW_TC_COMMANDGUIDE_KAMIKAZE", 2},
};

struct ExActionTexts {
    const char* menuKey;
    const char* guideKey;
    const char* titleKey;
};
inline constexpr ExActionTexts kExActionTexts[kExActionRows] = {
    {"BTKW_EXACTION_MENU_BOOST_DASH", "BTKW_EXACTION_GUIDE_BOOST_DASH", "BTKW_EXACTION_TITLE_BOOST_DASH"},
    {"BTKW_EXACTION_MENU_DIRECT_ATTACK", "BTKW_EXACTION_GUIDE_DIRECT_ATTACK", "BTKW_EXACTION_TITLE_DIRECT_ATTACK"},
    {"BTKW_EXACTION_MENU_SMASH_HIT", "BTKW_EXACTION_GUIDE_SMASH_HIT", "BTKW_EXACTION_TITLE_SMASH_HIT"},
    {"BTKW_EXACTION_MENU_MULTI_ACTION", "BTKW_EXACTION_GUIDE_MULTI_ACTION", "BTKW_EXACTION_TITLE_MULTI_ACTION"},
};

// Tactics list: always the three rows; the decide opens the tactics area's squad target window with the row's
// tactic and hides the list and its parent.
int32_t FillTacticsList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
int DecideTactic(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);

// Extra actions list: begins the rules' selection for the list's squad (its data) and gives each of the four rows
// its flags; 4.
int32_t FillExActionList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
int ExActionListInput(KZT_UIT_MultiLineSelectDlg* window);
// Plays the selected actions (the decided row when none is) on the squad, then FinishExActions.
int DecideExActions(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
// The plates' end: the selection committed, the unit command menu rebuilt and the list closed; 1.
int FinishExActions(KZT_UITask* wait, void* list);

// Registers definitions 13 and 14 with the list family.
void RegisterExActionLists();
