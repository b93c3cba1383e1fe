#include "contentkit/lua_chunk_pack_writer.h"
#include "data/providers/preloaded_scripts.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <cstdlib>
#include <string>

namespace {

class PreloadedChunksTest : public testing::Test {
protected:
    void TearDown() override { ReleasePreloadedChunks(); }

    bool WritePack(const std::array<std::string, 9>& sources) {
        std::string error;
        const bool written =
            contentkit::BuildLuaChunkPack(sources).WriteFile(folder.Path() + "/" + contentkit::kLuaChunkPackFile, error);
        EXPECT_TRUE(written) << error;
        return written;
    }

    static std::string Bytecode(const char* source) {
        lua_State* state = luaL_newstate();
        std::string out;
        luaL_loadstring(state, source);
        lua_dump(state, [](lua_State*, const void* p, size_t size, void* ud) -> int {
            static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
            return 0;
        }, &out);
        lua_close(state);
        return out;
    }

    testsupport::DataFolder folder;
};

TEST_F(PreloadedChunksTest, ChunksRunFromMemoryUnderTheirPaths) {
    std::array<std::string, 9> sources;
    for (int i = 0; i < 9; ++i) sources[i] = "LAST = " + std::to_string(i);
    sources[3] = "";                                   // empty: runs nothing
    sources[4] = "x = = 1";                            // syntax error
    sources[5] = Bytecode("LAST = 'precompiled'");     // refused: text only
    sources[6] = "error('at run time')";
    sources[7] = "LAST = 'short'";                     // much shorter than the shipped entry
    ASSERT_TRUE(WritePack(sources));
    PreloadLuaChunks();

    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    const struct {
        const char* path;
        int32_t index;
        int status;
        const char* last;
    } cases[] = {
        {"/CommonData/TeskData/Script/common_event.lua", 0, LUA_OK, "0"},
        {"/CommonData/TeskData/Script/stage_require.lua", 1, LUA_OK, "1"},
        {"/CommonData/MtData/lua_pool/mt_configuration.lua", 3, LUA_OK, "1"},
        {"/CommonData/MtData/lua_pool/Rask1_AI_RuntimeDataSet.lua", 4, LUA_ERRSYNTAX, "1"},
        {"/CommonData/MtData/lua_pool/Rask1_AI_SrcDataForDebug.lua", 5, LUA_ERRSYNTAX, "1"},
        {"/CommonData/MtData/lua_pool/Rask1_Cs_RuntimeDataSet.lua", 6, LUA_ERRRUN, "1"},
        {"/CommonData/MtData/lua_pool/Rask1_EtcDefinition.lua", 7, LUA_OK, "short"},
        {"/CommonData/MtData/lua_pool/Rask1_Utility.lua", 8, LUA_OK, "8"},
    };
    for (const auto& c : cases) {
        int32_t index = -1;
        ASSERT_TRUE(FindPreloadedChunk(c.path, index)) << c.path;
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(RunPreloadedChunk(state, index), c.status) << c.path;
        EXPECT_EQ(lua_gettop(state), 0) << c.path;
        lua_getglobal(state, "LAST");
        EXPECT_STREQ(lua_tostring(state, -1), c.last) << c.path;
        lua_settop(state, 0);
    }
    int32_t index = -1;
    EXPECT_FALSE(FindPreloadedChunk("/CommonData/MtData/lua_pool/rask1_utility.lua", index));  // exact match only
    EXPECT_FALSE(FindPreloadedChunk(nullptr, index));
    EXPECT_EQ(RunPreloadedChunk(state, 9), LUA_ERRFILE);
    EXPECT_EQ(RunPreloadedChunk(nullptr, 0), LUA_ERRFILE);
    lua_close(state);
}

TEST_F(PreloadedChunksTest, AMissingPackLeavesNothingFound) {
    PreloadLuaChunks();
    int32_t index = -1;
    EXPECT_FALSE(FindPreloadedChunk("/CommonData/TeskData/Script/common_event.lua", index));
    lua_State* state = luaL_newstate();
    EXPECT_EQ(RunPreloadedChunk(state, 0), LUA_ERRFILE);
    lua_close(state);
}

TEST_F(PreloadedChunksTest, ThePackOfTheDemoSetHoldsTheNineChunks) {
    std::array<std::string, 9> sources;
    std::string error;
    ASSERT_TRUE(contentkit::ReadDemoLuaChunkSources(std::string(std::getenv("DUN_TEST_SOURCE_DIR")) + "/content/demo", sources, error))
        << error;
    ASSERT_TRUE(WritePack(sources));
    PreloadLuaChunks();
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    for (int32_t i = 0; i < kPreloadedChunkCount; ++i) EXPECT_EQ(RunPreloadedChunk(state, i), LUA_OK) << i;
    lua_getglobal(state, "WaitSeconds");
    EXPECT_TRUE(lua_isfunction(state, -1));
    lua_close(state);
}

}  // namespace
