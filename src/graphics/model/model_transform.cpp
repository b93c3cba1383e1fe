/*
 * Evaluates sines and cosines with fixed polynomials, and converts node transformation elements
 * between section bytes, editable values and 4x4 matrices. Create makes an element for a kind;
 * Read then fills in its sid and values, setters may change them, and GetMatrix computes a fresh
 * matrix from them on each call. The kind itself is neither written nor read here, so callers
 * handle it first. Each ReadValues must take its fields in the order WriteValues appends them.
 */
#include "graphics/model/model_transform.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstring>

#include "graphics/model/model_section_stream.h"

namespace sce::SampleUtil::Graphics {

// Reduces each angle to at most about pi/4 either side of zero, evaluates a sine and a cosine
// polynomial there, and lets the quadrant choose between them and set the sign.
void SinCos4(const float angles[4], float sines[4], float cosines[4]) {
    for (int lane = 0; lane < 4; ++lane) {
        const float a = angles[lane];
        if (std::isinf(a)) {
            const uint32_t allBits = 0xFFFFFFFFu;
            std::memcpy(&sines[lane], &allBits, 4);
            std::memcpy(&cosines[lane], &allBits, 4);
            continue;
        }
        // Quadrant: a / (pi/2) rounded half away from zero. The conversion is the processor's truncating one, so
        // an angle out of the 32-bit range gives the same (meaningless) result as the vector code it mirrors.
        const float scaled = a * 0.636619747f + std::copysign(0.5f, a);
        // For a = 3, scaled is about 2.41 and q is 2. Negative quadrants keep correct low two bits
        // in unsigned form.
        const uint32_t q = static_cast<uint32_t>(_mm_cvtt_ss2si(_mm_set_ss(scaled)));
        const float qf = static_cast<float>(static_cast<int32_t>(q));
        // Subtracts pi/2 in two parts, because one single-precision constant would lose its low
        // digits. For a = 3 and q = 2, t is about -0.1416.
        const float t = a - qf * 1.57079625f - qf * 7.54978942e-08f;
        const float u = t * t;
        const float ps = ((u * -0.000195072702f + 0.00833207555f) * u - 0.166666523f) * (u * t) + t;
        const float pc = ((u * -0.00136022491f + 0.0416566953f) * u - 0.499999017f) * u + 1.0f;

        // Odd quadrants swap the two polynomials, and bit 1 flips the sign. With q = 2 the sine of
        // 3 is -ps, about 0.1411.
        float s = (q & 1u) != 0 ? pc : ps;
        if ((q & 2u) != 0) s = -s;
        // Cosine is sine a quarter turn further on, so the same choice is made with q + 1;
        // quadrant -1 wraps to 0 as intended. For a = 3 this gives -pc, about -0.99.
        const uint32_t q1 = q + 1u;
        float c = (q1 & 1u) != 0 ? pc : ps;
        if ((q1 & 2u) != 0) c = -c;
        sines[lane] = a == 0.0f ? a : s;  // keeps the sign of a negative zero
        cosines[lane] = c;
    }
}

}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada::Internal {

std::unique_ptr<TransformationElement> TransformationElement::Create(uint16_t kind) {
    switch (kind) {
        case kMatrix: return std::make_unique<Matrix>();
        case kRotate: return std::make_unique<Rotate>();
        case kTranslate: return std::make_unique<Translate>();
        case kScale: return std::make_unique<Scale>();
        case kSkew: return std::make_unique<Skew>();
        default: return nullptr;
    }
}

bool TransformationElement::Write(std::vector<uint8_t>& out) const {
    // A sid that cannot be stored stops here, before this element has appended anything.
    if (!AppendSectionString(out, sid_)) return false;
    WriteValues(out);
    return true;
}

// A failure can leave the new sid beside old or partly read values, so the element must not be
// used after false.
bool TransformationElement::Read(SectionStream& stream) { return stream.ReadString(sid_) && ReadValues(stream); }

void Matrix::SetMatrixElement(uint32_t group, uint32_t element, float value) {
    // Group 3, element 1 sets matrix[13], the y translation; element 5 reaches the same value.
    if (group < 4) matrix[4 * group + element % 4] = value;
}

void Matrix::WriteValues(std::vector<uint8_t>& out) const { AppendSectionF32s(out, matrix); }

bool Matrix::ReadValues(SectionStream& stream) { return stream.ReadF32s(matrix.data(), 16); }

void Rotate::GetMatrix(Matrix4& out) const {
    const float x = axis[0];
    const float y = axis[1];
    const float z = axis[2];
    // Degrees to radians as the program does it: by 1/180 in single precision, then by pi in double.
    const float radians = static_cast<float>(static_cast<double>(angle * 0.0055555557f) * 3.141592653589793);
    // Only lane 0 carries the angle; the other lanes are filler.
    const float in[4] = {radians, 0.0f, 0.0f, 0.0f};
    float sines[4];
    float cosines[4];
    SinCos4(in, sines, cosines);
    const float s = sines[0];
    const float c = cosines[0];
    const float k = 1.0f - c;
    // Only a unit-length axis gives a pure rotation. For 90 degrees about z, group 0 becomes about
    // (0, 1, 0): x turns into y.
    out = {x * x * k + c,     x * y * k + z * s, x * z * k - y * s, 0.0f,  //
           y * x * k - z * s, y * y * k + c,     y * z * k + x * s, 0.0f,  //
           z * x * k + y * s, z * y * k - x * s, z * z * k + c,     0.0f,  //
           0.0f,              0.0f,              0.0f,              1.0f};
}

// The axis goes before the angle, all four components included, 20 bytes in all.
void Rotate::WriteValues(std::vector<uint8_t>& out) const {
    AppendSectionF32s(out, axis);
    AppendSectionF32(out, angle);
}

bool Rotate::ReadValues(SectionStream& stream) {
    return stream.ReadF32s(axis.data(), 4) && stream.ReadF32(angle);
}

void VectorElement::WriteValues(std::vector<uint8_t>& out) const { AppendSectionF32s(out, vector); }

bool VectorElement::ReadValues(SectionStream& stream) { return stream.ReadF32s(vector.data(), 4); }

void Translate::GetMatrix(Matrix4& out) const {
    out = kIdentityMatrix4;
    out[12] = vector[0];
    out[13] = vector[1];
    out[14] = vector[2];
}

void Scale::GetMatrix(Matrix4& out) const {
    out = kIdentityMatrix4;
    out[0] = vector[0];
    out[5] = vector[1];
    out[10] = vector[2];
}

// Here the angle comes first, unlike in Rotate, followed by the two axes: 36 bytes.
void Skew::WriteValues(std::vector<uint8_t>& out) const {
    AppendSectionF32(out, angle);
    AppendSectionF32s(out, rotationAxis);
    AppendSectionF32s(out, translationAxis);
}

bool Skew::ReadValues(SectionStream& stream) {
    return stream.ReadF32(angle) && stream.ReadF32s(rotationAxis.data(), 4) &&
           stream.ReadF32s(translationAxis.data(), 4);
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
