// Small model documents built in code: a static textured quad and a skinned two-joint strip. The demo content
// set and the tests use them; WriteModelSections turns them into section entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contentkit/model_content.h"
#include "graphics/model/model_document.h"

namespace contentkit {

namespace dae = sce::SampleUtil::Graphics::Collada::Dae;

// The name of an input semantic code (the names the section files carry beside the codes).
const char* InputSemanticName(uint32_t code);

// Record helpers for building documents by hand.
dae::Common::Input MakeInput(uint32_t offset, uint32_t semanticCode, const std::string& source, uint32_t set = 0);
// A float source whose accessor has one param per name in `params` (its element width).
dae::DataFlow::Source MakeFloatSource(const std::string& id, std::vector<float> values,
                                      const std::vector<std::string>& params);
// A name source; referenceKind 1 makes the names node sids.
dae::DataFlow::Source MakeNameSource(const std::string& id, std::vector<std::string> names, uint16_t referenceKind);

// Appends to `animation` a key-value source "<name>Values" (one param per name in `params`; "TRANSFORM" makes 4x4
// matrices), a sampler "<name>Sampler" reading key times from the source `timesId` and those values, and a channel
// from that sampler to `target`.
void AddAnimationChannel(dae::Animation::Animation& animation, const std::string& name, const std::string& timesId,
                         std::vector<float> values, const std::vector<std::string>& params,
                         const std::string& target);

// A new geometry with an empty mesh, appended to the document; its mesh.
dae::Geometry::Mesh& AddGeometry(dae::Collada& document, const std::string& id, const std::string& name);
// A new skin controller of a geometry, appended to the document: its joints record reads joint names from
// `jointsId` and inverse bind matrices from `posesId`; its vertex weights pair joint (offset 0) and weight (offset
// 1, from `weightsId`) indices. The caller adds those sources and the vertex weights' counts and values.
dae::Controller::Skin& AddSkin(dae::Collada& document, const std::string& controllerId, const std::string& geometryId,
                               const std::string& jointsId, const std::string& posesId, const std::string& weightsId);

// "QuadGeometry": four corners, one shared normal, four texture coordinates, two triangles in one group
// ("QuadMaterial"); node "Quad" (translate (1, 0, 0), then rotateZ 90 degrees) under the root "Scene", bound to
// material "QuadMat" whose Phong effect samples image "QuadImage" (file "quad.tga", wrapped along s, clamped
// along t).
dae::Collada MakeStaticQuadModel(const std::string& modelPath);
// The quad's image file: "quad.tga" in the model's folder, 2x2 opaque blue.
std::vector<ModelFile> StaticQuadFiles(const std::string& modelPath);

// "StripGeometry": six positions up a strip, four triangles; controller "StripSkin" skins it to the joints with
// sids "Bone0" (at the origin) and "Bone1" (one unit up): the bottom row follows Bone0, the middle row both by
// halves, the top row Bone1. Nodes: "Scene" > "Armature" > "Armature_Bone0" > "Armature_Bone1", "Strip" with the
// controller instance (skeleton "#Armature_Bone0"), then "Marker". Their elements, all at rest: the armature's and
// the marker's matrix "transform"; Bone0's "translate" and "scale"; Bone1's "translate" (0, 1, 0) and "rotateZ".
// Four animations over one second drive every kind of channel: "Bone1Turn" turns Bone1 about z from 0 to 45
// degrees (an angle); "Bone0Motion" slides Bone0 by (0.5, 0, 0) at 0.5 s (a whole vector, stepped) and scales it
// linearly to (0.5, 2, 3) (X, Y and Z); "ArmatureSway" switches the armature's matrix at 0.5 s to a quarter turn
// about z and one unit along x (a whole matrix, stepped); "MarkerRise" lifts the marker from 0 to 2 along y (one
// matrix entry: group 3, value 1).
// Material "StripMat" binds "StripMaterial" to effect "StripEffect", whose first shader profile names the skinning
// shader "./skin.fx" (entries "SkinVertex" and "SkinFragment"), binds the fragment stage's "diffuseTexture" to a
// sampler of image "StripImage" (file "./tex/strip.tga"; wrap_s "WRAP", wrap_t "MIRROR") and its "tint" to
// (1, 0, 1, 1), and blends with SRC_ALPHA / ONE_MINUS_SRC_ALPHA; the effect's common profile (a Lambert block) is
// not used while a shader profile exists.
dae::Collada MakeSkinnedStripModel(const std::string& modelPath);
// The strip's files: "tex/strip.tga" in the model's folder (2x2 opaque yellow, so the tint makes it red) and the
// skinning shader's stages "MapTop/shaders/skin.vsb" and "skin.fsb" (GLSL 330: POSITION, TEXCOORD0, joint indices
// in TEXCOORD4 and TEXCOORD5, weights in TEXCOORD6 and TEXCOORD7, a palette of two joints in constant buffer 1,
// WorldViewProjection in the default buffer; the fragment stage reads "diffuseTexture" and "tint").
std::vector<ModelFile> SkinnedStripFiles(const std::string& modelPath);

// A static mesh of one colour: the positions (x, y, z each) with one texture coordinate pair each, triangles of
// three position indexes, one shared normal (0, 1, 0), a Phong material sampling the 2x2 image "<name>.tga" of the
// model's folder; one node "<name>" without transformation elements under the root "Scene". A mesh with a glow
// (its emission colour, RGB 0..1) gives off that colour whatever light falls on it and takes no ambient term.
struct SolidMesh {
    std::string name;
    std::vector<float> positions;
    std::vector<float> uvs;
    std::vector<uint32_t> triangles;
    std::array<float, 3> glow{};
};
dae::Collada MakeSolidMeshModel(const std::string& modelPath, const SolidMesh& mesh);
// The mesh's image file, 2x2 of the colour.
std::vector<ModelFile> SolidMeshFiles(const std::string& modelPath, const SolidMesh& mesh, uint8_t r, uint8_t g,
                                      uint8_t b, uint8_t a);
// Shapes: a square in the x-z plane over (x0, z0) to (x1, z1) at height y; a box over (x0, y0, z0) to (x1, y1, z1)
// with its six faces; a flat triangle pointing along -z in the x-z plane (the compass needle).
SolidMesh SquareMesh(const std::string& name, float x0, float z0, float x1, float z1, float y);
SolidMesh BoxMesh(const std::string& name, float x0, float y0, float z0, float x1, float y1, float z1);
SolidMesh NeedleMesh(const std::string& name, float halfWidth, float length, float y);
// The outline of the square (-half, -half) to (half, half) in the x-z plane: four bars `width` wide inside its edge,
// from height y0 to y1.
SolidMesh FrameMesh(const std::string& name, float half, float width, float y0, float y1);
// A four-sided pyramid pointing down: its apex at height `tip` on the y axis, its square base (-half to half in x
// and z) at height `base`.
SolidMesh ArrowMesh(const std::string& name, float half, float tip, float base);

}  // namespace contentkit
