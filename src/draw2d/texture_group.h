// Texture groups: the images of one archive entry ("ID%05d.DDS", or "ID%05d_%03d.DDS" for numbered images) held
// together and registered in the 2D layer's group table, so that the soft reset can release them all.
#pragma once
#include <cstddef>
#include <cstdint>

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
// Start-up, once the graphics context exists: the placeholder "DUMMY.DDS" of "Data\\StatusImage\\FM00.cpk" and the
// button-hint pack of the active input-device family. Load failures end the program through the file layer.
void LoadCommonTextures();
// Releases the common textures (status images, button hints, placeholder) loaded at start-up.
void ReleaseCommonTextures();
// Binds a texture of the group to the 2D pipeline.
int BindTextureGroupTexture(TextureGroup* group, int index);
