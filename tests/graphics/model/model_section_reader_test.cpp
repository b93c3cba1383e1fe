/*
 * Checks the binary section format of models from both sides. Documents built in memory are
 * written to section bytes, read back and written again, and the two byte runs must agree.
 * Hand-made bytes cover the layout rules that such a round trip cannot prove, and malformed or
 * shortened bytes must be refused. The last tests send the sections through a real archive file
 * and the file-loading layer, where the model path selects the entries.
 */
#include "graphics/model/model_section_reader.h"

#include "base/exe_paths.h"
#include "base/fatal_error.h"
#include "app/files/file_loader.h"
#include "base/memory.h"
#include "contentkit/archive_writer.h"
#include "contentkit/model_sections.h"
#include "graphics/core/graphics_loader.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"
#include "support/temp_dir.h"

#include <memory>

#include <gtest/gtest.h>

#include "graphics/model/model_test_support.h"

using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace modeltest;
using internal::AppendSectionF32;
using internal::AppendSectionString;
using internal::AppendSectionU16;
using internal::AppendSectionU32;
using internal::AppendSectionU8;

// The round-trip and truncation tests loop over this list, so a section left out of it would go
// untested there.
constexpr ModelSection kAllSections[] = {
    ModelSection::kAsset,  ModelSection::kGeometries, ModelSection::kAnimations,
    ModelSection::kControllers, ModelSection::kVisualScenes, ModelSection::kImages,
    ModelSection::kEffects, ModelSection::kMaterials, ModelSection::kScene};

// The quad model with every record kind the samples leave out: a programmable profile with passes, shaders, binds
// and a blend function, Blinn and Lambert blocks with extras, float-valued parameters, an accessor on a bind
// material, binds and bind vertex inputs, and all five transformation kinds.
dae::Collada MakeFullDocument() {
    dae::Collada document = contentkit::MakeStaticQuadModel("MapTop/map001/full.dae");
    // The quad already brings one effect, so this one becomes effects[1], the index used by the
    // checks below.
    dae::effect::Effect& effect = document.effects.emplace_back();
    effect.id = "ShaderEffect";
    effect.name = "ShaderEffect";
    dae::effect::ProfileShader& profile = effect.shaderProfiles.emplace_back();
    profile.includes.push_back({"vs", "shaders/model.vsb"});
    profile.includes.push_back({"fs", "shaders/model.fsb"});
    dae::effect::NewParam& tint = profile.newParams.emplace_back();
    tint.sid = "tint";
    tint.semantic = "TINT";
    tint.valueType = 4;
    // Four different values that floats hold exactly, so a lost or swapped component changes the
    // bytes.
    tint.floats = {0.25f, 0.5f, 0.75f, 1.0f};
    profile.technique = std::make_unique<dae::effect::ShaderTechnique>();
    profile.technique->sid = "main";
    dae::effect::Pass& pass = profile.technique->passes.emplace_back();
    pass.sid = "p0";
    pass.blend = std::make_unique<dae::effect::BlendFunc>(dae::effect::BlendFunc{"SRC_ALPHA", "ONE_MINUS_SRC_ALPHA"});
    dae::effect::Shader& shader = pass.shaders.emplace_back();
    shader.stage = "VERTEX";
    shader.second = "vs_5_0";
    dae::effect::ShaderBind& bind = shader.binds.emplace_back();
    bind.symbol = "Tint";
    bind.param = std::make_unique<dae::DataFlow::Param>(dae::DataFlow::Param{"", "", "float4", "", "tint"});
    // A bind without a param covers the absent side of that optional record. Appending it may move
    // the first bind, so that one is finished before this line.
    shader.binds.emplace_back().symbol = "Unbound";
    shader.name = std::make_unique<dae::effect::Name>(dae::effect::Name{"vs", "main"});
    dae::effect::ProfileCommon& common = effect.commonProfiles.emplace_back();
    common.technique = std::make_unique<dae::effect::CommonTechnique>();
    common.technique->blinn = std::make_unique<dae::effect::Blinn>();
    common.technique->blinn->shininess = 3.0f;
    // Set to a nonzero value so that a reader which skips the flag cannot pass by leaving a
    // default.
    common.technique->blinn->flag = 1;
    common.technique->blinn->extras = {"first", "second"};
    common.technique->lambert = std::make_unique<dae::effect::Lambert>();
    common.technique->lambert->emission.color = {1, 2, 3, 4};

    dae::Scene::Node& quad = document.visualScenes.visualScenes[0].root.children[0];
    auto matrix = std::make_unique<internal::Matrix>();
    matrix->matrix[3] = 0.5f;
    // The sample node already has a translation and a rotation. With the matrix, scale and skew
    // added here it holds five elements.
    quad.elements.push_back(std::move(matrix));
    auto scale = std::make_unique<internal::Scale>();
    scale->vector = {2, 2, 2, 1};
    quad.elements.push_back(std::move(scale));
    auto skew = std::make_unique<internal::Skew>();
    skew->SetSid("skew");
    skew->angle = 10.0f;
    quad.elements.push_back(std::move(skew));
    dae::Common::TechniqueCommon& technique = *quad.instanceGeometries[0].bindMaterial->technique;
    technique.accessor = std::make_unique<dae::DataFlow::Accessor>();
    technique.accessor->source = "#somewhere";
    // Five different texts, so a reader that swaps two fields changes the bytes when the record is
    // written again.
    technique.accessor->params.push_back({"A", "B", "C", "D", "E"});
    technique.instanceMaterials[0].binds.push_back({"DIFFUSE", "QuadMat/diffuse"});
    technique.instanceMaterials[0].bindVertexInputs.push_back({"UVSET0", "TEXCOORD", 1});
    return document;
}

TEST(ModelSections, EverySectionReadsBackWhatWasWritten) {
    const dae::Collada documents[] = {MakeFullDocument(), contentkit::MakeSkinnedStripModel("MapTop/strip.dae")};
    for (const dae::Collada& document : documents) {
        // One document collects all the sections, as in a real load, so a section that damaged
        // another one's records could be noticed.
        dae::Collada read;
        for (ModelSection section : kAllSections) {
            const std::vector<uint8_t> bytes = SectionBytes(document, section);
            internal::SectionStream stream(bytes);
            ASSERT_EQ(internal::ReadModelSection(read, section, stream), 0) << static_cast<int>(section);
            // The reader has to use up the section exactly; bytes left over would mean that it
            // skipped a field at the end.
            EXPECT_EQ(stream.TotalRead(), bytes.size()) << static_cast<int>(section);
            // Written again from what was read, the section comes out byte for byte the same.
            EXPECT_EQ(SectionBytes(read, section), bytes) << static_cast<int>(section);
        }
    }

    // A few values seen through the records, so that a writer and reader that agree on a wrong layout still fail.
    const dae::Collada full = WriteAndReadBack(documents[0]);
    ASSERT_EQ(full.geometries.geometries.size(), 1u);
    const dae::Geometry::Triangles& triangles = full.geometries.geometries[0].mesh->triangles[0];
    EXPECT_EQ(triangles.triangleCount, 2u);
    // Two triangles with three corners and three inputs per corner make 18 values.
    EXPECT_EQ(triangles.indices.size(), 18u);
    EXPECT_EQ(triangles.inputs[2].semanticCode, dae::kSemanticTexCoord);
    EXPECT_EQ(triangles.inputs[2].source, "#QuadUVs");
    EXPECT_EQ(full.geometries.geometries[0].mesh->sources[2].floatArray->values[1], 1.0f);
    EXPECT_EQ(full.effects[0].commonProfiles[0].newParams[1].sampler->wrapT, "CLAMP");
    EXPECT_EQ(full.effects[0].commonProfiles[0].technique->phong->shininess, 16.0f);
    EXPECT_EQ(full.effects[0].commonProfiles[0].technique->phong->diffuse.isColor, 0);
    // Reaches the innermost optional record, through profile, technique, pass, shader and bind.
    EXPECT_EQ(full.effects[1].shaderProfiles[0].technique->passes[0].shaders[0].binds[0].param->ref, "tint");
    EXPECT_EQ(full.effects[1].shaderProfiles[0].technique->passes[0].blend->dest, "ONE_MINUS_SRC_ALPHA");
    EXPECT_EQ(full.effects[1].commonProfiles[0].technique->lambert->emission.color[2], 3.0f);
    const dae::Scene::Node& quad = full.visualScenes.visualScenes[0].root.children[0];
    // The count must be certain before the elements are indexed below, hence the assertion that
    // stops the test.
    ASSERT_EQ(quad.elements.size(), 5u);
    EXPECT_EQ(quad.elements[1]->GetType(), internal::kRotate);
    EXPECT_EQ(quad.elements[4]->GetSid(), "skew");
    EXPECT_EQ(quad.instanceGeometries[0].bindMaterial->technique->instanceMaterials[0].bindVertexInputs[0].inputSet,
              1u);
    EXPECT_EQ(full.scene.instance->url, "#QuadScene");

    const dae::Collada strip = WriteAndReadBack(documents[1]);
    const dae::Controller::Skin& skin = *strip.controllers.controllers[0].skin;
    EXPECT_EQ(skin.sources[0].nameArray->referenceKind, 1);
    EXPECT_EQ(skin.sources[0].nameArray->names[1], "Bone1");
    // Value 23 is element 7 of the second matrix, the y translation when the translation is the
    // last column. The built mesh has the same -1 at element 13, so the build transposes what the
    // file stores.
    EXPECT_EQ(skin.sources[1].floatArray->values[23], -1.0f);
    EXPECT_EQ(skin.vertexWeights->influenceCounts, (std::vector<int32_t>{1, 1, 2, 2, 1, 1}));
    // The counts add up to 8 influences, and each one stores a joint index and a weight index,
    // which makes 16 values.
    EXPECT_EQ(skin.vertexWeights->pairValues.size(), 16u);
    EXPECT_EQ(strip.animations.animations[0].channels[0].target, "Armature_Bone1/rotateZ.ANGLE");
    EXPECT_EQ(strip.visualScenes.visualScenes[0].root.children[1].instanceControllers[0].skeletons[0],
              "#Armature_Bone0");
}

// Hand-made bytes for the layouts a writer and a reader could get wrong together.
TEST(ModelSections, AnEmptyStringIsLengthOneAndOneZeroByte) {
    dae::Collada document;
    // The length takes two bytes, low byte first, and includes the closing zero, so even an empty
    // string has length 1.
    ASSERT_EQ(ReadSection(document, ModelSection::kAsset, {1, 0, 0}), 0);
    EXPECT_EQ(document.asset.text, "");
}

TEST(ModelSections, StringsOfUpTo127CharactersReadWholeAndEachEndsAtItsOwnZero) {
    dae::Collada document;
    std::vector<uint8_t> images;
    AppendSectionU16(images, 1);
    const std::string longest(127, 'x');  // length 128
    AppendSectionString(images, longest);
    // Characters left in a reused buffer by the long string before would show up behind "ab".
    AppendSectionString(images, "ab");  // shorter than the string before it
    AppendSectionString(images, "");
    ASSERT_EQ(ReadSection(document, ModelSection::kImages, images), 0);
    EXPECT_EQ(document.images.images[0].id, longest);
    EXPECT_EQ(document.images.images[0].name, "ab");
    // With its closing zero this string would need length 129, one more than the format allows, so
    // the writer refuses it too.
    EXPECT_FALSE(AppendSectionString(images, std::string(128, 'x')));
}

TEST(ModelSections, AGeometryWithoutAMeshIsFollowedByTheNextGeometrysId) {
    dae::Collada document;
    std::vector<uint8_t> geometries;
    AppendSectionU16(geometries, 2);
    AppendSectionString(geometries, "A");
    AppendSectionString(geometries, "");
    // Nothing follows a zero flag, so the next byte already belongs to the length of "B".
    AppendSectionU8(geometries, 0);
    AppendSectionString(geometries, "B");
    AppendSectionString(geometries, "");
    AppendSectionU8(geometries, 2);  // flag values other than 1 mean absent
    ASSERT_EQ(ReadSection(document, ModelSection::kGeometries, geometries), 0);
    ASSERT_EQ(document.geometries.geometries.size(), 2u);
    EXPECT_EQ(document.geometries.geometries[1].id, "B");
    EXPECT_EQ(document.geometries.geometries[1].mesh, nullptr);
}

TEST(ModelSections, ASourceWithoutAnArrayCarriesNothingAfterItsFlag) {
    // Array kind 1 with has-array 0 carries no array; kind 3 with has-array 1 carries nothing after the flag.
    dae::Collada document;
    std::vector<uint8_t> mesh;
    AppendSectionU16(mesh, 1);
    AppendSectionString(mesh, "G");
    AppendSectionString(mesh, "");
    AppendSectionU8(mesh, 1);
    // The count of two matters: the second source reads correctly only if the first one ended
    // exactly at its flag.
    AppendSectionU16(mesh, 2);  // sources
    for (uint16_t kind : {1, 3}) {
        AppendSectionString(mesh, "S" + std::to_string(kind));
        AppendSectionString(mesh, "");
        AppendSectionU16(mesh, kind);
        AppendSectionU8(mesh, 0);  // technique
        AppendSectionU8(mesh, 0);  // reference kind
        // Kind 1 gets flag 0 and kind 3 gets flag 1, so neither the kind nor the flag alone is
        // enough to expect an array.
        AppendSectionU8(mesh, kind == 1 ? 0 : 1);
    }
    AppendSectionU16(mesh, 0);  // triangles
    AppendSectionU16(mesh, 0);  // vertices
    ASSERT_EQ(ReadSection(document, ModelSection::kGeometries, mesh), 0);
    const auto& sources = document.geometries.geometries[0].mesh->sources;
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].floatArray, nullptr);
    // The right id here proves that no bytes were taken after the first source's flag.
    EXPECT_EQ(sources[1].id, "S3");
    EXPECT_EQ(sources[1].floatArray, nullptr);
    EXPECT_EQ(sources[1].nameArray, nullptr);
}

TEST(ModelSections, ANodeWithFourZeroCountsIsFourStringsAndEightZeroBytes) {
    dae::Collada document;
    std::vector<uint8_t> scenes;
    AppendSectionU16(scenes, 1);
    AppendSectionString(scenes, "V");
    AppendSectionString(scenes, "");
    for (const char* text : {"root", "r", "", ""}) AppendSectionString(scenes, text);
    // Four 16-bit counts, all zero: elements, children and the two kinds of mesh instance.
    scenes.insert(scenes.end(), 8, 0);
    ASSERT_EQ(ReadSection(document, ModelSection::kVisualScenes, scenes), 0);
    // The sid is the second of the four strings.
    EXPECT_EQ(document.visualScenes.visualScenes[0].root.sid, "r");
}

TEST(ModelSections, ALambertBlockHasNoShininess) {
    // 4 bytes shorter than a Phong block with the same strings.
    dae::Collada effects;
    auto& technique = effects.effects.emplace_back().commonProfiles.emplace_back().technique;
    technique = std::make_unique<dae::effect::CommonTechnique>();
    technique->lambert = std::make_unique<dae::effect::Lambert>();
    const size_t lambertSize = SectionBytes(effects, ModelSection::kEffects).size();
    // The Lambert block has to go before the Phong block is measured, or the size would include
    // both.
    technique->lambert.reset();
    technique->phong = std::make_unique<dae::effect::Phong>();
    // The difference is one float, the shininess.
    EXPECT_EQ(SectionBytes(effects, ModelSection::kEffects).size(), lambertSize + 4);
}

TEST(ModelSections, VertexWeightsWithNoVerticesGoStraightOnWithTheirInputs) {
    dae::Collada skins = contentkit::MakeSkinnedStripModel("strip.dae");
    dae::Controller::VertexWeights& weights = *skins.controllers.controllers[0].skin->vertexWeights;
    weights.count = 0;
    // The arrays are emptied together with the count, so that the document stays consistent when
    // it is written.
    weights.influenceCounts.clear();
    weights.pairValues.clear();
    const dae::Collada read = WriteAndReadBack(skins);
    const auto& readWeights = *read.controllers.controllers[0].skin->vertexWeights;
    EXPECT_EQ(readWeights.count, 0);
    // The inputs are stored after the two arrays, so a reader that took even one value for the
    // empty arrays would lose them.
    EXPECT_EQ(readWeights.inputs.size(), 2u);
}

// Section bytes of one geometry "G" with one source "S" whose array `addSource` writes, and nothing else.
template <typename AddSource>
std::vector<uint8_t> GeometryWith(const AddSource& addSource) {
    std::vector<uint8_t> bytes;
    AppendSectionU16(bytes, 1);
    AppendSectionString(bytes, "G");
    AppendSectionString(bytes, "");
    AppendSectionU8(bytes, 1);
    AppendSectionU16(bytes, 1);
    AppendSectionString(bytes, "S");
    AppendSectionString(bytes, "");
    // The callback writes everything from the array kind onwards, because the flags and counts
    // that follow depend on that kind.
    addSource(bytes);
    // Zero triangle groups and zero vertex records close the mesh. These four bytes are also what
    // an oversized array would run into.
    AppendSectionU16(bytes, 0);
    AppendSectionU16(bytes, 0);
    return bytes;
}

std::vector<uint8_t> NameArrayOfCount(int32_t count) {
    return GeometryWith([count](std::vector<uint8_t>& b) {
        AppendSectionU16(b, 2);
        AppendSectionU8(b, 0);
        AppendSectionU8(b, 1);
        AppendSectionU8(b, 1);
        // The cast keeps the bits, so -1 is stored as 0xFFFFFFFF and comes back negative when read
        // as a signed count.
        AppendSectionU32(b, static_cast<uint32_t>(count));
        AppendSectionString(b, "names");
        AppendSectionU16(b, 0);
    });
}

// A float array that says it holds `count` values and holds one.
std::vector<uint8_t> FloatArrayOfCount(uint32_t count) {
    return GeometryWith([count](std::vector<uint8_t>& b) {
        AppendSectionU16(b, 1);
        AppendSectionU8(b, 0);
        AppendSectionU8(b, 0);
        AppendSectionU8(b, 1);
        // With a count of 2 the array claims 8 bytes. One float and the two closing counts are
        // exactly 8, so the second value swallows those counts and nothing is left for the
        // triangle count.
        AppendSectionU32(b, count);
        AppendSectionString(b, "floats");
        AppendSectionF32(b, 1.0f);
    });
}

// Controller section bytes of one skin whose vertex weights give these counts.
std::vector<uint8_t> WeightsWithCounts(int32_t vertexCount, int32_t pairCount) {
    std::vector<uint8_t> b;
    AppendSectionU16(b, 1);
    AppendSectionString(b, "C");
    AppendSectionU8(b, 1);
    AppendSectionString(b, "#G");
    AppendSectionU16(b, 0);
    for (int i = 0; i < 16; ++i) AppendSectionF32(b, 0.0f);
    AppendSectionU8(b, 0);
    // This flag says that vertex weights follow. Without it the two counts under test would not be
    // read.
    AppendSectionU8(b, 1);
    // Written as raw bits so that negative counts can be stored. When both are zero, the input
    // count follows directly, which gives the valid case for comparison.
    AppendSectionU32(b, static_cast<uint32_t>(vertexCount));
    AppendSectionU32(b, static_cast<uint32_t>(pairCount));
    AppendSectionU16(b, 0);
    return b;
}

// Visual-scene section bytes of one root node with one transformation of this kind.
std::vector<uint8_t> NodeWithElementKind(uint16_t kind) {
    std::vector<uint8_t> b;
    AppendSectionU16(b, 1);
    AppendSectionString(b, "V");
    AppendSectionString(b, "");
    for (const char* text : {"root", "", "", ""}) AppendSectionString(b, text);
    AppendSectionU16(b, 1);
    // The element count is already written, and these six bytes are the other three counts. All
    // four stand before the first element.
    b.insert(b.end(), 6, 0);
    AppendSectionU16(b, kind);
    AppendSectionString(b, "");
    // Sixteen floats fill a whole matrix, so an element of an unknown kind is not refused merely
    // for lack of bytes.
    for (int i = 0; i < 16; ++i) AppendSectionF32(b, 0.0f);
    return b;
}

struct MalformedCase {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Each case's bytes make `section` refuse to load; a refused geometry section leaves the library empty.
void ExpectRefused(ModelSection section, const std::vector<MalformedCase>& cases) {
    for (const MalformedCase& c : cases) {
        dae::Collada document;
        // The planted entry shows that a refused geometry read clears old contents and does not
        // merely add nothing.
        document.geometries.geometries.emplace_back().id = "stale";
        EXPECT_EQ(ReadSection(document, section, c.bytes), kStatusRefused) << c.what;
        // Emptiness is demanded for the geometry section alone; the other sections have no reason
        // to touch this library.
        EXPECT_TRUE(document.geometries.geometries.empty() || section != ModelSection::kGeometries) << c.what;
    }
}

TEST(MalformedSections, StringsOfABadLengthAreRefused) {
    ExpectRefused(ModelSection::kAsset, {
                                            {"no bytes at all", {}},
                                            {"string length 0", {0, 0}},
                                            {"string length 129",
                                             [] {
                                                 // The length is followed by as many bytes as it asks
                                                 // for, so the refusal is due to the limit and not to
                                                 // missing data.
                                                 std::vector<uint8_t> b = {129, 0};
                                                 b.insert(b.end(), 129, 0);
                                                 return b;
                                             }()},
                                            {"string without its zero", {2, 0, 'a', 'b'}},
                                            {"string longer than the entry", {5, 0, 'a', 0}},
                                        });
}

TEST(MalformedSections, GeometryCountsBeyondTheEntryAreRefusedAndEmptyTheLibrary) {
    // The first case announces 65535 geometries but holds the seven bytes of just one: two empty
    // strings and a zero flag. The second geometry then finds no data.
    ExpectRefused(ModelSection::kGeometries, {
                                                 {"more geometries than bytes", {0xFF, 0xFF, 1, 0, 0, 1, 0, 0, 0}},
                                                 {"float array larger than the entry", FloatArrayOfCount(0xFFFFFFFFu)},
                                                 {"float array one value short", FloatArrayOfCount(2)},
                                                 {"negative name count", NameArrayOfCount(-1)},
                                                 {"name count past the entry", NameArrayOfCount(1000)},
                                             });
    // One value, as said: the source loads.
    dae::Collada document;
    EXPECT_EQ(ReadSection(document, ModelSection::kGeometries, FloatArrayOfCount(1)), 0);
}

TEST(MalformedSections, NegativeVertexWeightCountsAreRefused) {
    // One negative count at a time, with the other at zero, so that each check is proved by
    // itself.
    ExpectRefused(ModelSection::kControllers, {
                                                  {"negative vertex-weight count", WeightsWithCounts(-1, 0)},
                                                  {"negative pair value count", WeightsWithCounts(0, -5)},
                                              });
    dae::Collada document;
    // Zero counts are valid, so the refusal must start below zero.
    EXPECT_EQ(ReadSection(document, ModelSection::kControllers, WeightsWithCounts(0, 0)), 0);
}

TEST(MalformedSections, AnUnknownTransformationKindIsRefused) {
    ExpectRefused(ModelSection::kVisualScenes, {{"transformation kind 5", NodeWithElementKind(5)}});
    // The same bytes with a valid kind load, so the refusal is the kind's.
    dae::Collada document;
    EXPECT_EQ(ReadSection(document, ModelSection::kVisualScenes, NodeWithElementKind(0)), 0);
}

TEST(ModelSections, EveryTruncatedSectionIsRefused) {
    const dae::Collada documents[] = {MakeFullDocument(), contentkit::MakeSkinnedStripModel("strip.dae")};
    for (const dae::Collada& document : documents) {
        for (ModelSection section : kAllSections) {
            const std::vector<uint8_t> bytes = SectionBytes(document, section);
            // The lengths run from no bytes to one byte short. The test therefore relies on the
            // last byte of a section being required, and an optional field at the end of the
            // format would break it.
            for (size_t size = 0; size < bytes.size(); ++size) {
                dae::Collada read;
                // A separate vector of the exact size, so the reader cannot find the cut-off bytes
                // behind the end.
                const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size));
                ASSERT_EQ(ReadSection(read, section, prefix), kStatusRefused)
                    << static_cast<int>(section) << " at " << size;
            }
        }
    }
}

std::vector<uint8_t> NestedNodes(int depth) {
    std::vector<uint8_t> b;
    AppendSectionU16(b, 1);
    AppendSectionString(b, "V");
    AppendSectionString(b, "");
    for (int level = 1; level <= depth; ++level) {
        for (const char* text : {"n", "", "", ""}) AppendSectionString(b, text);
        AppendSectionU16(b, 0);
        // A child record follows directly after its parent's counts, so a flat loop can write the
        // nesting. A depth of 3 gives child counts of 1, 1 and 0.
        AppendSectionU16(b, level < depth ? 1 : 0);
        AppendSectionU16(b, 0);
        AppendSectionU16(b, 0);
    }
    return b;
}

TEST(ModelSections, NodeNestingIsBounded) {
    using sce::SampleUtil::Graphics::Collada::kMaxModelNodeDepth;
    dae::Collada document;
    // The greatest allowed depth itself must still load; the limit is inclusive.
    ASSERT_EQ(ReadSection(document, ModelSection::kVisualScenes, NestedNodes(kMaxModelNodeDepth)), 0);
    const dae::Scene::Node* node = &document.visualScenes.visualScenes[0].root;
    // The root counts as level 1, the same way as in NestedNodes.
    int depth = 1;
    for (; !node->children.empty(); node = &node->children[0]) ++depth;
    EXPECT_EQ(depth, kMaxModelNodeDepth);
    EXPECT_EQ(ReadSection(document, ModelSection::kVisualScenes, NestedNodes(kMaxModelNodeDepth + 1)), kStatusRefused);
    // The earlier successful read had filled this list, so the refusal must have emptied it.
    EXPECT_TRUE(document.visualScenes.visualScenes.empty());
}

// Section files come out of the map archive through the file-loading layer.
class ModelArchiveTest : public testing::Test {
protected:
    // Returns nothing because the ASSERT macros need a void function. The entry names come from
    // the model's own path, which a reader must then use to find them.
    void WriteMapArchive(const dae::Collada& model) {
        std::vector<contentkit::ModelSectionEntry> entries;
        std::string error;
        ASSERT_TRUE(contentkit::WriteModelSections(model, entries, error)) << error;
        contentkit::ArchiveWriter archive;
        for (auto& entry : entries) archive.Add(entry.name, std::move(entry.bytes));
        ASSERT_TRUE(archive.WriteFile(dir_ / "data/mapetc/MapDataNox001Win.cpk", error)) << error;
    }

    testsupport::DataFolder folder_;
    // Refers into folder_, so it has to be declared after it: members are constructed in the order
    // of declaration.
    const testsupport::TempDir& dir_ = folder_.Dir();
};

TEST_F(ModelArchiveTest, ReadsTheNineSectionsFromTheMapArchive) {
    const dae::Collada written = contentkit::MakeStaticQuadModel("MapTop/map001/cursor.dae");
    WriteMapArchive(written);
    // Taken before the read, so that an entry buffer which is not released shows as a higher count
    // afterwards.
    const int registered = CountRegisteredAllocations();
    dae::Collada document;
    // The path has to be set before the read, because it is the only thing that tells the reader
    // which model's sections to fetch.
    document.modelPath = "MapTop/map001/cursor.dae";
    ASSERT_EQ(internal::ReadModelSections(document), 0);
    EXPECT_EQ(CountRegisteredAllocations(), registered);  // every section entry was released after its read
    for (int section = 0; section < 9; ++section) {
        std::vector<uint8_t> a, b;
        std::string error;
        // Both documents go through the same writer, so equal bytes mean that the records match
        // without comparing them field by field.
        ASSERT_TRUE(contentkit::WriteModelSection(written, static_cast<ModelSection>(section), a, error));
        ASSERT_TRUE(contentkit::WriteModelSection(document, static_cast<ModelSection>(section), b, error));
        EXPECT_EQ(a, b) << "section " << section;
    }
}

TEST_F(ModelArchiveTest, MissingSectionEntryIsTheFatalLoadError) {
    WriteMapArchive(contentkit::MakeStaticQuadModel("MapTop/map001/cursor.dae"));
    dae::Collada document;
    // The archive exists but holds the sections of another model, so it is the entry that is
    // missing and not the file.
    document.modelPath = "MapTop/map002/other.dae";
    // Unlike malformed bytes, which give a refused status, a missing entry ends in the fatal
    // error. The trap catches its text so that the test can go on.
    EXPECT_EQ(testsupport::FatalTextOf([&] { internal::ReadModelSections(document); }), kLoadErrorMessage);
}

}  // namespace
