#include "script/lua/lua_record_table.h"

#include <algorithm>

#include <lua.hpp>

int32_t CapTableRecordCount(lua_State* state, int32_t count, int64_t valuesPerRecord) {
    const auto values = static_cast<int64_t>(lua_type(state, 1) == LUA_TTABLE ? lua_rawlen(state, 1) : 0);
    return static_cast<int32_t>(std::min<int64_t>(count, values / valuesPerRecord));
}

void FreeTableRecordBlock(void* block) {
    UnregisterAllocation(block);
    AlignedFree(block);
}
