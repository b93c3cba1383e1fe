// The composited draw of character pictures: the picture, its backdrop and its layout's decorations composed in an
// off-screen target, then drawn onto the current target with one alpha and the picture tint.
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"

#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

#include <algorithm>
#include <array>

namespace {

using pelk::DrawConfig;
namespace pf = picturefield;
namespace pic = pictureflag;
namespace opt = pictureoption;

// One row of the decoration table: a record index in the fixed-image pool and its place on the
// 1920 by 1080 screen. Some widths are negative, so width must not be taken for a positive extent.
struct Decoration {
    int32_t fixedImage;
    float x, y, width, height;
};
// The values index kDecorations directly, so both must keep the same order: kLayout9Upper is 8 and
// picks the ninth row, image 2 at x -250.
enum DecorationName : std::size_t {
    kLayout1Bar,
    kLayout1Frame,
    kLayout2Bright,
    kLayout2Dim,
    kLayout3Right,
    kLayout3Left,
    kLayout4Bright,
    kLayout4Dim,
    kLayout9Upper,
    kLayout9Lower,
    kLayout10Upper,
    kLayout10Lower,
};
// The bright and dim rows of a layout share image 4 and differ only in x (200 against 0, 1720
// against 1920). The upper and lower rows of layouts 9 and 10 meet without a gap and fill the
// height: 660 + 420 and 932 + 148 are both 1080.
constexpr std::array<Decoration, 12> kDecorations = {{{5, -240, 1016, 1920, 64},
                                                      {4, -240, 0, 1920, 1080},
                                                      {4, 200, 0, 1920, 1080},
                                                      {4, 0, 0, 1920, 1080},
                                                      {4, 1190, 0, -1920, 1080},
                                                      {4, 730, 0, 1920, 1080},
                                                      {4, 1720, 0, -1920, 1080},
                                                      {4, 1920, 0, -1920, 1080},
                                                      {2, -250, 0, 1920, 660},
                                                      {0, 0, 660, 1920, 420},
                                                      {3, 640, 0, 1280, 932},
                                                      {0, 640, 932, 1280, 148}}};
// Record indices in the fixed-image pool, which has 8 records.
constexpr int32_t kWholeBackdrop = 6;
constexpr int32_t kOtherBackdrop = 7;
constexpr float kBrightFrameFrom = 0.6f;

// Kept between draws until it is set or reset. Only the low 24 bits reach the vertices; the top
// byte is replaced by the picture's alpha.
uint32_t g_pictureTint = 0xFFFFFFFFu;

uint32_t PictureKind(const DrawConfig& c) { return c.flags & pic::kKindMask; }

// A fixed-image draw setting: colour operation 12 in one pass, the whole texture.
DrawConfig DecorationConfig(const Decoration& d) {
    DrawConfig c(d.x, d.y, 0, d.width, d.height, 0, 0, 1, 1, 12, pic::kOperation12Once);
    return c;
}

// The draw's result is dropped: while the fixed image is not ready, the decoration is left out and
// the picture still appears.
void DrawDecoration(DecorationName name) {
    const Decoration& d = kDecorations[name];
    GetFixedImagePool().DrawWithConfig(d.fixedImage, DecorationConfig(d));
}

// Layouts 1, 9 and 10 draw their decorations unconditionally; 2, 3 and 4 need the kDecorations
// option. Brightness of exactly 0.6 counts as bright.
void DrawLayoutDecorations(const DrawConfig& c) {
    const bool decorated = (c.pair[pf::kOptions] & opt::kDecorations) != 0;
    const bool bright = c.Value(pf::kBrightness) >= kBrightFrameFrom;
    switch (c.flags & pic::kLayoutMask) {
    case 1:
        DrawDecoration(kLayout1Bar);
        DrawDecoration(kLayout1Frame);
        break;
    case 2:
        if (decorated) DrawDecoration(bright ? kLayout2Bright : kLayout2Dim);
        break;
    case 3:
        if (decorated) {
            DrawDecoration(kLayout3Right);
            DrawDecoration(kLayout3Left);
        }
        break;
    case 4:
        if (decorated) DrawDecoration(bright ? kLayout4Bright : kLayout4Dim);
        break;
    case 9:
        DrawDecoration(kLayout9Upper);
        DrawDecoration(kLayout9Lower);
        break;
    case 10:
        DrawDecoration(kLayout10Upper);
        DrawDecoration(kLayout10Lower);
        break;
    default:
        break;
    }
}

// The composed picture from target `source` onto the current target.
void DrawComposedStrip(int source, const DrawConfig& c, int32_t operation, uint8_t alpha) {
    // Without vertices nothing is drawn, and shader and texture state stay untouched.
    Vertex2D* v = GetPrimitiveVertices(4);
    if (v == nullptr) return;
    KZT_GLib* glib = GetGLib();
    glib->SelectShaders(0, 2, operation, nullptr, nullptr);
    glib->BindOffScreenTexture(source);
    float left = 0, top = 0, right = 1, bottom = 1;
    GetViewportUvRect(1, left, top, right, bottom);
    const float scale = c.Value(DrawConfig::kScale);
    const float x0 = c.Value(DrawConfig::kX);
    const float y0 = c.Value(DrawConfig::kY);
    // The strip covers only the picture's scaled rectangle, so parts of backdrop or decorations
    // composed outside it do not reach the target.
    const float x1 = x0 + scale * c.Value(DrawConfig::kWidth);
    const float y1 = y0 + scale * c.Value(DrawConfig::kHeight);
    // An alpha of 127 with a white tint gives 0x7FFFFFFF.
    const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | (g_pictureTint & 0x00FFFFFFu);
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 4; ++k) {
        // Each corner samples the composed target at its own screen position, so the image lands
        // where it was composed: x 480 gives clip x -0.5 and, when right is 1, u 0.25.
        v[k] = Vertex2D{xs[k] / 1920.0f * 2 - 1, ys[k] / 1080.0f * 2 - 1, 0, 1, colour,
                        xs[k] / 1920.0f * right, ys[k] / 1080.0f * bottom};
    }
    SetScreenFitMode(4);
    DrawVertices2D(kTopologyTriangleStrip, v, 4);
}

}  // namespace

void SetPictureTint(uint32_t colour) { g_pictureTint = colour; }
void ResetPictureTint() { g_pictureTint = 0xFFFFFFFFu; }

// Layers are composed at alpha 1 and the request's alpha is applied once to the result, so
// overlapping layers do not show through each other during a fade. A negative result means the
// picture could not be drawn and nothing reached the current target.
int DrawPictureComposited(int record, const DrawConfig& config) {
    KZT_GLib* glib = GetGLib();
    const int target = GetCurrentRenderTarget2D();
    const int32_t subIndex = glib->viewportSet;
    ResetShaders2D();
    SetDepthMode2D(0, 6, 1);
    if (target < 0) SetViewportSubIndex(0);
    // Scratch is target 1, or 2 when 1 is current, so the final strip never reads the target it
    // writes.
    const int scratch = target == 1 ? 2 : 1;
    SetRenderTarget2D(scratch);
    SetDepthMode2D(0, 6, 1);
    // With kKeepTarget, what an earlier draw composed in the scratch target remains and this
    // picture is added to it.
    if ((config.flags & pic::kKeepTarget) == 0) ClearRenderTarget2D(0, 0, 0, 0);
    const int32_t operation = config.kind < 0 ? 1 : config.kind;
    // Clamping comes before the cast because a float outside the byte's range has no defined
    // conversion. The fraction is cut: 0.5 gives 127.
    const uint8_t alpha = static_cast<uint8_t>(std::clamp(config.Value(DrawConfig::kAlpha), 0.0f, 1.0f) * 255.0f);
    DrawConfig plain = config;
    plain.At(DrawConfig::kAlpha).Set(1.0f);
    plain.kind = 1;
    // Used by the failure path. The success path restores the target before the strips, which draw
    // onto it, and the viewport sub-index after them.
    const auto backToTarget = [&] {
        SetRenderTarget2D(target);
        if (target < 0) glib->viewportSet = subIndex;
    };
    const int result = GetStatusPicturePool().DrawWithConfig(record, plain);
    if (result < 0) {
        backToTarget();
        return result;
    }
    if ((config.flags & pic::kComposite) != 0) {
        // Both further draws of the picture use operation 8: one before the backdrop, skipped for
        // a face, and one after it.
        plain.kind = 8;
        const bool whole = PictureKind(config) == pic::kWhole;
        if (PictureKind(config) != pic::kFace) GetStatusPicturePool().DrawWithConfig(record, plain);
        const float scale = config.Value(DrawConfig::kScale);
        // The scale is multiplied into the size here, since the new configuration is not handed it
        // separately: width 800 at scale 0.5 becomes 400.
        DrawConfig backdrop(config.Value(DrawConfig::kX), config.Value(DrawConfig::kY),
                            config.Value(DrawConfig::kDepth), scale * config.Value(DrawConfig::kWidth),
                            scale * config.Value(DrawConfig::kHeight), 0, 0, 1, 1, 1, 0);
        GetFixedImagePool().DrawWithConfig(whole ? kWholeBackdrop : kOtherBackdrop, backdrop);
        GetStatusPicturePool().DrawWithConfig(record, plain);
    }
    DrawLayoutDecorations(config);
    SetRenderTarget2D(target);
    DrawComposedStrip(scratch, config, operation, alpha);
    // Operation 12 takes a second pass unless the request asks for one (as the plain draws do).
    if (operation == 12 && (config.flags & pic::kOperation12Once) == 0) DrawComposedStrip(scratch, config, 7, alpha);
    if (target < 0) glib->viewportSet = subIndex;
    return result;
}
