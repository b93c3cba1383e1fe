// The transform node of a battle-animation layer or camera: local rotation, scale and translation, the world matrix
// used for drawing, and colour multipliers, composed from parent to child every frame. Points are row vectors
// multiplied on the left (p' = p . W).
#pragma once

#include <array>

#include "graphics/model/model_transform.h"

struct AnimKeyValues;

using sce::SampleUtil::Graphics::Matrix4;  // row by row

struct TransformNode {
    Matrix4 r = sce::SampleUtil::Graphics::kIdentityMatrix4;
    std::array<float, 4> s{1, 1, 1, 1};
    std::array<float, 4> t{0, 0, 0, 1};
    Matrix4 w = sce::SampleUtil::Graphics::kIdentityMatrix4;
    std::array<float, 4> c{1, 1, 1, 1};
};

// Rows (cos a, sin a, 0, 0), (-sin a, cos a, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1); the identity for 0.
Matrix4 RotationMatrix(float angle);
void ResetNode(TransformNode& node);
void NodeFromValues(TransformNode& node, const AnimKeyValues& values);
// The transform that undoes `values`, with k over the x scale.
void NodeFromValuesInverse(TransformNode& node, const AnimKeyValues& values, float k);
// W = scale . rotation . translation; under a parent, s, t and c accumulate per component and R and W multiply.
void ComposeNode(TransformNode& node, const TransformNode* parent);
// W = translation . rotation . scale, then accumulated under the parent as ComposeNode does.
void ComposeNodeInverse(TransformNode& node, const TransformNode& parent);
