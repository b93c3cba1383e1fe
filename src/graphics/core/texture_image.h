// Textures made from image files (BMP, TGA, DDS) in memory or on disk.
#pragma once
#include <cstdint>
#include <cstdlib>

namespace sce::SampleUtil::Graphics {

class GraphicsLoader;

namespace Impl {
class TextureImpl;
}

// Decodes an image into a constructed texture: 0 on success, -3 for null data, or the decoder's negative code.
// A failure after the header (storage or sampler creation) still returns 0, with a texture that has no storage or
// no pixels. Each image that is not a TGA first prints the TGA check's diagnostic lines.
int32_t CreateTextureFromImage(Impl::TextureImpl* texture, GraphicsLoader* loader, const void* data, uint32_t size);

// Reads the file whole and decodes it; -1 when it cannot be read.
int32_t LoadTextureFile(Impl::TextureImpl* texture, GraphicsLoader* loader, const char* path);

// The whole file in a new heap buffer (free it with std::free), or null when it cannot be opened or read. The path
// may be written the system's way ('\' separators, any letter case).
void* ReadWholeFile(const char* path, uint64_t* size);

}  // namespace sce::SampleUtil::Graphics
