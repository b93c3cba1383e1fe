/*
 * Turns document skins into per-slot joint rows when a model is built, and joint poses into matrix
 * palettes afterwards. BuildSkinLibrary runs BuildSkin for each controller with a skin; that
 * gathers influences per document vertex and lets BuildSkinMeshPart spread them over the vertex
 * slots of each triangle group. A -1 from any of these steps travels up and empties the library.
 * Later BindSkin resolves joint names to node matrices, and InstanceSkin combines those with the
 * inverse bind matrices on each update. Joints are matched by position throughout, so rows,
 * inverse binds and palette must keep the same joint order.
 */
#include "graphics/model/model_skin.h"

#include <algorithm>
#include <cstdio>

#include "graphics/core/matrix.h"
#include "graphics/model/model_gpu_buffers.h"
#include "graphics/model/model_mesh.h"
#include "graphics/model/model_node.h"
#include "platform/os/log_sink.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// The source an input names among the skin's sources, or null.
const Dae::DataFlow::Source* SkinInputSource(const Dae::Controller::Skin& document, const Dae::Common::Input* input) {
    std::string_view id;
    // A null input is accepted, so callers can pass the result of FindInput straight in and test
    // only the source.
    if (input == nullptr || !Dae::ReferenceId(input->source, id)) return nullptr;
    return Dae::DataFlow::FindSource(document.sources, id);
}

// Gathers every document vertex's influences, checking each joint and weight index and the pair values the
// influence counts call for.
bool CollectInfluences(const Dae::Controller::VertexWeights& weights, uint64_t jointOffset, uint64_t weightOffset,
                       size_t jointCount, const std::vector<float>& weightValues, VertexInfluences& out) {
    // The index values of one influence lie side by side, so the larger offset gives the step:
    // joint at 0 and weight at 1 make 2 values per influence.
    const uint64_t perInfluence = std::max(jointOffset, weightOffset) + 1;
    const std::vector<int32_t>& pairs = weights.pairValues;
    const size_t vertexCount = weights.influenceCounts.size();
    // The extra last entry lets first[v + 1] close the range of the last vertex too. Influence
    // counts 2, 0, 1 give first = 0, 2, 2, 3.
    out.first.assign(vertexCount + 1, 0);
    out.list.clear();
    uint64_t cursor = 0;
    for (size_t v = 0; v < vertexCount; ++v) {
        out.first[v] = static_cast<uint32_t>(out.list.size());
        const int32_t count = weights.influenceCounts[v];
        if (count < 0) return false;
        for (int32_t i = 0; i < count; ++i) {
            // Both offsets are below perInfluence, so this one test covers the two reads that
            // follow.
            if (cursor + perInfluence > pairs.size()) return false;
            const int32_t joint = pairs[cursor + jointOffset];
            const int32_t weight = pairs[cursor + weightOffset];
            // The upper limit is there because a row stores the joint in 16 bits. Negative
            // indices, -1 included, fail the build.
            if (joint < 0 || static_cast<size_t>(joint) >= jointCount || joint > 0xFFFF) return false;
            if (weight < 0 || static_cast<size_t>(weight) >= weightValues.size()) return false;
            out.list.push_back({static_cast<uint16_t>(joint), weightValues[static_cast<size_t>(weight)]});
            cursor += perInfluence;
        }
    }
    out.first[vertexCount] = static_cast<uint32_t>(out.list.size());
    return true;
}

}  // namespace

VertexAttribute SkinMeshPart::FindAttribute(VertexAttributeSemantic semantic, uint32_t semanticIndex) const {
    // Sets 0 and 1 share the eight influences of a row: indices at bytes 0 and 8, weights at 16
    // and 32. Higher sets would lie outside the 48 bytes.
    if (semantic == VertexAttributeSemantic::BLENDINDICES) {
        return {1, static_cast<uint16_t>(kIndexOffset + 8 * semanticIndex), kVertexComponentUint16, 4, semantic,
                semanticIndex};
    }
    if (semantic == VertexAttributeSemantic::BLENDWEIGHT) {
        return {1, static_cast<uint16_t>(kWeightOffset + 16 * semanticIndex), kVertexComponentFloat32, 4, semantic,
                semanticIndex};
    }
    return {kVertexStreamAbsent, 0, kVertexComponentFloat32, 1, semantic, semanticIndex};
}

int32_t ReadInverseBindMatrices(const Dae::Controller::Skin& document, std::vector<Matrix4>& out) {
    out.clear();
    if (!document.joints) return -1;
    const auto* names = SkinInputSource(document, Dae::Common::FindInput(document.joints->inputs, Dae::kSemanticJoint));
    const auto* matrices =
        SkinInputSource(document, Dae::Common::FindInput(document.joints->inputs, Dae::kSemanticInvBindMatrix));
    if (names == nullptr || !names->nameArray || matrices == nullptr || !matrices->floatArray) return -1;
    const size_t jointCount = names->nameArray->names.size();
    const std::vector<float>& f = matrices->floatArray->values;
    // Counts whole matrices, so 40 floats hold 2. Matrices beyond the number of names are allowed
    // and ignored.
    if (f.size() / 16 < jointCount) return -1;
    out.resize(jointCount);
    for (size_t j = 0; j < jointCount; ++j) {
        const float* m = f.data() + 16 * j;
        for (int r = 0; r < 4; ++r) {
            // Swaps rows and columns: the translation, at values 3, 7 and 11 of the stored matrix,
            // ends up at 12, 13 and 14.
            for (int c = 0; c < 4; ++c) out[j][4 * r + c] = m[4 * c + r];
        }
    }
    return 0;
}

int32_t BuildSkinMeshPart(SkinMeshPart& part, ColladaLoader* /*loader*/, const Dae::Controller::Skin& document,
                          const geometry::Triangles& triangles, const VertexInfluences& influences) {
    // Vertex slots are counted in 16 bits; triangle groups are limited so that they always fit.
    if (triangles.cornerCount > 0xFFFF || triangles.positionIndex.size() < triangles.cornerCount) return -1;
    part.rowCount = triangles.cornerCount;
    // Starting from zeroed rows matters, because the loop writes only the places it fills; the
    // rest keep joint 0 with weight 0.
    part.rows.assign(part.rowCount, SkinRow{});
    // The list of starts has one entry more than there are vertices. When it is empty the count is
    // 0, and any slot that refers to a vertex fails.
    const size_t vertexCount = influences.first.empty() ? 0 : influences.first.size() - 1;
    for (uint32_t r = 0; r < part.rowCount; ++r) {
        const int32_t pos = triangles.positionIndex[r];
        if (pos < 0) continue;  // a slot that holds no vertex
        if (static_cast<size_t>(pos) >= vertexCount) return -1;
        SkinRow& row = part.rows[r];
        int k = 0;
        for (uint32_t i = influences.first[pos]; i < influences.first[pos + 1]; ++i) {
            // Keeps the first eight positive weights in document order, not the largest, and does
            // not rescale them. The test comes before the weight is looked at, so a ninth
            // influence triggers the warning even if its weight is zero. Leaving the loop limits
            // the warning to one per slot.
            if (k == kMaxSkinInfluences) {
                plat::os::LogOut("collada\\source\\graphics\\collada\\collada_controller(%d) Warning: skin %s has more "
                                 "than 8 weights per vertex\n",
                                 199, document.source.c_str());
                break;
            }
            const VertexInfluences::Influence& influence = influences.list[i];
            // Influences without a positive weight use up no place: weights 0.5, 0 and 0.5 fill
            // places 0 and 1.
            if (influence.weight > 0.0f) {
                row.indices[k] = influence.joint;
                row.weights[k] = influence.weight;
                ++k;
            }
        }
    }
    return 0;
}

int32_t BuildSkin(controller::Skin& skin, const std::string& controllerId, ColladaLoader* loader,
                  const Dae::Controller::Skin& document, const geometry::LibraryGeometries& geometries) {
    skin.loader = loader;
    skin.controllerId = controllerId;
    if (controllerId.empty()) return -1;  // its mesh would pass for an unskinned one
    std::string_view geometryId;
    if (!Dae::ReferenceId(document.source, geometryId)) return -1;
    skin.sourceGeometry = geometries.Find(geometryId);
    if (skin.sourceGeometry == nullptr) return -1;
    if (ReadInverseBindMatrices(document, skin.inverseBindMatrices) != 0) return -1;
    skin.bindShapeMatrix = document.bindShapeMatrix;

    if (!document.vertexWeights) return -1;
    const Dae::Controller::VertexWeights& weights = *document.vertexWeights;
    const Dae::Common::Input* jointInput = Dae::Common::FindInput(weights.inputs, Dae::kSemanticJoint);
    const Dae::Common::Input* weightInput = Dae::Common::FindInput(weights.inputs, Dae::kSemanticWeight);
    const auto* jointSource = SkinInputSource(document, jointInput);
    const auto* weightSource = SkinInputSource(document, weightInput);
    // This also proves jointInput and weightInput non-null, since SkinInputSource returns null for
    // a null input; their offsets are read below without another test.
    if (jointSource == nullptr || !jointSource->nameArray || weightSource == nullptr || !weightSource->floatArray) {
        return -1;
    }
    skin.jointNames = jointSource->nameArray->names;
    skin.jointReferenceKind = jointSource->nameArray->referenceKind == 1;
    // The mesh takes one inverse bind matrix per joint name.
    if (skin.jointNames.size() > skin.inverseBindMatrices.size()) return -1;

    // Gathered once per document vertex and shared by all triangle groups, whose slots may refer
    // to the same vertex many times.
    VertexInfluences influences;
    if (!CollectInfluences(weights, jointInput->offset, weightInput->offset, skin.jointNames.size(),
                           weightSource->floatArray->values, influences)) {
        return -1;
    }
    const std::vector<geometry::Triangles>& groups = skin.sourceGeometry->triangles;
    // Part i belongs to triangle group i, so the two lists must keep the same length and order.
    skin.parts.resize(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        if (BuildSkinMeshPart(skin.parts[i], loader, document, groups[i], influences) != 0) return -1;
    }
    return 0;
}

int32_t BuildSkinLibrary(controller::LibraryControllers& library, ColladaLoader* loader,
                         const Dae::Controller::LibraryControllers& document,
                         const geometry::LibraryGeometries& geometries) {
    library.loader = loader;
    // Clearing first means a second build replaces the earlier skins instead of adding to them.
    library.skins.clear();
    for (const Dae::Controller::Controller& controller : document.controllers) {
        if (!controller.skin) continue;  // nothing to skin: no mesh is made for it
        auto skin = std::make_unique<controller::Skin>();
        if (BuildSkin(*skin, controller.id, loader, *controller.skin, geometries) != 0) {
            plat::os::LogOut("Skin %s cannot be built\n", controller.id.c_str());
            // The library is all or nothing: one failed skin also drops those already built before
            // it.
            library.skins.clear();
            return -1;
        }
        library.skins.push_back(std::move(skin));
    }
    return 0;
}

void ReleaseSkinLibrary(controller::LibraryControllers& library) { library.skins.clear(); }

InstanceSkin::InstanceSkin(ColladaLoader* loader, const Matrix4* inverseBindMatrices,
                           std::vector<const float*> jointMatrices)
    : inverseBindMatrices_(inverseBindMatrices),
      jointMatrices_(std::move(jointMatrices)),
      values_(16 * jointMatrices_.size(), 0.0f) {
    // Each joint takes 16 floats of 4 bytes, so 3 joints need 192 bytes. The count comes from the
    // member because the parameter has been moved from; values_ is sized the same way, which
    // requires jointMatrices_ to be declared before it in the class.
    const auto size = static_cast<uint32_t>(64 * jointMatrices_.size());
    for (UniformBuffer*& palette : palettes_) palette = CreateModelUniformBuffer(loader, size);
}

InstanceSkin::~InstanceSkin() {
    for (UniformBuffer* palette : palettes_) ReleaseModelBuffer(palette);
}

// Reads the world matrices through the stored pointers, so the joints' nodes must be posed before
// this is called.
void InstanceSkin::UpdatePalette() {
    // Steps 1, 2, 0, 1 and so on, so the first update writes palette 1. The two palettes written
    // before keep their contents, and GetCurrentPalette must be asked again after each update.
    current_ = (current_ + 1) % 3;
    for (size_t j = 0; j < jointMatrices_.size(); ++j) {
        float skinning[16];
        MultiplyMatrix4(jointMatrices_[j], skinning, inverseBindMatrices_[j].data());  // inverse bind x world
        float* out = values_.data() + 16 * j;
        for (int r = 0; r < 4; ++r) {
            // The transpose puts the translation at floats 3, 7 and 11 of each joint's 16.
            for (int c = 0; c < 4; ++c) out[4 * c + r] = skinning[4 * r + c];
        }
    }
    WriteModelUniformBuffer(palettes_[current_], values_);
}

std::unique_ptr<InstanceSkin> BindSkin(const SkeletonList& skeletons, const Mesh& mesh, ColladaLoader* loader,
                                       Node& searchRoot) {
    std::vector<Node*> roots;
    for (const std::string& reference : skeletons) {
        std::string_view id;
        // A malformed reference, or one that names no node, is passed over without a message; the
        // joints may still be found under another root.
        if (!Dae::ReferenceId(reference, id)) continue;
        if (Node* root = searchRoot.FindNodeById(std::string(id))) roots.push_back(root);
    }
    // Tests the references, not the roots found. If references were given but none resolved, there
    // is no root to search and the first joint fails.
    if (skeletons.empty()) roots.push_back(&searchRoot);

    const bool bySid = mesh.GetJointReferenceKind() == 1;
    std::vector<const float*> joints;
    joints.reserve(mesh.GetJointCount());
    for (uint32_t j = 0; j < mesh.GetJointCount(); ++j) {
        const std::string name = mesh.GetJointName(j);
        Node* found = nullptr;
        // Roots are tried in the order of the references, and the first one that holds the name
        // wins.
        for (Node* root : roots) {
            found = bySid ? root->FindNodeBySid(name) : root->FindNodeById(name);
            if (found != nullptr) break;
        }
        // One missing joint refuses the whole binding: skipping it would shift every later joint
        // to the wrong inverse bind matrix and palette entry.
        if (found == nullptr) {
            plat::os::LogOut("Joint SID=%s is not found\n", name.c_str());
            plat::os::LogOut("skeletons are (%d)\n", static_cast<int>(roots.size()));
            for (Node* root : roots) plat::os::LogOut("  %s\n", root->GetId().c_str());
            return nullptr;
        }
        // Keeps the address of the node's matrix, not a copy, so each later update sees the
        // current pose.
        joints.push_back(found->GetWorldMatrixPointer());
    }
    return std::make_unique<InstanceSkin>(loader, mesh.GetInverseBindMatrices(), std::move(joints));
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
