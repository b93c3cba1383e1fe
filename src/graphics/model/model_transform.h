// Node transformation elements (matrix, rotate, translate, scale, skew) and the four-lane sine and cosine.
//
// Elements are read from a node's record in the visual-scene section, live on in the model's scene graph, and are
// turned into 4x4 matrices there. Matrices are 16 floats in four groups of four, group i being the image of basis
// vector i (the rows of the row-vector convention), so the translation sits in the first three values of group 3.
// Node animation changes an element's values through the setters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sce::SampleUtil::Graphics {

using Matrix4 = std::array<float, 16>;
inline constexpr Matrix4 kIdentityMatrix4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Sine and cosine of four angles (radians) with the program's own single-precision polynomial: every map, camera
// and animation result depends on these exact bits. An infinite angle gives NaN (all bits set) for both.
void SinCos4(const float angles[4], float sines[4], float cosines[4]);

}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada::Internal {

class SectionStream;

enum TransformationKind : uint16_t { kMatrix = 0, kRotate = 1, kTranslate = 2, kScale = 3, kSkew = 4 };

class TransformationElement {
public:
    virtual ~TransformationElement() = default;

    virtual TransformationKind GetType() const = 0;
    virtual void GetMatrix(Matrix4& out) const = 0;
    virtual std::unique_ptr<TransformationElement> Clone() const = 0;
    std::string GetSid() const { return sid_; }
    const std::string& Sid() const { return sid_; }
    void SetSid(std::string sid) { sid_ = std::move(sid); }

    // Setters used by node animation; each kind honours only its own (see the kinds below).
    virtual void SetMatrixElement(uint32_t /*group*/, uint32_t /*element*/, float /*value*/) {}
    virtual void SetAngle(float /*degrees*/) {}
    virtual void SetVector(const float* /*xyzw*/) {}
    virtual void SetX(float /*value*/) {}
    virtual void SetY(float /*value*/) {}
    virtual void SetZ(float /*value*/) {}
    virtual void SetMatrix(const Matrix4& /*matrix*/) {}

    // Appends the element's section bytes after its kind: the sid (u16 length n + 1, n characters, a zero), then
    // the values. Read mirrors it; it fails only when the stream runs out or holds a malformed sid.
    bool Write(std::vector<uint8_t>& out) const;
    bool Read(SectionStream& stream);

    // Creates an empty element of a kind; null for a kind above 4.
    static std::unique_ptr<TransformationElement> Create(uint16_t kind);

protected:
    virtual void WriteValues(std::vector<uint8_t>& out) const = 0;
    virtual bool ReadValues(SectionStream& stream) = 0;

private:
    std::string sid_;
};

class Matrix final : public TransformationElement {
public:
    TransformationKind GetType() const override { return kMatrix; }
    void GetMatrix(Matrix4& out) const override { out = matrix; }
    std::unique_ptr<TransformationElement> Clone() const override { return std::make_unique<Matrix>(*this); }
    // Sets value (element mod 4) of group `group` (0 to 3; others are ignored).
    void SetMatrixElement(uint32_t group, uint32_t element, float value) override;
    void SetMatrix(const Matrix4& m) override { matrix = m; }

    alignas(16) Matrix4 matrix = kIdentityMatrix4;

protected:
    void WriteValues(std::vector<uint8_t>& out) const override;
    bool ReadValues(SectionStream& stream) override;
};

class Rotate final : public TransformationElement {
public:
    TransformationKind GetType() const override { return kRotate; }
    // Right-handed rotation about the axis as stored (not normalised).
    void GetMatrix(Matrix4& out) const override;
    std::unique_ptr<TransformationElement> Clone() const override { return std::make_unique<Rotate>(*this); }
    void SetAngle(float degrees) override { angle = degrees; }

    std::array<float, 4> axis{};  // x, y, z; the fourth is not used
    float angle = 0.0f;           // degrees

protected:
    void WriteValues(std::vector<uint8_t>& out) const override;
    bool ReadValues(SectionStream& stream) override;
};

// Translate and Scale share their values and setters.
class VectorElement : public TransformationElement {
public:
    void SetVector(const float* xyzw) override { vector = {xyzw[0], xyzw[1], xyzw[2], xyzw[3]}; }
    void SetX(float value) override { vector[0] = value; }
    void SetY(float value) override { vector[1] = value; }
    void SetZ(float value) override { vector[2] = value; }

    std::array<float, 4> vector{};  // x, y, z; the fourth is not used

protected:
    void WriteValues(std::vector<uint8_t>& out) const override;
    bool ReadValues(SectionStream& stream) override;
};

class Translate final : public VectorElement {
public:
    TransformationKind GetType() const override { return kTranslate; }
    void GetMatrix(Matrix4& out) const override;
    std::unique_ptr<TransformationElement> Clone() const override { return std::make_unique<Translate>(*this); }
};

class Scale final : public VectorElement {
public:
    TransformationKind GetType() const override { return kScale; }
    void GetMatrix(Matrix4& out) const override;
    std::unique_ptr<TransformationElement> Clone() const override { return std::make_unique<Scale>(*this); }
};

// Kept for its values only: its matrix is the identity whatever they are.
class Skew final : public TransformationElement {
public:
    TransformationKind GetType() const override { return kSkew; }
    void GetMatrix(Matrix4& out) const override { out = kIdentityMatrix4; }
    std::unique_ptr<TransformationElement> Clone() const override { return std::make_unique<Skew>(*this); }

    float angle = 0.0f;
    std::array<float, 4> rotationAxis{};
    std::array<float, 4> translationAxis{};

protected:
    void WriteValues(std::vector<uint8_t>& out) const override;
    bool ReadValues(SectionStream& stream) override;
};

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
