/*
 * Checks the transform elements of a model node in three steps: the four-lane sine and cosine
 * routine, the matrix each element kind builds from its values, and the byte form an element
 * writes and reads back. The trigonometric tests come first because the rotation test takes its
 * expected cells from the same routine. Results that must match exactly are compared as bit
 * patterns, the rest within a tolerance. Points are transformed as row vectors, so a translation
 * sits in cells 12 to 14.
 */
#include "graphics/model/model_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "graphics/model/model_section_stream.h"
#include "graphics/model/model_test_support.h"

namespace {

using namespace sce::SampleUtil::Graphics;
using namespace sce::SampleUtil::Graphics::Collada::Internal;
using modeltest::Apply;

// Comparing bits tells -0.0 from 0.0 and lets a NaN match itself, neither of which float equality
// can do.
uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Puts one angle in all four lanes and hands back lane 0 only; differing lanes are checked
// separately in SinCos4KnownValues.
void SinCos(float angle, float& s, float& c) {
    const float in[4] = {angle, angle, angle, angle};
    float sines[4];
    float cosines[4];
    SinCos4(in, sines, cosines);
    s = sines[0];
    c = cosines[0];
}

TEST(ModelTransform, SinCos4KnownValues) {
    struct Case {
        float angle;
        float sine;
        float cosine;
    };
    // 1.5707964f is the float nearest to pi/2 and lies just above it, so its cosine is a tiny
    // negative number and not 0.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},
        {1.5707964f, 1.0f, -4.37e-08f},  // the cosine only to three digits (below)
        {1.0f, 0.84147096f, 0.54030228f},
        {-1.0f, -0.84147096f, 0.54030228f},
    };
    for (const Case& c : cases) {
        float s = 0;
        float co = 0;
        SinCos(c.angle, s, co);
        EXPECT_EQ(s, c.sine) << c.angle;
        if (c.angle == 1.5707964f) {
            EXPECT_NEAR(co, c.cosine, 0.01e-08f);
        } else {
            EXPECT_EQ(co, c.cosine) << c.angle;
        }
    }

    // Four different lanes at once.
    const float in[4] = {0.0f, 1.0f, 2.0f, -3.0f};
    float sines[4];
    float cosines[4];
    SinCos4(in, sines, cosines);
    // The angles 2 and -3 need other signs than 0 and 1 (a negative cosine, then both negative),
    // so a sign or quadrant choice shared between lanes would fail here.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(sines[i], std::sin(in[i]), 1e-6) << i;
        EXPECT_NEAR(cosines[i], std::cos(in[i]), 1e-6) << i;
    }
}

TEST(ModelTransform, SinCos4InfinityAndSignedZero) {
    for (float angle : {INFINITY, -INFINITY}) {
        float s = 0;
        float c = 0;
        SinCos(angle, s, c);
        // All bits set is a NaN, which compares unequal even to itself, so only the bit pattern
        // can be checked.
        EXPECT_EQ(Bits(s), 0xFFFFFFFFu);
        EXPECT_EQ(Bits(c), 0xFFFFFFFFu);
    }
    // The outputs start at values the call must replace, so a result left unwritten fails.
    float s = 1;
    float c = 0;
    SinCos(-0.0f, s, c);
    EXPECT_EQ(Bits(s), Bits(-0.0f));
    EXPECT_EQ(c, 1.0f);
}

TEST(ModelTransform, SinCos4GivesThePolynomialsResultsBitForBit) {
    // Worked out apart from this code, one rounding to single precision after each step of the reduction by
    // quadrants of pi/2 and of the two polynomials: the exact bits the transform must reproduce.
    const struct {
        // The angle is a float, but the two results are raw bits. For 3.14159274f, slightly more
        // than pi, the sine is therefore a tiny negative number (sign bit set) and the cosine is
        // 0xBF800000, exactly -1.
        float angle;
        uint32_t sine;
        uint32_t cosine;
    } cases[] = {
        {0.5f, 0x3EF57744u, 0x3F60A940u},         {2.0f, 0x3F68C7B7u, 0xBED51132u},
        {-2.5f, 0xBF193579u, 0xBF4D17BFu},        {3.14159274f, 0xB3BBBD30u, 0xBF800000u},
        {10.0f, 0xBF0B44F1u, 0xBF56CD68u},        {-100.0f, 0x3F01A12Eu, 0x3F5CC0EEu},
        {0.001f, 0x3A83126Eu, 0x3F7FFFF8u},       {107.9f, 0x3F627BBEu, 0x3EEEAC76u},
    };
    for (const auto& c : cases) {
        float s = 0;
        float co = 0;
        SinCos(c.angle, s, co);
        EXPECT_EQ(Bits(s), c.sine) << c.angle;
        EXPECT_EQ(Bits(co), c.cosine) << c.angle;
    }
    // Everywhere in between, close to the true values.
    for (int i = -40000; i <= 40000; ++i) {
        // Each angle is computed from the integer index, so no rounding error builds up over the
        // 80001 steps.
        const float angle = static_cast<float>(i) * 0.00271f;  // about -108 to 108 radians
        float s = 0;
        float co = 0;
        SinCos(angle, s, co);
        // A fatal assertion stops at the first bad angle; a broken routine would otherwise report
        // thousands.
        ASSERT_NEAR(s, std::sin(static_cast<double>(angle)), 2e-5) << angle;
        ASSERT_NEAR(co, std::cos(static_cast<double>(angle)), 2e-5) << angle;
    }
}

// The matrix starts as all zeros, so a cell that GetMatrix leaves unwritten shows up as a missing
// 1 on the diagonal.
Matrix4 MatrixOf(const TransformationElement& element) {
    Matrix4 m{};
    element.GetMatrix(m);
    return m;
}

// p x M for a point (x, y, z, 1).

TEST(ModelTransform, RotateIsRightHandedAboutTheStoredAxis) {
    Rotate rotate;
    rotate.axis = {0, 0, 1, 0};
    rotate.angle = 90.0f;
    // Angles are in degrees: a quarter turn about +z takes (1, 0, 0) to (0, 1, 0).
    const auto p = Apply(MatrixOf(rotate), 1, 0, 0);
    EXPECT_NEAR(p[0], 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(p[1], 1.0f);
    EXPECT_FLOAT_EQ(p[2], 0.0f);

    rotate.SetAngle(0.0f);
    EXPECT_EQ(MatrixOf(rotate), kIdentityMatrix4);

    // The axis is not normalised: (0, 0, 2) scales the (1 - c) term of group 2's z by 4.
    rotate.axis = {0, 0, 2, 0};
    rotate.angle = 90.0f;
    const Matrix4 m = MatrixOf(rotate);
    float s = 0;
    float c = 0;
    // 90 degrees in radians. With this c of almost 0 and s of 1, the axis of length 2 gives about
    // 2 x 2 x 1 = 4 in m[10] and 2 in m[1].
    SinCos(1.5707964f, s, c);
    EXPECT_FLOAT_EQ(m[10], 4.0f * (1.0f - c) + c);
    EXPECT_FLOAT_EQ(m[1], 2.0f * s);
    EXPECT_EQ(m[15], 1.0f);
}

TEST(ModelTransform, KindsAndSetters) {
    Translate translate;
    translate.vector = {1, 2, 3, 7};  // the fourth component is ignored
    translate.SetAngle(45.0f);        // not a Translate setter
    Matrix4 expected = kIdentityMatrix4;
    expected[12] = 1;
    expected[13] = 2;
    expected[14] = 3;
    EXPECT_EQ(MatrixOf(translate), expected);
    translate.SetY(5);
    EXPECT_EQ(MatrixOf(translate)[13], 5.0f);

    Scale scale;
    const float factors[4] = {2, 3, 4, 9};
    scale.SetVector(factors);
    const Matrix4 sm = MatrixOf(scale);
    EXPECT_EQ(sm[0], 2.0f);
    EXPECT_EQ(sm[5], 3.0f);
    EXPECT_EQ(sm[10], 4.0f);
    EXPECT_EQ(sm[15], 1.0f);

    Skew skew;
    skew.angle = 30.0f;
    skew.rotationAxis = {1, 0, 0, 0};
    skew.translationAxis = {0, 1, 0, 0};
    EXPECT_EQ(MatrixOf(skew), kIdentityMatrix4);

    Matrix matrix;
    // Group 2, element 5 modulo 4 = 1, lands in cell 2 x 4 + 1 = 9.
    matrix.SetMatrixElement(2, 5, 8.0f);  // element index taken modulo 4
    EXPECT_EQ(MatrixOf(matrix)[9], 8.0f);
    matrix.SetMatrixElement(4, 0, 9.0f);  // no such group
    Matrix4 withEight = kIdentityMatrix4;
    withEight[9] = 8.0f;
    EXPECT_EQ(MatrixOf(matrix), withEight);
}

TEST(ModelTransform, EveryKindWritesReadsAndClonesItsValues) {
    std::vector<std::unique_ptr<TransformationElement>> elements;
    auto matrix = std::make_unique<Matrix>();
    for (int i = 0; i < 16; ++i) matrix->matrix[i] = static_cast<float>(i) * 0.5f;
    auto rotate = std::make_unique<Rotate>();
    rotate->axis = {0.1f, 0.2f, 0.3f, 0.4f};
    rotate->angle = 33.0f;
    auto translate = std::make_unique<Translate>();
    translate->vector = {1, 2, 3, 4};
    auto scale = std::make_unique<Scale>();
    scale->vector = {5, 6, 7, 8};
    auto skew = std::make_unique<Skew>();
    skew->angle = 12.0f;
    skew->rotationAxis = {1, 2, 3, 4};
    skew->translationAxis = {5, 6, 7, 8};
    elements.push_back(std::move(matrix));
    elements.push_back(std::move(rotate));
    elements.push_back(std::move(translate));
    elements.push_back(std::move(scale));
    elements.push_back(std::move(skew));

    // In the order of the pushes above: 16 floats; an axis and an angle (5 floats); 4 floats; 4
    // floats; two axes and an angle (9 floats).
    const size_t valueBytes[] = {64, 20, 16, 16, 36};
    for (size_t i = 0; i < elements.size(); ++i) {
        TransformationElement& element = *elements[i];
        element.SetSid("sid" + std::to_string(i));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(element.Write(bytes));
        // Three bytes come on top of the sid and the values: the first element, with "sid0", takes
        // 2 + 4 + 1 + 64 = 71.
        ASSERT_EQ(bytes.size(), 2 + element.Sid().size() + 1 + valueBytes[i]);

        auto read = TransformationElement::Create(element.GetType());
        ASSERT_NE(read, nullptr);
        SectionStream stream(bytes);
        ASSERT_TRUE(read->Read(stream));
        EXPECT_EQ(stream.TotalRead(), bytes.size());
        std::vector<uint8_t> again;
        read->Write(again);
        // Writing the element again and comparing bytes covers the sid and every stored value at
        // once, whatever the kind.
        EXPECT_EQ(again, bytes) << "kind " << element.GetType();

        const auto clone = element.Clone();
        EXPECT_EQ(clone->GetType(), element.GetType());
        EXPECT_EQ(clone->GetSid(), element.GetSid());
        EXPECT_EQ(MatrixOf(*clone), MatrixOf(element));

        // With the last byte cut off, the final float is incomplete and Read has to report
        // failure.
        SectionStream shortStream(std::span<const uint8_t>(bytes).first(bytes.size() - 1));
        EXPECT_FALSE(TransformationElement::Create(element.GetType())->Read(shortStream));
    }
    EXPECT_EQ(TransformationElement::Create(5), nullptr);
}

}  // namespace
