// A loaded model (ColladaData): the runtime form of one model document. The model loader creates an empty
// ColladaDataImpl and asks it to load itself from a path; the caller of the load owns the result and gives it back
// with ReleaseResource.
#pragma once
#include "graphics/resource.h"

#include <cstdint>

namespace sce::SampleUtil::Graphics::Collada {

class ColladaLoader;

class ColladaData : public Resource {
public:
    ~ColladaData() override;
};

namespace Internal {

class ColladaDataImpl : public ColladaData, public SampleUtil::Impl::ResourceImpl {
public:
    ColladaDataImpl();
    ~ColladaDataImpl() override;
    const char* GetTypeName() const override { return "Graphics::Collada::ColladaData"; }

    // Reads the model's section files and converts them. 0, -3 when path or loader is null, else the failing
    // build's result (the caller then destroys the data).
    static int32_t LoadDocument(ColladaDataImpl* data, const char* path, ColladaLoader* loader, float frameStep);
};

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
