// The 2D shader set: 8 vertex and 19 fragment program objects, created once in a fixed order from the shader pack
// and addressed everywhere by their position in that order. Each object carries the constants (up to 64 floats)
// that the vertex writer copies into its program's default uniform buffer before every draw.
#pragma once
#include "base/list_mng.h"
#include "base/resource_mng.h"

#include <array>
#include <cstdint>
#include <memory>

namespace sce::SampleUtil::Graphics {
class FragmentProgram;
class GraphicsContext;
class Program;
class VertexProgram;
}  // namespace sce::SampleUtil::Graphics

inline constexpr int kShaderConstantCapacity = 64;

// The base of every program object: default and current constants and their count (0 = none).
class KZT_ShaderBase : public KZT_Object {
public:
    KZT_ShaderBase() = default;
    KZT_ShaderBase(const KZT_ShaderBase&) = delete;
    KZT_ShaderBase& operator=(const KZT_ShaderBase&) = delete;
    ~KZT_ShaderBase() override;
    virtual int32_t Attach(void* owner);
    // Copies the constant count of values into the current constants (null keeps them). -1 in this class, which
    // takes no constants; 0 in the others.
    virtual int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                                 const float* values);

    std::array<float, kShaderConstantCapacity> defaultConstants{};
    std::array<float, kShaderConstantCapacity> currentConstants{};
    int32_t constantCount = 0;

protected:
    int32_t CopyConstants(const float* values);
};

// A vertex program with the input layout of the three Vertex2D streams.
class KZT_VertexShader : public KZT_ShaderBase {
public:
    ~KZT_VertexShader() override;
    int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                         const float* values) override;
    // Loads the entry from the shader pack and creates the program objects; a missing entry or a program that
    // does not build leaves the object without them.
    void LoadBlob(const char* entry);

    sce::SampleUtil::Graphics::Program* compiled = nullptr;
    sce::SampleUtil::Graphics::VertexProgram* program = nullptr;
};

// 16 constants: a 4 x 4 matrix, identity by default.
class KZT_VShader_UseMatrix : public KZT_VertexShader {
public:
    int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                         const float* values) override;
};
// 18 constants: the matrix, then the texture width and height.
class KZT_VShader_UseMatrixUV : public KZT_VertexShader {
public:
    int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                         const float* values) override;
};
// 4 constants: the neighbour-tap offset (half a texel), by default (1/960, 1/540).
class KZT_VShader_DIM : public KZT_VertexShader {
public:
    KZT_VShader_DIM() { constantCount = 4; }
    int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                         const float* values) override;
};
// 4 constants: virtual-screen width and height, texture width and height.
class KZT_VShader_DN : public KZT_VertexShader {
public:
    KZT_VShader_DN() { constantCount = 4; }
    int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                         const float* values) override;
};

class KZT_FragmentShader : public KZT_ShaderBase {
public:
    ~KZT_FragmentShader() override;
    int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                         const float* values) override;
    void LoadBlob(const char* entry);

    sce::SampleUtil::Graphics::Program* compiled = nullptr;
    sce::SampleUtil::Graphics::FragmentProgram* program = nullptr;
    int32_t lastPreset = 0;  // the blend preset last used with this program
};

// 4 constants (one float4).
class KZT_FShader_Float4Param : public KZT_FragmentShader {
public:
    KZT_FShader_Float4Param() { constantCount = 4; }
    int32_t SetConstants(sce::SampleUtil::Graphics::GraphicsContext* context, void* buffer,
                         const float* values) override;
};

inline constexpr int kVertexShaderCount = 8;
inline constexpr int kFragmentShaderCount = 19;
inline constexpr int kShaderListVertex = 0;
inline constexpr int kShaderListFragment = 1;

// An owning list of objects: destroying the list (or Clear) destroys each item. Flags bit 0 set: the list does not
// own its items.
class KZT_NodeListMng : public KZT_Object {
public:
    KZT_NodeListMng() = default;
    KZT_NodeListMng(const KZT_NodeListMng&) = delete;
    KZT_NodeListMng& operator=(const KZT_NodeListMng&) = delete;
    ~KZT_NodeListMng() override;
    // Appends the object on a node of the pool; false (the object not taken) when the pool has none free.
    bool Append(KZT_ResourceMng& pool, KZT_Object* object);
    // Destroys the items (when owned) and gives their nodes back to the pool.
    void Clear(KZT_ResourceMng& pool);
    KZT_Object* Get(int32_t n) const { return static_cast<KZT_Object*>(list.GetAt(n)); }

    KZT_ListMng_A list;
    uint16_t flags = 0;
};
class KZT_NodeListMngR : public KZT_NodeListMng {};

// The process-wide set, shared by every KZT_GLib.
struct ShaderSet {
    ShaderSet();
    ShaderSet(const ShaderSet&) = delete;
    ShaderSet& operator=(const ShaderSet&) = delete;
    ~ShaderSet();

    sce::SampleUtil::Graphics::GraphicsContext* context = nullptr;  // recorded at every frame begin
    void* owner = nullptr;                                          // passed to Attach
    KZT_NodeListMngR vertexList;  // item n is vertex program n
    KZT_NodeListMngR fragmentList;
    int32_t vertexCount = 0;
    int32_t fragmentCount = 0;
    std::array<void*, 2> constantBuffers{};  // the buffer argument of SetConstants (unused)
    int32_t currentVertex = -1;
    int32_t currentFragment = -1;
    int32_t defaultVertex = 0;
    int32_t defaultFragment = 0;
    // The nodes of both lists.
    std::array<ListNode, 27> nodes{};
    KZT_ResourceMng nodePool;

    // The program n of list 0 (vertex) or 1 (fragment), or null when n names no item.
    KZT_ShaderBase* Item(int list, int n) const;
    // The current program of a list, or null when the current index names no item.
    KZT_ShaderBase* GetCurrent(int list) const;
    // SetConstants of program n of the list; nothing when n names no item.
    void ApplyConstants(int list, int n, const float* values);
};

// Creates every program of the table in order.
void CreateShaderSet(ShaderSet& set);

// One row of the shader preset table: the fragment and vertex program of preset n (row 0 unused).
struct ShaderPresetRow {
    int8_t fragment;
    int8_t vertex;
};
inline constexpr std::array<ShaderPresetRow, 9> kShaderPresets = {{
    {-1, -1}, {9, 0}, {10, 0}, {11, 3}, {12, 4}, {13, 0}, {14, 0}, {15, 5}, {16, 0},
}};

// The pack entries of the programs, in creation order.
extern const std::array<const char*, kVertexShaderCount> kVertexShaderEntries;
extern const std::array<const char*, kFragmentShaderCount> kFragmentShaderEntries;
