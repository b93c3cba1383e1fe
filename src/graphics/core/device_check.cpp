/*
 * Decides from values alone, without touching the GPU, which startup failure to report.
 */
#include "graphics/core/device_check.h"

#include "platform/gpu/types.h"

namespace sce::SampleUtil::Graphics {

const char* DeviceCheckFailure(bool deviceCreated, FormatQuery rgba8, FormatQuery depth24Stencil8) {
    // Must stay first: without a device both queries keep their failed defaults and a format would
    // be blamed.
    if (!deviceCreated) return kDeviceFailureMessage;
    if (!rgba8.succeeded ||
        (rgba8.support & (plat::gpu::support::kTexture2d | plat::gpu::support::kRenderTarget)) == 0) {
        return kBufferFormatFailureMessage;
    }
    if (!depth24Stencil8.succeeded || (depth24Stencil8.support & plat::gpu::support::kDepthStencil) == 0) {
        return kDepthFormatFailureMessage;
    }
    return nullptr;
}

}  // namespace sce::SampleUtil::Graphics
