// Stand-in: no ability tables are loaded.
#include "rules/ability_tables.h"

#include "app/flow/standin_calls.h"

void LoadAbilityTables(const char*) { NoteStandInCall("LoadAbilityTables"); }
