// Model document records: the decoded content of a model's nine section files.
//
// A loaded document is a tree of plain records mirroring the document libraries (images, geometries, animations,
// controllers, visual scenes, effects, materials, scene). The section reader fills it, the model builders read it
// once, and then the whole tree is discarded. Every record owns what it holds: lists are vectors of records,
// optional parts are unique pointers that are null when the file says the part is absent.
//
// References to other records are strings holding '#' followed by the target's id (see ReferenceId).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/model/model_transform.h"

namespace sce::SampleUtil::Graphics::Collada::Dae {

// Input semantic codes: the common input semantics in alphabetical order, without LINEAR_STEPS.
enum InputSemantic : uint32_t {
    kSemanticBinormal = 0,
    kSemanticColor = 1,
    kSemanticContinuity = 2,
    kSemanticImage = 3,
    kSemanticInput = 4,
    kSemanticInTangent = 5,
    kSemanticInterpolation = 6,
    kSemanticInvBindMatrix = 7,
    kSemanticJoint = 8,
    kSemanticMorphTarget = 9,
    kSemanticMorphWeight = 10,
    kSemanticNormal = 11,
    kSemanticOutput = 12,
    kSemanticOutTangent = 13,
    kSemanticPosition = 14,
    kSemanticTangent = 15,
    kSemanticTexBinormal = 16,
    kSemanticTexCoord = 17,
    kSemanticTexTangent = 18,
    kSemanticUv = 19,
    kSemanticVertex = 20,
    kSemanticWeight = 21,
};

// The id a reference names: the reference less its leading '#'. An empty reference names nothing.
inline bool ReferenceId(const std::string& reference, std::string_view& id) {
    if (reference.empty()) return false;
    id = std::string_view(reference).substr(1);
    return true;
}

namespace Common {

struct Input {
    uint32_t offset = 0;        // entry of a corner's index tuple that selects this input's element
    std::string semantic;       // the semantic's name
    uint32_t semanticCode = 0;  // InputSemantic
    std::string source;         // reference of a Source (or of a Vertices record for VERTEX)
    uint32_t set = 0;
};

// The first input with the given semantic code, or null.
inline const Input* FindInput(const std::vector<Input>& inputs, uint32_t code) {
    for (const Input& input : inputs) {
        if (input.semanticCode == code) return &input;
    }
    return nullptr;
}

}  // namespace Common

namespace DataFlow {

struct Param {
    std::string name;
    std::string sid;
    std::string type;
    std::string semantic;
    std::string ref;
};

struct Accessor {
    std::string source;
    uint32_t count = 0;
    uint32_t stride = 0;
    std::vector<Param> params;
};

struct SourceTechnique {
    std::unique_ptr<Accessor> accessor;
};

struct FloatArray {
    std::string id;
    std::vector<float> values;
};

struct NameArray {
    uint16_t referenceKind = 0;  // 1: the names are node sids; otherwise node ids
    std::string id;
    std::vector<std::string> names;
};

enum ArrayKind : uint16_t { kNoArray = 0, kFloatArray = 1, kNameArray = 2 };

struct Source {
    std::string id;
    std::string name;
    uint16_t arrayKind = kNoArray;
    std::unique_ptr<SourceTechnique> technique;
    uint8_t referenceKind = 0;
    std::unique_ptr<FloatArray> floatArray;  // only with arrayKind kFloatArray
    std::unique_ptr<NameArray> nameArray;    // only with arrayKind kNameArray

    // Params of the accessor (the element width of the source); 0 without an accessor.
    size_t ParamCount() const {
        return technique && technique->accessor ? technique->accessor->params.size() : 0;
    }
};

// The first source whose id equals `id`, or null.
inline const Source* FindSource(const std::vector<Source>& sources, std::string_view id) {
    for (const Source& source : sources) {
        if (source.id == id) return &source;
    }
    return nullptr;
}

}  // namespace DataFlow

namespace Common {

struct Bind {
    std::string semantic;
    std::string target;
};

struct BindVertexInput {
    std::string semantic;
    std::string inputSemantic;
    uint32_t inputSet = 0;
};

struct InstanceMaterial {
    std::string symbol;  // material symbol of the triangle groups it binds
    std::string target;  // reference of a Material
    std::vector<Bind> binds;
    std::vector<BindVertexInput> bindVertexInputs;
};

struct TechniqueCommon {
    std::unique_ptr<DataFlow::Accessor> accessor;
    std::vector<InstanceMaterial> instanceMaterials;
};

struct BindMaterial {
    std::unique_ptr<TechniqueCommon> technique;
};

}  // namespace Common

struct Asset {
    std::string text;
};

namespace Geometry {

struct Triangles {
    std::string material;
    uint32_t triangleCount = 0;
    std::vector<uint16_t> indices;
    std::vector<Common::Input> inputs;
};

struct Vertices {
    std::string id;
    std::vector<Common::Input> inputs;
};

struct Mesh {
    std::vector<DataFlow::Source> sources;
    std::vector<Triangles> triangles;
    std::vector<Vertices> vertices;
};

struct Geometry {
    std::string id;
    std::string name;
    std::unique_ptr<Mesh> mesh;
};

struct InstanceGeometry {
    std::string url;
    std::unique_ptr<Common::BindMaterial> bindMaterial;
};

struct LibraryGeometries {
    std::vector<Geometry> geometries;
};

}  // namespace Geometry

namespace Animation {

struct Sampler {
    std::string id;
    std::vector<Common::Input> inputs;  // INPUT = key times, OUTPUT = values
};

struct Channel {
    std::string source;  // reference of a sampler of the same animation
    std::string target;  // animated node element and member
};

struct Animation {
    std::string id;
    std::vector<DataFlow::Source> sources;
    std::vector<Sampler> samplers;
    std::vector<Channel> channels;
};

struct LibraryAnimations {
    std::vector<Animation> animations;
};

}  // namespace Animation

namespace Controller {

struct Joints {
    std::vector<Common::Input> inputs;  // JOINT = names, INV_BIND_MATRIX = inverse bind matrices
};

struct VertexWeights {
    int32_t count = 0;                    // skinned vertices
    std::vector<int32_t> influenceCounts;  // one per vertex
    std::vector<int32_t> pairValues;       // per vertex, per influence, one index per input
    std::vector<Common::Input> inputs;     // JOINT, WEIGHT
};

struct Skin {
    std::string source;  // reference of the skinned Geometry
    alignas(16) Matrix4 bindShapeMatrix = kIdentityMatrix4;
    std::vector<DataFlow::Source> sources;
    std::unique_ptr<Joints> joints;
    std::unique_ptr<VertexWeights> vertexWeights;
};

struct Controller {
    std::string id;
    std::unique_ptr<Skin> skin;
};

struct InstanceController {
    std::string url;                     // reference of a Controller
    std::vector<std::string> skeletons;  // references of joint hierarchy roots
    std::unique_ptr<Common::BindMaterial> bindMaterial;
};

struct LibraryControllers {
    std::vector<Controller> controllers;
};

}  // namespace Controller

namespace Scene {

struct Node {
    std::string id;
    std::string sid;
    std::string name;
    std::string type;
    std::vector<std::unique_ptr<Internal::TransformationElement>> elements;  // in document order
    std::vector<Node> children;
    std::vector<Controller::InstanceController> instanceControllers;
    std::vector<Geometry::InstanceGeometry> instanceGeometries;
};

struct VisualScene {
    std::string id;
    std::string name;
    Node root;
};

struct LibraryVisualScenes {
    std::vector<VisualScene> visualScenes;
};

struct InstanceVisualScene {
    std::string url;
};

struct Scene {
    std::unique_ptr<InstanceVisualScene> instance;
};

}  // namespace Scene

namespace Image {

struct Image {
    std::string id;
    std::string name;
    std::string file;
};

struct LibraryImages {
    std::vector<Image> images;
};

}  // namespace Image

namespace Material {

struct Material {
    std::string id;
    std::string name;
    std::string effect;  // reference of an Effect
};

}  // namespace Material

namespace effect {

struct ColorOrTexture {
    uint8_t isColor = 1;
    std::array<float, 4> color{};
    std::string texture;   // sid of a new-parameter that holds a 2D sampler
    std::string texcoord;  // texture-coordinate set name
};

// The shading blocks share one layout; a Lambert block has no shininess in the file.
struct ShadingBlock {
    ColorOrTexture emission;
    ColorOrTexture ambient;
    ColorOrTexture diffuse;
    ColorOrTexture specular;
    float shininess = 0.0f;
    uint8_t flag = 0;
    std::vector<std::string> extras;
};
struct Phong : ShadingBlock {};
struct Blinn : ShadingBlock {};
struct Lambert : ShadingBlock {};

struct Surface {
    std::string initFrom;  // id of an Image
    std::string second;
};

struct Sampler2D {
    std::string source;  // sid of the new-parameter that holds the surface
    std::string wrapS;
    std::string wrapT;
    std::string minFilter;
    std::string magFilter;
    std::string mipFilter;
};

enum NewParamType : uint32_t { kParamSurface = 21, kParamSampler2D = 23, kParamNone = 25 };

struct NewParam {
    std::string sid;
    std::string semantic;
    uint32_t valueType = kParamNone;
    std::vector<float> floats;
    std::unique_ptr<Surface> surface;
    std::unique_ptr<Sampler2D> sampler;
};

struct CommonTechnique {
    std::string sid;
    std::unique_ptr<Phong> phong;
    std::unique_ptr<Blinn> blinn;
    std::unique_ptr<Lambert> lambert;
};

struct ProfileCommon {
    std::vector<NewParam> newParams;
    std::unique_ptr<CommonTechnique> technique;
};

struct Include {
    std::string sid;
    std::string url;  // the shader file's path
};

struct Name {
    std::string source;  // sid of an Include
    std::string entry;
};

struct ShaderBind {
    std::string symbol;
    std::unique_ptr<DataFlow::Param> param;
};

struct Shader {
    std::string stage;  // "VERTEX" or "FRAGMENT"
    std::string second;
    std::vector<ShaderBind> binds;
    std::unique_ptr<Name> name;
};

struct BlendFunc {
    std::string src;
    std::string dest;
};

struct Pass {
    std::string sid;
    std::vector<Shader> shaders;
    std::unique_ptr<BlendFunc> blend;
};

struct ShaderTechnique {
    std::string sid;
    std::vector<Pass> passes;
};

struct ProfileShader {
    std::vector<Include> includes;
    std::vector<NewParam> newParams;
    std::unique_ptr<ShaderTechnique> technique;
};

struct Effect {
    std::string id;
    std::string name;
    std::vector<ProfileCommon> commonProfiles;
    std::vector<ProfileShader> shaderProfiles;
};

}  // namespace effect

// The document root: one library per section file, and the model path the sections were read for.
struct Collada {
    Asset asset;
    Image::LibraryImages images;
    Geometry::LibraryGeometries geometries;
    Animation::LibraryAnimations animations;
    Controller::LibraryControllers controllers;
    Scene::LibraryVisualScenes visualScenes;
    std::vector<effect::Effect> effects;
    std::vector<Material::Material> materials;
    Scene::Scene scene;
    std::string modelPath;
};

}  // namespace sce::SampleUtil::Graphics::Collada::Dae
