-- Where the Lua pool lies, relative to the data folder.
PathOf_AI_Lua_Pool = "CommonData\\MtData\\lua_pool"

function expand_path(base, pool)
  return base .. pool
end
