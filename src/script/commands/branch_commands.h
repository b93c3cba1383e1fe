// The route-branch commands: a snapshot of the unit lists before the branch, then the panel that shows the player's
// force after it.
#pragma once
#include <cstdint>
#include <span>

struct lua_State;

// A stage at a route branch and the kind of panel it shows.
struct RouteBranchRow {
    const char* stageId;
    int32_t panelKind;
};
inline constexpr int kRouteBranchRowCount = 18;
extern const RouteBranchRow RouteBranchTable[kRouteBranchRowCount];
// The row of a stage id; null when the stage is no route branch.
const RouteBranchRow* FindRouteBranch(const char* stageId);

int ScBranchInit(lua_State* state);
int ScBranchPlateB(lua_State* state);
