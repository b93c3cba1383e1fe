// Writer of the Lua chunk pack "CommonData\TeskData\LUACPK.CPK": nine Lua text entries, entry i being chunk i of the
// event layer's pack table (script/preloaded_scripts.h), named by its chunk name.
#pragma once
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"

#include <array>
#include <string>

namespace contentkit {

inline constexpr const char* kLuaChunkPackFile = "CommonData/TeskData/LUACPK.CPK";

// The pack of the nine sources, in chunk order.
ArchiveWriter BuildLuaChunkPack(const std::array<std::string, 9>& sources);

// The demo's pack: chunks 0 and 1 from content/demo/event_scripts, chunks 2 to 8 from content/demo/lua_pool (the
// file of the chunk's name, letter case ignored); a chunk without a source file is a comment line only.
bool ReadDemoLuaChunkSources(const std::string& demoSourceDir, std::array<std::string, 9>& sources,
                             std::string& error);
bool WriteDemoLuaChunkPack(const DemoOptions& options, std::string& error);

}  // namespace contentkit
