// The default shader-parameter manager: blocks by name and the derived matrices.
#include "graphics/shaders/program.h"
#include "graphics/shaders/shader_parameter_manager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gfx = sce::SampleUtil::Graphics;
namespace collada = sce::SampleUtil::Graphics::Collada;
using collada::Internal::DefaultShaderParameterManagerImpl;
using collada::Internal::ShaderValueBlock;
using gfx::Matrix4;

// Builds a uniform-kind parameter that carries just the name to look up. The fields not set here
// keep whatever the type's own initialisation gives them.
gfx::Impl::ParameterImpl Named(const char* name) {
    gfx::Impl::ParameterImpl parameter;
    parameter.m_name = name;
    parameter.m_kind = gfx::kParameterKindUniform;
    return parameter;
}

// Copies GetCount() raw 32-bit values out of the block, so it suits float blocks only. The length
// of the result is part of what the tests compare: a three-component light block gives a vector of
// 3, a matrix 16. The texture block is read through GetTexture() instead.
std::vector<float> Floats(const gfx::Effect::ParameterValueBlock& block) {
    std::vector<float> out(block.GetCount());
    std::memcpy(out.data(), block.GetData(), out.size() * sizeof(float));
    return out;
}

// Moves element r * 4 + c to c * 4 + r, the layout in which most matrix blocks are stored. For
// example m[12], the x translation in the last row, ends up at out[3].
std::vector<float> Transposed(const Matrix4& m) {
    std::vector<float> out(16);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out[c * 4 + r] = m[r * 4 + c];
    }
    return out;
}

TEST(ShaderParameterManagerTest, NamesSelectBlocksExactly) {
    auto* shadow = reinterpret_cast<gfx::Texture*>(uintptr_t{0x100});  // only handed on
    DefaultShaderParameterManagerImpl manager(shadow);
    struct Case {
        const char* name;
        // The number is cast to ShaderValueBlock below, with 0 reserved here to mean that the
        // lookup must give null.
        int block;  // 0: none
    };
    // Several names share one block, and WorldXf belongs to block 3 with the full product, not to
    // block 4 with World. LIGHT0COLOR and general_data show that case matters, Worl that a prefix
    // is not enough, and General_data2 that a trailing character selects another block.
    const Case cases[] = {
        {"ViewXf", 1},          {"View", 1},          {"ViewInverse", 2},   {"mvpMatrix", 3},
        {"WorldXf", 3},         {"WorldViewProjection", 3}, {"World", 4},   {"WorldInverseTranspose", 5},
        {"bindShapeMatrix", 6}, {"BindShapeMatrix", 6}, {"light0Position", 7}, {"Light0Position", 7},
        {"light0Color", 8},     {"Light0Color", 8},   {"LIGHT0COLOR", 0},   {"shadowViewProjMatrix", 9},
        {"shadowTex", 10},      {"General_data", 11}, {"General_data2", 12}, {"general_data", 0},
        {"Worl", 0},            {"", 0},
    };
    for (const Case& c : cases) {
        gfx::Impl::ParameterImpl parameter = Named(c.name);
        gfx::Effect::ParameterValueBlock* expected =
            c.block == 0 ? nullptr : &manager.GetValueBlock(static_cast<ShaderValueBlock>(c.block));
        // The comparison is by address: the lookup has to return the manager's own block, the same
        // one for first arguments 0 and 1, so that later setters show through it.
        EXPECT_EQ(manager.FindParameterValue(0, &parameter), expected) << c.name;
        EXPECT_EQ(manager.FindParameterValue(1, &parameter), expected) << c.name;
        // A first argument of 2 gives null even for names that are known.
        EXPECT_EQ(manager.FindParameterValue(2, &parameter), nullptr) << c.name;
    }
    EXPECT_EQ(manager.FindParameterValue(0, nullptr), nullptr);

    // Starting values: identities, the light above the origin, white, zero general data, the default texture.
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockWorldViewProjection)),
              std::vector<float>(gfx::kIdentityMatrix4.begin(), gfx::kIdentityMatrix4.end()));
    // Three floats are expected here, although SetLight0 takes four components.
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockLight0Position)),
              (std::vector<float>{0.0f, 100.0f, 0.0f}));
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockLight0Color)),
              (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockGeneralData2)), std::vector<float>(4, 0.0f));
    EXPECT_EQ(manager.GetValueBlock(collada::Internal::kBlockShadowTexture).GetTexture(), shadow);
}

TEST(ShaderParameterManagerTest, MatrixChangesRecomputeEveryDerivedBlock) {
    DefaultShaderParameterManagerImpl manager(nullptr);
    // V, P identity; W with translation (1, 2, 3) in its last row: block 3 holds W transposed.
    Matrix4 world = gfx::kIdentityMatrix4;
    world[12] = 1.0f;
    world[13] = 2.0f;
    world[14] = 3.0f;
    EXPECT_EQ(manager.SetViewMatrix(gfx::kIdentityMatrix4), 0);
    EXPECT_EQ(manager.SetProjectionMatrix(gfx::kIdentityMatrix4), 0);
    // The third argument is 7 here and 0 in the later call; the expected matrices are the plain
    // products both times.
    EXPECT_EQ(manager.OnWorldMatrixChanged(world, nullptr, 7), 0);
    const std::vector<float> wvp = Floats(manager.GetValueBlock(collada::Internal::kBlockWorldViewProjection));
    EXPECT_EQ(wvp, Transposed(world));
    EXPECT_EQ(wvp[3], 1.0f);  // translation in the last column of the stored rows
    EXPECT_EQ(wvp[7], 2.0f);
    EXPECT_EQ(wvp[11], 3.0f);
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockWorld)), Transposed(world));

    // W scales by 2 and moves 1 along x, V moves 5 along z, P copies z into w: the products by hand.
    const Matrix4 scale2 = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1};
    const Matrix4 view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    const Matrix4 projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    const Matrix4 shadow = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 1};
    // The same manager is used again, so these calls replace the matrices of the first half. The
    // world matrix comes last, and the blocks are read only after all four inputs are in place.
    manager.SetViewMatrix(view);
    manager.SetProjectionMatrix(projection);
    manager.SetShadowViewProjectionMatrix(shadow);
    manager.OnWorldMatrixChanged(scale2, nullptr, 0);
    // This is W * V * P with row vectors. The last row of W, (1, 0, 0, 1), becomes (1, 0, 5, 1)
    // after V and (1, 0, 5, 5) after P, because P takes w from z and has 0 in its last element.
    const Matrix4 worldViewProjection = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 2, 1, 0, 5, 5};
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockWorldViewProjection)),
              Transposed(worldViewProjection));
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockView)), Transposed(view));
    const Matrix4 viewInverse = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockViewInverse)), Transposed(viewInverse));
    // Undoing a scale by 2 and a move by 1 gives scale 0.5 and translation -1 * 0.5 = -0.5. As the
    // neighbouring blocks hold transposes, an inverse stored as it is reads as the inverse
    // transpose in their layout.
    const std::vector<float> worldInverse = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, -0.5f, 0, 0, 1};
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockWorldInverse)), worldInverse);  // not transposed
    // The order is W * S: the x translation is 1 + 4 = 5. The reverse order would give 4 * 2 + 1 =
    // 9, so this value catches swapped factors.
    const Matrix4 worldShadow = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1};
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockShadowMatrix)), Transposed(worldShadow));
    // Nothing in this test supplies a bind shape, as the second argument of OnWorldMatrixChanged
    // was null, so the starting identity must still be there.
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockBindShape)),
              std::vector<float>(gfx::kIdentityMatrix4.begin(), gfx::kIdentityMatrix4.end()));
}

TEST(ShaderParameterManagerTest, VectorSettersFillTheirBlocks) {
    DefaultShaderParameterManagerImpl manager(nullptr);
    // The fourth components, 4 and 9, must not reach the blocks, which hold three floats each.
    EXPECT_EQ(manager.SetLight0({1.0f, 2.0f, 3.0f, 4.0f}, {0.5f, 0.25f, 0.125f, 9.0f}), 0);
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockLight0Position)),
              (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(manager.GetLight0Position()[3], 4.0f);  // kept in the manager's own copy only
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockLight0Color)),
              (std::vector<float>{0.5f, 0.25f, 0.125f}));
    // The two vectors share no value, so data written to the wrong one of the two blocks would
    // fail the comparison.
    EXPECT_EQ(manager.SetGeneralData({1, 2, 3, 4}), 0);
    EXPECT_EQ(manager.SetGeneralData2({5, 6, 7, 8}), 0);
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockGeneralData)),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(Floats(manager.GetValueBlock(collada::Internal::kBlockGeneralData2)),
              (std::vector<float>{5, 6, 7, 8}));
    // The manager was built with a null texture, so finding this address proves that the setter
    // replaced the default. The pointer is compared and not dereferenced here.
    auto* texture = reinterpret_cast<gfx::Texture*>(uintptr_t{0x200});
    EXPECT_EQ(manager.SetShadowTexture(texture), 0);
    EXPECT_EQ(manager.GetValueBlock(collada::Internal::kBlockShadowTexture).GetTexture(), texture);
}

}  // namespace
