/*
 * Collects nine Lua sources and packs them into one archive, which then goes to WriteDemoArchive.
 * The index i ties everything together: the same row of kPreloadedChunks names both the file to
 * look for and the archive entry, and the source sits at that position in the array.
 */
#include "contentkit/lua_chunk_pack_writer.h"

#include "data/providers/preloaded_scripts.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <system_error>

namespace contentkit {

namespace {

// The file of `name` in `folder`, letter case ignored; empty when none.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder, const std::string& name) {
    // With the error code, a folder that cannot be opened gives an empty loop and counts as no
    // match.
    std::error_code code;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, code)) {
        if (entry.is_regular_file() && strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) {
            return entry.path();
        }
    }
    return {};
}

}  // namespace

ArchiveWriter BuildLuaChunkPack(const std::array<std::string, 9>& sources) {
    ArchiveWriter archive;
    for (int32_t i = 0; i < kPreloadedChunkCount; ++i) {
        // The text goes in byte for byte, with no ending zero added.
        archive.AddWithIndex(i, kPreloadedChunks[i].chunkName,
                             std::vector<uint8_t>(sources[i].begin(), sources[i].end()));
    }
    return archive;
}

bool ReadDemoLuaChunkSources(const std::string& demoSourceDir, std::array<std::string, 9>& sources,
                             std::string& error) {
    namespace fs = std::filesystem;
    for (int32_t i = 0; i < kPreloadedChunkCount; ++i) {
        // Chunks up to kPreloadedChunkStageRequire must have a file, or the build stops; later
        // ones may lack it.
        const fs::path folder = fs::path(demoSourceDir) / (i <= kPreloadedChunkStageRequire ? "event_scripts" : "lua_pool");
        const fs::path file = FindFileIgnoringCase(folder, kPreloadedChunks[i].chunkName);
        if (file.empty()) {
            if (i <= kPreloadedChunkStageRequire) {
                error = std::string("missing ") + (folder / kPreloadedChunks[i].chunkName).string();
                return false;
            }
            sources[i] = std::string("-- ") + kPreloadedChunks[i].chunkName + ": nothing in the demo set\n";
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A failed open shows up here. An empty file does not: it marks only `text` as failed and
        // yields an empty chunk.
        if (!in) {
            error = "cannot read " + file.string();
            return false;
        }
        sources[i] = text.str();
    }
    return true;
}

bool WriteDemoLuaChunkPack(const DemoOptions& options, std::string& error) {
    std::array<std::string, 9> sources;
    if (!ReadDemoLuaChunkSources(options.sourceDir, sources, error)) return false;
    return WriteDemoArchive(options, kLuaChunkPackFile, BuildLuaChunkPack(sources), error);
}

}  // namespace contentkit
