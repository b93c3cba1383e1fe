// The one GL context of a test program: the hidden main window (SDL's offscreen driver under CTest, EGL on Mesa)
// and the GPU device over it, made on first use and kept until the program ends, so tests stay fast.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::gpu {
class Device;
}

namespace testsupport {

// The shared device, or null when no GL context could be made (the reason is printed once).
plat::gpu::Device* SharedGpuDevice();

// GLSL 330 of a pass-through colour pipeline: inputs POSITION (clip space) and COLOR, the colour out.
extern const char* const kColorVertexGlsl;
extern const char* const kColorFragmentGlsl;

// RGBA8 pixels drawn as text, one character a pixel and one line a row: R, G, B and W for full red, green, blue and
// white, '.' for black, '?' for anything else (alpha is not looked at).
std::string PixelPicture(const uint8_t* rgba, std::size_t pixelCount, uint32_t width);

}  // namespace testsupport
