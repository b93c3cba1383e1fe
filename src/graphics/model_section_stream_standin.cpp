// Stand-in for the file loader behind SectionStream::Open: nothing is loaded yet, so every model load reports its
// sections as missing. Replaced by a blocking load of the named entry once the file loader exists.
#include "graphics/model_section_stream.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

bool SectionStream::Open(const char* /*archivePath*/, const std::string& /*entryName*/) {
    Close();
    return false;
}

void SectionStream::Close() {
    loaded_ = nullptr;
    bytes_ = {};
    position_ = 0;
    failed_ = false;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
