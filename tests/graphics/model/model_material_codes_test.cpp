/*
 * Runs tables of inputs and expected results through the small text helpers behind model
 * materials: wrap modes, blend factors, image paths and shader file references. The tests share no
 * state, and a table row that fails prints its own input text. The rows cover the fallbacks as
 * well as the recognised texts, because unknown material text gives a usable default here instead
 * of an error.
 */
#include "graphics/model/model_material_codes.h"
#include "graphics/core/graphics_loader.h"

#include <gtest/gtest.h>

#include <string>

using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

namespace collada = sce::SampleUtil::Graphics::Collada;
namespace internal = collada::Internal;
using sce::SampleUtil::Graphics::BlendPreset;

TEST(ModelMaterialCodes, WrapTexts) {
    // The whole text must match: the trailing space in "WRAP " is enough to lose the match and
    // clamp. MIRROR_ONCE gives 4, so the codes are not consecutive.
    const struct {
        const char* text;
        int32_t code;
    } cases[] = {
        {"WRAP", 0}, {"MIRROR", 1}, {"CLAMP", 2}, {"MIRROR_ONCE", 4},
        // Anything else clamps: empty, lower case, a border mode, a prefix.
        {"", 2}, {"wrap", 2}, {"BORDER", 2}, {"NONE", 2}, {"MIRROR_", 2}, {"WRAP ", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(internal::WrapModeFromText(c.text), c.code) << '"' << c.text << '"';
}

TEST(ModelMaterialCodes, BlendFunctions) {
    const struct {
        const char* src;
        const char* dest;
        uint8_t srcFactor;
        uint8_t destFactor;
    } cases[] = {
        {"SRC_ALPHA", "ONE_MINUS_SRC_ALPHA", 4, 5},
        {"ONE", "ONE", 1, 1},
        {"SRC_ALPHA", "SRC_ALPHA", 4, 4},
        {"ONE_MINUS_SRC_ALPHA", "ONE", 5, 1},
        {"ZERO", "DEST_COLOR", 4, 5},  // unrecognised texts take the usual pair
        {"", "", 4, 5},
        {"one", "src_alpha", 4, 5},
    };
    for (const auto& c : cases) {
        // Starts zeroed, so the nonzero values checked below can only come from the call.
        BlendPreset preset{};
        sce::SampleUtil::Graphics::Collada::Dae::effect::BlendFunc blend{c.src, c.dest};
        ASSERT_EQ(internal::BlendPresetFromBlendFunc(&preset, &blend), 0);
        EXPECT_EQ(preset.writeMask, 0x0F);
        EXPECT_EQ(preset.colorOp, 1);
        EXPECT_EQ(preset.alphaOp, 1);
        // One factor serves both colour and alpha. Source and destination fall back separately, an
        // unknown source to 4 and an unknown destination to 5.
        EXPECT_EQ(preset.colorSrc, c.srcFactor) << c.src;
        EXPECT_EQ(preset.alphaSrc, c.srcFactor) << c.src;
        EXPECT_EQ(preset.colorDst, c.destFactor) << c.dest;
        EXPECT_EQ(preset.alphaDst, c.destFactor) << c.dest;
    }
    // Without a blend function the preset stays as it was.
    BlendPreset untouched{9, 9, 9, 9, 9, 9, 9};
    // The preset was filled with 9, a value no row above expects, so a partial write before the
    // refusal would show.
    EXPECT_EQ(internal::BlendPresetFromBlendFunc(&untouched, nullptr), kStatusRefused);
    EXPECT_EQ(untouched.writeMask, 9);
    EXPECT_EQ(untouched.alphaDst, 9);
}

// The result is the model's folder followed by the reference without one leading "./". Dots
// further in are kept as text, so "../x.dds" is joined and not folded. A colon anywhere makes the
// reference absolute, which is why "tex/a:b.dds" is not joined.
TEST(ModelMaterialCodes, ImagePathsResolveAgainstTheModelFolder) {
    const struct {
        const char* model;
        const char* reference;
        const char* path;
    } cases[] = {
        {"MapTop/map001/m.dae", "tex.dds", "MapTop/map001/tex.dds"},
        {"MapTop/map001/m.dae", "./tex.dds", "MapTop/map001/tex.dds"},
        {"MapTop/map001/stage.dae", "./tex/a.dds", "MapTop/map001/tex/a.dds"},
        {"MapTop/map001/m.dae", "sub/./x.dds", "MapTop/map001/sub/./x.dds"},
        {"MapTop/map001/m.dae", "../x.dds", "MapTop/map001/../x.dds"},
        // Absolute references stay as they are.
        {"MapTop/map001/m.dae", "/abs/tex.dds", "/abs/tex.dds"},
        {"MapTop/map001/m.dae", "D:tex.dds", "D:tex.dds"},
        {"MapTop/map001/m.dae", "\\tex.dds", "\\tex.dds"},
        {"MapTop/map001/m.dae", "tex/a:b.dds", "tex/a:b.dds"},
        // The folder ends at the last '/', '\' or ':'; without one it is empty.
        {"m.dae", "./tex.dds", "tex.dds"},
        {"MapTop\\map002\\m.dae", "t.tga", "MapTop\\map002\\t.tga"},
        {"C:m.dae", "t.tga", "C:t.tga"},
        {"MapTop/map001/", "t.tga", "MapTop/map001/t.tga"},
        {"m.dae", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(internal::ResolveModelImagePath(c.model, c.reference), c.path) << c.model << " + " << c.reference;
    }
    // The separator that ends the folder stays in the result, so a reference can be appended
    // directly.
    EXPECT_EQ(internal::ModelPathDirectory("a/b\\c:d"), "a/b\\c:");
    EXPECT_EQ(internal::ModelPathDirectory("plain"), "");
}

TEST(ModelMaterialCodes, ShaderReferencesLoseOnlyALeadingDotSlash) {
    EXPECT_EQ(internal::ShaderFileReference("./mapobj.fx"), "mapobj.fx");
    EXPECT_EQ(std::string(collada::kModelShaderPathPrefix) + internal::ShaderFileReference("./mapobj.fx"),
              "MapTop/shaders/mapobj.fx");
    EXPECT_EQ(internal::ShaderFileReference("sub/./x.fx"), "sub/./x.fx");
    // One "./" is removed and the rest is not looked at again.
    EXPECT_EQ(internal::ShaderFileReference("././x.fx"), "./x.fx");
    EXPECT_EQ(internal::ShaderFileReference("."), ".");
}

}  // namespace
