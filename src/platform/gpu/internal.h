// Helpers shared by the GPU layer's files. Internal to the layer.
#pragma once
#include "platform/gpu/types.h"

#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#define DUN_GPU_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUN_GPU_LEAK_CHECKED 1
#endif
#endif
#if defined(DUN_GPU_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace plat::gpu::internal {

// Texture unit used only to create, fill and read textures, so that creation never disturbs the units a draw uses.
// Every GL 3.3 context has at least 48 combined units.
inline constexpr GLuint kScratchTextureUnit = 47;

// Uniform-buffer binding points and texture units of the two stages: the vertex stage's uniform slots come first,
// the fragment stage's follow; fragment texture units are GL units 0-15, vertex texture units GL units 16-31.
inline GLuint UniformBindingPoint(Stage stage, uint32_t slot) {
    return stage == Stage::Vertex ? slot : kUniformSlotsPerStage + slot;
}
inline GLuint TextureUnit(Stage stage, uint32_t unit) {
    return stage == Stage::Fragment ? unit : kTextureUnitsPerStage + unit;
}

// Binds a texture on the scratch unit.
inline void BindScratchTexture(GLenum target, GLuint name) {
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(target, name);
}

// GL errors raised since the last call are dropped; true when there were any.
inline bool TakeGlErrors() {
    bool any = false;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) any = true;
    return any;
}

// Brackets the calls that make the driver compile code (draws and blits). A software driver keeps some of its
// allocations reachable only from generated code, where the leak checker of sanitizer builds cannot see them;
// inside the scope they are not reported. Does nothing in other builds.
class DriverCodeScope {
public:
#if defined(DUN_GPU_LEAK_CHECKED)
    DriverCodeScope() { __lsan_disable(); }
    ~DriverCodeScope() { __lsan_enable(); }
#else
    DriverCodeScope() = default;
    ~DriverCodeScope() {}  // user-provided, so a scope object is never "unused"
#endif
    DriverCodeScope(const DriverCodeScope&) = delete;
    DriverCodeScope& operator=(const DriverCodeScope&) = delete;
};

}  // namespace plat::gpu::internal
