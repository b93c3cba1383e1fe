// What the texture-group sources share: entry look-up, texture creation and the placeholder.
#pragma once
#include <cstddef>

struct TextureGroup;

namespace sce::SampleUtil::Graphics {
class Texture;
}

namespace draw2d::internal {

enum class EntryPresence { kPresent, kMissing, kBrokenArchive };
// Whether the pack holds the entry; a pack that cannot be opened is kBrokenArchive (its load ends the program
// through the file layer). Without the file layer every entry is missing.
EntryPresence LookUpEntry(const char* pack, const char* name);
// A texture from image bytes; null without a graphics context or when the bytes make no texture.
sce::SampleUtil::Graphics::Texture* CreateTexture(const void* data, std::size_t size);
// A texture made from the placeholder's bytes; null before LoadCommonTextures.
sce::SampleUtil::Graphics::Texture* CreatePlaceholderTexture();
// Gives the group count null entries; false (count 0, no array) when the array cannot be had.
bool PrepareTextures(TextureGroup* group, int count);
// The entry as a texture: the placeholder when the pack does not hold it.
sce::SampleUtil::Graphics::Texture* LoadTextureFile(const char* pack, const char* name);

}  // namespace draw2d::internal

// Empties the group table and clears the registration-off flag (start-up and tests).
void ResetTextureGroupTable();
