// Stand-in for the graphics loader's buffers behind model data: no GPU buffer is made yet, so meshes and skin
// palettes keep their CPU data only. Replaced by calls on the model loader's graphics loader once it exists.
#include "graphics/model_gpu_buffers.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

VertexBuffer* CreateModelVertexBuffer(ColladaLoader* /*loader*/, std::span<const uint8_t> /*bytes*/) {
    return nullptr;
}

IndexBuffer* CreateModelIndexBuffer(ColladaLoader* /*loader*/, std::span<const uint16_t> /*indices*/) {
    return nullptr;
}

UniformBuffer* CreateModelUniformBuffer(ColladaLoader* /*loader*/, uint32_t /*size*/) { return nullptr; }

void WriteModelUniformBuffer(UniformBuffer* /*buffer*/, std::span<const float> /*values*/) {}

void ReleaseModelBuffer(VertexBuffer* /*buffer*/) {}
void ReleaseModelBuffer(IndexBuffer* /*buffer*/) {}
void ReleaseModelBuffer(UniformBuffer* /*buffer*/) {}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
