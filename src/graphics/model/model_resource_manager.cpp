// The model loader's shared resources: the built-in resources and the program and texture caches.
#include "app/files/file_loader.h"
#include "graphics/core/archive_entry_lookup.h"
#include "graphics/core/buffer.h"
#include "graphics/model/collada_loader.h"
#include "graphics/core/graphics_loader.h"
#include "graphics/model/model_section_reader.h"
#include "graphics/model/model_transform.h"
#include "graphics/shaders/program.h"
#include "graphics/core/texture.h"
#include "platform/os/log_sink.h"

#include <cstring>

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Sizes in bytes. The weight offset must leave room for one float inside the vertex buffer: offset
// 32 puts it in bytes 32 to 35 of 160.
constexpr uint32_t kStandbyVertexBufferSize = 160;
constexpr uint32_t kStandbyWeightOffset = 32;
constexpr uint32_t kSpareUniformBufferSize = 4096;

// The compiled program of a model shader file in the map-data archive, or null when the file is missing, cannot be
// loaded or does not compile.
Program* LoadModelProgramCode(GraphicsLoader* loader, const std::string& fileName, bool vertexStage) {
    // The archive is asked first, so a shader file that is simply not there ends here without a
    // load being tried.
    if (loader == nullptr || !ArchiveHoldsEntry(kModelArchivePath, fileName.c_str())) return nullptr;
    LoadResult result;
    if (LoadFileByName(kModelArchivePath, fileName.c_str(), &result) != 0 || result.buffer == nullptr) return nullptr;
    Program* program = nullptr;
    const int32_t created = vertexStage
                                ? loader->CreateVertexStageProgram(&program, result.buffer, result.size, 1)
                                : loader->CreateFragmentStageProgram(&program, result.buffer, result.size, 1);
    // The file's bytes are given back before the result is looked at, so a failed creation does
    // not leak them.
    FreeLoadResult(&result);
    return created == 0 ? program : nullptr;
}

}  // namespace

// ---- BuiltinResource --------------------------------------------------------------------------------------------

BuiltinResource::~BuiltinResource() { Release(); }

// Each resource is made on its own: when one cannot be created, the others are still tried. The
// result is 0 in every case, even without a loader, so it does not tell whether the resources
// exist.
int32_t BuiltinResource::Initialize(GraphicsLoader* loader) {
    graphicsLoader = loader;
    if (loader == nullptr) return 0;
    if (loader->CreateVertexBuffer(&standbyVertexBuffer, kStandbyVertexBufferSize) == 0) {
        if (auto* bytes = static_cast<uint8_t*>(standbyVertexBuffer->Map())) {
            std::memset(bytes, 0, kStandbyVertexBufferSize);
            const float one = 1.0f;
            // All 160 bytes are zeroed first, then this one float is set to 1, so it is the only
            // value in the buffer that is not zero.
            std::memcpy(bytes + kStandbyWeightOffset, &one, sizeof one);
            standbyVertexBuffer->Unmap();
        }
    }
    if (loader->CreateUniformBuffer(&spareUniformBuffer, kSpareUniformBufferSize) == 0) {
        if (void* bytes = spareUniformBuffer->Map()) {
            // Only the start of the 4096 bytes is filled, with an identity matrix. The rest is not
            // written here.
            std::memcpy(bytes, kIdentityMatrix4.data(), sizeof kIdentityMatrix4);
            spareUniformBuffer->Unmap();
        }
    }
    if (loader->CreateTexture(&blankTexture, 0, 1, 1, 0) == 0) {
        if (void* texel = blankTexture->Map()) {
            const uint32_t zero = 0;
            std::memcpy(texel, &zero, sizeof zero);
            blankTexture->Unmap();
        }
        blankTexture->SetFilter(1, 1, 0);
    }
    phongVertexProgram = CreateBuiltinVertexProgram(loader, kBuiltinPhongIndex);
    phongFragmentProgram = CreateBuiltinFragmentProgram(loader, kBuiltinPhongIndex);
    return 0;
}

// The pointers are set to null after the release so that a second call, such as the destructor's
// after an explicit Release, does not give the same resource back twice.
void BuiltinResource::Release() {
    ReleaseResource(phongVertexProgram);
    ReleaseResource(phongFragmentProgram);
    ReleaseResource(blankTexture);
    ReleaseResource(standbyVertexBuffer);
    ReleaseResource(spareUniformBuffer);
    phongVertexProgram = nullptr;
    phongFragmentProgram = nullptr;
    blankTexture = nullptr;
    standbyVertexBuffer = nullptr;
    spareUniformBuffer = nullptr;
}

// ---- ResourceManager --------------------------------------------------------------------------------------------

ResourceManager::ResourceManager(GraphicsLoader* loader) : m_loader(loader) {}

// A cached resource is given back once, whatever its use count: an entry with count 3 still holds
// a single pointer.
ResourceManager::~ResourceManager() {
    m_builtins.Release();
    // Entries still in use when the loader goes are given back here rather than leaked.
    for (auto& [key, entry] : m_programs) ReleaseResource(entry.program);
    for (auto& [path, entry] : m_textures) ReleaseResource(entry.texture);
    m_programs.clear();
    m_textures.clear();
}

Program* ResourceManager::GetProgram(const std::string& path, const std::string& entry, bool vertexStage) {
    // The key names the stage's own code file, so the two stages of one shader file never share a program.
    const std::string fileName = ReplaceExtension(path, vertexStage ? ".vsb" : ".fsb");
    // The entry name only separates cache entries. It is not passed to the load, so "a.vsb/x" and
    // "a.vsb/y" each load a.vsb and hold a program of their own.
    const std::string key = fileName + "/" + entry;
    if (auto found = m_programs.find(key); found != m_programs.end()) {
        ++found->second.count;
        return found->second.program;
    }
    Program* program = LoadModelProgramCode(m_loader, fileName, vertexStage);
    // A null program is cached as well, so a file that could not be loaded is not tried again
    // while its entry lives. ProgramEntry takes the count first, whereas TextureEntry takes it
    // last.
    m_programs.emplace(key, ProgramEntry{1, program});
    return program;
}

Program* ResourceManager::GetVertexProgram(const std::string& path, const std::string& entry) {
    return GetProgram(path, entry, true);
}

Program* ResourceManager::GetFragmentProgram(const std::string& path, const std::string& entry) {
    return GetProgram(path, entry, false);
}

// The cache is keyed by name but callers hand back a pointer, so the entries are searched one by
// one. A program that is not in the cache is left alone.
void ResourceManager::ReleaseProgram(Program* program) {
    for (auto it = m_programs.begin(); it != m_programs.end(); ++it) {
        if (it->second.program != program) continue;
        if (it->second.count > 1) {
            --it->second.count;
            return;
        }
        // This has to come before ReleaseResource, after which the object may no longer be
        // touched.
        if (auto* impl = dynamic_cast<Impl::ProgramImpl*>(program)) impl->m_code.reset();
        ReleaseResource(program);
        // Erasing invalidates the iterator, so the loop must be left at once.
        m_programs.erase(it);
        return;
    }
}

// The path is the key exactly as given. A path without a loadable archive entry is cached with a
// null texture, and later requests for it only raise the count.
Texture* ResourceManager::GetTexture(const std::string& path) {
    if (auto found = m_textures.find(path); found != m_textures.end()) {
        ++found->second.count;
        return found->second.texture;
    }
    Texture* texture = nullptr;
    if (m_loader != nullptr && ArchiveHoldsEntry(kModelArchivePath, path.c_str())) {
        LoadResult result;
        if (LoadFileByName(kModelArchivePath, path.c_str(), &result) == 0 && result.buffer != nullptr) {
            const int32_t created = m_loader->CreateTextureFromMemory(&texture, result.buffer, result.size);
            FreeLoadResult(&result);
            // Only a negative result counts as failure here, unlike the program loader, which
            // takes anything but 0 as one.
            if (created < 0) {
                plat::os::LogError("%s: %s: no texture could be made of this image (%d)\n", kModelArchivePath,
                                   path.c_str(), created);
                return nullptr;  // not cached: the next request tries again
            }
        }
    }
    m_textures.emplace(path, TextureEntry{texture, 1});
    return texture;
}

// Each successful request needs one release with the same path string: after two requests, the
// first release lowers the count from 2 to 1 and the second drops the texture.
void ResourceManager::ReleaseTexture(const std::string& path) {
    const auto found = m_textures.find(path);
    if (found == m_textures.end()) return;
    if (found->second.count > 1) {
        --found->second.count;
        return;
    }
    ReleaseResource(found->second.texture);
    m_textures.erase(found);
}

// Searches by pointer, as ReleaseProgram does, and gives 0 for a program that is not cached.
int32_t ResourceManager::GetProgramUseCount(const Program* program) const {
    for (const auto& [key, entry] : m_programs) {
        if (entry.program == program) return entry.count;
    }
    return 0;
}

// A path cached without a texture still reports its requests, so a count above 0 does not prove
// that a texture exists.
int32_t ResourceManager::GetTextureUseCount(const std::string& path) const {
    const auto found = m_textures.find(path);
    return found != m_textures.end() ? found->second.count : 0;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
