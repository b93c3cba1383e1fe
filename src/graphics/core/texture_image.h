// Textures made from image files (BMP, TGA, DDS) in memory or on disk.
#pragma once
#include <cstdint>
#include <cstdlib>

namespace sce::SampleUtil::Graphics {

class GraphicsLoader;

namespace Impl {
class TextureImpl;
}

// Decodes an image into a constructed texture: 0 on success, -3 for null data, or the decoder's negative code. A
// texture that cannot be given storage and pixels is a failure too: -7 for a block-compressed DDS (its pixels
// cannot be copied), -1 when the device refuses the storage (a DDS with several mip levels asks for a dynamic
// texture with more than one) or it cannot be mapped, -8 without memory, or the sampler's or the row copy's code.
// Each image that is not a TGA first logs the TGA check's diagnostic lines (platform/os/log_sink.h).
int32_t CreateTextureFromImage(Impl::TextureImpl* texture, GraphicsLoader* loader, const void* data, uint32_t size);

// Reads the file whole and decodes it; -1 when it cannot be read. A failure to decode it logs the path and the
// code on standard error.
int32_t LoadTextureFile(Impl::TextureImpl* texture, GraphicsLoader* loader, const char* path);

// The whole file in a new heap buffer (free it with std::free), or null when it cannot be opened or read. The path
// may be written the system's way ('\' separators, any letter case).
void* ReadWholeFile(const char* path, uint64_t* size);

}  // namespace sce::SampleUtil::Graphics
