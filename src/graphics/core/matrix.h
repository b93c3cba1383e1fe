// 4x4 single-precision matrix product and inverse.
//
// A matrix is 16 floats stored row by row (element [i][j] is float 4*i + j); points are row vectors, so in a
// product A * B the transform A applies first. No alignment is required, and every output may share storage
// with an input.
#pragma once

namespace sce::SampleUtil::Graphics {

// out <- b * a: out[i][j] = sum over k of b[i][k] * a[k][j]. Note the argument order.
void MultiplyMatrix4(const float* a, float* out, const float* b);

// out <- inverse of m (adjugate times a refined reciprocal of the determinant); returns out. A singular matrix is
// not detected: the result then holds infinities or NaNs.
float* InvertMatrix4(float* out, const float* m);

}  // namespace sce::SampleUtil::Graphics
