/*
 * Turns key values into local scale, rotation and translation, then composes them into the world
 * matrix that drawing uses. A node is first filled by NodeFromValues or its inverse form, then
 * passed to the matching compose function, parents before children. Composing writes the parent's
 * share back into the node's own fields, so a node must be refilled before it is composed again.
 */
#include "battleanim/scene/transform_node.h"

#include "battleanim/scene/key_frames.h"
#include "graphics/core/matrix.h"

namespace gfx = sce::SampleUtil::Graphics;

namespace {

constexpr float kColourUnit = 0.003921569f;  // 1 / 255

void SinCos(float angle, float& sine, float& cosine) {
    const float angles[4] = {angle, 0, 0, 0};
    float sines[4], cosines[4];
    gfx::SinCos4(angles, sines, cosines);
    sine = sines[0];
    cosine = cosines[0];
}

// a . b (a applies first).
Matrix4 Product(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    gfx::MultiplyMatrix4(b.data(), out.data(), a.data());
    return out;
}

Matrix4 ScaleMatrix(const std::array<float, 4>& s) {
    return {s[0], 0, 0, 0, 0, s[1], 0, 0, 0, 0, s[2], 0, 0, 0, 0, 1};
}
Matrix4 TranslationMatrix(const std::array<float, 4>& t) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t[0], t[1], t[2], 1};
}

void ColourFromValues(TransformNode& node, const AnimKeyValues& values) {
    for (size_t i = 0; i < 4; ++i) node.c[i] = static_cast<float>(values.colour[i]) * kColourUnit;
}

void Accumulate(std::array<float, 4>& into, const std::array<float, 4>& other, bool add) {
    for (size_t i = 0; i < 4; ++i) into[i] = add ? into[i] + other[i] : into[i] * other[i];
}

// The parent's part of both compositions: s, t and c per component, R and W multiplied.
void UnderParent(TransformNode& node, const TransformNode& parent) {
    // The summed t is not the drawn position. With a parent at x 10 and scale 2 and a child at x
    // 5, t holds 15, while W puts the child's origin at 5 * 2 + 10 = 20.
    Accumulate(node.s, parent.s, false);
    Accumulate(node.t, parent.t, true);
    node.r = Product(node.r, parent.r);
    node.w = Product(node.w, parent.w);
    Accumulate(node.c, parent.c, false);
}

}  // namespace

Matrix4 RotationMatrix(float angle) {
    if (angle == 0.0f) return gfx::kIdentityMatrix4;
    float s, c;
    SinCos(angle, s, c);
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void ResetNode(TransformNode& node) { node = TransformNode{}; }

void NodeFromValues(TransformNode& node, const AnimKeyValues& values) {
    ColourFromValues(node, values);
    node.t = {static_cast<float>(values.x), static_cast<float>(values.y), static_cast<float>(values.z), 1};
    node.s = {values.scaleX, values.scaleY, 1, 1};
    node.r = RotationMatrix(values.rotation);
    node.w = gfx::kIdentityMatrix4;
}

void NodeFromValuesInverse(TransformNode& node, const AnimKeyValues& values, float k) {
    ColourFromValues(node, values);
    node.t = {-static_cast<float>(values.x), -static_cast<float>(values.y), -static_cast<float>(values.z), 1};
    // A zero scale has no inverse, so 1 stands in and the division is avoided. Only x takes k: k 1
    // and scaleX 2 give 0.5.
    node.s = {values.scaleX != 0 ? k / values.scaleX : 1, values.scaleY != 0 ? 1 / values.scaleY : 1, 1, 1};
    node.r = RotationMatrix(-values.rotation);
    node.w = gfx::kIdentityMatrix4;
}

void ComposeNode(TransformNode& node, const TransformNode* parent) {
    node.w = Product(Product(ScaleMatrix(node.s), node.r), TranslationMatrix(node.t));
    if (parent) UnderParent(node, *parent);
}

void ComposeNodeInverse(TransformNode& node, const TransformNode& parent) {
    // The reverse of ComposeNode's order, since undoing scale, rotation, translation means undoing
    // the translation first.
    node.w = Product(Product(TranslationMatrix(node.t), node.r), ScaleMatrix(node.s));
    UnderParent(node, parent);
}
