// Texture groups: the images of one image id, loaded from a pack whose entries are named after the id and a running
// number, and registered in a process-wide table of 1024 entries so that the resets can release them all at once
// (or kept unregistered by their owner). A file the pack does not hold becomes the placeholder image "DUMMY.DDS",
// loaded at start-up together with the button-hint icon sets of the five controller families.
#pragma once
#include "app/files/file_loader.h"
#include "base/kzt_object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sce::SampleUtil::Graphics {
class Texture;
}

struct TextureGroup {
    // One texture per file; an entry is null only when its texture could not be created.
    sce::SampleUtil::Graphics::Texture** textures = nullptr;
    int32_t count = 0;
    int32_t slot = -1;  // index in the group table, -1 when unregistered

    // Destroys each texture and frees the array; the count and slot stay.
    static void ReleaseTextures(TextureGroup* group);
    // 1 x 1 for n >= count; the texture's size when the entry exists; 64 x 64 when the array or entry is null.
    static void GetSize(const TextureGroup* group, int n, int32_t& width, int32_t& height);
};

// A group that loads asynchronously: one pending load per texture, room for 64.
inline constexpr int kPendingTextureCapacity = 64;
struct PendingTextureGroup : TextureGroup {
    std::array<LoadResult, kPendingTextureCapacity> loads{};
};

inline constexpr int kTextureGroupTableSize = 1024;

// Blocking loads. Plain names, registered; the same unregistered; key names ("ID%05d_PTR%08llx..."); the common
// core. A count of 0 or below leaves the group as it was. A failing archive ends the program through the file
// layer.
int LoadTextureGroup(const char* packPath, int imageId, int imageCount, TextureGroup* group);
int LoadTextureGroupUnregistered(const char* packPath, int imageId, int imageCount, TextureGroup* group);
int LoadTextureGroupByPointer(const char* packPath, int imageId, uint32_t key, int imageCount, TextureGroup* group);
// One texture from image bytes in memory (DDS, BMP or TGA); registered unless registration is off. 0 when the
// texture was made.
int LoadTextureGroupFromMemory(const void* data, std::size_t size, TextureGroup* group);
// A group of `count` entries, every one null and made later one at a time (LoadTextureIntoGroup), for images whose
// parts are made as they are first used; never registered. False when the entries cannot be had.
bool PrepareTextureGroup(TextureGroup* group, int count);
// Entry n of a prepared group from image bytes in memory, as LoadTextureGroupFromMemory makes one (an entry made
// before is released first). 0 when the texture was made.
int LoadTextureIntoGroup(const void* data, std::size_t size, TextureGroup* group, int n);

// Asynchronous loads: the count (at most 64) is set, every entry is null, and one load per file is queued into the
// group's pending loads. A load that cannot be queued, or that delivers nothing, ends as the placeholder.
void RequestTextureLoads(PendingTextureGroup* const* holder, const char* packPath, int imageId, int imageCount);
void RequestKeyedTextureLoads(PendingTextureGroup* group, const char* packPath, int imageId, uint32_t key,
                              int imageCount);
// True once every pending load has become a texture (also for null); polled once per frame.
bool CreatePendingTextures(PendingTextureGroup* group);

void SetTextureRegistrationOff();
void SetTextureRegistrationOn();
// The table entry n (null when free or out of range).
TextureGroup* GetRegisteredTextureGroup(int n);

// Null allowed. Returns 0.
int ReleaseTextureGroup(TextureGroup* group);
int ReleaseAllTextureGroups();

// The status-image pack with the placeholder image that stands in for any image that cannot be read.
inline constexpr const char* kStatusImagePack = "Data\\StatusImage\\FM00.cpk";
inline constexpr const char* kPlaceholderImageName = "DUMMY.DDS";

// The button-hint packs of the controller families (PC, PS4, Xbox, Steam, Switch): texture n of a pack is
// "ID00000_%03d.DDS".
struct ButtonHintPack {
    const char* path;
    int textures;
};
inline constexpr ButtonHintPack kButtonHintPacks[] = {
    {"Data\\KZTDATA\\COMMON\\ButtonHintsPC.cpk", 7},    {"Data\\KZTDATA\\COMMON\\ButtonHintsPS4.cpk", 19},
    {"Data\\KZTDATA\\COMMON\\ButtonHintsXBOX.cpk", 19}, {"Data\\KZTDATA\\COMMON\\ButtonHintsSTEAM.cpk", 18},
    {"Data\\KZTDATA\\COMMON\\ButtonHintsSWITCH.cpk", 19},
};
// The button-hint group of an input-device family: 1 and 5 PS4, 2 and 6 Xbox, 3 Steam, 4 Switch, any other PC.
TextureGroup* GetButtonHintGroup(int family);

// The name of image n of a group of `count` images of an id: "ID%05d.DDS" for fewer than 2, else "ID%05d_%03d.DDS";
// with a key not 0, "ID%05d_PTR%08llx.DDS" or "ID%05d_PTR%08llx_%03d.DDS". False when `out` is too small.
bool FormatTextureImageName(std::span<char> out, int imageId, int count, int n);
bool FormatTextureImageName(std::span<char> out, int imageId, uint32_t key, int count, int n);

// Start-up, once the graphics context exists: the placeholder "DUMMY.DDS" of "Data\\StatusImage\\FM00.cpk", the
// common texture group (texture n = image "ID%05d.DDS" of id n of the same pack, n = 0..9; a missing image takes the
// placeholder) and the five button-hint groups, all unregistered. A missing placeholder ends the program through the
// file layer.
void LoadCommonTextures();
// Releases the placeholder (its texture and bytes) and the common texture group; the button-hint groups stay.
void ReleaseCommonTextures();

inline constexpr int kCommonTextureImages = 10;
inline constexpr int kCommonShadowImage = 9;  // the map pieces' shadow
// The common texture group; null before LoadCommonTextures and after ReleaseCommonTextures.
TextureGroup* GetCommonTextureGroup();

// Binds texture n of the group to the 2D pipeline and records its size for the pixel-space program; n outside
// the group binds nothing.
int BindTextureGroupTexture(TextureGroup* group, int index);
// The same, remembering the group and index in the 2D library (SelectShaderPreset reads them).
int SetTexture2D(TextureGroup* group, int index);
// The size of texture n (0 for an index outside the group); a null entry answers as GetSize does.
int32_t GetTextureWidth(const TextureGroup* group, int n);
int32_t GetTextureHeight(const TextureGroup* group, int n);

// Byte 9 of a file that begins with "GNF "; 0 for any other file (DDS included) and for fewer than 10 bytes.
int GetGnfTextureCount(std::span<const uint8_t> file);

// An image sheet of the skins and the prologue: a group with room for 64 pending loads and a loaded flag.
class KZT_ImageFile : public KZT_Object {
public:
    KZT_ImageFile() = default;
    KZT_ImageFile(const KZT_ImageFile&) = delete;
    KZT_ImageFile& operator=(const KZT_ImageFile&) = delete;
    ~KZT_ImageFile() override;
    int Load(const char* packPath, int imageId, int imageCount);
    void ReleaseImageSlot();

    PendingTextureGroup group;
    uint8_t loaded = 0;
};
