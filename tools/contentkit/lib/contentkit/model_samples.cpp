/*
 * Builds small COLLADA-style model documents in memory and makes the image and shader files they
 * refer to. The first helpers each make one record (a transformation element, node, material,
 * source or shader); the Make...Model functions join these into a document with geometry, effect,
 * material and scene. The links between records are plain strings, mostly "#" plus an id, so a
 * name written in one place must be repeated exactly in the other. Each ...Files function returns
 * the files for one kind of document and must be given the same model path and, for solid meshes,
 * the same mesh. The shape functions at the end yield SolidMesh values, which MakeSolidMeshModel
 * turns into documents.
 */
#include "contentkit/model_samples.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "contentkit/tga_writer.h"
#include "graphics/model/model_material_codes.h"

namespace contentkit {

namespace {

namespace internal = sce::SampleUtil::Graphics::Collada::Internal;

// Any new-parameter value type other than a surface, a sampler or none holds floats.
constexpr uint32_t kFloatValueType = 4;

// Indexed directly by the semantic code, so the order is fixed: code 0 is BINORMAL, 14 is POSITION
// and 21, the last, is WEIGHT. A name inserted in the middle would shift the names of the codes
// after it.
constexpr const char* kInputSemanticNames[] = {
    "BINORMAL",     "COLOR",       "CONTINUITY", "IMAGE",    "INPUT",      "IN_TANGENT",
    "INTERPOLATION", "INV_BIND_MATRIX", "JOINT", "MORPH_TARGET", "MORPH_WEIGHT", "NORMAL",
    "OUTPUT",       "OUT_TANGENT", "POSITION",   "TANGENT",  "TEXBINORMAL", "TEXCOORD",
    "TEXTANGENT",   "UV",          "VERTEX",     "WEIGHT"};

// Ties a material symbol to a material of the document. The symbol is matched by text with the
// `material` of a triangle group, while the target is a "#" reference to the id given to
// AddMaterial.
dae::Common::BindMaterial MakeBinding(const std::string& symbol, const std::string& materialId) {
    dae::Common::BindMaterial binding;
    binding.technique = std::make_unique<dae::Common::TechniqueCommon>();
    dae::Common::InstanceMaterial& instance = binding.technique->instanceMaterials.emplace_back();
    instance.symbol = symbol;
    instance.target = "#" + materialId;
    return binding;
}

// The sid is the part of an animation target after the slash, so "Armature_Bone0/translate" finds
// the element made here with the sid "translate". The fourth component is unused by a translation
// and stays 0.
std::unique_ptr<internal::TransformationElement> MakeTranslate(const std::string& sid, float x, float y, float z) {
    auto element = std::make_unique<internal::Translate>();
    element->SetSid(sid);
    element->vector = {x, y, z, 0.0f};
    return element;
}

// The angle is in degrees and the axis is fixed to z. An animation can drive the angle alone
// through a target ending in ".ANGLE", as Bone1's turn does.
std::unique_ptr<internal::TransformationElement> MakeRotateZ(const std::string& sid, float degrees) {
    auto element = std::make_unique<internal::Rotate>();
    element->SetSid(sid);
    element->axis = {0.0f, 0.0f, 1.0f, 0.0f};
    element->angle = degrees;
    return element;
}

std::unique_ptr<internal::TransformationElement> MakeScale(const std::string& sid, float x, float y, float z) {
    auto element = std::make_unique<internal::Scale>();
    element->SetSid(sid);
    element->vector = {x, y, z, 0.0f};
    return element;
}

// Only the sid is written here, so the identity comes from the default value of internal::Matrix.
std::unique_ptr<internal::TransformationElement> MakeIdentityMatrix(const std::string& sid) {
    auto element = std::make_unique<internal::Matrix>();
    element->SetSid(sid);
    return element;
}

// The id and the sid serve different links: "#" references and animation targets use the id, while
// a skin's joint names use the sid. An empty sid is passed for nodes that no joint name has to
// find.
dae::Scene::Node MakeNode(const std::string& id, const std::string& sid) {
    dae::Scene::Node node;
    node.id = id;
    node.sid = sid;
    node.name = id;
    node.type = "NODE";
    return node;
}

// The material has no look of its own; it only forwards to the effect by id, and MakeBinding
// refers to it by `materialId`.
void AddMaterial(dae::Collada& document, const std::string& materialId, const std::string& effectId) {
    dae::Material::Material& material = document.materials.emplace_back();
    material.id = materialId;
    material.name = materialId;
    material.effect = "#" + effectId;
}

// A surface new-parameter over an image and a 2D sampler new-parameter reading it.
void AddSurfaceAndSampler(std::vector<dae::effect::NewParam>& params, const std::string& surfaceSid,
                          const std::string& imageId, const std::string& samplerSid, const std::string& wrapS,
                          const std::string& wrapT) {
    // This reference is good only until the next emplace_back, which may move the elements of
    // `params`; the surface is therefore filled in completely before the sampler is appended.
    dae::effect::NewParam& surface = params.emplace_back();
    surface.sid = surfaceSid;
    surface.valueType = dae::effect::kParamSurface;
    surface.surface = std::make_unique<dae::effect::Surface>();
    surface.surface->initFrom = imageId;
    surface.surface->second = "A8R8G8B8";
    dae::effect::NewParam& sampler = params.emplace_back();
    sampler.sid = samplerSid;
    sampler.valueType = dae::effect::kParamSampler2D;
    // The sampler reads the surface by sid and the surface reads the image by id, so a texture is
    // found in steps, for example QuadSampler, QuadSurface, QuadImage, quad.tga.
    sampler.sampler = std::make_unique<dae::effect::Sampler2D>();
    *sampler.sampler = {surfaceSid, wrapS, wrapT, "LINEAR", "LINEAR", "NONE"};
}

// A pass shader of a stage, named by an include's sid and an entry, with binds of symbols to new-parameters.
dae::effect::Shader MakeShader(const std::string& stage, const std::string& include, const std::string& entry,
                               const std::vector<std::pair<std::string, std::string>>& binds) {
    dae::effect::Shader shader;
    shader.stage = stage;
    // The include is given by the sid of an entry in the profile's `includes`, not by its file
    // path.
    shader.name = std::make_unique<dae::effect::Name>(dae::effect::Name{include, entry});
    // The symbol is the name of a uniform in the shader source and the reference is the sid of a
    // new-parameter in the same profile. An empty list leaves the shader without binds.
    for (const auto& [symbol, reference] : binds) {
        dae::effect::ShaderBind& bind = shader.binds.emplace_back();
        bind.symbol = symbol;
        bind.param = std::make_unique<dae::DataFlow::Param>();
        bind.param->ref = reference;
    }
    return shader;
}

// The skinning shader's two stages (GLSL 330). Up to eight influences per vertex from two index and two weight
// sets (TEXCOORD4 to TEXCOORD7), one palette matrix per joint in constant buffer 1; the fragment stage multiplies
// the texture by a tint.
constexpr const char* kSkinVertexSource = R"(#version 330
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec2 TEXCOORD0;
layout(location = 2) in uvec4 TEXCOORD4;
layout(location = 3) in uvec4 TEXCOORD5;
layout(location = 4) in vec4 TEXCOORD6;
layout(location = 5) in vec4 TEXCOORD7;
layout(std140) uniform SkinVertex0 {
    mat4 WorldViewProjection;
};
layout(std140) uniform SkinPalette1 {
    mat4 bones[2];
};
out vec2 vTexCoord;
void main() {
    vec4 position = vec4(POSITION, 1.0);
    vec4 skinned = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        skinned += TEXCOORD6[i] * (position * bones[min(TEXCOORD4[i], 1u)]);
        skinned += TEXCOORD7[i] * (position * bones[min(TEXCOORD5[i], 1u)]);
    }
    gl_Position = skinned * WorldViewProjection;
    vTexCoord = TEXCOORD0;
}
)";

// The output is the product of texel and tint per channel: the strip's yellow (1, 1, 0, 1) times
// the tint (1, 0, 1, 1) gives red (1, 0, 0, 1). The names `diffuseTexture` and `tint` are the
// symbols bound in MakeSkinnedStripModel and must change together with them.
constexpr const char* kSkinFragmentSource = R"(#version 330
layout(std140) uniform SkinFragment0 {
    vec4 tint;
};
uniform sampler2D diffuseTexture;
in vec2 vTexCoord;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(diffuseTexture, vTexCoord) * tint;
}
)";

// The bytes end before the terminating zero, so the file holds just the text of the shader.
std::vector<uint8_t> TextBytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// A 2x2 image of one colour.
std::vector<uint8_t> SolidImage(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Two by two pixels of four bytes each make 16, which is why the loop steps by four and writes
    // one whole pixel per turn.
    std::vector<uint8_t> rgba(16);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return MakeTgaImage(2, 2, rgba);
}

}  // namespace

// Codes beyond the table give an empty string instead of a null pointer, so the result can be
// assigned to a std::string. Code 14 gives "POSITION"; code 22 is one past the end and gives "".
const char* InputSemanticName(uint32_t code) {
    return code < std::size(kInputSemanticNames) ? kInputSemanticNames[code] : "";
}

// Stores the semantic both as code and as name, taking the name from the table so that the two
// agree. `source` is stored as passed, so the caller supplies the leading "#".
dae::Common::Input MakeInput(uint32_t offset, uint32_t semanticCode, const std::string& source, uint32_t set) {
    dae::Common::Input input;
    input.offset = offset;
    input.semantic = InputSemanticName(semanticCode);
    input.semanticCode = semanticCode;
    input.source = source;
    input.set = set;
    return input;
}

// Builds the source in two linked parts: the float array "<id>-array" with the values, and an
// accessor that points to it by "#" reference and says how to cut it into elements. Inputs refer
// to the source's own id, not to the array's.
dae::DataFlow::Source MakeFloatSource(const std::string& id, std::vector<float> values,
                                      const std::vector<std::string>& params) {
    dae::DataFlow::Source source;
    source.id = id;
    source.arrayKind = dae::DataFlow::kFloatArray;
    source.floatArray = std::make_unique<dae::DataFlow::FloatArray>();
    source.floatArray->id = id + "-array";
    source.floatArray->values = std::move(values);
    source.technique = std::make_unique<dae::DataFlow::SourceTechnique>();
    source.technique->accessor = std::make_unique<dae::DataFlow::Accessor>();
    dae::DataFlow::Accessor& accessor = *source.technique->accessor;
    accessor.source = "#" + source.floatArray->id;
    accessor.stride = static_cast<uint32_t>(params.size());
    // The size is read from the array because `values` has already been moved from. With the
    // quad's 12 position floats and three params the stride is 3 and the count 4. An empty
    // `params` gives a count of 0 instead of a division by zero, and an incomplete last element is
    // not counted.
    accessor.count = params.empty() ? 0 : static_cast<uint32_t>(source.floatArray->values.size() / params.size());
    for (const std::string& name : params) {
        dae::DataFlow::Param& param = accessor.params.emplace_back();
        param.name = name;
        param.type = name == "TRANSFORM" ? "float4x4" : "float";
    }
    return source;
}

// The same two linked parts as MakeFloatSource, with names in place of floats and a stride of 1,
// so the count is simply the number of names.
dae::DataFlow::Source MakeNameSource(const std::string& id, std::vector<std::string> names, uint16_t referenceKind) {
    dae::DataFlow::Source source;
    source.id = id;
    source.arrayKind = dae::DataFlow::kNameArray;
    // The source keeps only 0 or 1 while the name array below keeps the value as given: a
    // referenceKind of 3 would be stored here as 0 and there as 3.
    source.referenceKind = referenceKind == 1 ? 1 : 0;
    source.nameArray = std::make_unique<dae::DataFlow::NameArray>();
    source.nameArray->id = id + "-array";
    source.nameArray->referenceKind = referenceKind;
    source.nameArray->names = std::move(names);
    source.technique = std::make_unique<dae::DataFlow::SourceTechnique>();
    source.technique->accessor = std::make_unique<dae::DataFlow::Accessor>();
    source.technique->accessor->source = "#" + source.nameArray->id;
    source.technique->accessor->count = static_cast<uint32_t>(source.nameArray->names.size());
    source.technique->accessor->stride = 1;
    source.technique->accessor->params.push_back({"JOINT", "", "name", "", ""});
    return source;
}

// The source `timesId` is not added here; the caller puts it into the same animation. That lets
// several channels share one set of key times, as the three Bone0Stretch channels do. `values`
// holds one group of params per key, one key after another, so two keys of X, Y and Z need six
// floats.
void AddAnimationChannel(dae::Animation::Animation& animation, const std::string& name, const std::string& timesId,
                         std::vector<float> values, const std::vector<std::string>& params,
                         const std::string& target) {
    animation.sources.push_back(MakeFloatSource(name + "Values", std::move(values), params));
    dae::Animation::Sampler& sampler = animation.samplers.emplace_back();
    sampler.id = name + "Sampler";
    sampler.inputs.push_back(MakeInput(0, dae::kSemanticInput, "#" + timesId));
    sampler.inputs.push_back(MakeInput(0, dae::kSemanticOutput, "#" + name + "Values"));
    // The channel names its sampler by reference and its goal as "<node id>/<element sid>", with
    // an optional member or index after it. Nothing here checks that the target exists in the
    // scene.
    animation.channels.push_back({"#" + sampler.id, target});
}

// The mesh lives behind a unique_ptr, so the returned reference stays good when more geometries
// are appended, although the Geometry record around it may move.
dae::Geometry::Mesh& AddGeometry(dae::Collada& document, const std::string& id, const std::string& name) {
    dae::Geometry::Geometry& geometry = document.geometries.geometries.emplace_back();
    geometry.id = id;
    geometry.name = name;
    geometry.mesh = std::make_unique<dae::Geometry::Mesh>();
    return *geometry.mesh;
}

// As with AddGeometry, the returned skin is held by pointer and stays in place when further
// controllers are added.
dae::Controller::Skin& AddSkin(dae::Collada& document, const std::string& controllerId, const std::string& geometryId,
                               const std::string& jointsId, const std::string& posesId, const std::string& weightsId) {
    dae::Controller::Controller& controller = document.controllers.controllers.emplace_back();
    controller.id = controllerId;
    controller.skin = std::make_unique<dae::Controller::Skin>();
    dae::Controller::Skin& skin = *controller.skin;
    skin.source = "#" + geometryId;
    skin.joints = std::make_unique<dae::Controller::Joints>();
    // Joint names and inverse bind matrices share offset 0, so one index reads both: matrix i
    // belongs to joint name i, and the two sources must be in the same order.
    skin.joints->inputs.push_back(MakeInput(0, dae::kSemanticJoint, "#" + jointsId));
    skin.joints->inputs.push_back(MakeInput(0, dae::kSemanticInvBindMatrix, "#" + posesId));
    skin.vertexWeights = std::make_unique<dae::Controller::VertexWeights>();
    // Here the offsets differ, so `pairValues` alternates a joint index and a weight index for
    // each influence.
    skin.vertexWeights->inputs.push_back(MakeInput(0, dae::kSemanticJoint, "#" + jointsId));
    skin.vertexWeights->inputs.push_back(MakeInput(1, dae::kSemanticWeight, "#" + weightsId));
    return skin;
}

// Fills the document from the geometry up to the scene: mesh, image, effect, material, then the
// node that instances the mesh and binds the material. The strings that tie these together are
// literals, so renaming a record means renaming its references too.
dae::Collada MakeStaticQuadModel(const std::string& modelPath) {
    dae::Collada document;
    document.modelPath = modelPath;
    document.asset.text = "contentkit quad";

    dae::Geometry::Mesh& mesh = AddGeometry(document, "QuadGeometry", "Quad");
    mesh.sources.push_back(MakeFloatSource("QuadPositions", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {"X", "Y", "Z"}));
    mesh.sources.push_back(MakeFloatSource("QuadNormals", {0, 0, 1}, {"X", "Y", "Z"}));
    // The t coordinate runs against y: the lower left corner (0, 0, 0) has (0, 1) and the upper
    // left corner (0, 1, 0) has (0, 0).
    mesh.sources.push_back(MakeFloatSource("QuadUVs", {0, 1, 1, 1, 1, 0, 0, 0}, {"S", "T"}));
    dae::Geometry::Vertices& vertices = mesh.vertices.emplace_back();
    vertices.id = "QuadVertices";
    vertices.inputs.push_back(MakeInput(0, dae::kSemanticPosition, "#QuadPositions"));
    dae::Geometry::Triangles& triangles = mesh.triangles.emplace_back();
    triangles.material = "QuadMaterial";
    triangles.triangleCount = 2;
    // Three indices per corner, in the order of the input offsets below: position, normal, texture
    // coordinate. The second corner, 1 0 1, is the position (1, 0, 0) with the one normal (0, 0,
    // 1) and the coordinate (1, 1). Two triangles of three corners need 18 values. The corners run
    // counterclockwise seen from +z, the side the normal points to.
    triangles.indices = {0, 0, 0, 1, 0, 1, 2, 0, 2, 0, 0, 0, 2, 0, 2, 3, 0, 3};
    triangles.inputs.push_back(MakeInput(0, dae::kSemanticVertex, "#QuadVertices"));
    triangles.inputs.push_back(MakeInput(1, dae::kSemanticNormal, "#QuadNormals"));
    triangles.inputs.push_back(MakeInput(2, dae::kSemanticTexCoord, "#QuadUVs", 0));

    dae::Image::Image& image = document.images.images.emplace_back();
    image.id = "QuadImage";
    image.name = "QuadImage";
    image.file = "quad.tga";

    dae::effect::Effect& effect = document.effects.emplace_back();
    effect.id = "QuadEffect";
    effect.name = "QuadEffect";
    dae::effect::ProfileCommon& profile = effect.commonProfiles.emplace_back();
    AddSurfaceAndSampler(profile.newParams, "QuadSurface", "QuadImage", "QuadSampler", "WRAP", "CLAMP");
    profile.technique = std::make_unique<dae::effect::CommonTechnique>();
    profile.technique->sid = "common";
    profile.technique->phong = std::make_unique<dae::effect::Phong>();
    dae::effect::Phong& phong = *profile.technique->phong;
    phong.emission.color = {0, 0, 0, 1};
    phong.ambient.color = {0.2f, 0.2f, 0.2f, 1};
    // Clearing isColor marks the diffuse term as textured. The texture is then named by the
    // sampler's sid, not by the image's id.
    phong.diffuse.isColor = 0;
    phong.diffuse.texture = "QuadSampler";
    phong.diffuse.texcoord = "UVSET0";
    phong.specular.color = {1, 1, 1, 1};
    phong.shininess = 16.0f;
    AddMaterial(document, "QuadMat", "QuadEffect");

    dae::Scene::VisualScene& scene = document.visualScenes.visualScenes.emplace_back();
    scene.id = "QuadScene";
    scene.name = "QuadScene";
    // The root must be assigned before children are added, since the assignment replaces the whole
    // node.
    scene.root = MakeNode("Scene", "");
    dae::Scene::Node& quad = scene.root.children.emplace_back(MakeNode("Quad", "Quad"));
    quad.elements.push_back(MakeTranslate("translate", 1.0f, 0.0f, 0.0f));
    quad.elements.push_back(MakeRotateZ("rotateZ", 90.0f));
    dae::Geometry::InstanceGeometry& instance = quad.instanceGeometries.emplace_back();
    instance.url = "#QuadGeometry";
    // "QuadMaterial" repeats the `material` of the triangle group and "QuadMat" the id passed to
    // AddMaterial below the effect.
    instance.bindMaterial = std::make_unique<dae::Common::BindMaterial>(MakeBinding("QuadMaterial", "QuadMat"));

    document.scene.instance = std::make_unique<dae::Scene::InstanceVisualScene>();
    // Names the visual scene that the document shows; it must match the scene's id.
    document.scene.instance->url = "#QuadScene";
    return document;
}

// Builds a strip of three rows of two vertices skinned to two joints, with animations that target
// the nodes by id and element sid. The nodes are created at the end, so each target string below
// anticipates an id and a sid given there.
dae::Collada MakeSkinnedStripModel(const std::string& modelPath) {
    dae::Collada document;
    document.modelPath = modelPath;
    document.asset.text = "contentkit strip";

    dae::Geometry::Mesh& mesh = AddGeometry(document, "StripGeometry", "Strip");
    // Vertices go row by row from the bottom, so row k holds vertices 2k and 2k + 1 at y = k. The
    // influence counts further down follow the same order.
    mesh.sources.push_back(MakeFloatSource("StripPositions", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 1, 2, 0},
                                           {"X", "Y", "Z"}));
    mesh.sources.push_back(MakeFloatSource("StripNormals", {0, 0, 1}, {"X", "Y", "Z"}));
    dae::Geometry::Vertices& vertices = mesh.vertices.emplace_back();
    vertices.id = "StripVertices";
    vertices.inputs.push_back(MakeInput(0, dae::kSemanticPosition, "#StripPositions"));
    dae::Geometry::Triangles& triangles = mesh.triangles.emplace_back();
    triangles.material = "StripMaterial";
    triangles.triangleCount = 4;
    // Two indices per corner, position and normal, as this mesh has no texture coordinate input.
    // Four triangles of three corners need 24 values, and each second value is 0 because there is
    // only one normal.
    triangles.indices = {0, 0, 1, 0, 3, 0, 0, 0, 3, 0, 2, 0, 2, 0, 3, 0, 5, 0, 2, 0, 5, 0, 4, 0};
    triangles.inputs.push_back(MakeInput(0, dae::kSemanticVertex, "#StripVertices"));
    triangles.inputs.push_back(MakeInput(1, dae::kSemanticNormal, "#StripNormals"));

    dae::Controller::Skin& skin =
        AddSkin(document, "StripSkin", "StripGeometry", "StripJoints", "StripBindPoses", "StripWeights");
    // With a referenceKind of 1 these names are node sids, so they match the second argument of
    // the two bone MakeNode calls and not the ids that begin with "Armature_".
    skin.sources.push_back(MakeNameSource("StripJoints", {"Bone0", "Bone1"}, 1));
    // Inverse bind matrices in the file's own order (translation in values 3, 7 and 11): Bone1 sits one unit up.
    skin.sources.push_back(MakeFloatSource("StripBindPoses",
                                           {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                                            1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1},
                                           {"TRANSFORM"}));
    // Only distinct weights are stored, and influences refer to them by index: 0 means 1.0 and 1
    // means 0.5.
    skin.sources.push_back(MakeFloatSource("StripWeights", {1.0f, 0.5f}, {"WEIGHT"}));
    dae::Controller::VertexWeights& weights = *skin.vertexWeights;
    // One entry per position: 18 floats make six vertices, so `influenceCounts` has six numbers.
    weights.count = 6;
    weights.influenceCounts = {1, 1, 2, 2, 1, 1};
    // Read as (joint, weight) pairs, as many per vertex as `influenceCounts` says; the counts add
    // up to 8, hence 16 values. Vertex 0 takes (0, 0), all of Bone0. Vertex 2 takes (0, 1) and (1,
    // 1), half of each bone. Vertex 5 takes (1, 0), all of Bone1. The weights of each vertex sum
    // to 1.
    weights.pairValues = {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0};

    // One second of animation, one kind of channel after another.
    dae::Animation::Animation& turn = document.animations.animations.emplace_back();
    turn.id = "Bone1Turn";
    turn.sources.push_back(MakeFloatSource("Bone1Times", {0.0f, 1.0f}, {"TIME"}));
    // This animation is wired by hand in the same pattern as AddAnimationChannel, with the value
    // source named "Bone1Angles". One angle per key: 0 degrees at 0 s and 45 at 1 s.
    turn.sources.push_back(MakeFloatSource("Bone1Angles", {0.0f, 45.0f}, {"ANGLE"}));
    dae::Animation::Sampler& sampler = turn.samplers.emplace_back();
    sampler.id = "Bone1Sampler";
    sampler.inputs.push_back(MakeInput(0, dae::kSemanticInput, "#Bone1Times"));
    sampler.inputs.push_back(MakeInput(0, dae::kSemanticOutput, "#Bone1Angles"));
    // Addresses the angle of the element "rotateZ" in the node with the id "Armature_Bone1"; both
    // strings are set where the bone nodes are made below.
    turn.channels.push_back({"#Bone1Sampler", "Armature_Bone1/rotateZ.ANGLE"});

    // Appending an animation may move the earlier ones, so `turn` must not be used from here on.
    // The same holds for `bone0` and `sway` once the next animation is added.
    dae::Animation::Animation& bone0 = document.animations.animations.emplace_back();
    bone0.id = "Bone0Motion";
    // Two sets of key times: the slide has its last key at 0.5 s, while the stretch runs to 1 s
    // and serves three channels.
    bone0.sources.push_back(MakeFloatSource("Bone0SlideTimes", {0.0f, 0.5f}, {"TIME"}));
    bone0.sources.push_back(MakeFloatSource("Bone0StretchTimes", {0.0f, 1.0f}, {"TIME"}));
    // Two keys of three values: (0, 0, 0) at 0 s and (0.5, 0, 0) at 0.5 s. The target has no
    // member after "translate", so the channel drives the whole vector.
    AddAnimationChannel(bone0, "Bone0Slide", "Bone0SlideTimes", {0, 0, 0, 0.5f, 0, 0}, {"X", "Y", "Z"},
                        "Armature_Bone0/translate");
    AddAnimationChannel(bone0, "Bone0StretchX", "Bone0StretchTimes", {1.0f, 0.5f}, {"X"}, "Armature_Bone0/scale.X");
    AddAnimationChannel(bone0, "Bone0StretchY", "Bone0StretchTimes", {1.0f, 2.0f}, {"Y"}, "Armature_Bone0/scale.Y");
    AddAnimationChannel(bone0, "Bone0StretchZ", "Bone0StretchTimes", {1.0f, 3.0f}, {"Z"}, "Armature_Bone0/scale.Z");

    dae::Animation::Animation& sway = document.animations.animations.emplace_back();
    sway.id = "ArmatureSway";
    // Two key times go with 32 values below, 16 for each matrix. In the second one the point (1,
    // 0, 0) turns to (0, 1, 0) and then shifts to (1, 1, 0).
    sway.sources.push_back(MakeFloatSource("ArmatureTimes", {0.0f, 0.5f}, {"TIME"}));
    // In the file's own order (translation in values 3, 7 and 11): the identity, then a quarter turn about z and
    // one unit along x.
    AddAnimationChannel(sway, "ArmatureSway", "ArmatureTimes",
                        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                         0, -1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                        {"TRANSFORM"}, "Armature/transform");

    dae::Animation::Animation& rise = document.animations.animations.emplace_back();
    rise.id = "MarkerRise";
    rise.sources.push_back(MakeFloatSource("MarkerTimes", {0.0f, 1.0f}, {"TIME"}));
    // Two single values for two keys, since only one entry of the marker's matrix is driven; its
    // other entries keep their rest values.
    AddAnimationChannel(rise, "MarkerRise", "MarkerTimes", {0.0f, 2.0f}, {"Y"}, "Marker/transform(3)(1)");

    dae::Image::Image& image = document.images.images.emplace_back();
    image.id = "StripImage";
    image.name = "StripImage";
    // SkinnedStripFiles resolves the same relative path to place the image, so the two strings
    // must stay equal.
    image.file = "./tex/strip.tga";

    // The skinning shader with the strip's texture and a tint; the common profile is there too, but the shader
    // profile comes first.
    dae::effect::Effect& effect = document.effects.emplace_back();
    effect.id = "StripEffect";
    effect.name = "StripEffect";
    dae::effect::ProfileCommon& profile = effect.commonProfiles.emplace_back();
    profile.technique = std::make_unique<dae::effect::CommonTechnique>();
    profile.technique->sid = "common";
    profile.technique->lambert = std::make_unique<dae::effect::Lambert>();
    profile.technique->lambert->diffuse.color = {0.8f, 0.4f, 0.1f, 1.0f};
    dae::effect::ProfileShader& shaderProfile = effect.shaderProfiles.emplace_back();
    // The sid "skinShader" is what the two MakeShader calls below use to name this file.
    shaderProfile.includes.push_back({"skinShader", "./skin.fx"});
    AddSurfaceAndSampler(shaderProfile.newParams, "stripSurface", "StripImage", "stripSampler", "WRAP", "MIRROR");
    // Taken only after AddSurfaceAndSampler has appended its two parameters, so no later growth of
    // `newParams` can invalidate the reference.
    dae::effect::NewParam& tint = shaderProfile.newParams.emplace_back();
    tint.sid = "stripTint";
    tint.valueType = kFloatValueType;
    // Red and blue pass unchanged and green is removed, which makes the tint visible on the yellow
    // texture.
    tint.floats = {1.0f, 0.0f, 1.0f, 1.0f};
    shaderProfile.technique = std::make_unique<dae::effect::ShaderTechnique>();
    shaderProfile.technique->sid = "skinned";
    dae::effect::Pass& pass = shaderProfile.technique->passes.emplace_back();
    pass.sid = "p0";
    // No binds for the vertex stage: the document supplies no values for WorldViewProjection or
    // the bone palette.
    pass.shaders.push_back(MakeShader("VERTEX", "skinShader", "SkinVertex", {}));
    // Each left name is a uniform of the fragment source and each right name the sid of a
    // new-parameter added above.
    pass.shaders.push_back(MakeShader("FRAGMENT", "skinShader", "SkinFragment",
                                      {{"diffuseTexture", "stripSampler"}, {"tint", "stripTint"}}));
    // Texel alpha 1 times tint alpha 1 is 1, so the strip covers what lies behind it: the source
    // counts fully and the destination by 1 - 1 = 0.
    pass.blend = std::make_unique<dae::effect::BlendFunc>(dae::effect::BlendFunc{"SRC_ALPHA", "ONE_MINUS_SRC_ALPHA"});
    AddMaterial(document, "StripMat", "StripEffect");

    dae::Scene::VisualScene& scene = document.visualScenes.visualScenes.emplace_back();
    scene.id = "StripScene";
    scene.name = "StripScene";
    scene.root = MakeNode("Scene", "");
    // `armature` points into the root's child list, so its whole subtree is built before "Strip"
    // is appended, which may move the list's elements. `strip` is likewise finished before
    // "Marker" is added.
    dae::Scene::Node& armature = scene.root.children.emplace_back(MakeNode("Armature", ""));
    armature.elements.push_back(MakeIdentityMatrix("transform"));
    dae::Scene::Node& bone0Node = armature.children.emplace_back(MakeNode("Armature_Bone0", "Bone0"));
    bone0Node.elements.push_back(MakeTranslate("translate", 0.0f, 0.0f, 0.0f));
    bone0Node.elements.push_back(MakeScale("scale", 1.0f, 1.0f, 1.0f));
    dae::Scene::Node& bone1 = bone0Node.children.emplace_back(MakeNode("Armature_Bone1", "Bone1"));
    // One unit up, the opposite of the -1 in Bone1's inverse bind matrix. With the nodes above it
    // at rest in the identity, the two cancel and the skinned strip keeps its modelled shape.
    // Changing one without the other would deform the strip at rest.
    bone1.elements.push_back(MakeTranslate("translate", 0.0f, 1.0f, 0.0f));
    bone1.elements.push_back(MakeRotateZ("rotateZ", 0.0f));
    dae::Scene::Node& strip = scene.root.children.emplace_back(MakeNode("Strip", ""));
    dae::Controller::InstanceController& instance = strip.instanceControllers.emplace_back();
    instance.url = "#StripSkin";
    // The skeleton root is given by node id, whereas the joint names in the skin are sids; both
    // bones lie in the subtree that starts at this node.
    instance.skeletons.push_back("#Armature_Bone0");
    instance.bindMaterial = std::make_unique<dae::Common::BindMaterial>(MakeBinding("StripMaterial", "StripMat"));
    dae::Scene::Node& marker = scene.root.children.emplace_back(MakeNode("Marker", ""));
    marker.elements.push_back(MakeIdentityMatrix("transform"));

    document.scene.instance = std::make_unique<dae::Scene::InstanceVisualScene>();
    document.scene.instance->url = "#StripScene";
    return document;
}

// The name passed to the resolver is the same "quad.tga" that the document stores in its image
// record; change both together.
std::vector<ModelFile> StaticQuadFiles(const std::string& modelPath) {
    return {{internal::ResolveModelImagePath(modelPath, "quad.tga"), SolidImage(0, 0, 255, 255)}};
}

// Returns the image beside the model and the two shader stages under the shader prefix. The stage
// files share the base name "skin" with the include "./skin.fx".
std::vector<ModelFile> SkinnedStripFiles(const std::string& modelPath) {
    const std::string shaders = std::string(sce::SampleUtil::Graphics::Collada::kModelShaderPathPrefix);
    return {{internal::ResolveModelImagePath(modelPath, "./tex/strip.tga"), SolidImage(255, 255, 0, 255)},
            {shaders + "skin.vsb", TextBytes(kSkinVertexSource)},
            {shaders + "skin.fsb", TextBytes(kSkinFragmentSource)}};
}

// Wraps a plain mesh in the same chain of records as the quad model, with the ids derived from the
// mesh's name; only the root node's id, "Scene", is fixed. The mesh is expected to have as many
// texture coordinate pairs as positions.
dae::Collada MakeSolidMeshModel(const std::string& modelPath, const SolidMesh& source) {
    dae::Collada document;
    document.modelPath = modelPath;
    document.asset.text = "contentkit " + source.name;
    // A reference into `source`, not a copy, used as the prefix of the ids below.
    const std::string& n = source.name;

    dae::Geometry::Mesh& mesh = AddGeometry(document, n + "Geometry", n);
    mesh.sources.push_back(MakeFloatSource(n + "Positions", source.positions, {"X", "Y", "Z"}));
    // One upward normal serves every corner whatever way its face points, so the sides of a box
    // are lit like its top.
    mesh.sources.push_back(MakeFloatSource(n + "Normals", {0, 1, 0}, {"X", "Y", "Z"}));
    mesh.sources.push_back(MakeFloatSource(n + "UVs", source.uvs, {"S", "T"}));
    dae::Geometry::Vertices& vertices = mesh.vertices.emplace_back();
    vertices.id = n + "Vertices";
    vertices.inputs.push_back(MakeInput(0, dae::kSemanticPosition, "#" + n + "Positions"));
    dae::Geometry::Triangles& triangles = mesh.triangles.emplace_back();
    triangles.material = n + "Material";
    // Counts whole triangles, so `triangles` should hold a multiple of three corners: 36 corners
    // give 12.
    triangles.triangleCount = static_cast<uint32_t>(source.triangles.size() / 3);
    for (const uint32_t corner : source.triangles) {
        // Document indices are 16 bits wide, so a mesh may have at most 65536 positions, with
        // corner numbers from 0 to 65535.
        const auto index = static_cast<uint16_t>(corner);
        // The position and its texture coordinate share one index and the normal is always 0:
        // corner 5 becomes 5, 0, 5.
        triangles.indices.insert(triangles.indices.end(), {index, uint16_t{0}, index});
    }
    triangles.inputs.push_back(MakeInput(0, dae::kSemanticVertex, "#" + n + "Vertices"));
    triangles.inputs.push_back(MakeInput(1, dae::kSemanticNormal, "#" + n + "Normals"));
    triangles.inputs.push_back(MakeInput(2, dae::kSemanticTexCoord, "#" + n + "UVs", 0));

    dae::Image::Image& image = document.images.images.emplace_back();
    image.id = n + "Image";
    image.name = n + "Image";
    image.file = n + ".tga";

    dae::effect::Effect& effect = document.effects.emplace_back();
    effect.id = n + "Effect";
    effect.name = n + "Effect";
    dae::effect::ProfileCommon& profile = effect.commonProfiles.emplace_back();
    AddSurfaceAndSampler(profile.newParams, n + "Surface", n + "Image", n + "Sampler", "WRAP", "WRAP");
    profile.technique = std::make_unique<dae::effect::CommonTechnique>();
    profile.technique->sid = "common";
    profile.technique->phong = std::make_unique<dae::effect::Phong>();
    dae::effect::Phong& phong = *profile.technique->phong;
    // Any glow component other than zero counts as glowing. A glow of (1, 0.5, 0) gives the
    // emission (1, 0.5, 0, 1) and a black ambient term; a zero glow gives black emission and an
    // ambient of 0.3.
    const bool glows = source.glow != std::array<float, 3>{};
    phong.emission.color = {source.glow[0], source.glow[1], source.glow[2], 1};
    phong.ambient.color = glows ? std::array<float, 4>{0, 0, 0, 1} : std::array<float, 4>{0.3f, 0.3f, 0.3f, 1};
    phong.diffuse.isColor = 0;
    phong.diffuse.texture = n + "Sampler";
    phong.diffuse.texcoord = "UVSET0";
    // Black specular removes the highlight, so the shininess below has nothing to shape.
    phong.specular.color = {0, 0, 0, 1};
    phong.shininess = 1.0f;
    AddMaterial(document, n + "Mat", n + "Effect");

    dae::Scene::VisualScene& scene = document.visualScenes.visualScenes.emplace_back();
    scene.id = n + "Scene";
    scene.name = n + "Scene";
    scene.root = MakeNode("Scene", "");
    dae::Scene::Node& node = scene.root.children.emplace_back(MakeNode(n, n));
    dae::Geometry::InstanceGeometry& instance = node.instanceGeometries.emplace_back();
    instance.url = "#" + n + "Geometry";
    instance.bindMaterial = std::make_unique<dae::Common::BindMaterial>(MakeBinding(n + "Material", n + "Mat"));

    document.scene.instance = std::make_unique<dae::Scene::InstanceVisualScene>();
    document.scene.instance->url = "#" + n + "Scene";
    return document;
}

// The colour is not part of SolidMesh, so it is given here. The file name is built from the mesh's
// name just as in MakeSolidMeshModel, and a document and its files must therefore come from the
// same mesh.
std::vector<ModelFile> SolidMeshFiles(const std::string& modelPath, const SolidMesh& mesh, uint8_t r, uint8_t g,
                                      uint8_t b, uint8_t a) {
    return {{internal::ResolveModelImagePath(modelPath, mesh.name + ".tga"), SolidImage(r, g, b, a)}};
}

// Four corners in order around the edge, starting at (x0, z0), with the texture spread once over
// the square. The two triangles share the diagonal from corner 0 to corner 2. The glow is left at
// its default of zero.
SolidMesh SquareMesh(const std::string& name, float x0, float z0, float x1, float z1, float y) {
    return {name, {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1}, {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 2, 0, 2, 3}};
}

// Uses eight shared corners for the six faces, 12 triangles in all. With x0 < x1, y0 < y1 and z0 <
// z1 the triangles run counterclockwise seen from outside; swapping one pair of bounds turns the
// winding inside out.
SolidMesh BoxMesh(const std::string& name, float x0, float y0, float z0, float x1, float y1, float z1) {
    SolidMesh mesh{name, {}, {}, {}};
    // The bits of the corner number choose the bounds: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 is binary 101, so it is (x1, y0, z1). The triangle list below relies on this
    // numbering.
    for (int i = 0; i < 8; ++i) {
        mesh.positions.insert(mesh.positions.end(), {(i & 1) != 0 ? x1 : x0, (i & 2) != 0 ? y1 : y0,
                                                     (i & 4) != 0 ? z1 : z0});
        // Texture coordinates follow x and y only, so corners 1 and 5, which differ in z, both get
        // (1, 0).
        mesh.uvs.insert(mesh.uvs.end(), {(i & 1) != 0 ? 1.0f : 0.0f, (i & 2) != 0 ? 1.0f : 0.0f});
    }
    // Two triangles per face: bottom, top, front (z0), back (z1), left (x0), right (x1).
    mesh.triangles = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1,
                      4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return mesh;
}

// The base is centred on the origin and the point lies at z = -length, so a turn about the y axis
// swings the point around the middle of the base. The corners run counterclockwise seen from
// above.
SolidMesh NeedleMesh(const std::string& name, float halfWidth, float length, float y) {
    return {name, {-halfWidth, y, 0, halfWidth, y, 0, 0, y, -length}, {0, 1, 1, 1, 0.5f, 0}, {0, 1, 2}};
}

// Expects `width` to be above 0 and below `half`, so that the opening stays real. With half 10 and
// width 1, `inner` is 9: two bars fill z from -10 to -9 and from 9 to 10 over the full width, and
// the other two span z from -9 to 9. They meet without overlapping.
SolidMesh FrameMesh(const std::string& name, float half, float width, float y0, float y1) {
    const float inner = half - width;
    // The bars along z0 and z1 span the whole width; those along x0 and x1 fill the gap between them.
    const SolidMesh bars[4] = {BoxMesh(name, -half, y0, -half, half, y1, -inner),
                               BoxMesh(name, -half, y0, inner, half, y1, half),
                               BoxMesh(name, -half, y0, -inner, -inner, y1, inner),
                               BoxMesh(name, inner, y0, -inner, half, y1, inner)};
    SolidMesh frame{name, {}, {}, {}};
    for (const SolidMesh& bar : bars) {
        // Taken before the bar's positions are appended, so it is the number of corners already in
        // the frame: 0, 8, 16, then 24. Each bar counts its corners from 0, and adding this offset
        // makes them point to the bar's own corners in the joined mesh. The result has 32 corners
        // and 48 triangles.
        const auto first = static_cast<uint32_t>(frame.positions.size() / 3);
        frame.positions.insert(frame.positions.end(), bar.positions.begin(), bar.positions.end());
        frame.uvs.insert(frame.uvs.end(), bar.uvs.begin(), bar.uvs.end());
        for (const uint32_t corner : bar.triangles) frame.triangles.push_back(first + corner);
    }
    return frame;
}

// The arrow points down when `tip` is below `base`; the triangles then run counterclockwise seen
// from outside, on the sides and on the base alike. The apex is corner 0 and is shared by the four
// sides, taking the middle of the texture, (0.5, 0.5), while the base's corners take the texture's
// corners.
SolidMesh ArrowMesh(const std::string& name, float half, float tip, float base) {
    // The apex, then the base's corners (x0 z0, x1 z0, x1 z1, x0 z1); four sides and the base's two triangles.
    return {name,
            {0, tip, 0, -half, base, -half, half, base, -half, half, base, half, -half, base, half},
            {0.5f, 0.5f, 0, 0, 1, 0, 1, 1, 0, 1},
            {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3}};
}

}  // namespace contentkit
