// Stand-in: the stage package holds no entry unless a test gives it one; packages open at once and their Lua chunks
// are the sources that tests set.
#include "script/stage_package.h"
#include "script/stage_package_standin.h"

#include "data/lua/lua_misc.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <map>
#include <string>

#include "data/scenario/stage_package_cache.h"

namespace {

std::string g_standInEntryName;
std::span<const uint8_t> g_standInEntryData;
int g_standInEntryState = 3;
// RunStagePackageChunk and UpdateStagePackageLoads draw on this one count: set to 2, one call of
// each uses it up.
int g_standInBusyRequests = 0;
bool g_standInOpens = true;
std::map<std::string, std::string> g_standInLuaChunks;
// Grows by one "id/chunk;" for each request, so the order of the calls can be compared as one
// string.
std::string g_standInChunkRequests;
StagePackageRecord* g_standInCache[kStagePackageCacheSlots] = {};

}  // namespace

// Only the span is kept, so the bytes must outlive the use of the entry.
void standin::SetStagePackageEntry(const char* name, std::span<const uint8_t> data, int state, int busyRequests) {
    g_standInEntryName = name != nullptr ? name : "";
    g_standInEntryData = data;
    g_standInEntryState = state;
    g_standInBusyRequests = busyRequests;
}

void standin::ClearStagePackageEntry() { SetStagePackageEntry("", {}, 3, 0); }

void standin::SetStagePackageOpens(bool opens) { g_standInOpens = opens; }

// A second source under the same name replaces the first.
void standin::SetStagePackageLuaChunk(const char* name, std::string source) {
    g_standInLuaChunks[name] = std::move(source);
}

// The entry set by SetStagePackageEntry stays; ClearStagePackageEntry takes that one away.
void standin::ResetStagePackages() {
    for (StagePackageRecord*& slot : g_standInCache) {
        FreeStagePackage(slot);
        slot = nullptr;
    }
    g_standInOpens = true;
    g_standInLuaChunks.clear();
    g_standInChunkRequests.clear();
}

const std::string& standin::StagePackageChunkRequests() { return g_standInChunkRequests; }

// The id is stored before the result is given, so a record whose opening is set to fail carries
// its stage id too.
bool OpenStagePackage(StagePackageRecord* record, const char* stageId) {
    if (record == nullptr || stageId == nullptr) return false;
    std::memset(record->stageId, 0, sizeof record->stageId);
    std::strncpy(record->stageId, stageId, sizeof record->stageId - 1);
    return g_standInOpens;
}

void FreeStagePackage(StagePackageRecord* record) { delete record; }

StagePackageRecord** GetStagePackageCache() { return g_standInCache; }

// Once no longer busy it returns true for an unknown name or a state other than 2 as well, and
// then leaves the caller's data and size as they were.
bool RunStagePackageChunk(const char*, const char* entryName, const uint8_t** data, uint32_t* size) {
    if (g_standInBusyRequests > 0) {
        --g_standInBusyRequests;
        return false;
    }
    if (entryName != nullptr && g_standInEntryName == entryName && g_standInEntryState == 2) {
        if (data != nullptr) *data = g_standInEntryData.data();
        if (size != nullptr) *size = static_cast<uint32_t>(g_standInEntryData.size());
    }
    return true;
}

int GetStagePackageEntryState(const char*, const char* entryName) {
    if (entryName == nullptr || g_standInEntryName != entryName) return 3;
    return g_standInEntryState;
}

int UpdateStagePackageLoads(const char*) {
    if (g_standInBusyRequests > 0) {
        --g_standInBusyRequests;
        return 1;
    }
    return 0;
}

bool RunStagePackageChunkInto(const char* packageId, const char* chunkName, lua_State* state) {
    if (packageId == nullptr || chunkName == nullptr || state == nullptr) return false;
    // Noted before the cache is asked, so a request whose package cannot be had is listed too:
    // package "a" and chunk "b" add "a/b;".
    g_standInChunkRequests += std::string(packageId) + "/" + chunkName + ";";
    if (GetStagePackage(g_standInCache, packageId) == nullptr) return false;
    const auto chunk = g_standInLuaChunks.find(chunkName);
    if (chunk == g_standInLuaChunks.end()) return true;  // nothing to load: the package holds no such chunk
    const int top = lua_gettop(state);
    // The null mode lets Lua take text and precompiled chunks alike. A chunk that does not load is
    // not called, and the result is still true.
    if (luaL_loadbufferx(state, chunk->second.data(), chunk->second.size(), chunkName, nullptr) == LUA_OK) {
        vela::mt::LuaMisc::Call(state, 0, 0);
    }
    // Removes whatever the load or the call left on the stack, error messages included.
    lua_settop(state, top);
    return true;
}
