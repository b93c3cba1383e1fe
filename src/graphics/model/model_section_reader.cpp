/*
 * Turns the bytes of a model's section entries into the records of the document. ReadModelSections
 * opens one entry after another and hands each stream to ReadModelSection, which lets ReadSection
 * choose the reader and empties the library again on failure. The small readers mirror the file
 * layout: their reads are chained with && in byte order, so changing the order of the operands
 * changes the format, and the first failure ends the chain. ReadRecords, ReadList and ReadOptional
 * do the shared work for counts and flag bytes, while the stream carries the position and the
 * failure state from reader to reader. References between records stay plain strings and are not
 * resolved here.
 */
#include "graphics/model/model_section_reader.h"

#include "graphics/model/model_section_stream.h"
#include "graphics/core/graphics_loader.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

using namespace Dae;

// Named so that the many small readers cannot meet another file's helpers in a unity build.
namespace section_read {

// The fewest bytes each record can take in a file (a string takes at least 3: length 1 and its zero). A list's
// count is checked against the bytes left with these before anything is allocated for it.
constexpr size_t kMinString = 3;
// The terms follow ReadInput: offset, semantic, semantic code, source and set, 4 + 3 + 4 + 3 + 4 =
// 18 bytes. A minimum must never exceed the smallest real record, or valid files are refused, so
// it has to change together with its reader.
constexpr size_t kMinInput = 4 + kMinString + 4 + kMinString + 4;
constexpr size_t kMinParam = 5 * kMinString;
// Id and name, the array kind, then one byte each for the technique flag, the reference kind and
// the array flag: 6 + 2 + 3 = 11.
constexpr size_t kMinSource = 2 * kMinString + 2 + 1 + 1 + 1;
constexpr size_t kMinTriangles = 2 + kMinString + 4 + 4;
constexpr size_t kMinVertices = 2 + kMinString;
constexpr size_t kMinGeometry = 2 * kMinString + 1;
constexpr size_t kMinAnimation = kMinString + 3 * 2;
constexpr size_t kMinSampler = kMinString + 2;
constexpr size_t kMinChannel = 2 * kMinString;
constexpr size_t kMinController = kMinString + 1;
// Four strings and four u16 counts, 12 + 8 = 20, for a node without elements, children or
// instances.
constexpr size_t kMinNode = 4 * kMinString + 4 * 2;
constexpr size_t kMinVisualScene = 2 * kMinString + kMinNode;
// ReadElement itself takes only the 2 bytes of the kind. The rest is read by the element's own
// Read, so this minimum depends on those methods too.
constexpr size_t kMinElement = 2 + kMinString + 16;
constexpr size_t kMinInstanceController = kMinString + 2 + 1;
constexpr size_t kMinInstanceGeometry = kMinString + 1;
constexpr size_t kMinInstanceMaterial = 2 * kMinString + 2 * 2;
constexpr size_t kMinBind = 2 * kMinString;
constexpr size_t kMinBindVertexInput = 2 * kMinString + 4;
constexpr size_t kMinImage = 3 * kMinString;
constexpr size_t kMinMaterial = 3 * kMinString;
constexpr size_t kMinEffect = 2 * kMinString + 2 * 2;
constexpr size_t kMinProfileCommon = 2 + 1;
constexpr size_t kMinProfileShader = 2 * 2 + 1;
// Two strings, the value type, the float count and the two flags of surface and sampler: 6 + 4 + 4
// + 1 + 1 = 16.
constexpr size_t kMinNewParam = 2 * kMinString + 4 + 4 + 1 + 1;
constexpr size_t kMinInclude = 2 * kMinString;
constexpr size_t kMinPass = kMinString + 2 + 1;
constexpr size_t kMinShader = 2 * kMinString + 2 + 1;
constexpr size_t kMinShaderBind = kMinString + 1;

// Reads `count` records into `list` (which it replaces) with `readOne`, after checking that they can fit.
template <typename T, typename ReadOne>
bool ReadRecords(SectionStream& s, std::vector<T>& list, uint64_t count, size_t minSize, ReadOne readOne) {
    // Cleared before the check, so a refused count leaves the list empty instead of holding old
    // records.
    list.clear();
    if (!s.Fits(count, minSize)) return false;
    // All records exist before the first is read. If one fails, those after it stay in their
    // default state, and the caller has to discard the list.
    list.resize(static_cast<size_t>(count));
    for (T& record : list) {
        if (!readOne(s, record)) return false;
    }
    return true;
}

// A u16 count, then that many records.
template <typename T, typename ReadOne>
bool ReadList(SectionStream& s, std::vector<T>& list, size_t minSize, ReadOne readOne) {
    // The u16 limits such a list to 65535 records. For inputs of at least 18 bytes that count
    // would need 1179630 bytes left in the stream.
    uint16_t count = 0;
    return s.ReadU16(count) && ReadRecords(s, list, count, minSize, readOne);
}

// The count is passed in because it does not always stand directly before the strings: in a name
// array, an id and a kind lie between them.
bool ReadStrings(SectionStream& s, std::vector<std::string>& list, uint64_t count) {
    return ReadRecords(s, list, count, kMinString,
                       [](SectionStream& st, std::string& value) { return st.ReadString(value); });
}

// A flag byte, then the optional record when the flag is exactly 1.
template <typename T, typename ReadOne>
bool ReadOptional(SectionStream& s, std::unique_ptr<T>& part, ReadOne readOne) {
    // Reset first, so the part is null when the flag cannot be read or says that there is no
    // record.
    part.reset();
    uint8_t flag = 0;
    if (!s.ReadU8(flag)) return false;
    // A flag of 0 or 2 is no failure: nothing more is read, and the next field starts right after
    // this byte.
    if (flag != 1) return true;
    part = std::make_unique<T>();
    return readOne(s, *part);
}

// Refuses negative counts before callers cast them to unsigned, where -1 would turn into
// 4294967295. The stream is marked as failed too, so the error is also seen by a later look at
// Failed().
bool ReadCount(SectionStream& s, int32_t& count) {
    if (!s.ReadI32(count)) return false;
    if (count < 0) {
        s.Fail();
        return false;
    }
    return true;
}

bool ReadInput(SectionStream& s, Common::Input& input) {
    return s.ReadU32(input.offset) && s.ReadString(input.semantic) && s.ReadU32(input.semanticCode) &&
           s.ReadString(input.source) && s.ReadU32(input.set);
}

// For records whose input count stands apart from the inputs. ReadTriangles, for example, reads
// the count first, then the material and all indices, and only then the inputs.
bool ReadInputs(SectionStream& s, std::vector<Common::Input>& inputs, uint16_t count) {
    return ReadRecords(s, inputs, count, kMinInput, ReadInput);
}

bool ReadParam(SectionStream& s, DataFlow::Param& param) {
    return s.ReadString(param.name) && s.ReadString(param.sid) && s.ReadString(param.type) &&
           s.ReadString(param.semantic) && s.ReadString(param.ref);
}

// The parameter count opens the record although the parameters close it, so it has to be kept
// until the source, count and stride have been read.
bool ReadAccessor(SectionStream& s, DataFlow::Accessor& accessor) {
    uint16_t paramCount = 0;
    return s.ReadU16(paramCount) && s.ReadString(accessor.source) && s.ReadU32(accessor.count) &&
           s.ReadU32(accessor.stride) && ReadRecords(s, accessor.params, paramCount, kMinParam, ReadParam);
}

bool ReadSourceTechnique(SectionStream& s, DataFlow::SourceTechnique& technique) {
    return ReadOptional(s, technique.accessor, ReadAccessor);
}

bool ReadFloatArray(SectionStream& s, DataFlow::FloatArray& array) {
    uint32_t count = 0;
    // The check comes after the id, whose bytes no longer count as left, and before the resize. A
    // count of 1000 needs 4000 more bytes.
    if (!s.ReadU32(count) || !s.ReadString(array.id) || !s.Fits(count, 4)) return false;
    array.values.resize(count);
    return s.ReadF32s(array.values.data(), count);
}

bool ReadNameArray(SectionStream& s, DataFlow::NameArray& array) {
    int32_t count = 0;
    // ReadCount has already refused negative values, so the cast cannot change the number.
    return ReadCount(s, count) && s.ReadString(array.id) && s.ReadU16(array.referenceKind) &&
           ReadStrings(s, array.names, static_cast<uint32_t>(count));
}

bool ReadSource(SectionStream& s, DataFlow::Source& source) {
    if (!s.ReadString(source.id) || !s.ReadString(source.name) || !s.ReadU16(source.arrayKind) ||
        !ReadOptional(s, source.technique, ReadSourceTechnique) || !s.ReadU8(source.referenceKind)) {
        return false;
    }
    // ReadOptional does not serve here because the type to create depends on arrayKind, which was
    // read near the start of the record.
    uint8_t hasArray = 0;
    if (!s.ReadU8(hasArray)) return false;
    if (hasArray != 1) return true;
    if (source.arrayKind == DataFlow::kFloatArray) {
        source.floatArray = std::make_unique<DataFlow::FloatArray>();
        return ReadFloatArray(s, *source.floatArray);
    }
    if (source.arrayKind == DataFlow::kNameArray) {
        source.nameArray = std::make_unique<DataFlow::NameArray>();
        return ReadNameArray(s, *source.nameArray);
    }
    return true;
}

bool ReadSources(SectionStream& s, std::vector<DataFlow::Source>& sources, uint16_t count) {
    return ReadRecords(s, sources, count, kMinSource, ReadSource);
}

bool ReadTriangles(SectionStream& s, Geometry::Triangles& triangles) {
    uint16_t inputCount = 0;
    uint32_t indexCount = 0;
    // The index count is a number of its own in the file. It is not worked out from triangleCount,
    // nor compared with it.
    if (!s.ReadU16(inputCount) || !s.ReadString(triangles.material) || !s.ReadU32(triangles.triangleCount) ||
        !s.ReadU32(indexCount) || !s.Fits(indexCount, 2)) {
        return false;
    }
    triangles.indices.resize(indexCount);
    // Single results are ignored, and the stream's failure state is looked at once after the loop.
    // Indices are 16 bits wide, so the largest is 65535.
    for (uint16_t& index : triangles.indices) s.ReadU16(index);
    return !s.Failed() && ReadInputs(s, triangles.inputs, inputCount);
}

bool ReadVertices(SectionStream& s, Geometry::Vertices& vertices) {
    uint16_t inputCount = 0;
    return s.ReadU16(inputCount) && s.ReadString(vertices.id) && ReadInputs(s, vertices.inputs, inputCount);
}

// Each of the three lists carries its count directly before its records, unlike an animation,
// whose counts stand together at the front.
bool ReadMesh(SectionStream& s, Geometry::Mesh& mesh) {
    return ReadList(s, mesh.sources, kMinSource, ReadSource) &&
           ReadList(s, mesh.triangles, kMinTriangles, ReadTriangles) &&
           ReadList(s, mesh.vertices, kMinVertices, ReadVertices);
}

bool ReadGeometry(SectionStream& s, Geometry::Geometry& geometry) {
    return s.ReadString(geometry.id) && s.ReadString(geometry.name) && ReadOptional(s, geometry.mesh, ReadMesh);
}

bool ReadSampler(SectionStream& s, Animation::Sampler& sampler) {
    uint16_t inputCount = 0;
    return s.ReadString(sampler.id) && s.ReadU16(inputCount) && ReadInputs(s, sampler.inputs, inputCount);
}

bool ReadChannel(SectionStream& s, Animation::Channel& channel) {
    return s.ReadString(channel.source) && s.ReadString(channel.target);
}

// All three counts come before the first source. Using ReadList here would read the sampler count
// as the start of a source.
bool ReadAnimation(SectionStream& s, Animation::Animation& animation) {
    uint16_t sourceCount = 0;
    uint16_t samplerCount = 0;
    uint16_t channelCount = 0;
    return s.ReadString(animation.id) && s.ReadU16(sourceCount) && s.ReadU16(samplerCount) &&
           s.ReadU16(channelCount) && ReadSources(s, animation.sources, sourceCount) &&
           ReadRecords(s, animation.samplers, samplerCount, kMinSampler, ReadSampler) &&
           ReadRecords(s, animation.channels, channelCount, kMinChannel, ReadChannel);
}

bool ReadJoints(SectionStream& s, Controller::Joints& joints) {
    uint16_t inputCount = 0;
    return s.ReadU16(inputCount) && ReadInputs(s, joints.inputs, inputCount);
}

// The count must not be negative, which callers ensure with ReadCount: the cast would make a huge
// number of it.
bool ReadI32Array(SectionStream& s, std::vector<int32_t>& values, int32_t count) {
    if (!s.Fits(static_cast<uint32_t>(count), 4)) return false;
    values.resize(static_cast<size_t>(count));
    for (int32_t& value : values) s.ReadI32(value);
    return !s.Failed();
}

bool ReadVertexWeights(SectionStream& s, Controller::VertexWeights& weights) {
    int32_t pairCount = 0;
    uint16_t inputCount = 0;
    // There is one influence count per weighted vertex, so the first array has weights.count
    // entries. Despite its name, pairCount is the number of single values: 10 means ten integers,
    // or 40 bytes.
    return ReadCount(s, weights.count) && ReadI32Array(s, weights.influenceCounts, weights.count) &&
           ReadCount(s, pairCount) && ReadI32Array(s, weights.pairValues, pairCount) && s.ReadU16(inputCount) &&
           ReadInputs(s, weights.inputs, inputCount);
}

bool ReadSkin(SectionStream& s, Controller::Skin& skin) {
    uint16_t sourceCount = 0;
    // The source count lies before the 64 bytes of the bind shape matrix, and the sources follow
    // after it. Joints and vertex weights have a flag each, so either may be null.
    return s.ReadString(skin.source) && s.ReadU16(sourceCount) && s.ReadF32s(skin.bindShapeMatrix.data(), 16) &&
           ReadSources(s, skin.sources, sourceCount) && ReadOptional(s, skin.joints, ReadJoints) &&
           ReadOptional(s, skin.vertexWeights, ReadVertexWeights);
}

bool ReadController(SectionStream& s, Controller::Controller& controller) {
    return s.ReadString(controller.id) && ReadOptional(s, controller.skin, ReadSkin);
}

bool ReadBind(SectionStream& s, Common::Bind& bind) {
    return s.ReadString(bind.semantic) && s.ReadString(bind.target);
}

bool ReadBindVertexInput(SectionStream& s, Common::BindVertexInput& input) {
    return s.ReadString(input.semantic) && s.ReadString(input.inputSemantic) && s.ReadU32(input.inputSet);
}

bool ReadInstanceMaterial(SectionStream& s, Common::InstanceMaterial& material) {
    uint16_t bindCount = 0;
    uint16_t vertexInputCount = 0;
    // Both counts come first, then the binds, then the vertex inputs.
    return s.ReadString(material.symbol) && s.ReadString(material.target) && s.ReadU16(bindCount) &&
           s.ReadU16(vertexInputCount) && ReadRecords(s, material.binds, bindCount, kMinBind, ReadBind) &&
           ReadRecords(s, material.bindVertexInputs, vertexInputCount, kMinBindVertexInput, ReadBindVertexInput);
}

bool ReadTechniqueCommon(SectionStream& s, Common::TechniqueCommon& technique) {
    return ReadOptional(s, technique.accessor, ReadAccessor) &&
           ReadList(s, technique.instanceMaterials, kMinInstanceMaterial, ReadInstanceMaterial);
}

bool ReadBindMaterial(SectionStream& s, Common::BindMaterial& material) {
    return ReadOptional(s, material.technique, ReadTechniqueCommon);
}

// The u16 count belongs to the skeleton strings. The material binding after them is optional and
// has the same layout as in a geometry instance.
bool ReadInstanceController(SectionStream& s, Controller::InstanceController& instance) {
    uint16_t skeletonCount = 0;
    return s.ReadString(instance.url) && s.ReadU16(skeletonCount) &&
           ReadStrings(s, instance.skeletons, skeletonCount) &&
           ReadOptional(s, instance.bindMaterial, ReadBindMaterial);
}

bool ReadInstanceGeometry(SectionStream& s, Geometry::InstanceGeometry& instance) {
    return s.ReadString(instance.url) && ReadOptional(s, instance.bindMaterial, ReadBindMaterial);
}

bool ReadElement(SectionStream& s, std::unique_ptr<TransformationElement>& element) {
    uint16_t kind = 0;
    if (!s.ReadU16(kind)) return false;
    // The kind picks the class that is created, and that object then reads its own values. An
    // unknown kind gives null, and since the length of its data cannot be known, reading cannot go
    // on.
    element = TransformationElement::Create(kind);
    if (!element) {
        s.Fail();
        return false;
    }
    return element->Read(s);
}

bool ReadNode(SectionStream& s, Scene::Node& node, int depth) {
    // The limit bounds the recursion, which the file's contents would otherwise control. The root
    // comes in with depth 1, so a node at depth 128 is still read and one at 129 fails the
    // section.
    if (depth > kMaxModelNodeDepth) {
        s.Fail();
        return false;
    }
    // The four counts stand together, and their records follow in the same order: elements,
    // children, controller instances, geometry instances.
    uint16_t elementCount = 0;
    uint16_t childCount = 0;
    uint16_t controllerCount = 0;
    uint16_t geometryCount = 0;
    if (!s.ReadString(node.id) || !s.ReadString(node.sid) || !s.ReadString(node.name) ||
        !s.ReadString(node.type) || !s.ReadU16(elementCount) || !s.ReadU16(childCount) ||
        !s.ReadU16(controllerCount) || !s.ReadU16(geometryCount) ||
        !ReadRecords(s, node.elements, elementCount, kMinElement, ReadElement)) {
        return false;
    }
    // Children are appended as they are read rather than all at once: nested nodes could otherwise claim the same
    // bytes at every level and make the reservations grow with the depth.
    node.children.clear();
    // Checks that the children could fit without reserving space for them: 100 children need at
    // least 2000 bytes.
    if (!s.Fits(childCount, kMinNode)) return false;
    for (uint16_t i = 0; i < childCount; ++i) {
        // The reference to the new child stays valid during the nested call, which only adds to
        // the child's own list. The next emplace_back may move the siblings, so no pointer to a
        // child may be kept while this loop runs.
        if (!ReadNode(s, node.children.emplace_back(), depth + 1)) return false;
    }
    return ReadRecords(s, node.instanceControllers, controllerCount, kMinInstanceController,
                       ReadInstanceController) &&
           ReadRecords(s, node.instanceGeometries, geometryCount, kMinInstanceGeometry, ReadInstanceGeometry);
}

// A scene has exactly one root node, stored without a count or flag. This call starts the depth at
// 1.
bool ReadVisualScene(SectionStream& s, Scene::VisualScene& scene) {
    return s.ReadString(scene.id) && s.ReadString(scene.name) && ReadNode(s, scene.root, 1);
}

bool ReadImage(SectionStream& s, Image::Image& image) {
    return s.ReadString(image.id) && s.ReadString(image.name) && s.ReadString(image.file);
}

bool ReadMaterial(SectionStream& s, Dae::Material::Material& material) {
    return s.ReadString(material.id) && s.ReadString(material.name) && s.ReadString(material.effect);
}

// Color and texture strings are both present in the file whatever isColor says, so neither may be
// skipped.
bool ReadColorOrTexture(SectionStream& s, effect::ColorOrTexture& value) {
    return s.ReadU8(value.isColor) && s.ReadF32s(value.color.data(), 4) && s.ReadString(value.texture) &&
           s.ReadString(value.texcoord);
}

// Without shininess the flag byte directly follows the specular value. Passing true for such a
// block would take the 4 bytes after it as a float and shift everything behind them.
bool ReadShading(SectionStream& s, effect::ShadingBlock& block, bool hasShininess) {
    return ReadColorOrTexture(s, block.emission) && ReadColorOrTexture(s, block.ambient) &&
           ReadColorOrTexture(s, block.diffuse) && ReadColorOrTexture(s, block.specular) &&
           (!hasShininess || s.ReadF32(block.shininess)) && s.ReadU8(block.flag) &&
           ReadList(s, block.extras, kMinString,
                    [](SectionStream& st, std::string& extra) { return st.ReadString(extra); });
}

// Each block has its own flag, so the format does not keep a technique from holding more than one.
// The lambdas give ReadShading the two-argument form that ReadOptional calls, and only lambert
// goes without shininess.
bool ReadCommonTechnique(SectionStream& s, effect::CommonTechnique& technique) {
    return s.ReadString(technique.sid) &&
           ReadOptional(s, technique.phong,
                        [](SectionStream& st, effect::Phong& block) { return ReadShading(st, block, true); }) &&
           ReadOptional(s, technique.blinn,
                        [](SectionStream& st, effect::Blinn& block) { return ReadShading(st, block, true); }) &&
           ReadOptional(s, technique.lambert,
                        [](SectionStream& st, effect::Lambert& block) { return ReadShading(st, block, false); });
}

bool ReadSurface(SectionStream& s, effect::Surface& surface) {
    return s.ReadString(surface.initFrom) && s.ReadString(surface.second);
}

bool ReadSampler2D(SectionStream& s, effect::Sampler2D& sampler) {
    return s.ReadString(sampler.source) && s.ReadString(sampler.wrapS) && s.ReadString(sampler.wrapT) &&
           s.ReadString(sampler.minFilter) && s.ReadString(sampler.magFilter) && s.ReadString(sampler.mipFilter);
}

bool ReadNewParam(SectionStream& s, effect::NewParam& param) {
    uint32_t floatCount = 0;
    // The value type is stored as read and does not decide what follows: floats, surface and
    // sampler each have their own count or flag.
    if (!s.ReadString(param.sid) || !s.ReadString(param.semantic) || !s.ReadU32(param.valueType) ||
        !s.ReadU32(floatCount) || !s.Fits(floatCount, 4)) {
        return false;
    }
    param.floats.resize(floatCount);
    return s.ReadF32s(param.floats.data(), floatCount) && ReadOptional(s, param.surface, ReadSurface) &&
           ReadOptional(s, param.sampler, ReadSampler2D);
}

bool ReadProfileCommon(SectionStream& s, effect::ProfileCommon& profile) {
    return ReadList(s, profile.newParams, kMinNewParam, ReadNewParam) &&
           ReadOptional(s, profile.technique, ReadCommonTechnique);
}

bool ReadInclude(SectionStream& s, effect::Include& include) {
    return s.ReadString(include.sid) && s.ReadString(include.url);
}

// The parameter has the same five-string layout as an accessor's, so a change to ReadParam alters
// both formats.
bool ReadShaderBind(SectionStream& s, effect::ShaderBind& bind) {
    return s.ReadString(bind.symbol) && ReadOptional(s, bind.param, ReadParam);
}

bool ReadName(SectionStream& s, effect::Name& name) {
    return s.ReadString(name.source) && s.ReadString(name.entry);
}

bool ReadShader(SectionStream& s, effect::Shader& shader) {
    return s.ReadString(shader.stage) && s.ReadString(shader.second) &&
           ReadList(s, shader.binds, kMinShaderBind, ReadShaderBind) && ReadOptional(s, shader.name, ReadName);
}

bool ReadBlendFunc(SectionStream& s, effect::BlendFunc& blend) {
    return s.ReadString(blend.src) && s.ReadString(blend.dest);
}

bool ReadPass(SectionStream& s, effect::Pass& pass) {
    return s.ReadString(pass.sid) && ReadList(s, pass.shaders, kMinShader, ReadShader) &&
           ReadOptional(s, pass.blend, ReadBlendFunc);
}

bool ReadShaderTechnique(SectionStream& s, effect::ShaderTechnique& technique) {
    return s.ReadString(technique.sid) && ReadList(s, technique.passes, kMinPass, ReadPass);
}

// Includes and parameters have their counts side by side at the front, whereas ReadProfileCommon
// finds its count directly before its parameters. The parameter records themselves are the same.
bool ReadProfileShader(SectionStream& s, effect::ProfileShader& profile) {
    uint16_t includeCount = 0;
    uint16_t paramCount = 0;
    return s.ReadU16(includeCount) && s.ReadU16(paramCount) &&
           ReadRecords(s, profile.includes, includeCount, kMinInclude, ReadInclude) &&
           ReadRecords(s, profile.newParams, paramCount, kMinNewParam, ReadNewParam) &&
           ReadOptional(s, profile.technique, ReadShaderTechnique);
}

// Both profile counts precede the first profile, and the common profiles come before the shader
// profiles.
bool ReadEffect(SectionStream& s, effect::Effect& effect) {
    uint16_t commonCount = 0;
    uint16_t shaderCount = 0;
    return s.ReadString(effect.id) && s.ReadString(effect.name) && s.ReadU16(commonCount) &&
           s.ReadU16(shaderCount) &&
           ReadRecords(s, effect.commonProfiles, commonCount, kMinProfileCommon, ReadProfileCommon) &&
           ReadRecords(s, effect.shaderProfiles, shaderCount, kMinProfileShader, ReadProfileShader);
}

bool ReadInstanceVisualScene(SectionStream& s, Scene::InstanceVisualScene& instance) {
    return s.ReadString(instance.url);
}

bool ReadSection(Collada& document, ModelSection section, SectionStream& s) {
    switch (section) {
        // The asset section is a single string with no count before it.
        case ModelSection::kAsset: return s.ReadString(document.asset.text);
        case ModelSection::kGeometries:
            return ReadList(s, document.geometries.geometries, kMinGeometry, ReadGeometry);
        case ModelSection::kAnimations:
            return ReadList(s, document.animations.animations, kMinAnimation, ReadAnimation);
        case ModelSection::kControllers:
            return ReadList(s, document.controllers.controllers, kMinController, ReadController);
        case ModelSection::kVisualScenes:
            return ReadList(s, document.visualScenes.visualScenes, kMinVisualScene, ReadVisualScene);
        case ModelSection::kImages: return ReadList(s, document.images.images, kMinImage, ReadImage);
        case ModelSection::kEffects: return ReadList(s, document.effects, kMinEffect, ReadEffect);
        case ModelSection::kMaterials: return ReadList(s, document.materials, kMinMaterial, ReadMaterial);
        // The instance is optional: a scene section with a flag of 0 is valid and leaves the
        // pointer null.
        case ModelSection::kScene: return ReadOptional(s, document.scene.instance, ReadInstanceVisualScene);
    }
    // Every listed section returns above, so only a value outside the enumeration gets here, and
    // it counts as a failure.
    return false;
}

// Needs a case for each section that ReadSection fills, or a failed read would leave half-read
// records behind.
void ClearSection(Collada& document, ModelSection section) {
    switch (section) {
        case ModelSection::kAsset: document.asset = {}; break;
        case ModelSection::kGeometries: document.geometries = {}; break;
        case ModelSection::kAnimations: document.animations = {}; break;
        case ModelSection::kControllers: document.controllers = {}; break;
        case ModelSection::kVisualScenes: document.visualScenes = {}; break;
        case ModelSection::kImages: document.images = {}; break;
        case ModelSection::kEffects: document.effects.clear(); break;
        case ModelSection::kMaterials: document.materials.clear(); break;
        case ModelSection::kScene: document.scene = {}; break;
    }
}

}  // namespace section_read

int32_t ReadModelSection(Collada& document, ModelSection section, SectionStream& stream) {
    // Both signs are needed: the reader's result, and the stream's state in case a failed read was
    // not passed on.
    if (section_read::ReadSection(document, section, stream) && !stream.Failed()) return 0;
    // Only this section's library is emptied. What other sections have already put into the
    // document stays.
    section_read::ClearSection(document, section);
    return kStatusRefused;
}

// The index serves as both the section and the suffix, so the enumeration and the suffix table
// must keep the same order. Index 3 is kControllers and appends ".controllers" to the model path.
int32_t ReadModelSections(Collada& document) {
    for (int i = 0; i < kModelSectionCount; ++i) {
        const auto section = static_cast<ModelSection>(i);
        SectionStream stream;
        // An entry that cannot be opened ends the whole read, so a model needs all nine, even
        // those whose lists are empty. Sections read before it remain in the document.
        if (!stream.Open(kModelArchivePath, document.modelPath + kModelSectionSuffixes[i])) return kStatusRefused;
        const int32_t result = ReadModelSection(document, section, stream);
        // Closed before the result is checked, so the stream is closed on failure as well.
        stream.Close();
        if (result != 0) return result;
    }
    return 0;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
