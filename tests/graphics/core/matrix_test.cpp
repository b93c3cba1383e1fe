/*
 * Checks the 4 x 4 product and inverse on flat arrays of 16 floats, stored row by row with the
 * translation in elements 12 to 14. Products of small whole numbers are compared exactly, while
 * inverses get a tolerance. Calls that write over their own input are covered for both functions.
 */
#include "graphics/core/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace sce::SampleUtil::Graphics;
using Mat = std::array<float, 16>;

constexpr Mat kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The output is the middle argument of MultiplyMatrix4, between the two inputs, and the result is
// b * a.
Mat Multiply(const Mat& a, const Mat& b) {
    Mat out{};
    MultiplyMatrix4(a.data(), out.data(), b.data());
    return out;
}

TEST(Matrix, ProductIsBTimesA) {
    const Mat a = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Mat b = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1};
    // Hand-computed b * a: rows of a scaled by b's rows.
    const Mat expected = {2, 4, 6, 8, 15, 18, 21, 24, 36, 40, 44, 48, 28, 32, 36, 40};
    EXPECT_EQ(Multiply(a, b), expected);
    EXPECT_NE(Multiply(b, a), expected);  // the order matters
    EXPECT_EQ(Multiply(kIdentity, b), b);
    EXPECT_EQ(Multiply(a, kIdentity), a);
}

TEST(Matrix, ScaleThenTranslateAndInPlace) {
    const Mat scale = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    const Mat translate = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const Mat out = Multiply(scale, translate);
    // The offsets come out scaled: 5 * 2, 6 * 3 and 7 * 4.
    EXPECT_EQ(out[12], 10.0f);
    EXPECT_EQ(out[13], 18.0f);
    EXPECT_EQ(out[14], 28.0f);
    EXPECT_EQ(out[15], 1.0f);

    Mat shared = scale;
    MultiplyMatrix4(shared.data(), shared.data(), translate.data());  // out is a
    EXPECT_EQ(shared, out);
    shared = translate;
    MultiplyMatrix4(scale.data(), shared.data(), shared.data());  // out is b
    EXPECT_EQ(shared, out);
}

TEST(Matrix, InverseOfTranslationAndGeneralMatrix) {
    const Mat translate = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3.5f, -2.25f, 100.0f, 1};
    Mat inv{};
    EXPECT_EQ(InvertMatrix4(inv.data(), translate.data()), inv.data());
    // The tolerance is one float step at that magnitude.
    EXPECT_NEAR(inv[12], -3.5f, std::abs(std::nextafter(3.5f, 4.0f) - 3.5f));
    EXPECT_NEAR(inv[13], 2.25f, std::abs(std::nextafter(2.25f, 3.0f) - 2.25f));
    EXPECT_NEAR(inv[14], -100.0f, std::abs(std::nextafter(100.0f, 200.0f) - 100.0f));
    EXPECT_EQ(inv[15], 1.0f);

    const Mat m = {2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 1, 0, 2, 5};
    Mat mInv = m;
    InvertMatrix4(mInv.data(), mInv.data());  // in place
    const Mat product = Multiply(mInv, m);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], kIdentity[i], 1e-5f) << i;
}

TEST(Matrix, SingularMatrixGivesNonFiniteValues) {
    const Mat zero{};
    Mat inv{};
    InvertMatrix4(inv.data(), zero.data());
    // One infinity or NaN is enough; which elements get it is left open.
    bool anyNonFinite = false;
    for (float v : inv) anyNonFinite |= !std::isfinite(v);
    EXPECT_TRUE(anyNonFinite);
}

}  // namespace
