// Texture groups: the images of one archive entry ("ID%05d.DDS", or "ID%05d_%03d.DDS" for numbered images) held
// together and registered in the 2D layer's group table, so that the soft reset can release them all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct TextureGroup {
    int32_t imageCount = 0;  // images loaded (0: nothing)
    void* textures = nullptr;
};

// Load failures end the program through the file layer.
int LoadTextureGroup(const char* packPath, int imageId, int imageCount, TextureGroup* group);
// One texture from image data in memory; 0 on success.
int LoadTextureGroupFromMemory(const void* data, std::size_t size, TextureGroup* group);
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

// The name of image n of a group of `count` images of an id: "ID%05d.DDS" for fewer than 2, else "ID%05d_%03d.DDS".
// False when `out` is too small.
bool FormatTextureImageName(std::span<char> out, int imageId, int count, int n);

// Start-up, once the graphics context exists: the placeholder "DUMMY.DDS" of "Data\\StatusImage\\FM00.cpk" and the
// button-hint pack of the active input-device family. Load failures end the program through the file layer.
void LoadCommonTextures();
// Releases the common textures (status images, button hints, placeholder) loaded at start-up.
void ReleaseCommonTextures();
// Binds a texture of the group to the 2D pipeline.
int BindTextureGroupTexture(TextureGroup* group, int index);
