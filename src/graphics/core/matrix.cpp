/*
 * Multiplies and inverts 4x4 float matrices, the product with SSE row operations and the inverse
 * by cofactors built from shared 2x2 minors. Both functions finish reading their inputs before
 * they write a result, which is what lets an output overlap an input.
 */
#include "graphics/core/matrix.h"

#include <xmmintrin.h>

namespace sce::SampleUtil::Graphics {

void MultiplyMatrix4(const float* a, float* out, const float* b) {
    const __m128 a0 = _mm_loadu_ps(a + 0);
    const __m128 a1 = _mm_loadu_ps(a + 4);
    const __m128 a2 = _mm_loadu_ps(a + 8);
    const __m128 a3 = _mm_loadu_ps(a + 12);
    // Results wait here until the last row is done; storing inside the loop would spoil later rows
    // of b when out is b.
    __m128 rows[4];
    for (int i = 0; i < 4; ++i) {
        const float* bi = b + 4 * i;
        // Row i of the result is the sum of a's rows weighted by the four elements of b's row i,
        // so no transpose is needed.
        __m128 row = _mm_mul_ps(_mm_set1_ps(bi[0]), a0);
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(bi[1]), a1));
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(bi[2]), a2));
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(bi[3]), a3));
        rows[i] = row;
    }
    for (int i = 0; i < 4; ++i) _mm_storeu_ps(out + 4 * i, rows[i]);
}

float* InvertMatrix4(float* out, const float* m) {
    float s[16];
    for (int i = 0; i < 16; ++i) s[i] = m[i];

    // 2x2 minors of the upper two rows and of the lower two rows.
    const float a0 = s[0] * s[5] - s[1] * s[4];
    const float a1 = s[0] * s[6] - s[2] * s[4];
    const float a2 = s[0] * s[7] - s[3] * s[4];
    const float a3 = s[1] * s[6] - s[2] * s[5];
    const float a4 = s[1] * s[7] - s[3] * s[5];
    const float a5 = s[2] * s[7] - s[3] * s[6];
    const float b0 = s[8] * s[13] - s[9] * s[12];
    const float b1 = s[8] * s[14] - s[10] * s[12];
    const float b2 = s[8] * s[15] - s[11] * s[12];
    const float b3 = s[9] * s[14] - s[10] * s[13];
    const float b4 = s[9] * s[15] - s[11] * s[13];
    const float b5 = s[10] * s[15] - s[11] * s[14];

    // Laplace expansion: each upper minor meets the lower minor of the other two columns. For 2
    // times the identity a0 = b5 = 4 and the rest are 0, so d = 16.
    const float d = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;

    // Approximate reciprocal refined by two Newton-Raphson steps: r <- 2r - d r^2.
    const __m128 dv = _mm_set_ss(d);
    // The estimate is good to about 12 bits, and each step below roughly squares its relative
    // error, which brings it close to full float precision.
    __m128 r = _mm_rcp_ss(dv);
    for (int step = 0; step < 2; ++step) {
        r = _mm_sub_ss(_mm_add_ss(r, r), _mm_mul_ss(dv, _mm_mul_ss(r, r)));
    }
    const float inv = _mm_cvtss_f32(r);

    float t[16];
    // Transposed cofactors: the first two columns use the lower minors, the last two the upper
    // ones. For 2 times the identity t[0] = 2 * 4 / 16 = 0.5.
    t[0] = (s[5] * b5 - s[6] * b4 + s[7] * b3) * inv;
    t[1] = (-s[1] * b5 + s[2] * b4 - s[3] * b3) * inv;
    t[2] = (s[13] * a5 - s[14] * a4 + s[15] * a3) * inv;
    t[3] = (-s[9] * a5 + s[10] * a4 - s[11] * a3) * inv;
    t[4] = (-s[4] * b5 + s[6] * b2 - s[7] * b1) * inv;
    t[5] = (s[0] * b5 - s[2] * b2 + s[3] * b1) * inv;
    t[6] = (-s[12] * a5 + s[14] * a2 - s[15] * a1) * inv;
    t[7] = (s[8] * a5 - s[10] * a2 + s[11] * a1) * inv;
    t[8] = (s[4] * b4 - s[5] * b2 + s[7] * b0) * inv;
    t[9] = (-s[0] * b4 + s[1] * b2 - s[3] * b0) * inv;
    t[10] = (s[12] * a4 - s[13] * a2 + s[15] * a0) * inv;
    t[11] = (-s[8] * a4 + s[9] * a2 - s[11] * a0) * inv;
    t[12] = (-s[4] * b3 + s[5] * b1 - s[6] * b0) * inv;
    t[13] = (s[0] * b3 - s[1] * b1 + s[2] * b0) * inv;
    t[14] = (-s[12] * a3 + s[13] * a1 - s[14] * a0) * inv;
    t[15] = (s[8] * a3 - s[9] * a1 + s[10] * a0) * inv;
    for (int i = 0; i < 16; ++i) out[i] = t[i];
    return out;
}

}  // namespace sce::SampleUtil::Graphics
