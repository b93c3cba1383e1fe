// The 2D layer on the offscreen GL context, for the benchmarks that draw through the real path: a data folder whose
// shader pack holds the 2D programs, a 1280 x 720 graphics context given to the layer, and the 2D library.
#pragma once
#include "base/exe_paths.h"
#include "base/memory.h"
#include "app/files/file_loader.h"
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "contentkit/archive_writer.h"
#include "contentkit/shader_2d_sources.h"
#include "draw2d/glib.h"
#include "graphics/core/graphics_context.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The context, made once for the program; null when there is no offscreen GL context or the shader pack could not
// be written.
inline sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* StartOffscreen2D() {
    namespace gfx = sce::SampleUtil::Graphics;
    static gfx::Impl::GraphicsContextImpl* const context = []() -> gfx::Impl::GraphicsContextImpl* {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A folder of this process: two benchmark programs run at once write their packs apart.
        char pattern[] = "/tmp/dun_bench_draw2d_XXXXXX";
        const char* folder = mkdtemp(pattern);
        if (folder == nullptr) return nullptr;
        const std::filesystem::path dir(folder);
        std::filesystem::create_directories(dir / "data/shaders");
        contentkit::ArchiveWriter pack;
        contentkit::AddShader2dEntries(pack);
        std::string error;
        if (!pack.WriteFile((dir / "data/shaders/shaders.cpk").string(), error)) return nullptr;
        setenv("DUN_DATA_DIR", dir.c_str(), 1);
        GetExeDirectory();
        InitAllocationRegistry();
        InitFileSystem();
        auto* made = new gfx::Impl::GraphicsContextImpl();
        if (made->InitGraphicsDevice(1280, 720) != 0 || made->ResizeFrameBuffer(1280, 720, nullptr) != 0) {
            return nullptr;
        }
        SetGraphicsContextOverride(made);
        GetGameOptions().clientWidth = 1280;
        GetGameOptions().clientHeight = 720;
        CreateGLibInstance();
        return made;
    }();
    return context;
}
