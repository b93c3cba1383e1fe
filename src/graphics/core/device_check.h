// The checks a new graphics device must pass, with the fatal messages of the ones that fail.
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics {

inline constexpr char kDeviceFailureMessage[] =
    "OpenGL Error: failed to create an OpenGL 3.3 context (no display, or no GL driver for it)!\n"
    "Please start the game on a desktop display and install the latest GL drivers (Mesa or your GPU maker's)!";
inline constexpr char kBufferFormatFailureMessage[] =
    "OpenGL Error: the GL driver does not support the RGBA8 buffer format!";
inline constexpr char kDepthFormatFailureMessage[] =
    "OpenGL Error: the GL driver does not support the 24-bit depth, 8-bit stencil buffer format!";

// The outcome of one format query: whether it succeeded and the support bits it reported.
struct FormatQuery {
    bool succeeded = false;
    uint32_t support = 0;
};

// The message of the first failed check, or null when all pass: a device (a GL context of the required level) was
// created; RGBA8 can be a 2D texture or a render target; D24S8 can be a depth-stencil surface.
const char* DeviceCheckFailure(bool deviceCreated, FormatQuery rgba8, FormatQuery depth24Stencil8);

}  // namespace sce::SampleUtil::Graphics
