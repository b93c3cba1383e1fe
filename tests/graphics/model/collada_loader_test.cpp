// The model loader: shader pack and built-ins, program and texture caches, managers, and a phong-lit draw.
#include "base/memory.h"
#include "contentkit/archive_writer.h"
#include "contentkit/shader_archive.h"
#include "graphics/core/buffer.h"
#include "graphics/model/collada_loader.h"
#include "graphics/shaders/effect.h"
#include "graphics/model/model_data.h"
#include "graphics/model/model_gpu_buffers.h"
#include "graphics/core/render_target.h"
#include "graphics/core/texture.h"
#include "platform/gpu/texture.h"
#include "graphics/shaders/shader_test_support.h"
#include "support/data_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string>

using sce::SampleUtil::Graphics::kStatusNullArgument;
using sce::SampleUtil::Graphics::kStatusNoModelFile;

namespace {

using namespace shadertest;
namespace collada = sce::SampleUtil::Graphics::Collada;
namespace internal = sce::SampleUtil::Graphics::Collada::Internal;

// Both paths are taken relative to the fixture's data folder, where the tests build these archives
// themselves. The first holds the built-in shaders read when a loader is created, the second the
// shaders and textures that the caches look up later.
constexpr const char* kPackFile = "data/shaders/shaders.cpk";
constexpr const char* kMapFile = "data/mapetc/MapDataNox001Win.cpk";

// A literal passed here converts to a string_view, which stops before the terminating zero, so the
// vector holds the text alone. "2D layer entry" becomes 14 bytes, which the size and content
// checks on the shader pack depend on.
std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A 1x1 32-bit TGA image.
std::vector<uint8_t> TinyTga() {
    // The header is 18 bytes and starts as zeros, so just the fields that matter are set:
    // uncompressed true colour, width 1, height 1, 32 bits per pixel, then a descriptor giving 8
    // alpha bits and a top-left origin. The low bytes at 12 and 14 are enough for sizes below 256.
    std::vector<uint8_t> image(18, 0);
    image[2] = 2;
    image[12] = 1;
    image[14] = 1;
    image[16] = 32;
    image[17] = 0x28;
    // The pixel follows the header directly in blue, green, red, alpha order, so this one is red
    // 30, green 20, blue 10 and opaque.
    image.insert(image.end(), {10, 20, 30, 255});
    return image;
}

// Gives a test its own data folder and at most one loader at a time. The order within a test is:
// write the archives, call CreateLoader, then use Resources(). Creation reads the shader pack, so
// a pack written afterwards does not change the built-ins of the loader that is already up.
class ModelLoaderTest : public testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can use
    // Context() without checking it again.
    void SetUp() override { ASSERT_NE(Context(), nullptr); }
    void TearDown() override {
        // A test may have released its loader already; loader_ is then null and the release call
        // receives null. The loader goes before the built-in table is reset, while the table it
        // was created from is still in place.
        ReleaseLoader();
        // The built-in entries are reached through free functions, not through the loader, so they
        // are state outside this fixture. Resetting them keeps one test's pack from showing up in
        // the next.
        internal::ResetBuiltinShaders();
    }

    // The pack with every built-in entry but those named in `skip`.
    void WritePack(const std::set<std::string>& skip = {}) {
        contentkit::ArchiveWriter pack;
        for (int i = 0; i < internal::kBuiltinShaderCount; ++i) {
            // A skipped name just leaves its entry out of the archive. The other entries keep
            // their names and so their table indices, which lets a test remove one stage of a pair
            // and still find the other where it was.
            if (skip.count(internal::kBuiltinShaderNames[i]) == 0) {
                pack.Add(internal::kBuiltinShaderNames[i], Bytes(contentkit::BuiltinShaderSource(i)));
            }
        }
        // This name is not one of the built-ins. It gives LoadShaderFromPack something to find
        // whose contents are known and which no loader has read beforehand.
        pack.Add("draw2d/other.fsb", Bytes("2D layer entry"));
        Write(pack, kPackFile);
    }
    void WriteMapArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
        contentkit::ArchiveWriter archive;
        // Keeps the archive from being empty even when the caller passes no entries, as the test
        // for a missing shader does. Each call rewrites the whole file, so entries from an earlier
        // call are gone unless they are passed again.
        archive.Add("MapTop/map001/stage.sec", Bytes("unused"));
        for (const auto& [name, bytes] : entries) archive.Add(name, bytes);
        Write(archive, kMapFile);
    }
    void Write(const contentkit::ArchiveWriter& archive, const char* file) {
        std::string error;
        // ASSERT returns from this helper alone. The failure is recorded, the restart below is
        // skipped, and the caller carries on with its next statement.
        ASSERT_TRUE(archive.WriteFile(data_.Dir() / file, error)) << error;
        testsupport::DataFolder::RestartFileLayer();  // read the new archive, not an old binding
    }

    // With a null manager the loader makes and owns one; with a null listener it uses that same
    // manager. The result is stored over loader_ without releasing what was there, so a test that
    // wants a second loader must call ReleaseLoader first.
    internal::ColladaLoaderImpl* CreateLoader(collada::ShaderParameterReference* manager = nullptr,
                                              collada::MatrixChangeListener* listener = nullptr) {
        collada::ColladaLoader* out = nullptr;
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. On
        // failure `out` stays null, the cast below yields null, and callers check for that.
        EXPECT_EQ(collada::CreateColladaLoader(&out, Loader(), manager, listener), 0);
        loader_ = dynamic_cast<internal::ColladaLoaderImpl*>(out);
        return loader_;
    }
    void ReleaseLoader() {
        sce::SampleUtil::ReleaseResource(static_cast<collada::ColladaLoader*>(loader_));
        loader_ = nullptr;
    }
    // Needs a live loader: it dereferences loader_, so it is not usable before CreateLoader or
    // after ReleaseLoader.
    internal::ResourceManager& Resources() { return *loader_->GetResourceManager(); }

    testsupport::DataFolder data_;
    internal::ColladaLoaderImpl* loader_ = nullptr;
};

TEST_F(ModelLoaderTest, CreationChecksItsArguments) {
    EXPECT_EQ(collada::CreateColladaLoader(nullptr, Loader(), nullptr, nullptr), kStatusNullArgument);
    // A made-up address that is compared but never read through. A refused creation must leave the
    // out-pointer as it was, and starting from null would not tell "not written" from "set to
    // null".
    auto* untouched = reinterpret_cast<collada::ColladaLoader*>(uintptr_t{0x8});
    collada::ColladaLoader* out = untouched;
    EXPECT_EQ(collada::CreateColladaLoader(&out, nullptr, nullptr, nullptr), kStatusNullArgument);
    EXPECT_EQ(out, untouched);

    WritePack();
    internal::ColladaLoaderImpl* loader = CreateLoader();
    ASSERT_NE(loader, nullptr);
    EXPECT_STREQ(loader->GetTypeName(), "Graphics::Collada::ColladaLoader");
    EXPECT_EQ(loader->GetGraphicsLoader(), Loader());
    collada::ColladaData* model = nullptr;
    // Load answers kStatusNoModelFile to both calls, the one without an out-pointer and the one
    // without a path, whereas creation answers a null argument with kStatusNullArgument. Callers
    // that tell the two statuses apart depend on this.
    EXPECT_EQ(loader->Load(nullptr, "MapTop/map001/stage.dae", 1.0f / 60), kStatusNoModelFile);
    EXPECT_EQ(loader->Load(&model, nullptr, 1.0f / 60), kStatusNoModelFile);
    EXPECT_EQ(model, nullptr);
}

TEST_F(ModelLoaderTest, BuiltinsComeFromTheShaderPack) {
    WritePack();
    internal::ColladaLoaderImpl* loader = CreateLoader();
    ASSERT_NE(loader, nullptr);
    for (int i = 0; i < internal::kBuiltinShaderCount; ++i) {
        const internal::BuiltinShaderEntry& entry = internal::GetBuiltinShaderEntry(i);
        const std::string_view source = contentkit::BuiltinShaderSource(i);
        // ASSERT on the size comes before memcmp: with a shorter entry, or an empty one whose code
        // is null, the comparison would read past its end.
        ASSERT_EQ(entry.size, source.size()) << i;
        EXPECT_EQ(std::memcmp(entry.code, source.data(), source.size()), 0) << i;
        // The code buffers start on a 16-byte boundary. LoadShaderFromPack makes the same promise
        // for the buffers it hands to callers.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(entry.code) % 16, 0u);
        EXPECT_STREQ(entry.name, internal::kBuiltinShaderNames[i]);
    }

    const internal::BuiltinResource& builtins = Resources().GetBuiltinResource();
    ASSERT_NE(builtins.phongVertexProgram, nullptr);
    ASSERT_NE(builtins.phongFragmentProgram, nullptr);
    EXPECT_NE(builtins.phongVertexProgram->FindParameterBySemantic(9, 0), nullptr);  // NORMAL
    EXPECT_NE(builtins.phongFragmentProgram->FindParameter("diffuseTexture"), nullptr);
    ASSERT_NE(builtins.blankTexture, nullptr);
    EXPECT_EQ(builtins.blankTexture->GetWidth(), 1u);
    EXPECT_EQ(builtins.blankTexture->GetHeight(), 1u);
    ASSERT_NE(builtins.standbyVertexBuffer, nullptr);
    EXPECT_EQ(builtins.standbyVertexBuffer->GetBuffer()->GetSize(), 160u);
    ASSERT_NE(builtins.spareUniformBuffer, nullptr);
    EXPECT_EQ(builtins.spareUniformBuffer->GetBuffer()->GetSize(), 4096u);

    // Every call makes a new program; entry 8 + 6 is the phong fragment stage.
    Held<gfx::Program> first(internal::CreateBuiltinFragmentProgram(Loader(), 6));
    // The two programs must differ because each caller owns the one it gets and releases it
    // through its own holder. If both calls returned one shared object without counting it, the
    // second holder would release it twice.
    Held<gfx::Program> second(internal::CreateBuiltinFragmentProgram(Loader(), 6));
    ASSERT_NE(first.get(), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->FindParameter("shininess"), nullptr);
    // Vertex stage i is entry i and fragment stage i is entry 8 + i, so both indices have to be
    // refused before the lookup. Vertex 8 would land on the first fragment entry, and fragment -1
    // on entry 7, the last vertex one.
    EXPECT_EQ(internal::CreateBuiltinVertexProgram(Loader(), 8), nullptr);
    EXPECT_EQ(internal::CreateBuiltinFragmentProgram(Loader(), -1), nullptr);
}

TEST_F(ModelLoaderTest, EveryBuiltinPairLinksAndDraws) {
    WritePack();
    ASSERT_NE(CreateLoader(), nullptr);
    gfx::Impl::GraphicsContextImpl* context = Context();
    DrawTarget target(8, 8);
    gfx::VertexBuffer* vb = nullptr;
    // 48 bytes are three vertices of 16 bytes each, as many as the draw below asks for. They are
    // all zero, so the triangle has no area: the test is about linking, not about a picture.
    ASSERT_EQ(context->CreateVertexBuffer(&vb, 48), 0);
    Held<gfx::VertexBuffer> vbHeld(vb);
    std::memset(vb->Map(), 0, 48);
    vb->Unmap();

    // The first half of the table holds the vertex stages and the second half the fragment stages
    // in the same order, so half the count is the number of pairs. The trace names a pair by its
    // vertex entry.
    for (int pair = 0; pair < internal::kBuiltinShaderCount / 2; ++pair) {
        SCOPED_TRACE(internal::kBuiltinShaderNames[pair]);
        Held<gfx::Program> vertex(internal::CreateBuiltinVertexProgram(Loader(), pair));
        Held<gfx::Program> fragment(internal::CreateBuiltinFragmentProgram(Loader(), pair));
        ASSERT_NE(vertex.get(), nullptr);
        ASSERT_NE(fragment.get(), nullptr);
        // Every input reads four floats of the same vertex.
        std::vector<gfx::VertexAttribute> attributes;
        // The inputs differ from pair to pair, so the layout is built from what the compiled
        // program reports instead of a fixed list. Parameters of other kinds, such as uniforms,
        // are passed over because they take nothing from a vertex stream.
        for (uint32_t i = 0; i < vertex->GetParameterCount(); ++i) {
            gfx::Parameter* p = vertex->GetParameter(i);
            if (p->GetKind() != gfx::kParameterKindVertexInput) continue;
            attributes.push_back({0, 0, 9, 4, static_cast<gfx::VertexAttributeSemantic>(p->GetSemantic()),
                                  static_cast<uint32_t>(p->GetSemanticIndex())});
        }
        // The stride is four floats, 16 bytes, matching the attributes that all start at offset 0.
        const uint32_t stream = 16;
        gfx::VertexProgram* vp = nullptr;
        gfx::FragmentProgram* fp = nullptr;
        ASSERT_EQ(context->CreateVertexProgram(&vp, vertex.get(), attributes.data(),
                                               static_cast<uint32_t>(attributes.size()), &stream, 1),
                  0);
        ASSERT_EQ(context->CreateFragmentProgram(&fp, fragment.get(), vertex.get(), nullptr), 0);
        // Declared after `vertex` and `fragment`, so these holders are destroyed first and the
        // context's programs go before the programs they were made from.
        Held<gfx::VertexProgram> vpHeld(vp);
        Held<gfx::FragmentProgram> fpHeld(fp);
        target.Begin(0x000000FFu);
        context->SetVertexProgram(vp);
        context->SetFragmentProgram(fp);
        context->SetVertexBuffer(vb, 0);
        context->MapDefaultUniformBuffer(0);
        context->MapDefaultUniformBuffer(1);
        // Capturing starts right before the draw, so the checked log covers the draw alone and not
        // the creation calls above. The draw's own result is not looked at; a stage mismatch has
        // to show up in the error log.
        testsupport::CaptureLog();
        context->Draw(2, nullptr, 3);
        EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "");  // no link failure
        context->ResetRenderTarget();
    }
}

TEST_F(ModelLoaderTest, MissingPackEntriesLeaveEmptyEntriesAndNullPrograms) {
    WritePack({"collada/phong_f.fsb"});
    internal::ColladaLoaderImpl* loader = CreateLoader();
    ASSERT_NE(loader, nullptr);
    // Entry 14 is 8 + 6, the fragment half of the phong pair, and entry 6 is its vertex half. A
    // missing entry affects its own stage only: the vertex program is still made, and the loader
    // still comes up.
    EXPECT_EQ(internal::GetBuiltinShaderEntry(14).code, nullptr);
    EXPECT_EQ(internal::GetBuiltinShaderEntry(14).size, 0u);
    EXPECT_NE(internal::GetBuiltinShaderEntry(6).code, nullptr);
    EXPECT_NE(Resources().GetBuiltinResource().phongVertexProgram, nullptr);
    EXPECT_EQ(Resources().GetBuiltinResource().phongFragmentProgram, nullptr);
    EXPECT_EQ(internal::CreateBuiltinFragmentProgram(Loader(), 6), nullptr);

    // Starting from a non-null pointer and a size of 7 shows that a failed load clears both
    // outputs, so a caller that ignores the result sees no stale buffer.
    void* data = reinterpret_cast<void*>(uintptr_t{0x10});
    uint32_t size = 7;
    EXPECT_FALSE(collada::LoadShaderFromPack("collada/phong_f.fsb", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(collada::LoadShaderFromPack("DRAW2D\\OTHER.FSB", &data, &size));  // the file layer's name rules
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "2D layer entry");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    // The buffer belongs to the caller after a successful load and has to be freed with
    // AlignedFree, the counterpart of its aligned allocation.
    AlignedFree(data);

    // Without a pack at all every entry is empty, and the loader still comes up.
    ReleaseLoader();
    std::remove((data_.Dir() / kPackFile).c_str());
    ASSERT_NE(CreateLoader(), nullptr);
    for (int i = 0; i < internal::kBuiltinShaderCount; ++i) EXPECT_EQ(internal::GetBuiltinShaderEntry(i).code, nullptr);
    // The blank texture does not come from the pack, so materials without an image still have
    // something to sample when there are no shaders at all.
    EXPECT_NE(Resources().GetBuiltinResource().blankTexture, nullptr);
}

// The two stages have differently named uniforms, WorldViewProjection here and tint in the
// fragment source. Finding one of these names in a program therefore tells which file it was built
// from.
constexpr const char* kMapObjectVertex = R"(#version 330
layout(location = 0) in vec3 POSITION;
layout(std140) uniform MapObjectVertex0 { mat4 WorldViewProjection; };
void main() { gl_Position = vec4(POSITION, 1.0) * WorldViewProjection; }
)";

constexpr const char* kMapObjectFragment = R"(#version 330
layout(std140) uniform MapObjectFragment0 { vec4 tint; };
layout(location = 0) out vec4 color;
void main() { color = tint; }
)";

TEST_F(ModelLoaderTest, ModelProgramsAreCountedPerStageFileAndEntry) {
    WritePack();
    WriteMapArchive({{"MapTop/shaders/mapobj.vsb", Bytes(kMapObjectVertex)},
                     {"MapTop/shaders/mapobj.fsb", Bytes(kMapObjectFragment)}});
    ASSERT_NE(CreateLoader(), nullptr);
    internal::ResourceManager& resources = Resources();
    // The path names an .fx file that is not in the archive. The stage asked for decides the file
    // that is opened: the extension is replaced by .vsb for vertex and by .fsb for fragment
    // programs.
    const std::string path = std::string(collada::kModelShaderFolder) + "mapobj.fx";

    gfx::Program* vertex = resources.GetVertexProgram(path, "main");
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(resources.GetVertexProgram(path, "main"), vertex);
    // Two requests with the same path, entry and stage give one program with a use count of 2, so
    // it takes two calls to ReleaseProgram to drop it from the cache.
    EXPECT_EQ(resources.GetProgramUseCount(vertex), 2);
    EXPECT_NE(vertex->FindParameter("WorldViewProjection"), nullptr);
    // The same path and entry for the fragment stage is the fragment file's program.
    gfx::Program* fragment = resources.GetFragmentProgram(path, "main");
    ASSERT_NE(fragment, nullptr);
    EXPECT_NE(fragment, vertex);
    EXPECT_NE(fragment->FindParameter("tint"), nullptr);
    // Another entry name is another cache entry, even over the same file.
    gfx::Program* other = resources.GetVertexProgram(path, "other");
    EXPECT_NE(other, vertex);
    EXPECT_EQ(resources.GetCachedProgramCount(), 3u);

    auto* vertexImpl = Impl(vertex);
    // The serial number is kept while the program is certainly alive. Reading it again after the
    // first release and getting the same value shows that the object has survived; after the
    // second release `vertexImpl` must not be touched.
    const uint32_t serial = vertexImpl->GetSerialNumber();
    resources.ReleaseProgram(vertex);
    EXPECT_EQ(resources.GetProgramUseCount(vertex), 1);
    EXPECT_EQ(vertexImpl->GetSerialNumber(), serial);  // still alive
    resources.ReleaseProgram(vertex);
    EXPECT_EQ(resources.GetCachedProgramCount(), 2u);
    resources.ReleaseProgram(fragment);
    resources.ReleaseProgram(other);
    EXPECT_EQ(resources.GetCachedProgramCount(), 0u);
    // `other` may point to a destroyed program by now, so ReleaseProgram has to look it up by
    // pointer value without reading through it.
    resources.ReleaseProgram(other);  // no longer cached: nothing happens
}

TEST_F(ModelLoaderTest, MissingModelShaderIsCachedAsNullUntilReleased) {
    WritePack();
    WriteMapArchive({});
    ASSERT_NE(CreateLoader(), nullptr);
    internal::ResourceManager& resources = Resources();
    const std::string path = std::string(collada::kModelShaderFolder) + "late.fx";
    EXPECT_EQ(resources.GetVertexProgram(path, "main"), nullptr);
    // Use counts are looked up by program, and a null answer is counted under the null pointer
    // like a real one.
    EXPECT_EQ(resources.GetProgramUseCount(nullptr), 1);
    EXPECT_EQ(resources.GetVertexProgram(collada::kModelShaderFolder + std::string("no_extension"), "main"), nullptr);

    // The file arrives, but the cached null answers until every use is given back.
    WriteMapArchive({{"MapTop/shaders/late.vsb", Bytes(kMapObjectVertex)}});
    EXPECT_EQ(resources.GetVertexProgram(path, "main"), nullptr);
    // Null has been handed out three times: twice for late.fx and once for the path without an
    // extension. ReleaseProgram gets just the pointer and cannot tell which of these is meant, so
    // three null releases are needed before the cache is empty and the path is read anew.
    resources.ReleaseProgram(nullptr);
    resources.ReleaseProgram(nullptr);
    resources.ReleaseProgram(nullptr);
    EXPECT_EQ(resources.GetCachedProgramCount(), 0u);
    gfx::Program* program = resources.GetVertexProgram(path, "main");
    EXPECT_NE(program, nullptr);

    // Source that does not compile is a null program too.
    WriteMapArchive({{"MapTop/shaders/broken.fsb", Bytes("#version 330\nnot glsl\n")}});
    // The compiler's messages are expected here, so they are captured and dropped to keep them out
    // of the test output.
    testsupport::CaptureLog();
    EXPECT_EQ(resources.GetFragmentProgram(collada::kModelShaderFolder + std::string("broken.fx"), "main"), nullptr);
    testsupport::TakeCapturedLog();
    resources.ReleaseProgram(program);
}

TEST_F(ModelLoaderTest, TexturesAreCountedAndMissingOnesCachedAsNull) {
    WritePack();
    WriteMapArchive({{"MapTop/map001/tex.tga", TinyTga()}, {"MapTop/map001/junk.tga", Bytes("not an image")}});
    ASSERT_NE(CreateLoader(), nullptr);
    internal::ResourceManager& resources = Resources();

    gfx::Texture* texture = resources.GetTexture("MapTop/map001/tex.tga");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 1u);
    EXPECT_EQ(resources.GetTexture("MapTop/map001/tex.tga"), texture);
    // Textures are counted and released by path, unlike programs, which are released by pointer.
    // Two missing textures therefore keep separate counts although both are null.
    EXPECT_EQ(resources.GetTextureUseCount("MapTop/map001/tex.tga"), 2);
    resources.ReleaseTexture("MapTop/map001/tex.tga");
    EXPECT_EQ(resources.GetTextureUseCount("MapTop/map001/tex.tga"), 1);
    resources.ReleaseTexture("MapTop/map001/tex.tga");
    EXPECT_EQ(resources.GetTextureUseCount("MapTop/map001/tex.tga"), 0);
    resources.ReleaseTexture("MapTop/map001/tex.tga");  // not cached: nothing happens

    EXPECT_EQ(resources.GetTexture("MapTop/map001/absent.tga"), nullptr);
    // A file that is absent is remembered: the second request raises the count to 2 without a
    // texture, and each request needs its own release just as for a real one.
    EXPECT_EQ(resources.GetTexture("MapTop/map001/absent.tga"), nullptr);
    EXPECT_EQ(resources.GetTextureUseCount("MapTop/map001/absent.tga"), 2);
    resources.ReleaseTexture("MapTop/map001/absent.tga");
    resources.ReleaseTexture("MapTop/map001/absent.tga");
    EXPECT_EQ(resources.GetTextureUseCount("MapTop/map001/absent.tga"), 0);

    // Bytes that are no image make no texture and are not cached: the next request tries again.
    testsupport::CaptureLog();
    EXPECT_EQ(resources.GetTexture("MapTop/map001/junk.tga"), nullptr);
    testsupport::TakeCapturedLog();
    // A count of 0 means there is nothing to release after this failure, in contrast to the absent
    // file above, whose null has to be given back.
    EXPECT_EQ(resources.GetTextureUseCount("MapTop/map001/junk.tga"), 0);
}

TEST(ModelLoaderNamesTest, ReplaceExtension) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // The text is cut at its last dot, wherever that is, and the new extension is appended:
    // "a.b.c" with ".x" gives "a.b.x". Folders are not treated specially, so in "dir.v2/file" the
    // last dot is in the folder name and the result is "dir.fsb". Without a dot the result is
    // empty, not the path unchanged.
    const Case cases[] = {
        {"collada/phong_v.vsb", ".fsb", "collada/phong_v.fsb"},
        {"MapTop/shaders/mapobj.fx", ".vsb", "MapTop/shaders/mapobj.vsb"},
        {"MapTop/shaders/noext", ".vsb", ""},
        {"dir.v2/file", ".fsb", "dir.fsb"},
        {"a.b.c", ".x", "a.b.x"},
        {"", ".vsb", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internal::ReplaceExtension(c.path, c.extension), c.expected) << c.path;
    }
}

// A listener that is not also a manager, so comparing pointers shows that the loader hands back
// the listener it was given and not the manager in its place.
class CountingListener : public collada::MatrixChangeListener {
public:
    int32_t OnWorldMatrixChanged(const gfx::Matrix4&, gfx::GraphicsContext*, int32_t) override {
        ++calls;
        return 0;
    }
    int calls = 0;
};

TEST_F(ModelLoaderTest, OwnManagerUnlessOneIsGiven) {
    WritePack();
    internal::ColladaLoaderImpl* loader = CreateLoader();
    ASSERT_NE(loader, nullptr);
    collada::DefaultShaderParameterManager* own = loader->GetDefaultShaderParameterManager();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(loader->OwnsManager());
    // The manager implements both interfaces, and its two base parts can have different addresses.
    // The casts adjust the pointer to the right part before the comparison.
    EXPECT_EQ(loader->GetShaderParameterReference(), static_cast<collada::ShaderParameterReference*>(own));
    EXPECT_EQ(loader->GetMatrixChangeListener(), static_cast<collada::MatrixChangeListener*>(own));
    // A parameter built by hand with just a name is enough, since the manager picks the value by
    // name. The loader's own manager answers this one with the built-in blank texture.
    gfx::Impl::ParameterImpl shadowTex;
    shadowTex.m_name = "shadowTex";
    EXPECT_EQ(own->FindParameterValue(1, &shadowTex)->GetTexture(), Resources().GetBuiltinResource().blankTexture);
    ReleaseLoader();

    // Lives on the stack and is built without a texture. The loader must never delete it, and its
    // answer for shadowTex is a value with a null texture, which sets it apart from the loader's
    // own manager.
    internal::DefaultShaderParameterManagerImpl given(nullptr);
    CountingListener listener;
    loader = CreateLoader(&given, &listener);
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->OwnsManager());
    EXPECT_EQ(loader->GetShaderParameterReference(), static_cast<collada::ShaderParameterReference*>(&given));
    EXPECT_EQ(loader->GetMatrixChangeListener(), &listener);
    EXPECT_NE(loader->GetDefaultShaderParameterManager(), nullptr);
    // Even with a manager given, the loader keeps a default manager of its own; the given one is
    // found through GetShaderParameterReference and not here.
    EXPECT_NE(loader->GetDefaultShaderParameterManager(), &given);
    ReleaseLoader();  // the given manager and listener stay the caller's
    EXPECT_EQ(given.FindParameterValue(0, &shadowTex)->GetTexture(), nullptr);
}

TEST_F(ModelLoaderTest, ModelBuffersComeFromTheLoadersGraphicsLoader) {
    WritePack();
    internal::ColladaLoaderImpl* loader = CreateLoader();
    ASSERT_NE(loader, nullptr);
    const std::vector<uint8_t> bytes(40, 7);
    Held<gfx::VertexBuffer> vertices(internal::CreateModelVertexBuffer(loader, bytes));
    ASSERT_NE(vertices.get(), nullptr);
    // The sizes are lower bounds because a buffer may be larger than what was asked for. Three
    // 16-bit indices need 6 bytes.
    EXPECT_GE(vertices->GetBuffer()->GetSize(), 40u);
    const std::vector<uint16_t> indices = {0, 1, 2};
    Held<gfx::IndexBuffer> index(internal::CreateModelIndexBuffer(loader, indices));
    ASSERT_NE(index.get(), nullptr);
    EXPECT_GE(index->GetBuffer()->GetSize(), 6u);
    Held<gfx::UniformBuffer> palette(internal::CreateModelUniformBuffer(loader, 128));
    ASSERT_NE(palette.get(), nullptr);
    const std::vector<float> tooMany(64, 1.0f);  // 256 bytes into 128: only what fits is written
    internal::WriteModelUniformBuffer(palette.get(), tooMany);
    // A null loader or a size of zero gives no buffer instead of an error code, so callers check
    // for null. Writing to a null buffer is accepted and does nothing.
    EXPECT_EQ(internal::CreateModelVertexBuffer(nullptr, bytes), nullptr);
    EXPECT_EQ(internal::CreateModelUniformBuffer(loader, 0), nullptr);
    internal::WriteModelUniformBuffer(nullptr, tooMany);
}

// ---- a phong-lit cube through the loader's built-in programs and its manager ----------------------------------------

struct CubeVertex {
    // The fields start at bytes 0, 12 and 24 and the struct is 32 bytes long. The attribute
    // offsets in PhongCubeTest are written out as numbers, so a change of layout here must be made
    // there too.
    float position[3];
    float normal[3];
    float texcoord[2];
};

// Each face gets four vertices of its own, since a corner shared by three faces would need three
// normals. That makes 24 vertices and 36 indices, well within 16 bits.
void BuildCube(std::vector<CubeVertex>& vertices, std::vector<uint16_t>& indices) {
    const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // Two axes across the face.
        const float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0.0f};
        // The cross product n x u. For n = (1, 0, 0), u is (0, 1, 0) and v comes out as (0, 0, 1).
        // In this way u x v equals n on all six faces, so the corners run round each face in the
        // same sense as seen from outside.
        const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        const auto base = static_cast<uint16_t>(vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            CubeVertex vertex{};
            for (int k = 0; k < 3; ++k) {
                // A corner is the face centre n plus or minus the two axes, which puts the cube
                // between -1 and 1. On the +x face the corner (-1, -1) becomes (1, -1, -1).
                vertex.position[k] = n[k] + c[0] * u[k] + c[1] * v[k];
                vertex.normal[k] = n[k];
            }
            vertex.texcoord[0] = (c[0] + 1) / 2;
            vertex.texcoord[1] = (c[1] + 1) / 2;
            vertices.push_back(vertex);
        }
        // Two triangles share the diagonal from corner 0 to corner 2. `base` was taken before this
        // face's vertices were added, so the second face uses 4, 5, 6 and 4, 6, 7.
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
    }
}

// The built-in Phong programs with a common-profile material, their scene values bound by name from the loader's
// manager, a camera 5 units in front of a cube turned a quarter about y, and one light.
class PhongCubeTest : public ModelLoaderTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp returns from that function alone; this wrapper
        // makes it stop the derived one as well.
        ASSERT_NO_FATAL_FAILURE(ModelLoaderTest::SetUp());
        WritePack();
        ASSERT_NE(CreateLoader(), nullptr);
        const internal::BuiltinResource& builtins = Resources().GetBuiltinResource();
        manager_ = loader_->GetDefaultShaderParameterManager();

        // Material: what a common-profile effect sets on the built-in programs.
        data_.emplace();
        ASSERT_EQ(data_->Initialize(builtins.phongVertexProgram, builtins.phongFragmentProgram, nullptr), 0);
        gfx::Effect::ParameterList& fragmentList = data_->GetFragmentParameters();
        const std::pair<const char*, std::array<float, 4>> colors[] = {
            {"emissionColor", {0.0f, 0.0f, 0.2f, 0.0f}},
            {"ambientColor", {0.05f, 0.05f, 0.05f, 0.0f}},
            {"diffuseColor", {0.5f, 0.25f, 0.0f, 1.0f}},
            {"specularColor", {0.5f, 0.5f, 0.5f, 0.0f}},
        };
        for (const auto& [name, rgba] : colors) {
            ASSERT_NE(fragmentList.FindSlot(name), nullptr) << name;
            EXPECT_EQ(fragmentList.FindSlot(name)->defaultValue.SetFloats(rgba.data(), 4), 0);
        }
        // The exponent of the specular term. With 2, an R.E of 0.6 contributes 0.36 of the
        // specular colour, which the expected pixel is computed from.
        const float shininess = 2.0f;
        ASSERT_NE(fragmentList.FindSlot("shininess"), nullptr);
        fragmentList.FindSlot("shininess")->defaultValue.SetFloats(&shininess, 1);
        // All four samplers get the blank texture, so the colours set above should reach the sum
        // unscaled; the expected values contain no texture factor.
        for (const char* sampler : {"emissionTexture", "ambientTexture", "diffuseTexture", "specularTexture"}) {
            ASSERT_NE(fragmentList.FindSlot(sampler), nullptr) << sampler;
            EXPECT_EQ(fragmentList.FindSlot(sampler)->defaultValue.SetTexture(builtins.blankTexture), 0);
        }

        const gfx::VertexAttribute attributes[3] = {
            {0, 0, 9, 3, gfx::VertexAttributeSemantic::POSITION, 0},
            {0, 12, 9, 3, gfx::VertexAttributeSemantic::NORMAL, 0},
            {0, 24, 9, 2, gfx::VertexAttributeSemantic::TEXCOORD, 0},
        };
        const uint32_t stream = sizeof(CubeVertex);
        instance_.emplace();
        ASSERT_EQ(instance_->Initialize(Loader(), &*data_, attributes, 3, &stream, 1), 0);
        // Scene values by name from the manager, as model effect instances bind them.
        for (int32_t stage : {0, 1}) {
            gfx::Effect::ParameterList& list = stage == 0 ? data_->GetVertexParameters() : fragmentList;
            for (uint32_t i = 0; i < list.GetSlotCount(); ++i) {
                gfx::Parameter* parameter = list.GetSlot(i)->parameter;
                // The manager returns null for names it does not know, and those parameters, the
                // material's among them, keep the defaults set above.
                if (auto* block = manager_->FindParameterValue(static_cast<uint32_t>(stage), parameter)) {
                    // The camera, light and world matrix are set after this binding and the draw
                    // still has to show them, so the instance must read the manager's block when
                    // it is applied, not copy its contents here.
                    EXPECT_EQ(instance_->SetParameterValue(stage, parameter->GetName(), block), 0);
                    boundNames_.insert(parameter->GetName());
                }
            }
        }

        // Camera 5 units in front of the cube looking along +z; a 60-degree perspective with depth 0..1.
        const float ys = 1.0f / std::tan(3.14159265f / 6.0f);
        const float zn = 1.0f;
        const float zf = 100.0f;
        gfx::Matrix4 view = gfx::kIdentityMatrix4;
        // Vectors are rows, so element 14 is the z translation: the world origin lands at depth 5
        // and the eye is at (0, 0, -5) in world space.
        view[14] = 5.0f;
        // The 1 at element 11 copies the view depth into w. At z = 1 the depth comes to 0, and at
        // z = 100 it is 100 / 100 = 1.
        const gfx::Matrix4 projection = {ys, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zf - zn), 1,
                                         0,  0, -zn * zf / (zf - zn), 0};
        manager_->SetViewMatrix(view);
        manager_->SetProjectionMatrix(projection);
        // The light far along (0, 0.8, -0.6) from the centre of the facing side.
        manager_->SetLight0({0.0f, 800.0f, -601.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        // The cube turned a quarter about y: its +x side faces the camera, so normals must turn with it.
        const gfx::Matrix4 world = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
        // Row 0 of the matrix sends +x to -z, towards the eye, so the +x face ends up at z = -1
        // with the normal (0, 0, -1). Seen from its centre the light is at (0, 800, -600), which
        // is the direction (0, 0.8, -0.6), and N.L is 0.6.
        loader_->GetMatrixChangeListener()->OnWorldMatrixChanged(world, Context(), 0);
    }
    void TearDown() override {
        // The material and its instance go before the loader that owns their programs.
        instance_.reset();
        // The instance was initialised with a pointer to this data, so it has to be gone first.
        // Both resets are harmless if SetUp stopped before filling them.
        data_.reset();
        ModelLoaderTest::TearDown();
    }

    // The cube drawn with depth test on (less: the near side hides the far one) into a 64x64 target.
    std::vector<uint8_t> DrawCube(DrawTarget& target) {
        gfx::Impl::GraphicsContextImpl* context = Context();
        std::vector<CubeVertex> vertices;
        std::vector<uint16_t> indices;
        BuildCube(vertices, indices);
        Held<gfx::VertexBuffer> vb;
        Held<gfx::IndexBuffer> ib;
        EXPECT_EQ(context->CreateVertexBuffer(vb.Out(), static_cast<uint32_t>(vertices.size() * sizeof(CubeVertex))),
                  0);
        EXPECT_EQ(context->CreateIndexBuffer(ib.Out(), static_cast<uint32_t>(indices.size() * 2)), 0);
        // An empty result stands for a failed buffer creation, because this function returns a
        // value and cannot use ASSERT. The caller checks for it before reading a pixel.
        if (!vb || !ib) return {};
        std::memcpy(vb->Map(), vertices.data(), vertices.size() * sizeof(CubeVertex));
        vb->Unmap();
        std::memcpy(ib->Map(), indices.data(), indices.size() * 2);
        ib->Unmap();

        target.Begin(0x102030FFu);
        context->SetDepthState(1, 1, 1);
        gfx::VertexBuffer* streams[1] = {vb.get()};
        // Apply puts the programs, the parameter values and the vertex stream in place; nothing
        // else here does, so it must come before the draw.
        EXPECT_EQ(instance_->Apply(context, streams, 1), 0);
        context->Draw(2, ib.get(), static_cast<uint32_t>(indices.size()));
        context->ResetRenderTarget();
        return target.Pixels();
    }

    // Borrowed from the loader, which owns it, so it is not released here and is invalid once the
    // base TearDown has run.
    collada::DefaultShaderParameterManager* manager_ = nullptr;
    // Hides the data folder of the same name in the base class. The base's methods, such as
    // WritePack, still use the folder, while code in this class means the effect data.
    std::optional<gfx::Effect::EffectData> data_;
    std::optional<gfx::Effect::EffectInstance> instance_;
    // A multiset, so a name bound in both stages would appear twice and the comparison with the
    // expected names would notice it.
    std::multiset<std::string> boundNames_;
};

TEST_F(PhongCubeTest, TheManagerBindsTheTransformsCameraAndLightByName) {
    EXPECT_EQ(boundNames_, (std::multiset<std::string>{"WorldViewProjection", "World", "WorldInverseTranspose",
                                                   "ViewInverse", "light0Position", "light0Color"}));
}

TEST_F(PhongCubeTest, TheFacingSideSumsEmissionAmbientDiffuseAndSpecular) {
    DrawTarget target(64, 64);
    const std::vector<uint8_t> pixels = DrawCube(target);
    ASSERT_FALSE(pixels.empty());
    const std::vector<uint8_t> centre = target.Pixel(pixels, 32, 32);
    // emission + ambient + diffuse x N.L (0.6) + specular x (R.E)^2 (0.36), alpha the diffuse alpha.
    const float expected[4] = {0.05f + 0.3f + 0.18f, 0.05f + 0.15f + 0.18f, 0.2f + 0.05f + 0.18f, 1.0f};
    // With N = (0, 0, -1), the reflected light R is (0, -0.8, -0.6) and R.E is 0.6. Red adds up to
    // 0.05 + 0.5 x 0.6 + 0.5 x 0.36 = 0.53, about 135 of 255. The tolerance of 3 covers rounding
    // and the sampled pixel lying slightly off the axis.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(centre[c], expected[c] * 255.0f, 3.0f) << "channel " << c;
    // Beyond the cube the target keeps its clear colour.
    EXPECT_EQ(target.Pixel(pixels, 0, 0), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF}));
}

}  // namespace
