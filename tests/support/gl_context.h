// The one GL context of a test program: the hidden main window (SDL's offscreen driver under CTest, EGL on Mesa)
// and the GPU device over it, made on first use and kept until the program ends, so tests stay fast.
#pragma once

namespace plat::gpu {
class Device;
}

namespace testsupport {

// The shared device, or null when no GL context could be made (the reason is printed once).
plat::gpu::Device* SharedGpuDevice();

}  // namespace testsupport
