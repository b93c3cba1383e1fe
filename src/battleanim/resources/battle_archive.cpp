// The package loader of battle archives: the entry through the file layer, read in place as a sub-entry table, and
// the images of its texture sub-entries requested from the texture archive under the entry's number and each
// sub-entry's offset in the package.
#include <cstdio>
#include <cstring>

#include "app/files/data_file_notice.h"
#include "battleanim/resources/battle_loaders.h"
#include "battleanim/drawing/texture_banks.h"
#include "draw2d/texture_group.h"

namespace {

void StartRequest(BattleArchiveLoader& loader) {
    loader.request = LoadResult{};
    loader.queued = TryStartLoadByIndex(loader.dataPath.data(), loader.entry, &loader.request) == 0 ? 1 : 0;
}

// Frees the bytes of a finished request; a request still with the file layer keeps them.
void ReleaseRequest(BattleArchiveLoader& loader) {
    if (loader.queued != 0 && loader.request.done != 0 && loader.request.buffer != nullptr)
        FreeLoadResult(&loader.request);
    loader.queued = 0;
}

void ForgetPackage(BattleArchiveLoader& loader) {
    loader.table = PackEntryTable{};
    loader.data = nullptr;
    loader.size = 0;
    loader.header = {};
    loader.sets.fill({});
}

void CopyPath(std::array<char, kLoaderPathCapacity>& out, const char* path) {
    out.fill('\0');
    if (path != nullptr) std::strncpy(out.data(), path, out.size() - 1);
}

}  // namespace

BattleTextureSet* LoadBattleArchive(BattleArchiveLoader& loader, const char* dataPath, const char* texturePath,
                                    int32_t entry, uint8_t textureSet) {
    ReleaseRequest(loader);
    ForgetPackage(loader);
    loader.entry = entry;
    loader.textureSet = textureSet;
    CopyPath(loader.dataPath, dataPath);
    CopyPath(loader.texturePath, texturePath);
    if (entry >= 0) StartRequest(loader);
    return GetTextureBank(textureSet);
}

void LoadBattleFile(BattleArchiveLoader& loader, const char* path, int32_t entry) {
    LoadBattleArchive(loader, path, nullptr, entry, 0);
}

bool IsBattleArchiveBusy() { return IsFileLoadBusy() != 0; }

bool PollBattleArchive(BattleArchiveLoader& loader) {
    if (IsFileLoadBusy() != 0) return true;
    if (loader.entry < 0 || loader.data != nullptr) return false;
    if (loader.queued == 0) {  // the file layer was busy when the load was started: ask again
        StartRequest(loader);
        return true;
    }
    if (loader.request.done == 0) return true;
    loader.data = loader.request.buffer;
    loader.size = loader.request.size;
    loader.table = PackEntryTable(std::span<const uint8_t>(loader.data, loader.size));
    // A package (a load with a texture archive; plain files such as quote records are read by their owners) names
    // its damage.
    const bool package = loader.texturePath[0] != '\0';
    if (package && !loader.table.IsValid()) NoteDamagedBattleEntry(loader, "its table of sub-entries leaves the entry");
    loader.header = loader.table.Entry(0);
    const uint8_t mask = PackageHeaderByte(loader, 0);
    uint32_t next = 1;
    for (int bit = 0; bit < kPackageAnimSets; ++bit) {
        if ((mask & (1u << bit)) != 0) loader.sets[static_cast<std::size_t>(bit)] = loader.table.Entry(next++);
    }
    const int textures = PackageHeaderByte(loader, 1);
    if (package && loader.table.IsValid() && next + static_cast<uint32_t>(textures) > loader.table.GetCount()) {
        NoteDamagedBattleEntry(loader, "its header names more sub-entries than it holds");
    }
    BattleTextureSet* set = GetTextureBank(loader.textureSet);
    if (textures == 0 || set == nullptr || !set->Allocate(textures)) return false;
    for (int i = 0; i < textures; ++i) {
        const std::span<const uint8_t> sub = loader.table.Entry(next + static_cast<uint32_t>(i));
        const uint32_t key = sub.empty() ? 0 : static_cast<uint32_t>(sub.data() - loader.data);
        RequestKeyedTextureLoads(&set->groups[i], loader.texturePath.data(), loader.entry, key,
                                 GetGnfTextureCount(sub));
    }
    return false;
}

bool PollBattleTextures(const BattleArchiveLoader& loader) {
    BattleTextureSet* set = GetTextureBank(loader.textureSet);
    if (set == nullptr) return false;
    for (uint16_t i = 0; i < set->count; ++i) {
        if (!CreatePendingTextures(&set->groups[i])) return true;
    }
    return false;
}

void NoteDamagedBattleEntry(const BattleArchiveLoader& loader, const char* why) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "%d", loader.entry);
    NoteUnusableArchiveEntry(loader.dataPath.data(), entry, why);
}

uint8_t PackageHeaderByte(const BattleArchiveLoader& loader, std::size_t n) {
    return n < loader.header.size() ? loader.header[n] : 0;
}

void ResetLoader(BattleArchiveLoader& loader) {
    loader.step = nullptr;
    ReleaseRequest(loader);
    ForgetPackage(loader);
}
