// The Lua chunk pack "CommonData\TeskData\LUACPK.CPK": nine chunks read once at start-up and kept in memory for the
// life of the process, found by their paths and run from memory (the event layer's set-up runs chunks 1 and 0; the
// data layer's script loader runs the others).
#pragma once
#include <cstdint>

struct lua_State;

inline constexpr const char* kLuaChunkPackPath = "CommonData\\TeskData\\LUACPK.CPK";
inline constexpr int32_t kPreloadedChunkCount = 9;
inline constexpr int32_t kPreloadedChunkCommonEvent = 0;
inline constexpr int32_t kPreloadedChunkStageRequire = 1;

// One chunk of the pack: its lookup path and chunk name.
struct PreloadedChunkInfo {
    const char* path;
    const char* chunkName;
};
// Chunk i is entry i of the pack.
extern const PreloadedChunkInfo kPreloadedChunks[kPreloadedChunkCount];

// Loads the nine entries (each kept with at least 8 trailing zero bytes) and records their paths. A missing pack or
// entry stops the preload there (named once on standard error): no path is recorded, so nothing is found by path.
void PreloadLuaChunks();
// The index of the chunk recorded under `path` (first match); false when none.
bool FindPreloadedChunk(const char* path, int32_t& index);
// Loads chunk `index` as text under its chunk name and runs it without arguments or results: 0 on success, else the
// Lua status of the failed load or run (LUA_ERRFILE for a chunk that is not loaded).
int32_t RunPreloadedChunk(lua_State* state, int32_t index);
// Forgets the loaded chunks (tests).
void ReleasePreloadedChunks();
