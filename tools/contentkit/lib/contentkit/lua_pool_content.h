// The plain Lua files of the demo set's Lua pool: content/demo/lua_pool/*.lua, copied unchanged into
// "CommonData/MtData/lua_pool/" of the data folder (the AI runtime data set and the two configuration files).
#pragma once
#include "contentkit/demo.h"

#include <string>

namespace contentkit {

inline constexpr const char* kDemoLuaPoolFolder = "CommonData/MtData/lua_pool";

bool WriteDemoLuaPool(const DemoOptions& options, std::string& error);

}  // namespace contentkit
