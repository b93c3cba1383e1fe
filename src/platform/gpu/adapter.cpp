/*
 * Builds a report on the graphics adapter by asking several driver interfaces in turn. The vendor
 * string gives a first vendor id, which the GLX renderer query replaces when it answers. Dedicated
 * memory comes from the first source that gives a positive value: GLX, then the NVX extension,
 * then the ATI one. A GL context must be current, or the report stays empty.
 */
#include "platform/gpu/adapter.h"

#include <epoxy/gl.h>

#include <cstring>
#include <dlfcn.h>

namespace plat::gpu {

namespace {

constexpr GLenum kNvxDedicatedVideoMemoryKb = 0x9047;  // GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;       // GL_TEXTURE_FREE_MEMORY_ATI

// The PCI vendor named by GL_VENDOR, for drivers that give no id.
uint32_t VendorFromName(const char* vendor) {
    if (vendor == nullptr) return 0;
    // NVIDIA is tested first because a vendor string with "CORPORATION" in capitals also contains
    // "ATI".
    if (std::strstr(vendor, "NVIDIA") != nullptr) return 0x10DE;
    if (std::strstr(vendor, "AMD") != nullptr || std::strstr(vendor, "ATI") != nullptr) return 0x1002;
    if (std::strstr(vendor, "Intel") != nullptr) return 0x8086;
    return 0;
}

// GLX_MESA_query_renderer, reached through the GLX library the window's context already loaded (it is never loaded
// here, and no X11 header is needed for three calls).
constexpr int kGlxRendererVendorId = 0x8183;
constexpr int kGlxRendererDeviceId = 0x8184;
constexpr int kGlxRendererVideoMemory = 0x8187;  // MiB

using QueryRendererInteger = int (*)(int attribute, unsigned int* value);

QueryRendererInteger GlxRendererQuery() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, and that handle
    // still counts as a reference to be closed.
    void* glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (glx == nullptr) glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (glx == nullptr) return nullptr;
    using GetCurrent = void* (*)();
    using GetProcAddress = void* (*)(const unsigned char*);
    using QueryExtensions = const char* (*)(void* display, int screen);
    const auto currentContext = reinterpret_cast<GetCurrent>(dlsym(glx, "glXGetCurrentContext"));
    const auto currentDisplay = reinterpret_cast<GetCurrent>(dlsym(glx, "glXGetCurrentDisplay"));
    const auto extensions = reinterpret_cast<QueryExtensions>(dlsym(glx, "glXQueryExtensionsString"));
    const auto procAddress = reinterpret_cast<GetProcAddress>(dlsym(glx, "glXGetProcAddressARB"));
    QueryRendererInteger query = nullptr;
    // Without a current GLX context, as under EGL, the result stays null and the caller uses its
    // other sources.
    if (currentContext != nullptr && currentDisplay != nullptr && extensions != nullptr && procAddress != nullptr &&
        currentContext() != nullptr && currentDisplay() != nullptr) {
        const char* list = extensions(currentDisplay(), 0);
        // The extension list decides, since glXGetProcAddressARB may return a non-null pointer for
        // a function the driver does not support.
        if (list != nullptr && std::strstr(list, "GLX_MESA_query_renderer") != nullptr) {
            query = reinterpret_cast<QueryRendererInteger>(
                procAddress(reinterpret_cast<const unsigned char*>("glXQueryCurrentRendererIntegerMESA")));
        }
    }
    dlclose(glx);  // drops only the reference taken here; the window's context keeps the library loaded
    return query;
}

}  // namespace

AdapterReport QueryAdapter() {
    AdapterReport report;
    const GLubyte* vendor = glGetString(GL_VENDOR);
    if (vendor == nullptr) return report;
    report.vendorId = VendorFromName(reinterpret_cast<const char*>(vendor));

    if (const QueryRendererInteger query = GlxRendererQuery()) {
        unsigned int value = 0;
        if (query(kGlxRendererVendorId, &value) != 0) report.vendorId = value;
        if (query(kGlxRendererDeviceId, &value) != 0) report.deviceId = value;
        if (query(kGlxRendererVideoMemory, &value) != 0 && value > 0) {
            // Widened before multiplying: 4096 MiB is 4294967296 bytes, one more than 32 bits can
            // hold.
            report.dedicatedMemory = uint64_t{value} * 1024 * 1024;
            report.memorySource = "GLX_MESA_query_renderer";
        }
    }
    if (!report.dedicatedMemory && epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(kNvxDedicatedVideoMemoryKb, &kb);
        if (kb > 0) {
            // The driver answers in KiB, so 8388608 becomes 8589934592 bytes.
            report.dedicatedMemory = uint64_t(kb) * 1024;
            report.memorySource = "GL_NVX_gpu_memory_info";
        }
    }
    if (!report.dedicatedMemory && epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // This query writes four integers, so the array needs all four even though only the first,
        // the total free memory, is used.
        GLint free[4] = {};
        glGetIntegerv(kAtiTextureFreeMemory, free);
        if (free[0] > 0) {
            report.dedicatedMemory = uint64_t(free[0]) * 1024;
            report.memorySource = "GL_ATI_meminfo";
        }
    }
    // Drains the errors these queries may have raised, so that a later check does not take them
    // for its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    return report;
}

}  // namespace plat::gpu
