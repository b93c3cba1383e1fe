/*
 * Creates one 64 x 64 window and GPU device on first request and shares them for the rest of the
 * program. Also holds pass-through colour shaders and a helper that draws pixels as letters.
 */
#include "support/gl_context.h"

#include "platform/gpu/device.h"
#include "platform/window/window.h"

#include <cstdio>
#include <memory>

namespace testsupport {

namespace {

struct SharedGl {
    std::unique_ptr<plat::gpu::Device> device;
    bool tried = false;
    bool ownsWindow = false;
    ~SharedGl() {
        // The device goes first, while the window it was created on still exists.
        device.reset();
        if (ownsWindow) plat::window::DestroyMainWindow();
    }
};

SharedGl gSharedGl;

}  // namespace

const char* const kColorVertexGlsl = R"(#version 330
in vec4 POSITION;
in vec4 COLOR;
out vec4 vColor;
void main() { gl_Position = POSITION; vColor = COLOR; }
)";

const char* const kColorFragmentGlsl = R"(#version 330
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor; }
)";

std::string PixelPicture(const uint8_t* rgba, std::size_t pixelCount, uint32_t width) {
    std::string out;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const uint8_t* p = rgba + i * 4;
        // Stays for any colour without an exact match, such as 254, 0, 0. Alpha is ignored.
        char c = '?';
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) c = '.';
        if (p[0] == 255 && p[1] == 0 && p[2] == 0) c = 'R';
        if (p[0] == 0 && p[1] == 255 && p[2] == 0) c = 'G';
        if (p[0] == 0 && p[1] == 0 && p[2] == 255) c = 'B';
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) c = 'W';
        out += c;
        // Four pixels at width 2 give two lines; width 0 gives one unbroken line.
        if (width != 0 && (i + 1) % width == 0) out += '\n';
    }
    return out;
}

plat::gpu::Device* SharedGpuDevice() {
    if (gSharedGl.tried) return gSharedGl.device.get();
    // Set before the attempt, so a failure is remembered and later calls return null without
    // retrying.
    gSharedGl.tried = true;
    if (!plat::window::CreateMainWindow("test", 64, 64)) {
        std::fprintf(stderr, "no GL window: %s\n", plat::window::LastError());
        return nullptr;
    }
    // Recorded before the device is made, so the window is destroyed at exit even if that step
    // fails.
    gSharedGl.ownsWindow = true;
    if (plat::gpu::Device::Create(gSharedGl.device) != plat::gpu::kOk) {
        std::fprintf(stderr, "the GL context is not usable (needs 3.3 core with clip control)\n");
    }
    return gSharedGl.device.get();
}

}  // namespace testsupport
