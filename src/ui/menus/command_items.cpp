// The item tables of the command menus.
#include "ui/providers/collect_command.h"
#include "map/command_targets.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/menus/command_handlers.h"

#include <array>

namespace {

// Open parameters the items pass.
int32_t g_tacticalSituationMode = 1;
// The unit search's open record: its first int is the category shown first (the spirit commands).
int32_t g_mapSearchCategory = 0;
// The table keeps the address of this int rather than its value, so it needs static storage; a
// local would dangle by the time the item is chosen.
int32_t g_singleSeparateRow = 14;
// The item hands the handler a pointer to this record, and it is not const, so a value written
// through that pointer would still be there the next time the item is chosen.
ListDialogOpenParams g_exActionList{14, nullptr, -1, 0};
ListDialogOpenParams g_exOrderList{15, nullptr, -1, 0};
ListDialogOpenParams g_partsList{9, nullptr, 8, 0};
ListDialogOpenParams g_transformList{3, nullptr, 2, 0};
ListDialogOpenParams g_toggleTransformList{4, nullptr, 2, 0};

// An item's position is its bit in the masks of ComputeCommandMenuMasks, so reordering rows means
// changing the constants there. The three team-list rows are alternatives: those masks show at
// most one of items 2, 3 and 4. Item 9 has neither text nor handler, and bit 9 is clear in each
// map mask, so it never gets a row.
std::array<CommandMenuItem, 10> g_mapItems = {{
    {"BTKW_COMMANDMENU_MAP_PHASEEND", 0, ConfirmPhaseEnd, 0, nullptr},
    {"BTKW_COMMANDMENU_MAP_SEARCH", 1, OpenSearchItem, 27, &g_mapSearchCategory},
    {"BTKW_COMMANDMENU_MAP_TEAMLIST", 2, OpenTeamLists, 7, nullptr, 0, 0, 1},
    {"BTKW_COMMANDMENU_MAP_TEAMLIST_F", 3, OpenTeamLists, 7, nullptr, 0, 3},
    {"BTKW_COMMANDMENU_MAP_TEAMLIST_E", 4, OpenTeamLists, 7, nullptr, 0, 4},
    {"BTKW_COMMANDMENU_MAP_OPERATION", 5, OpenItemTask, 5, nullptr},
    {"BTKW_COMMANDMENU_MAP_TACSITUATION", 6, OpenItemTask, 17, &g_tacticalSituationMode},
    {"BTKW_COMMANDMENU_MAP_SYSTEM_PC", 7, OpenItemTask, 30, nullptr},
    {"BTKW_COMMANDMENU_MAP_MAPSAVE", 8, OpenItemTask, 9, nullptr},
    {nullptr, 9, nullptr, 0, nullptr},
}};

// Built by a function because four target records come from calls. Positions are fixed:
// availability words, kMoveItem and kSkyLayerItem all index this order. The layer argument does
// not follow the row order: item 10 (sky) passes 0, item 9 (ground) passes 1.
std::array<CommandMenuItem, 26> BuildUnitItems() {
    return {{
        {"BTKW_COMMANDMENU_UNIT_PERSUASION", 0, OpenItemTask, 13, PersuasionTargetRecord()},
        {"BTKW_COMMANDMENU_UNIT_LOAD", 1, LoadIntoCarrier, 0, nullptr},
        {"BTKW_COMMANDMENU_UNIT_MOVE", 2, OpenItemTask, 4, nullptr},
        {"BTKW_COMMANDMENU_UNIT_TAKEOFF", 3, OpenTakeOffList, 0, nullptr},
        {"BTKW_COMMANDMENU_UNIT_ATTACK", 4, OpenAttackItem, 10, nullptr},
        {"BTKW_COMMANDMENU_UNIT_EX_ACTION", 5, OpenListDialogItem, 22, &g_exActionList},
        {"BTKW_COMMANDMENU_UNIT_EX_ORDER", 6, OpenListDialogItem, 22, &g_exOrderList},
        {"BTKW_COMMANDMENU_UNIT_REPAIR", 7, OpenItemTask, 13, RepairTargetRecord()},
        {"BTKW_COMMANDMENU_UNIT_SUPPLY", 8, OpenItemTask, 13, SupplyTargetRecord()},
        {"BTKW_COMMANDMENU_UNIT_ML_GROUND", 9, ChangeMoveLayer, 1, nullptr},
        {"BTKW_COMMANDMENU_UNIT_ML_SKY", 10, ChangeMoveLayer, 0, nullptr},
        {"BTKW_COMMANDMENU_UNIT_ML_UNDER", 11, ChangeMoveLayer, 3, nullptr},
        {"BTKW_COMMANDMENU_UNIT_ML_WATER", 12, ChangeMoveLayer, 2, nullptr},
        {"BTKW_COMMANDMENU_UNIT_PARTS", 13, OpenPartsItem, 21, &g_partsList},
        {"BTKW_COMMANDMENU_UNIT_TRANSFORM", 14, OpenTransformItem, 19, &g_transformList},
        {"BTKW_COMMANDMENU_UNIT_RALLY", 15, ConfirmSpecialCommand, 0, nullptr},
        {"BTKW_COMMANDMENU_UNIT_CREWART", 16, SpecialCommandByCrew, 1, nullptr},
        {"BTKW_COMMANDMENU_UNIT_SINGLESEPARATE", 17, SingleSeparate, 5, &g_singleSeparateRow},
        {"BTKW_COMMANDMENU_UNIT_SYSTEMSYO", 18, OpenSystemCommand, 0, nullptr},
        {"BTKW_COMMANDMENU_UNIT_OVERDRIVE", 19, ConfirmSpecialCommand, 4, nullptr},
        {"BTKW_COMMANDMENU_UNIT_BARRIER", 20, ConfirmSpecialCommand, 5, nullptr},
        {"BTKW_COMMANDMENU_UNIT_SPIRIT", 21, OpenSpiritItem, 0, nullptr},
        {"BTKW_COMMANDMENU_UNIT_ABILITY", 22, OpenAbilityItem, 8, nullptr},
        {"BTKW_COMMANDMENU_UNIT_WAIT", 23, EndUnitAction, 0, nullptr},
        {"BTKW_COMMANDMENU_UNIT_COLLECT", 24, OpenCollectCommand, 13, CollectionTargetRecord()},
        {"BTKW_COMMANDMENU_UNIT_TOGGLETRANSFORM", 25, OpenTransformItem, 19, &g_toggleTransformList, 0, 0, 0,
         nullptr, 1},
    }};
}

// Filled during start-up, so another file's static initialiser must not read the entries; taking
// the array's address, as the kind table does, is fine at any time.
std::array<CommandMenuItem, 26> g_unitItems = BuildUnitItems();

// The modes are position plus one: item 2 returns 3. That keeps 0 free for Update's "keep
// running".
constexpr std::array<CommandMenuItem, 5> kSortieItems = {{
    {"BTKW_COMMANDMENU_SORTIE_SELECT", 0, ReturnItemMode, 1},
    {"BTKW_COMMANDMENU_SORTIE_PREPAREMENU", 1, ReturnItemMode, 2},
    {"BTKW_COMMANDMENU_SORTIE_OPERATION", 2, ReturnItemMode, 3},
    {"BTKW_COMMANDMENU_SORTIE_RELOCATE", 3, ReturnItemMode, 4},
    {"BTKW_COMMANDMENU_SORTIE_QUICKSAVE", 4, ReturnItemMode, 5},
}};

// The positions are repeated in the second column of kPreparationNeeds, which greys items by
// index; a row moved here must move there too.
constexpr std::array<CommandMenuItem, 7> kPreparationItems = {{
    {"BTKW_COMMANDMENU_PREPARE_PARTS", 0, ReturnItemMode, 1},
    {"BTKW_COMMANDMENU_PREPARE_REPLACEPARTS", 1, ReturnItemMode, 2},
    {"BTKW_COMMANDMENU_PREPARE_PILOT_CHANGE", 2, ReturnItemMode, 3},
    {"BTKW_COMMANDMENU_PREPARE_UPGRADE", 3, ReturnItemMode, 4},
    {"BTKW_COMMANDMENU_SKILL_ROOT", 4, ReturnItemMode, 5},
    {"BTKW_COMMANDMENU_SKILL_PROGRAM", 5, ReturnItemMode, 6},
    {"BTKW_COMMANDMENU_PREPARE_SEARCH", 6, ReturnItemMode, 7},
}};

// Item 1 is the one greyed when no part is in stock, by a fixed bit in ComputeCommandMenuMasks.
constexpr std::array<CommandMenuItem, 2> kMotherShipItems = {{
    {"BTKW_COMMANDMENU_MSPREP_UPGRADE", 0, ReturnItemMode, 1},
    {"BTKW_COMMANDMENU_MSPREP_PARTS", 1, ReturnItemMode, 2},
}};

}  // namespace

// These views must refer to the same storage on each call: the kind table keeps the data pointer
// for good, and GetItemText recognises a unit menu by comparing it. The lengths are written out
// again in that table, so adding an item means changing both.
std::span<const CommandMenuItem> MapCommandItems() { return g_mapItems; }
std::span<const CommandMenuItem> UnitCommandItems() { return g_unitItems; }
std::span<const CommandMenuItem> SortieCommandItems() { return kSortieItems; }
std::span<const CommandMenuItem> PreparationCommandItems() { return kPreparationItems; }
std::span<const CommandMenuItem> MotherShipCommandItems() { return kMotherShipItems; }
