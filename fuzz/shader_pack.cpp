// The shader pack: the fuzzed bytes as "data\shaders\shaders.cpk" in a data folder held in memory, read by the
// model loader's preload of the built-in shaders (each entry looked up first, then loaded through the file layer),
// and every entry that loaded compiled as its stage on a real GL context. A pack the data key does not open is not
// handed over: the file layer ends the program on it, as on every load failure.
#include "base/exe_paths.h"
#include "base/memory.h"
#include "app/files/file_loader.h"
#include "graphics/model/collada_loader.h"
#include "graphics/shaders/program.h"
#include "support/data_key_image.h"
#include "support/fuzz_graphics.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace internal = sce::SampleUtil::Graphics::Collada::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("DUN_DATA_DIR", fuzzsupport::ScratchFolder().c_str(), 1);
        GetExeDirectory();
        InitAllocationRegistry();
        return true;
    }();
    fuzzsupport::SilenceDiagnostics();
    sce::SampleUtil::Graphics::GraphicsLoader* loader = fuzzsupport::FuzzGraphicsLoader();
    if (!ready || loader == nullptr || !fuzzsupport::DataKeyOpensImage({data, size})) return 0;
    if (!fuzzsupport::WriteScratchFile("data/shaders/shaders.cpk", data, size)) return 0;
    InitFileSystem();  // a fresh layer binds the pack anew
    internal::PreloadBuiltinShaders();
    for (int i = 0; i < internal::kBuiltinShaderCount / 2; ++i) {
        sce::SampleUtil::ReleaseResource(internal::CreateBuiltinVertexProgram(loader, i));
        sce::SampleUtil::ReleaseResource(internal::CreateBuiltinFragmentProgram(loader, i));
    }
    internal::ResetBuiltinShaders();
    ShutdownFileSystem();
    return 0;
}
