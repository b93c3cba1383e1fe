// What the GL driver tells of the graphics adapter behind the current context: its PCI vendor and device ids and
// its dedicated video memory, each where the driver tells it.
#pragma once
#include <cstdint>
#include <optional>

namespace plat::gpu {

struct AdapterReport {
    uint32_t vendorId = 0;  // PCI vendor id; 0 when unknown
    uint32_t deviceId = 0;  // PCI device id; 0 when unknown
    std::optional<uint64_t> dedicatedMemory;  // bytes
    // Where the memory came from: "GL_NVX_gpu_memory_info", "GLX_MESA_query_renderer", "GL_ATI_meminfo" (the free
    // texture memory, the nearest it tells), or "none".
    const char* memorySource = "none";
};

// Asks the current GL context; an empty report without one.
AdapterReport QueryAdapter();

}  // namespace plat::gpu
