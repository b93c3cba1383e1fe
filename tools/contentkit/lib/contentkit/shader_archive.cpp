/*
 * Supplies shader text as string constants and packs it into the demo's shader archive. kSources
 * arranges the constants by entry index, and BuiltinShaderSource is the bounds-checked way into
 * that table. AddBuiltinShaders walks the same indices beside the loader's name table, so a source
 * and its name are matched by position alone. WriteDemoShaderArchive adds the 2D programs to the
 * same archive before writing it out. Within a vertex and fragment pair, outputs and inputs are
 * matched by name, so both sides have to be renamed together.
 */
#include "contentkit/shader_archive.h"

#include "contentkit/shader_2d_sources.h"

#include "graphics/model/collada_loader.h"

#include <array>
#include <vector>

namespace contentkit {

namespace {

// 2D positions are in pixels; screenTransform maps them to clip space (xy scale, zw offset).

constexpr const char* kSprite2dVertex = R"(#version 330
// Textured, tinted 2D sprite.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD0;
layout(std140) uniform Sprite2dVertex0 {
    vec4 screenTransform;
};
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4(POSITION.xy * screenTransform.xy + screenTransform.zw, 0.0, 1.0);
    vColor = COLOR;
    vTexCoord = TEXCOORD0;
}
)";

constexpr const char* kSprite2dFragment = R"(#version 330
uniform sampler2D spriteTexture;
in vec4 vColor;
in vec2 vTexCoord;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(spriteTexture, vTexCoord) * vColor;
}
)";

constexpr const char* kSprite2d2Vertex = R"(#version 330
// 2D sprite with a second texture whose alpha masks the first.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD0;
layout(location = 3) in vec2 TEXCOORD1;
layout(std140) uniform Sprite2d2Vertex0 {
    vec4 screenTransform;
};
out vec4 vColor;
out vec2 vTexCoord;
out vec2 vMaskCoord;
void main() {
    gl_Position = vec4(POSITION.xy * screenTransform.xy + screenTransform.zw, 0.0, 1.0);
    vColor = COLOR;
    vTexCoord = TEXCOORD0;
    vMaskCoord = TEXCOORD1;
}
)";

// Only the mask's alpha counts; its colour is ignored. A sprite alpha of 0.8 under a mask alpha of
// 0.5 comes out as 0.4, while the rgb is not scaled by the mask.
constexpr const char* kSprite2d2Fragment = R"(#version 330
uniform sampler2D spriteTexture;
uniform sampler2D maskTexture;
in vec4 vColor;
in vec2 vTexCoord;
in vec2 vMaskCoord;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = texture(spriteTexture, vTexCoord) * vColor;
    fragColor = vec4(color.rgb, color.a * texture(maskTexture, vMaskCoord).a);
}
)";

// The YUY2 sprite's vertex stage is the plain sprite's.
constexpr const char* kSprite2dYuy2Fragment = R"(#version 330
// Each RGBA8 texel holds two pixels as (Y0, U, Y1, V); textureSize.x is the width in texels. BT.601, video range.
layout(std140) uniform Yuy2Fragment0 {
    vec4 textureSize;
};
uniform sampler2D yuy2Texture;
in vec4 vColor;
in vec2 vTexCoord;
layout(location = 0) out vec4 fragColor;
void main() {
    float pixel = floor(vTexCoord.x * textureSize.x * 2.0);
    float texel = floor(pixel * 0.5);
    vec4 yuyv = texture(yuy2Texture, vec2((texel + 0.5) / textureSize.x, vTexCoord.y));
    float y = 1.164 * ((mod(pixel, 2.0) < 0.5 ? yuyv.r : yuyv.b) - 0.0625);
    float u = yuyv.g - 0.5;
    float v = yuyv.a - 0.5;
    vec3 rgb = vec3(y + 1.596 * v, y - 0.391 * u - 0.813 * v, y + 2.018 * u);
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * vColor;
}
)";

// Maps positions as the sprites do: with a scale of 2/1280 and an offset of -1, x 0 lands on -1, x
// 640 on 0 and x 1280 on 1. POSITION.zw is ignored.
constexpr const char* kFill2dVertex = R"(#version 330
// Flat-coloured 2D shapes.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(std140) uniform Fill2dVertex0 {
    vec4 screenTransform;
};
out vec4 vColor;
void main() {
    gl_Position = vec4(POSITION.xy * screenTransform.xy + screenTransform.zw, 0.0, 1.0);
    vColor = COLOR;
}
)";

// Passes the interpolated vertex colour straight through. It serves entries 11 and 12 alike, since
// the 2D and 3D fill stages both hand over nothing but vColor.
constexpr const char* kFillFragment = R"(#version 330
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The vector stands on the left of the matrix, so each clip component is the dot product of the
// position with one column of the uniform.
constexpr const char* kFill3dVertex = R"(#version 330
// Flat-coloured 3D shapes.
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec4 COLOR;
layout(std140) uniform Fill3dVertex0 {
    mat4 WorldViewProjection;
};
out vec4 vColor;
void main() {
    gl_Position = vec4(POSITION, 1.0) * WorldViewProjection;
    vColor = COLOR;
}
)";

// OpenGL honours gl_PointSize only while GL_PROGRAM_POINT_SIZE is enabled. Location 2 holds a
// single float here, not texture coordinates.
constexpr const char* kPointSprite2dVertex = R"(#version 330
// Textured 2D points of a given size in pixels.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in float POINTSIZE;
layout(std140) uniform PointSprite2dVertex0 {
    vec4 screenTransform;
};
out vec4 vColor;
void main() {
    gl_Position = vec4(POSITION.xy * screenTransform.xy + screenTransform.zw, 0.0, 1.0);
    gl_PointSize = POINTSIZE;
    vColor = COLOR;
}
)";

// gl_PointCoord runs from 0 to 1 across each point, so the whole texture covers the point and the
// vertex stage passes no coordinates.
constexpr const char* kPointSprite2dFragment = R"(#version 330
uniform sampler2D spriteTexture;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(spriteTexture, gl_PointCoord) * vColor;
}
)";

// The normal goes in with w 0, so it is transformed as a direction and not as a point, and it uses
// the inverse transpose to stay perpendicular under uneven scaling. It may leave here with any
// length; the fragment stage normalises it after interpolation.
constexpr const char* kPhongVertex = R"(#version 330
// Phong shading of model surfaces, vertex stage: clip position, and world-space position and normal for the
// fragment stage. Matrices arrive transposed, so v * M is the row-vector product.
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec3 NORMAL;
layout(location = 2) in vec2 TEXCOORD0;
layout(std140) uniform PhongVertex0 {
    mat4 WorldViewProjection;
    mat4 World;
    mat4 WorldInverseTranspose;
};
out vec3 vWorldPosition;
out vec3 vWorldNormal;
out vec2 vTexCoord;
void main() {
    vec4 position = vec4(POSITION, 1.0);
    gl_Position = position * WorldViewProjection;
    vWorldPosition = (position * World).xyz;
    vWorldNormal = (vec4(NORMAL, 0.0) * WorldInverseTranspose).xyz;
    vTexCoord = TEXCOORD0;
}
)";

// Under std140 light0Position and shininess share one 16-byte slot, at offsets 128 and 140, and
// light0Color starts at 144, so the fields cannot be reordered here alone. The shininess test also
// keeps pow away from a zero base with a zero exponent, for which GLSL defines no result.
constexpr const char* kPhongFragment = R"(#version 330
// Phong shading of model surfaces, fragment stage. Each material term is its colour plus its texture (a colour
// entry samples the blank texture, a texture entry has a zero colour). With N the surface normal, L the direction
// to light 0, E the direction to the eye (the inverse view matrix's translation) and R = reflect(-L, N):
//   rgb = emission + ambient + light0Color * (diffuse * max(N.L, 0) + specular * max(R.E, 0)^shininess)
// where the specular term is 0 when N.L <= 0 or shininess <= 0; alpha is the diffuse alpha.
layout(std140) uniform PhongFragment0 {
    mat4 ViewInverse;
    vec4 emissionColor;
    vec4 ambientColor;
    vec4 diffuseColor;
    vec4 specularColor;
    vec3 light0Position;
    float shininess;
    vec3 light0Color;
};
uniform sampler2D emissionTexture;
uniform sampler2D ambientTexture;
uniform sampler2D diffuseTexture;
uniform sampler2D specularTexture;
in vec3 vWorldPosition;
in vec3 vWorldNormal;
in vec2 vTexCoord;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 emission = emissionColor + texture(emissionTexture, vTexCoord);
    vec4 ambient = ambientColor + texture(ambientTexture, vTexCoord);
    vec4 diffuse = diffuseColor + texture(diffuseTexture, vTexCoord);
    vec4 specular = specularColor + texture(specularTexture, vTexCoord);
    vec3 n = normalize(vWorldNormal);
    vec3 toLight = normalize(light0Position - vWorldPosition);
    vec3 eye = (vec4(0.0, 0.0, 0.0, 1.0) * ViewInverse).xyz;
    vec3 toEye = normalize(eye - vWorldPosition);
    float nDotL = max(dot(n, toLight), 0.0);
    float highlight = 0.0;
    if (nDotL > 0.0 && shininess > 0.0) {
        highlight = pow(max(dot(reflect(-toLight, n), toEye), 0.0), shininess);
    }
    vec3 rgb = emission.rgb + ambient.rgb + light0Color * (diffuse.rgb * nDotL + specular.rgb * highlight);
    fragColor = vec4(rgb, diffuse.a);
}
)";

constexpr const char* kWireframeVertex = R"(#version 330
// Single-coloured wireframes.
layout(location = 0) in vec3 POSITION;
layout(std140) uniform WireframeVertex0 {
    mat4 WorldViewProjection;
};
void main() {
    gl_Position = vec4(POSITION, 1.0) * WorldViewProjection;
}
)";

constexpr const char* kWireframeFragment = R"(#version 330
layout(std140) uniform WireframeFragment0 {
    vec4 wireColor;
};
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = wireColor;
}
)";

// The index is the entry number, so the order must follow kBuiltinShaderNames, with each fragment
// stage eight places after its vertex stage, as with 6 and 14 for Phong. A list shorter than
// kBuiltinShaderCount would still compile and leave null pointers at the end, which must not reach
// the string_view conversion.
constexpr std::array<const char*, sce::SampleUtil::Graphics::Collada::Internal::kBuiltinShaderCount> kSources = {
    kSprite2dVertex,     kSprite2d2Vertex,   kSprite2dVertex,       kFill2dVertex,
    kFill3dVertex,       kPointSprite2dVertex, kPhongVertex,        kWireframeVertex,
    kSprite2dFragment,   kSprite2d2Fragment, kSprite2dYuy2Fragment, kFillFragment,
    kFillFragment,       kPointSprite2dFragment, kPhongFragment,    kWireframeFragment,
};

}  // namespace

// The range test comes before the cast, since a negative index would turn into a huge unsigned
// one. The view points at a string literal and stays valid for the whole run.
std::string_view BuiltinShaderSource(int index) {
    if (index < 0 || index >= static_cast<int>(kSources.size())) return {};
    return kSources[static_cast<std::size_t>(index)];
}

// Each entry gets the bare characters of its source, without a terminating zero, because the
// view's length excludes it. A source used twice in the table is added under both names.
void AddBuiltinShaders(ArchiveWriter& archive) {
    namespace internal = sce::SampleUtil::Graphics::Collada::Internal;
    for (int i = 0; i < internal::kBuiltinShaderCount; ++i) {
        const std::string_view source = BuiltinShaderSource(i);
        archive.Add(internal::kBuiltinShaderNames[i], std::vector<uint8_t>(source.begin(), source.end()));
    }
}

// Both sets go into one archive, so their names must not clash. The result and the error text come
// from WriteDemoArchive.
bool WriteDemoShaderArchive(const DemoOptions& options, std::string& error) {
    ArchiveWriter archive;
    AddBuiltinShaders(archive);
    AddShader2dEntries(archive);
    return WriteDemoArchive(options, kShaderArchivePath, archive, error);
}

}  // namespace contentkit
