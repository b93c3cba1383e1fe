// The shader pack: the built-in shader table and the pack reader of the 2D layer.
#include "app/files/file_loader.h"
#include "base/memory.h"
#include "app/files/data_file_notice.h"
#include "graphics/core/archive_entry_lookup.h"
#include "graphics/model/collada_loader.h"
#include "graphics/core/graphics_loader.h"

#include <array>
#include <cstring>

namespace sce::SampleUtil::Graphics::Collada {

namespace {

// Each entry owns its code block, which comes from AlignedAlloc16 and goes back through
// AlignedFree. The first half of the table holds vertex shaders and the second half fragment
// shaders, in matching order.
std::array<Internal::BuiltinShaderEntry, Internal::kBuiltinShaderCount> gBuiltinShaders;

// A 16-byte aligned copy of one entry of the pack, or false when it is missing or cannot be loaded.
bool LoadPackEntryCopy(const char* entryName, void*& data, uint32_t& size) {
    data = nullptr;
    size = 0;
    if (const char* problem = Internal::ArchiveEntryProblem(kShaderPackPath, entryName)) {
        // A pack without one of the entries is allowed (the entry is empty); a pack that cannot be read is named.
        if (problem != Internal::kArchiveLacksEntry) NoteUnusableDataFile(kShaderPackPath, problem);
        return false;
    }
    LoadResult result;
    if (LoadFileByName(kShaderPackPath, entryName, &result) != 0 || result.buffer == nullptr) return false;
    // An entry of size 0 still gets a one-byte block, so a null pointer means "not loaded" and
    // never "empty".
    void* copy = AlignedAlloc16(result.size == 0 ? 1 : result.size);
    if (copy != nullptr && result.size != 0) std::memcpy(copy, result.buffer, result.size);
    // The size is read before the load result is freed, and the copy is checked only afterwards,
    // so the loaded buffer is released even when the allocation fails.
    const uint32_t loaded = result.size;
    FreeLoadResult(&result);
    if (copy == nullptr) return false;
    data = copy;
    size = loaded;
    return true;
}

Program* CreateBuiltinProgram(GraphicsLoader* loader, int entryIndex, bool vertexStage) {
    if (loader == nullptr || entryIndex < 0 || entryIndex >= Internal::kBuiltinShaderCount) return nullptr;
    const Internal::BuiltinShaderEntry& entry = gBuiltinShaders[static_cast<std::size_t>(entryIndex)];
    // A null code pointer means the entry was missing, failed to load or has not been preloaded,
    // so PreloadBuiltinShaders has to run before programs are created.
    if (entry.code == nullptr) return nullptr;
    Program* program = nullptr;
    const int32_t result = vertexStage ? loader->CreateVertexStageProgram(&program, entry.code, entry.size, 0)
                                       : loader->CreateFragmentStageProgram(&program, entry.code, entry.size, 0);
    if (result != 0) NoteUnusableDataFile(kShaderPackPath, "a shader in it does not compile");
    return result == 0 ? program : nullptr;
}

}  // namespace

bool LoadShaderFromPack(const char* entryName, void** outData, uint32_t* outSize) {
    if (outData == nullptr || outSize == nullptr) return false;
    *outData = nullptr;
    *outSize = 0;
    if (entryName == nullptr) return false;
    void* data = nullptr;
    uint32_t size = 0;
    // On success the caller owns the block and must release it with AlignedFree. On failure both
    // outputs stay null and 0.
    if (!LoadPackEntryCopy(entryName, data, size)) return false;
    *outData = data;
    *outSize = size;
    return true;
}

namespace Internal {

void ResetBuiltinShaders() {
    for (BuiltinShaderEntry& entry : gBuiltinShaders) {
        AlignedFree(entry.code);
        entry = BuiltinShaderEntry{};
    }
}

void PreloadBuiltinShaders() {
    for (int i = 0; i < kBuiltinShaderCount; ++i) {
        BuiltinShaderEntry& entry = gBuiltinShaders[static_cast<std::size_t>(i)];
        // The old block is freed first, so preloading again replaces the table without leaking.
        AlignedFree(entry.code);
        entry = BuiltinShaderEntry{};
        // The name is set even when the load fails, so an entry with a name and null code marks a
        // shader that could not be loaded.
        entry.name = kBuiltinShaderNames[i];
        LoadPackEntryCopy(entry.name, entry.code, entry.size);
    }
}

// The reference points into the live table, so a later reset or preload changes what it shows. An
// index out of range gives a shared empty entry.
const BuiltinShaderEntry& GetBuiltinShaderEntry(int index) {
    static const BuiltinShaderEntry kNoEntry;
    return index >= 0 && index < kBuiltinShaderCount ? gBuiltinShaders[static_cast<std::size_t>(index)] : kNoEntry;
}

Program* CreateBuiltinVertexProgram(GraphicsLoader* loader, int index) {
    if (index < 0 || index >= kBuiltinShaderCount / 2) return nullptr;
    return CreateBuiltinProgram(loader, index, true);
}

Program* CreateBuiltinFragmentProgram(GraphicsLoader* loader, int index) {
    if (index < 0 || index >= kBuiltinShaderCount / 2) return nullptr;
    // Fragment indices are shifted past the vertex half: with a table of 6, index 1 picks entry 1
    // for the vertex stage and entry 4 for the fragment stage.
    return CreateBuiltinProgram(loader, kBuiltinShaderCount / 2 + index, false);
}

// The extension must bring its own dot: "a/b.dae" with ".bin" gives "a/b.bin", and a null
// extension gives "a/b". A path without a dot gives an empty string.
std::string ReplaceExtension(const std::string& path, const char* extension) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return {};
    return path.substr(0, dot) + (extension != nullptr ? extension : "");
}

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
