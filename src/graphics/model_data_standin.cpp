// Stand-in for loaded model data: nothing converts a document into runtime model data yet, so every load is
// refused (-1) and the loader hands nothing out. Replaced by the model-data build.
#include "graphics/model_data.h"

namespace sce::SampleUtil::Graphics::Collada {

ColladaData::~ColladaData() = default;

namespace Internal {

ColladaDataImpl::ColladaDataImpl() = default;
ColladaDataImpl::~ColladaDataImpl() = default;

int32_t ColladaDataImpl::LoadDocument(ColladaDataImpl* /*data*/, const char* path, ColladaLoader* loader,
                                      float /*frameStep*/) {
    if (path == nullptr || loader == nullptr) return -3;
    return -1;
}

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
