// SectionStream's loading: a blocking load of the named entry through the file-loading layer, whose failures are
// fatal there. When the layer returns without a buffer, the stream holds nothing and every read yields nothing.
#include "graphics/model/model_section_stream.h"

#include "app/files/file_loader.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

bool SectionStream::Open(const char* archivePath, const std::string& entryName) {
    Close();
    LoadResult result;
    LoadFileByName(archivePath, entryName.c_str(), &result);
    if (result.buffer == nullptr) return false;
    loaded_ = result.buffer;
    bytes_ = std::span<const uint8_t>(result.buffer, result.size);
    return true;
}

void SectionStream::Close() {
    if (loaded_ != nullptr) {
        LoadResult result;
        result.buffer = static_cast<uint8_t*>(loaded_);
        FreeLoadResult(&result);
    }
    loaded_ = nullptr;
    bytes_ = {};
    position_ = 0;
    failed_ = false;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
