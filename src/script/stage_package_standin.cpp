// Stand-in: the stage package holds no entry unless a test gives it one.
#include "script/stage_package.h"
#include "script/stage_package_standin.h"

#include <string>

namespace {

std::string g_standInEntryName;
std::span<const uint8_t> g_standInEntryData;
int g_standInEntryState = 3;
int g_standInBusyRequests = 0;

}  // namespace

void standin::SetStagePackageEntry(const char* name, std::span<const uint8_t> data, int state, int busyRequests) {
    g_standInEntryName = name != nullptr ? name : "";
    g_standInEntryData = data;
    g_standInEntryState = state;
    g_standInBusyRequests = busyRequests;
}

void standin::ClearStagePackageEntry() { SetStagePackageEntry("", {}, 3, 0); }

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
