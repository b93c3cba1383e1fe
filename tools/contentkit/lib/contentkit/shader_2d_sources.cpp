#include "contentkit/shader_2d_sources.h"

#include <array>
#include <vector>

namespace contentkit {

namespace {

// ---- vertex programs --------------------------------------------------------------------------------------------

#define DUN_VS_HEADER                                                                                                 \
    "#version 330\n"                                                                                                  \
    "layout(location = 0) in vec3 POSITION;\n"                                                                        \
    "layout(location = 1) in vec4 COLOR;\n"                                                                           \
    "layout(location = 2) in vec2 TEXCOORD0;\n"                                                                       \
    "layout(std140) uniform Vs2dConstants0 {\n"                                                                       \
    "    vec4 vc[16];\n"                                                                                              \
    "};\n"                                                                                                            \
    "out vec4 vColor;\n"                                                                                              \
    "out vec2 vTexCoord;\n"                                                                                          \
    "out vec2 vTapOffset;\n"

// Every vertex program writes the neighbour-tap offset (0 where it has none), so any fragment program links with
// any vertex program.
// Normalised target coordinates: y grows downwards, clip-space y upwards.
constexpr const char* kPassThroughVertex = DUN_VS_HEADER R"(
void main() {
    gl_Position = vec4(POSITION.x, -POSITION.y, POSITION.z, 1.0);
    vColor = COLOR;
    vTexCoord = TEXCOORD0;
    vTapOffset = vec2(0.0);
}
)";

// The position times the 4 x 4 matrix of constants 0-15 (a row vector times rows), straight into clip space.
constexpr const char* kMatrixVertex = DUN_VS_HEADER R"(
void main() {
    gl_Position = POSITION.x * vc[0] + POSITION.y * vc[1] + POSITION.z * vc[2] + vc[3];
    vColor = COLOR;
    vTexCoord = TEXCOORD0;
    vTapOffset = vec2(0.0);
}
)";

// The matrix, and texel coordinates divided by the texture size of constants 16 and 17.
constexpr const char* kMatrixUvVertex = DUN_VS_HEADER R"(
void main() {
    gl_Position = POSITION.x * vc[0] + POSITION.y * vc[1] + POSITION.z * vc[2] + vc[3];
    vColor = COLOR;
    vTexCoord = TEXCOORD0 / max(vc[4].xy, vec2(1.0));
    vTapOffset = vec2(0.0);
}
)";

// Pass-through with the sampling offset of the neighbour taps: constants 0 and 1 are half a texel.
constexpr const char* kDimVertex = DUN_VS_HEADER R"(
void main() {
    gl_Position = vec4(POSITION.x, -POSITION.y, POSITION.z, 1.0);
    vColor = COLOR;
    vTexCoord = TEXCOORD0;
    vTapOffset = vc[0].xy;
}
)";

// The same with taps three half-texels away.
constexpr const char* kDimLargeVertex = DUN_VS_HEADER R"(
void main() {
    gl_Position = vec4(POSITION.x, -POSITION.y, POSITION.z, 1.0);
    vColor = COLOR;
    vTexCoord = TEXCOORD0;
    vTapOffset = vc[0].xy * 3.0;
}
)";

// Virtual-screen pixels and texel coordinates: constants (screen width, screen height, texture width, texture
// height). A size of 0 counts as 1, so an unset texture size leaves the coordinates as they are.
constexpr const char* kPixelSpaceVertex = DUN_VS_HEADER R"(
void main() {
    vec2 screen = max(vc[0].xy, vec2(1.0));
    vec2 texel = max(vc[0].zw, vec2(1.0));
    gl_Position = vec4(POSITION.x / screen.x * 2.0 - 1.0, 1.0 - POSITION.y / screen.y * 2.0, POSITION.z, 1.0);
    vColor = COLOR;
    vTexCoord = TEXCOORD0 / texel;
    vTapOffset = vec2(0.0);
}
)";

#undef DUN_VS_HEADER

// ---- fragment programs ------------------------------------------------------------------------------------------

#define DUN_FS_HEADER                                                                                                 \
    "#version 330\n"                                                                                                  \
    "layout(std140) uniform Fs2dConstants0 {\n"                                                                       \
    "    vec4 fc[16];\n"                                                                                              \
    "};\n"                                                                                                            \
    "uniform sampler2D image2d;\n"                                                                                    \
    "in vec4 vColor;\n"                                                                                               \
    "in vec2 vTexCoord;\n"                                                                                            \
    "layout(location = 0) out vec4 fragColor;\n"

constexpr const char* kColorFragment = DUN_FS_HEADER R"(
void main() {
    fragColor = vColor;
}
)";

constexpr const char* kCopyFragment = DUN_FS_HEADER R"(
void main() {
    fragColor = texture(image2d, vTexCoord);
}
)";

constexpr const char* kTintedFragment = DUN_FS_HEADER R"(
void main() {
    fragColor = texture(image2d, vTexCoord) * vColor;
}
)";

// The textured path of the primitive front end: the texture tinted by the vertex colour.
constexpr const char* kPrimitiveTexturedFragment = DUN_FS_HEADER R"(
void main() {
    vec4 texel = texture(image2d, vTexCoord);
    fragColor = vec4(texel.rgb * vColor.rgb, texel.a * vColor.a);
}
)";

// The texture's colour with the vertex alpha alone (the texture's alpha is not read).
constexpr const char* kAlphaFullFragment = DUN_FS_HEADER R"(
void main() {
    fragColor = vec4(texture(image2d, vTexCoord).rgb * vColor.rgb, vColor.a);
}
)";

// One byte of coverage in the red channel (the glyph atlases) times the vertex colour.
constexpr const char* kAlphaOnlyFragment = DUN_FS_HEADER R"(
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(image2d, vTexCoord).r);
}
)";

// Constants (r, g, b, strength): the colour added to the texture.
constexpr const char* kHighlightFragment = DUN_FS_HEADER R"(
void main() {
    vec4 texel = texture(image2d, vTexCoord);
    fragColor = vec4(min(texel.rgb + fc[0].rgb * fc[0].a, vec3(1.0)), texel.a) * vColor;
}
)";

// Constant 0: how far the colour goes to its grey (1 all the way).
constexpr const char* kGrayScaleFragment = DUN_FS_HEADER R"(
void main() {
    vec4 texel = texture(image2d, vTexCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(texel.rgb, vec3(grey), clamp(fc[0].x, 0.0, 1.0)), texel.a) * vColor;
}
)";

// Constant 0: the brightness from which a pixel turns white; below it black.
constexpr const char* kBinaryFragment = DUN_FS_HEADER R"(
void main() {
    vec4 texel = texture(image2d, vTexCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(vec3(step(fc[0].x, grey)), texel.a) * vColor;
}
)";

// Constants (brightness added, contrast, saturation).
constexpr const char* kBcsFragment = DUN_FS_HEADER R"(
void main() {
    vec4 texel = texture(image2d, vTexCoord);
    vec3 rgb = (texel.rgb - 0.5) * fc[0].y + 0.5 + fc[0].x;
    float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(vec3(grey), rgb, fc[0].z);
    fragColor = vec4(clamp(rgb, 0.0, 1.0), texel.a) * vColor;
}
)";

// Four diagonal taps half a texel away (sixteen texels through the bilinear filter), averaged.
constexpr const char* kDimFragment = DUN_FS_HEADER R"(
in vec2 vTapOffset;
void main() {
    vec2 d = vTapOffset;
    vec4 sum = texture(image2d, vTexCoord + vec2(-d.x, -d.y)) + texture(image2d, vTexCoord + vec2(d.x, -d.y)) +
               texture(image2d, vTexCoord + vec2(-d.x, d.y)) + texture(image2d, vTexCoord + vec2(d.x, d.y));
    fragColor = sum * 0.25 * vColor;
}
)";

// Eight taps: the four diagonals and the four axes, for a wider blur.
constexpr const char* kDimLargeFragment = DUN_FS_HEADER R"(
in vec2 vTapOffset;
void main() {
    vec2 d = vTapOffset;
    vec4 sum = texture(image2d, vTexCoord + vec2(-d.x, -d.y)) + texture(image2d, vTexCoord + vec2(d.x, -d.y)) +
               texture(image2d, vTexCoord + vec2(-d.x, d.y)) + texture(image2d, vTexCoord + vec2(d.x, d.y)) +
               texture(image2d, vTexCoord + vec2(-d.x, 0.0)) + texture(image2d, vTexCoord + vec2(d.x, 0.0)) +
               texture(image2d, vTexCoord + vec2(0.0, -d.y)) + texture(image2d, vTexCoord + vec2(0.0, d.y));
    fragColor = sum * 0.125 * vColor;
}
)";

// Constants (alpha threshold, edge r, g, b): a pixel inside the shape next to one outside it takes the edge colour.
constexpr const char* kDrawEdgeFragment = DUN_FS_HEADER R"(
in vec2 vTapOffset;
void main() {
    vec2 d = vTapOffset * 2.0;
    vec4 texel = texture(image2d, vTexCoord);
    float lowest = min(min(texture(image2d, vTexCoord + vec2(-d.x, 0.0)).a,
                           texture(image2d, vTexCoord + vec2(d.x, 0.0)).a),
                       min(texture(image2d, vTexCoord + vec2(0.0, -d.y)).a,
                           texture(image2d, vTexCoord + vec2(0.0, d.y)).a));
    float threshold = fc[0].x;
    float edge = texel.a >= threshold && lowest < threshold ? 1.0 : 0.0;
    fragColor = mix(texel, vec4(fc[0].yzw, 1.0), edge) * vColor;
}
)";

#undef DUN_FS_HEADER

// Movie planes: one 8-bit channel each (read as alpha), Y full size, U and V half size, A full size; texture
// units 0-3 in that order (the samplers' names sort so).
#define DUN_MOVIE_HEADER                                                                                              \
    "#version 330\n"                                                                                                  \
    "layout(std140) uniform Fs2dConstants0 {\n"                                                                       \
    "    vec4 fc[16];\n"                                                                                              \
    "};\n"                                                                                                            \
    "uniform sampler2D moviePlane0Y;\n"                                                                               \
    "uniform sampler2D moviePlane1U;\n"                                                                               \
    "uniform sampler2D moviePlane2V;\n"                                                                               \
    "uniform sampler2D moviePlane3A;\n"                                                                               \
    "in vec4 vColor;\n"                                                                                               \
    "in vec2 vTexCoord;\n"                                                                                            \
    "layout(location = 0) out vec4 fragColor;\n"                                                                      \
    "vec3 YuvPlanes() {\n"                                                                                            \
    "    return vec3(texture(moviePlane0Y, vTexCoord).a, texture(moviePlane1U, vTexCoord).a,\n"                       \
    "                texture(moviePlane2V, vTexCoord).a);\n"                                                          \
    "}\n"

// Video-range YUV to RGB with the given matrix.
constexpr const char* kMovieFragment = DUN_MOVIE_HEADER R"(
void main() {
    vec3 yuv = YuvPlanes();
    float y = (yuv.x - 0.0625) * 1.164;
    float u = yuv.y - 0.5;
    float v = yuv.z - 0.5;
    vec3 rgb = vec3(y + 1.596 * v, y - 0.392 * u - 0.813 * v, y + 2.017 * u);
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * vColor;
}
)";

constexpr const char* kMovieAlphaFragment = DUN_MOVIE_HEADER R"(
void main() {
    vec3 yuv = YuvPlanes();
    float y = (yuv.x - 0.0625) * 1.164;
    float u = yuv.y - 0.5;
    float v = yuv.z - 0.5;
    vec3 rgb = vec3(y + 1.596 * v, y - 0.392 * u - 0.813 * v, y + 2.017 * u);
    fragColor = vec4(clamp(rgb, 0.0, 1.0), texture(moviePlane3A, vTexCoord).a) * vColor;
}
)";

// High-definition pictures: the BT.709 matrix.
constexpr const char* kMovieHdFragment = DUN_MOVIE_HEADER R"(
void main() {
    vec3 yuv = YuvPlanes();
    float y = (yuv.x - 0.0625) * 1.164;
    float u = yuv.y - 0.5;
    float v = yuv.z - 0.5;
    vec3 rgb = vec3(y + 1.793 * v, y - 0.213 * u - 0.533 * v, y + 2.112 * u);
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * vColor;
}
)";

#undef DUN_MOVIE_HEADER

constexpr std::array<Shader2dEntry, 22> kEntries = {{
    {"kzt/KZT_v_Shader_00.vsb", kPassThroughVertex},
    {"kzt/KZT_v_Shader_01.vsb", kMatrixVertex},
    {"kzt/KZT_v_Shader_01uv.vsb", kMatrixUvVertex},
    {"kzt/KZT_v_Shader_dim.vsb", kDimVertex},
    {"kzt/KZT_v_Shader_dimLarge.vsb", kDimLargeVertex},
    {"kzt/KZT_v_Shader_DN.vsb", kPixelSpaceVertex},
    {"kzt/KZT_f_Shader_00.fsb", kColorFragment},
    {"kzt/KZT_f_Shader_01.fsb", kCopyFragment},
    {"kzt/KZT_f_Shader_02.fsb", kTintedFragment},
    {"kzt/KZT_f_Shader_AlphaFull.fsb", kAlphaFullFragment},
    {"kzt/movie_shader_p.fsb", kMovieFragment},
    {"kzt/movie_shader_alpha_p.fsb", kMovieAlphaFragment},
    {"kzt/movie_shader_yuv420p2_p.fsb", kMovieHdFragment},
    {"kzt/KZT_f_Shader_02d.fsb", kPrimitiveTexturedFragment},
    {"kzt/KZT_f_Shader_HighLight.fsb", kHighlightFragment},
    {"kzt/KZT_f_Shader_dim.fsb", kDimFragment},
    {"kzt/KZT_f_Shader_dimLarge.fsb", kDimLargeFragment},
    {"kzt/KZT_f_Shader_GrayScale.fsb", kGrayScaleFragment},
    {"kzt/KZT_f_Shader_Binary.fsb", kBinaryFragment},
    {"kzt/KZT_f_Shader_DrawEdge.fsb", kDrawEdgeFragment},
    {"kzt/KZT_f_Shader_BCS.fsb", kBcsFragment},
    {"kzt/KZT_f_Shader_AlphaOnly.fsb", kAlphaOnlyFragment},
}};

}  // namespace

std::span<const Shader2dEntry> Shader2dEntries() { return kEntries; }

void AddShader2dEntries(ArchiveWriter& archive) {
    for (const Shader2dEntry& entry : kEntries) {
        archive.Add(entry.name, std::vector<uint8_t>(entry.source.begin(), entry.source.end()));
    }
}

}  // namespace contentkit
