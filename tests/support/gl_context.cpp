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
    ~SharedGl() {
        device.reset();
        plat::window::DestroyMainWindow();
    }
};

SharedGl gSharedGl;

}  // namespace

plat::gpu::Device* SharedGpuDevice() {
    if (!gSharedGl.tried) {
        gSharedGl.tried = true;
        if (!plat::window::CreateMainWindow("test", 64, 64)) {
            std::fprintf(stderr, "no GL window: %s\n", plat::window::LastError());
        } else if (plat::gpu::Device::Create(gSharedGl.device) != plat::gpu::kOk) {
            std::fprintf(stderr, "the GL context is not usable (needs 3.3 core with clip control)\n");
        }
    }
    return gSharedGl.device.get();
}

}  // namespace testsupport
