// The model loader: the entry through which the game loads 3D models, and the owner of what every model shares.
//
// One ColladaLoader is made over the main window's graphics loader. Besides loading a model by path it holds:
// - a ResourceManager: caches of the compiled model shaders and the model textures, loaded from the map-data
//   archive on first use and released when their last user lets them go;
// - a BuiltinResource: the built-in phong programs, a 1x1 blank texture, a stand-by vertex buffer and a spare
//   uniform buffer that model drawing falls back on;
// - its own DefaultShaderParameterManager, which supplies view, projection, world and light values by name.
//
// The 16 built-in shader entries come from the shader pack "data\shaders\shaders.cpk" (GLSL 330 source); the 2D
// layer reads its own shaders from the same pack with LoadShaderFromPack. Everything runs on the thread that loads
// and draws models; the caches take no lock.
#pragma once
#include "graphics/core/resource.h"
#include "graphics/shaders/shader_parameter_manager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace sce::SampleUtil::Graphics {
class GraphicsLoader;
class Program;
class Texture;
class UniformBuffer;
class VertexBuffer;
}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada {

class ColladaData;

inline constexpr const char* kShaderPackPath = "data\\shaders\\shaders.cpk";
// Model shaders, model textures and section files live in the map-data archive under these folders.
inline constexpr const char* kModelShaderFolder = "MapTop/shaders/";

class ColladaLoader : public Resource {
public:
    ~ColladaLoader() override;
    // A new model in out: 0; -6 when out or path is null; else the build's non-zero result (nothing written).
    virtual int32_t Load(ColladaData** out, const char* path, float frameStep) = 0;
    virtual DefaultShaderParameterManager* GetDefaultShaderParameterManager() = 0;
    virtual GraphicsLoader* GetGraphicsLoader() = 0;
    virtual MatrixChangeListener* GetMatrixChangeListener() = 0;
};

// 0 with the new loader in out; -3 when out or the graphics loader is null (out untouched). A null manager or
// listener selects the loader's own manager.
int32_t CreateColladaLoader(ColladaLoader** out, GraphicsLoader* graphicsLoader, ShaderParameterReference* manager,
                            MatrixChangeListener* listener);

// A 16-byte aligned copy of one entry of the shader pack, freed by the caller with AlignedFree. False, with null
// data and size 0, when the pack does not hold the entry or it cannot be loaded.
bool LoadShaderFromPack(const char* entryName, void** outData, uint32_t* outSize);

namespace Internal {

inline constexpr int kBuiltinShaderCount = 16;
inline constexpr int kBuiltinPhongIndex = 6;

// Entries 0-7 are vertex-stage code, 8-15 fragment-stage code; entry i + 8 is the fragment partner of entry i.
inline constexpr const char* kBuiltinShaderNames[kBuiltinShaderCount] = {
    "collada/sprite2d_v.vsb",       "collada/sprite2d_2_v.vsb", "collada/sprite2d_yuy2_v.vsb",
    "collada/fill2d_v.vsb",         "collada/fill3d_v.vsb",     "collada/point_sprite2d_v.vsb",
    "collada/phong_v.vsb",          "collada/wireframe_v.vsb",  "collada/sprite2d_f.fsb",
    "collada/sprite2d_2_f.fsb",     "collada/sprite2d_yuy2_f.fsb", "collada/fill2d_f.fsb",
    "collada/fill3d_f.fsb",         "collada/point_sprite2d_f.fsb", "collada/phong_f.fsb",
    "collada/wireframe_f.fsb",
};

// One entry of the process-wide built-in shader table: 16-byte aligned code (owned) and its size; empty when the
// pack did not hold it.
struct BuiltinShaderEntry {
    void* code = nullptr;
    uint32_t size = 0;
    const char* name = nullptr;
};

// Fills the table again from the shader pack (each loader creation does); an entry that cannot be loaded is empty.
void PreloadBuiltinShaders();
const BuiltinShaderEntry& GetBuiltinShaderEntry(int index);
// Frees every entry (tests and the soft reset).
void ResetBuiltinShaders();
// A new Program from entry index (0-7) or 8 + index; null for an empty entry or when the code does not compile.
Program* CreateBuiltinVertexProgram(GraphicsLoader* loader, int index);
Program* CreateBuiltinFragmentProgram(GraphicsLoader* loader, int index);

// The path up to its last '.' followed by `extension`; the empty string when the path has no '.'.
std::string ReplaceExtension(const std::string& path, const char* extension);

class BuiltinResource {
public:
    BuiltinResource() = default;
    virtual ~BuiltinResource();
    BuiltinResource(const BuiltinResource&) = delete;
    BuiltinResource& operator=(const BuiltinResource&) = delete;

    // Creates every resource (one that cannot be made stays null). 0.
    int32_t Initialize(GraphicsLoader* loader);
    // Releases each resource once.
    void Release();

    GraphicsLoader* graphicsLoader = nullptr;    // not owned
    Program* phongVertexProgram = nullptr;       // built-in entry 6
    Program* phongFragmentProgram = nullptr;     // built-in entry 14
    Texture* blankTexture = nullptr;             // 1x1, its texel 0
    VertexBuffer* standbyVertexBuffer = nullptr;  // 160 bytes, 0 but for the float 1.0 at byte 32
    UniformBuffer* spareUniformBuffer = nullptr;  // 4096 bytes, the identity matrix in the first 64
};

class ResourceManager {
public:
    explicit ResourceManager(GraphicsLoader* loader);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The program of a model shader: `path` is "MapTop/shaders/" and the shader file the effect names, `entry` its
    // entry name. The code is the path's file with its extension replaced by ".vsb" or ".fsb". A cached program
    // (null when it could not be made) gains one use; otherwise it is loaded and cached with one use.
    Program* GetVertexProgram(const std::string& path, const std::string& entry);
    Program* GetFragmentProgram(const std::string& path, const std::string& entry);
    // Drops one use of the cache entry holding the program; the last use releases it.
    void ReleaseProgram(Program* program);
    // A model texture by path, counted the same way; a missing file is cached as null.
    Texture* GetTexture(const std::string& path);
    void ReleaseTexture(const std::string& path);

    BuiltinResource& GetBuiltinResource() { return m_builtins; }
    GraphicsLoader* GetGraphicsLoader() const { return m_loader; }
    // Uses of a cache entry (0 when not cached): of a program's key, of a texture's path.
    int32_t GetProgramUseCount(const Program* program) const;
    int32_t GetTextureUseCount(const std::string& path) const;
    std::size_t GetCachedProgramCount() const { return m_programs.size(); }

private:
    struct ProgramEntry {
        int32_t count = 0;
        Program* program = nullptr;
    };
    struct TextureEntry {
        Texture* texture = nullptr;
        int32_t count = 0;
    };
    Program* GetProgram(const std::string& path, const std::string& entry, bool vertexStage);

    GraphicsLoader* m_loader = nullptr;
    std::unordered_map<std::string, ProgramEntry> m_programs;
    std::unordered_map<std::string, TextureEntry> m_textures;
    BuiltinResource m_builtins;
};

class ColladaLoaderImpl final : public ColladaLoader, public SampleUtil::Impl::ResourceImpl {
public:
    ColladaLoaderImpl();
    ~ColladaLoaderImpl() override;
    const char* GetTypeName() const override { return "Graphics::Collada::ColladaLoader"; }

    int32_t Initialize(GraphicsLoader* graphicsLoader, ShaderParameterReference* manager,
                       MatrixChangeListener* listener);

    int32_t Load(ColladaData** out, const char* path, float frameStep) override;
    DefaultShaderParameterManager* GetDefaultShaderParameterManager() override { return m_ownManager.get(); }
    GraphicsLoader* GetGraphicsLoader() override { return m_graphicsLoader; }
    MatrixChangeListener* GetMatrixChangeListener() override { return m_listener; }

    ResourceManager* GetResourceManager() const { return m_resourceManager.get(); }
    // The manager through which model effects bind their parameters.
    ShaderParameterReference* GetShaderParameterReference() const { return m_managerInUse; }
    bool OwnsManager() const { return m_ownsManager; }

private:
    GraphicsLoader* m_graphicsLoader = nullptr;
    std::unique_ptr<ResourceManager> m_resourceManager;
    bool m_ownsManager = false;
    std::unique_ptr<DefaultShaderParameterManagerImpl> m_ownManager;
    ShaderParameterReference* m_managerInUse = nullptr;
    MatrixChangeListener* m_listener = nullptr;
};

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
