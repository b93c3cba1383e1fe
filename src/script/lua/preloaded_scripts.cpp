#include "data/providers/preloaded_scripts.h"

#include "app/files/data_file_notice.h"
#include "app/files/file_loader.h"
#include "data/lua/lua_misc.h"
#include "graphics/core/archive_entry_lookup.h"

#include <lua.hpp>

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kChunkPathRecordSize = 128;
constexpr std::size_t kChunkTrailingZeros = 8;

struct PreloadedChunk {
    std::vector<uint8_t> bytes;  // the loaded length + kChunkTrailingZeros zero bytes; empty: not loaded
    char path[kChunkPathRecordSize] = {};
};

PreloadedChunk g_preloadedChunks[kPreloadedChunkCount];

}  // namespace

const PreloadedChunkInfo kPreloadedChunks[kPreloadedChunkCount] = {
    {"/CommonData/TeskData/Script/common_event.lua", "common_event.lua"},
    {"/CommonData/TeskData/Script/stage_require.lua", "stage_require.lua"},
    {"/CommonData/MtData/lua_pool/ai_configuration.lua", "ai_configuration.lua"},
    {"/CommonData/MtData/lua_pool/mt_configuration.lua", "mt_configuration.lua"},
    {"/CommonData/MtData/lua_pool/Rask1_AI_RuntimeDataSet.lua", "Rask1_AI_RuntimeDataSet.lua"},
    {"/CommonData/MtData/lua_pool/Rask1_AI_SrcDataForDebug.lua", "Rask1_AI_SrcDataForDebug.lua"},
    {"/CommonData/MtData/lua_pool/Rask1_Cs_RuntimeDataSet.lua", "Rask1_Cs_RuntimeDataSet.lua"},
    {"/CommonData/MtData/lua_pool/Rask1_EtcDefinition.lua", "Rask1_EtcDefinition.lua"},
    {"/CommonData/MtData/lua_pool/Rask1_Utility.lua", "Rask1_Utility.lua"},
};

void ReleasePreloadedChunks() {
    for (PreloadedChunk& chunk : g_preloadedChunks) {
        std::vector<uint8_t>().swap(chunk.bytes);
        std::memset(chunk.path, 0, sizeof chunk.path);
    }
}

void PreloadLuaChunks() {
    using sce::SampleUtil::Graphics::Collada::Internal::ArchiveEntryProblem;
    ReleasePreloadedChunks();
    for (int32_t i = 0; i < kPreloadedChunkCount; ++i) {
        if (const char* problem = ArchiveEntryProblem(kLuaChunkPackPath, i); problem != nullptr) {
            NoteUnusableDataFile(kLuaChunkPackPath, problem);
            return;
        }
        LoadResult result;
        if (LoadFileByIndex(kLuaChunkPackPath, i, &result) != 0) return;
        // The loaded length, not a fixed size: an entry shorter than expected is never read past.
        const uint32_t length = result.buffer != nullptr ? result.size : 0;
        g_preloadedChunks[i].bytes.assign(length + kChunkTrailingZeros, 0);
        if (length > 0) std::memcpy(g_preloadedChunks[i].bytes.data(), result.buffer, length);
        FreeLoadResult(&result);
    }
    for (int32_t i = 0; i < kPreloadedChunkCount; ++i) {
        std::strncpy(g_preloadedChunks[i].path, kPreloadedChunks[i].path, kChunkPathRecordSize - 1);
    }
}

bool FindPreloadedChunk(const char* path, int32_t& index) {
    if (path == nullptr) return false;
    for (int32_t i = 0; i < kPreloadedChunkCount; ++i) {
        if (g_preloadedChunks[i].path[0] != '\0' && std::strcmp(g_preloadedChunks[i].path, path) == 0) {
            index = i;
            return true;
        }
    }
    return false;
}

int32_t RunPreloadedChunk(lua_State* state, int32_t index) {
    if (state == nullptr || index < 0 || index >= kPreloadedChunkCount) return LUA_ERRFILE;
    const std::vector<uint8_t>& bytes = g_preloadedChunks[index].bytes;
    if (bytes.empty()) return LUA_ERRFILE;
    const std::size_t length = bytes.size() - kChunkTrailingZeros;
    // Text only: Lua 5.2 does not verify precompiled chunks.
    int status = luaL_loadbufferx(state, reinterpret_cast<const char*>(bytes.data()), length,
                                  kPreloadedChunks[index].chunkName, "t");
    if (status == LUA_OK) status = vela::mt::LuaMisc::Call(state, 0, 0);
    if (status != LUA_OK) {
        // A chunk that does not compile or run is named with Lua's message (which gives its line).
        const char* message = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
        NoteUnusableArchiveEntry(kLuaChunkPackPath, kPreloadedChunks[index].chunkName,
                                 message != nullptr ? message : "its script failed");
        lua_settop(state, -2);  // the error message
    }
    return status;
}
