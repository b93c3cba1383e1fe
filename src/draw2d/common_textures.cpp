// The start-up textures: the placeholder image, the common texture group and the five button-hint groups; and the asynchronous loads, which
// fall back on the placeholder.
#include "base/memory.h"
#include "draw2d/texture_group.h"
#include "draw2d/texture_group_internal.h"
#include "graphics/core/resource.h"
#include "platform/fs/file_system.h"

#include <algorithm>
#include <cstring>

namespace gfx = sce::SampleUtil::Graphics;
using namespace draw2d::internal;

namespace {

// The bytes are an owned copy of the packed image, so CreatePlaceholderTexture can make a fresh
// texture from them later; the group holds the textures made from them once at start-up.
struct Placeholder {
    void* bytes = nullptr;
    uint32_t size = 0;
    TextureGroup group;
};
Placeholder g_placeholder;
std::array<TextureGroup, 5> g_buttonHints{};
TextureGroup g_statusImages;

}  // namespace

// Each call makes a new texture rather than sharing one, so the group that receives it can hold it
// like a texture of its own. Null before LoadCommonTextures has filled the bytes and after
// ReleaseCommonTextures.
gfx::Texture* draw2d::internal::CreatePlaceholderTexture() {
    return g_placeholder.bytes != nullptr ? CreateTexture(g_placeholder.bytes, g_placeholder.size) : nullptr;
}

void LoadCommonTextures() {
    ResetTextureGroupTable();
    ReleaseCommonTextures();
    for (TextureGroup& group : g_buttonHints) ReleaseTextureGroup(&group);
    if (plat::fs::IsInitialized()) {
        LoadResult result;
        while (LoadFileByName(kStatusImagePack, kPlaceholderImageName, &result) != 0) WaitFileLoads();
        // An empty file still asks for one byte, because a non-null pointer is what marks the
        // placeholder as present; the recorded size stays 0.
        g_placeholder.bytes = AlignedAlloc16(result.size == 0 ? 1 : result.size);
        if (g_placeholder.bytes != nullptr) {
            std::memcpy(g_placeholder.bytes, result.buffer, result.size);
            g_placeholder.size = result.size;
        }
        FreeLoadResult(&result);
    }
    // Registration stays off for every load down to the matching call at the end, so nothing in
    // between may return early; a button-hint group that cannot be prepared is skipped with
    // continue.
    SetTextureRegistrationOff();
    if (g_placeholder.bytes != nullptr) LoadTextureGroupFromMemory(g_placeholder.bytes, g_placeholder.size, &g_placeholder.group);
    if (plat::fs::IsInitialized() && PrepareTextures(&g_statusImages, kCommonTextureImages)) {
        g_statusImages.slot = -1;
        char name[32];
        for (int n = 0; n < kCommonTextureImages; ++n) {
            if (FormatTextureImageName(name, n, 0, 1, 0)) g_statusImages.textures[n] = LoadTextureFile(kStatusImagePack, name);
        }
    }
    for (std::size_t i = 0; i < g_buttonHints.size(); ++i) {
        TextureGroup& group = g_buttonHints[i];
        const ButtonHintPack& pack = kButtonHintPacks[i];
        group.slot = -1;
        if (!PrepareTextures(&group, pack.textures)) continue;
        char name[64];
        for (int n = 0; n < pack.textures; ++n) {
            // Texture n is always the numbered name, whatever the count.
            if (FormatTextureImageName(name, 0, 0, 2, n)) group.textures[n] = LoadTextureFile(pack.path, name);
        }
    }
    SetTextureRegistrationOn();
}

// The groups are released before they are reset, since the reset drops the pointers to their
// textures. The button-hint groups are left alone; LoadCommonTextures releases those itself.
void ReleaseCommonTextures() {
    TextureGroup::ReleaseTextures(&g_statusImages);
    g_statusImages = TextureGroup{};
    TextureGroup::ReleaseTextures(&g_placeholder.group);
    g_placeholder.group = TextureGroup{};
    AlignedFree(g_placeholder.bytes);
    g_placeholder.bytes = nullptr;
    g_placeholder.size = 0;
}

TextureGroup* GetCommonTextureGroup() { return g_statusImages.count > 0 ? &g_statusImages : nullptr; }

// Families 5 and 6 share the groups of 1 and 2. Any other number, such as 0 or 7, gets group 0, so
// the result is never null.
TextureGroup* GetButtonHintGroup(int family) {
    switch (family) {
    case 1:
    case 5: return &g_buttonHints[1];
    case 2:
    case 6: return &g_buttonHints[2];
    case 3: return &g_buttonHints[3];
    case 4: return &g_buttonHints[4];
    default: return &g_buttonHints[0];
    }
}

// ---- asynchronous loads -----------------------------------------------------------------------------------------

namespace {

// Marks a load that will deliver nothing as done and empty, so that it ends as the placeholder.
void MarkEmpty(LoadResult& load) {
    load = LoadResult{};
    load.done = 1;
}

// The load results live inside the group, so it must stay where it is until CreatePendingTextures
// returns true. A count above the capacity is cut, and the file names are then built with the cut
// count.
void RequestLoads(PendingTextureGroup* group, const char* pack, int imageId, uint32_t key, int count) {
    if (group == nullptr || count <= 0) return;
    count = std::min(count, kPendingTextureCapacity);
    if (!PrepareTextures(group, count)) return;
    char name[64];
    for (int n = 0; n < count; ++n) {
        LoadResult& load = group->loads[static_cast<std::size_t>(n)];
        load = LoadResult{};
        if (!FormatTextureImageName(name, imageId, key, count, n) ||
            LookUpEntry(pack, name) == EntryPresence::kMissing || StartAsyncLoadByName(pack, name, &load) != 0) {
            MarkEmpty(load);
        }
    }
}

}  // namespace

void RequestTextureLoads(PendingTextureGroup* const* holder, const char* packPath, int imageId, int imageCount) {
    if (holder != nullptr) RequestLoads(*holder, packPath, imageId, 0, imageCount);
}

void RequestKeyedTextureLoads(PendingTextureGroup* group, const char* packPath, int imageId, uint32_t key,
                              int imageCount) {
    RequestLoads(group, packPath, imageId, key, imageCount);
}

// Polls without waiting: it stops at the first unfinished load, returns false and is called again
// later. With three loads and the second unfinished, texture 0 is made and its buffer freed; the
// next call passes over it, because its buffer is null and its texture set, and goes on with
// texture 1.
bool CreatePendingTextures(PendingTextureGroup* group) {
    if (group == nullptr || group->textures == nullptr) return true;
    const int count = std::min(group->count, kPendingTextureCapacity);
    for (int n = 0; n < count; ++n) {
        LoadResult& load = group->loads[static_cast<std::size_t>(n)];
        if (load.done == 0) return false;
        if (load.buffer != nullptr) {
            if (group->textures[n] == nullptr) group->textures[n] = CreateTexture(load.buffer, load.size);
            group->slot = -1;
            FreeLoadResult(&load);
            load.buffer = nullptr;
        } else if (group->textures[n] == nullptr) {
            group->textures[n] = CreatePlaceholderTexture();
        }
    }
    return true;
}
