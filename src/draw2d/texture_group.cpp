// Texture groups: blocking loads, the group table, release, binding and sizes.
#include "draw2d/texture_group.h"

#include "base/exe_paths.h"
#include "base/memory.h"
#include "app/files/data_file_notice.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"
#include "draw2d/texture_group_internal.h"
#include "graphics/core/archive_entry_lookup.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/texture.h"
#include "platform/fs/file_system.h"
#include "platform/os/paths.h"
#include "platform/os/regular_file.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace gfx = sce::SampleUtil::Graphics;

namespace {

// Holds pointers only: the groups belong to their holders and must stay alive until released. An
// entry's index is the slot of its group, and slot -1 stands for a group that is not in the table.
std::array<TextureGroup*, kTextureGroupTableSize> g_table{};
// While this is set, loaded groups get slot -1, so ReleaseAllTextureGroups passes them by.
bool g_registrationOff = false;

void Register(TextureGroup* group) {
    group->slot = -1;
    if (g_registrationOff) return;
    // Takes the first free entry. With a full table the group keeps slot -1 and its textures still
    // work, but its holder must release it.
    for (int n = 0; n < kTextureGroupTableSize; ++n) {
        if (g_table[static_cast<std::size_t>(n)] == nullptr) {
            g_table[static_cast<std::size_t>(n)] = group;
            group->slot = n;
            return;
        }
    }
}

// Whether the archive file can be opened at all as a plain file (a pack that is missing, or a folder or device in
// its place, keeps the file layer's fatal load).
bool ArchiveFileOpens(const char* pack) {
    char dataPath[kMaxPath] = {};
    BuildDataPath(pack, dataPath);
    std::FILE* file = plat::os::OpenRegularFileStream(plat::os::ResolvePath(dataPath));
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

namespace draw2d::internal {

EntryPresence LookUpEntry(const char* pack, const char* name) {
    if (pack == nullptr || !plat::fs::IsInitialized()) return EntryPresence::kMissing;
    // The archive is opened as a plain file only after the entry was not found, to tell a missing
    // entry from an archive that cannot be opened.
    if (gfx::Collada::Internal::ArchiveHoldsEntry(pack, name)) return EntryPresence::kPresent;
    return ArchiveFileOpens(pack) ? EntryPresence::kMissing : EntryPresence::kBrokenArchive;
}

gfx::Texture* CreateTexture(const void* data, std::size_t size) {
    gfx::Impl::GraphicsContextImpl* context = draw2d::Context();
    if (context == nullptr || data == nullptr || size == 0 || size > UINT32_MAX) return nullptr;
    gfx::Texture* texture = nullptr;
    if (context->CreateTextureFromMemory(&texture, data, static_cast<uint32_t>(size)) != 0) return nullptr;
    return texture;
}

// Sets up the array without releasing an earlier one, so the group must hold none; count must be
// positive. Every entry starts null, so an image that fails to load later reads as empty. If the
// allocation fails, count becomes 0 and later index checks refuse every index.
bool PrepareTextures(TextureGroup* group, int count) {
    group->textures = new (std::nothrow) gfx::Texture*[static_cast<std::size_t>(count)];
    if (group->textures == nullptr) {
        group->count = 0;
        return false;
    }
    std::fill_n(group->textures, count, nullptr);
    group->count = count;
    return true;
}

gfx::Texture* LoadTextureFile(const char* pack, const char* name) {
    // Only a missing entry ends here with a placeholder; a broken archive goes on to the loader.
    if (LookUpEntry(pack, name) == EntryPresence::kMissing) {
        if (pack != nullptr && plat::fs::IsInitialized()) {
            NoteUnusableDataFile(pack, gfx::Collada::Internal::ArchiveEntryProblem(pack, name));
        }
        return CreatePlaceholderTexture();
    }
    // Blocks: after each wait the load is asked for again until it returns 0.
    LoadResult result;
    while (LoadFileByName(pack, name, &result) != 0) WaitFileLoads();
    gfx::Texture* texture = CreateTexture(result.buffer, result.size);
    // Data that was read but gives no texture is reported as a damaged image; without a context
    // the image cannot be blamed, so nothing is noted.
    if (texture == nullptr && result.buffer != nullptr && draw2d::Context() != nullptr) {
        NoteUnusableDataFile(pack, "an image in it is damaged");
    }
    FreeLoadResult(&result);
    return texture;
}

}  // namespace draw2d::internal

using namespace draw2d::internal;

// ---- loads ------------------------------------------------------------------------------------------------------

namespace {

void LoadTextureGroupByFormat(const char* pack, int imageId, uint32_t key, int count, TextureGroup* group) {
    if (group == nullptr || count <= 0) return;
    // A group that still holds textures gives them (and its table entry) up first instead of losing them.
    if (group->textures != nullptr) ReleaseTextureGroup(group);
    if (!PrepareTextures(group, count)) return;
    char name[64];
    for (int n = 0; n < count; ++n) {
        // A name that cannot be formed leaves its entry null and the remaining images still load;
        // the group is registered either way.
        if (!FormatTextureImageName(name, imageId, key, count, n)) continue;
        group->textures[n] = LoadTextureFile(pack, name);
    }
    Register(group);
}

}  // namespace

// The result is 0 even when nothing was loaded, so the group's textures tell whether the load
// worked.
int LoadTextureGroup(const char* packPath, int imageId, int imageCount, TextureGroup* group) {
    LoadTextureGroupByFormat(packPath, imageId, 0, imageCount, group);
    return 0;
}

int LoadTextureGroupUnregistered(const char* packPath, int imageId, int imageCount, TextureGroup* group) {
    // The earlier value is put back instead of false, so this call inside a section with
    // registration off does not end it.
    const bool wasOff = g_registrationOff;
    g_registrationOff = true;
    LoadTextureGroupByFormat(packPath, imageId, 0, imageCount, group);
    g_registrationOff = wasOff;
    return 0;
}

int LoadTextureGroupByPointer(const char* packPath, int imageId, uint32_t key, int imageCount, TextureGroup* group) {
    LoadTextureGroupByFormat(packPath, imageId, key, imageCount, group);
    return 0;
}

int LoadTextureGroupFromMemory(const void* data, std::size_t size, TextureGroup* group) {
    if (group == nullptr || !PrepareTextures(group, 1)) return -1;
    group->textures[0] = CreateTexture(data, size);
    // Registered even when the texture could not be made, so after -1 the group may still hold an
    // array and a table entry, which ReleaseTextureGroup gives up.
    Register(group);
    return group->textures[0] != nullptr ? 0 : -1;
}

bool PrepareTextureGroup(TextureGroup* group, int count) {
    if (group == nullptr || count <= 0) return false;
    group->slot = -1;
    return draw2d::internal::PrepareTextures(group, count);
}

int LoadTextureIntoGroup(const void* data, std::size_t size, TextureGroup* group, int n) {
    if (group == nullptr || group->textures == nullptr || n < 0 || n >= group->count) return -1;
    gfx::Texture*& entry = group->textures[n];
    // The old texture goes first, so data that gives no texture leaves the entry empty, not with
    // the old image.
    sce::SampleUtil::ReleaseResource(entry);
    entry = draw2d::internal::CreateTexture(data, size);
    return entry != nullptr ? 0 : -1;
}

void SetTextureRegistrationOff() { g_registrationOff = true; }
void SetTextureRegistrationOn() { g_registrationOff = false; }

TextureGroup* GetRegisteredTextureGroup(int n) {
    return n >= 0 && n < kTextureGroupTableSize ? g_table[static_cast<std::size_t>(n)] : nullptr;
}

// Forgets the groups without releasing them; ReleaseAllTextureGroups has to run first if their
// textures are to go.
void ResetTextureGroupTable() {
    g_table.fill(nullptr);
    g_registrationOff = false;
}

// ---- release ----------------------------------------------------------------------------------------------------

void TextureGroup::ReleaseTextures(TextureGroup* group) {
    // The array pointer becomes null below, which makes a second call do nothing, but count keeps
    // its value; code that checks an index against count must check the array too.
    if (group == nullptr || group->textures == nullptr) return;
    for (int n = 0; n < group->count; ++n) sce::SampleUtil::ReleaseResource(group->textures[n]);
    delete[] group->textures;
    group->textures = nullptr;
}

int ReleaseTextureGroup(TextureGroup* group) {
    if (group == nullptr) return 0;
    TextureGroup::ReleaseTextures(group);
    if (group->slot >= 0 && group->slot < kTextureGroupTableSize &&
        g_table[static_cast<std::size_t>(group->slot)] != nullptr) {
        g_table[static_cast<std::size_t>(group->slot)] = nullptr;
    }
    // Without this a second release could clear a table entry that another group has taken since.
    group->slot = -1;
    // A group the 2D library still remembers for SelectShaderPreset is forgotten there too.
    if (KZT_GLib* glib = GetGLibInstance(); glib != nullptr && glib->boundGroup == group) glib->boundGroup = nullptr;
    return 0;
}

int ReleaseAllTextureGroups() {
    for (TextureGroup* group : g_table) {
        if (group != nullptr && group->slot >= 0) ReleaseTextureGroup(group);
    }
    return 0;
}

// ---- use --------------------------------------------------------------------------------------------------------

void TextureGroup::GetSize(const TextureGroup* group, int n, int32_t& width, int32_t& height) {
    // With two textures, n = 2 gives 1 x 1, while n = -1 or an empty entry gives 64 x 64.
    if (group == nullptr || n >= group->count) {
        width = 1;
        height = 1;
        return;
    }
    gfx::Texture* texture = group->textures != nullptr && n >= 0 ? group->textures[n] : nullptr;
    if (texture == nullptr) {
        width = 64;
        height = 64;
        return;
    }
    width = static_cast<int32_t>(texture->GetWidth());
    height = static_cast<int32_t>(texture->GetHeight());
}

namespace {

// The size of texture n as GetSize gives it; false for an index outside the group.
bool TextureSize(const TextureGroup* group, int n, int32_t& width, int32_t& height) {
    // The zeros mark an index outside the group for GetTextureWidth and GetTextureHeight, which
    // ignore the result; GetSize itself would give 1 or 64.
    width = 0;
    height = 0;
    if (group == nullptr || n < 0 || n >= group->count) return false;
    TextureGroup::GetSize(group, n, width, height);
    return true;
}

}  // namespace

int32_t GetTextureWidth(const TextureGroup* group, int n) {
    int32_t width = 0;
    int32_t height = 0;
    TextureSize(group, n, width, height);
    return width;
}

int32_t GetTextureHeight(const TextureGroup* group, int n) {
    int32_t width = 0;
    int32_t height = 0;
    TextureSize(group, n, width, height);
    return height;
}

int BindTextureGroupTexture(TextureGroup* group, int index) {
    if (group == nullptr || index < 0 || index >= group->count || group->textures == nullptr) return 0;
    gfx::Texture* texture = group->textures[index];
    int32_t width = 0;
    int32_t height = 0;
    // An empty entry still sets the extent and constants, for 64 x 64, but leaves the bound
    // texture as it is.
    TextureGroup::GetSize(group, index, width, height);
    SetTextureExtent2D(width, height);
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    GetVirtualScreenSize(screenWidth, screenHeight);
    SetVertexShaderConstants(7, screenWidth, screenHeight, static_cast<float>(width), static_cast<float>(height));
    if (texture != nullptr) draw2d::BindTexture(texture);
    return 0;
}

int SetTexture2D(TextureGroup* group, int index) {
    if (group == nullptr || index < 0 || index >= group->count) return 0;
    BindTextureGroupTexture(group, index);
    KZT_GLib* glib = GetGLib();
    // The pointer stays here until another group replaces it or ReleaseTextureGroup clears it, so
    // a bound group must be released through that and not through ReleaseTextures alone.
    glib->boundGroup = group;
    glib->boundTextureIndex = index;
    return 0;
}

int GetGnfTextureCount(std::span<const uint8_t> file) {
    // Byte 9 gives the count, so ten bytes are needed; a shorter file or one without the leading
    // GNF and space gives 0.
    if (file.size() < 10) return 0;
    if (file[0] != 'G' || file[1] != 'N' || file[2] != 'F' || file[3] != ' ') return 0;
    return file[9];
}

// ---- image files ------------------------------------------------------------------------------------------------

KZT_ImageFile::~KZT_ImageFile() { ReleaseImageSlot(); }

int KZT_ImageFile::Load(const char* packPath, int imageId, int imageCount) {
    // With a positive count, loading again first releases the images held. The loaded mark is set
    // even when images are missing, so the release still runs.
    LoadTextureGroup(packPath, imageId, imageCount, &group);
    loaded = 1;
    return 0;
}

void KZT_ImageFile::ReleaseImageSlot() {
    // Lets a release by hand be followed by the destructor's, which then does nothing.
    if (loaded == 0) return;
    ReleaseTextureGroup(&group);
    loaded = 0;
}
