/*
 * Lays out one text with glyphs from an atlas and button icons, in normalised screen units, either
 * drawing it or only measuring its width. LayoutText first measures when the text is aligned, then
 * binds the atlas texture and runs a second walk that draws; both passes use the same walk code,
 * so control codes, icons and truncation agree. During the drawing walk glyph quads collect in the
 * primitive buffer and icon quads in the walk itself, and DrawWalk then submits the glyphs in one
 * call and the icons one by one. A button code in the text is resolved against the active input
 * family and is fed back into the walk as images, key text or both. The column memo in the
 * FontManager is the layout state that lives on from one call to the next.
 */
#include "draw2d/text/text_layout.h"

#include "app/input/button_hints.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/input/steam_input_state.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/glyph_atlas.h"
#include "base/utf8.h"
#include "draw2d/texture_group.h"
#include "draw2d/pixel_cast.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <utility>

namespace gfx = sce::SampleUtil::Graphics;

namespace {

// Where a line-at-a-time walk goes on next time. A line that ends inside a button's key text (walked from a copy
// held by the walk itself) goes on in the text after the button: the copy is gone when the walk returns.
const char* ResumePoint(const char* p, const char* savedTextPosition) {
    return savedTextPosition != nullptr ? savedTextPosition : p;
}

// Indexed by the character after \c minus '0': "\c3" gives entry 3 and "\c:" entry 10, since ':'
// follows '9'. Entry 0 is not reached from a text, because '0' goes back to the starting colour.
constexpr std::array<uint32_t, 16> kLayoutColors = {
    0,          0xff486bea, 0xff800890, 0xff60e0f0, 0xff50b050, 0xff009cee, 0xffc17f5c, 0xff4050ff,
    0xffff7058, 0xff789810, 0xff00c8c8, 0xffff5058, 0xffd098f0, 0xff010101, 0xff0e006c, 0xff312d01,
};

// In pixels; Place scales the offsets by L_ and M_.
struct OutlineOffset {
    float dx, dy;
};
constexpr std::array<OutlineOffset, 8> kOutlineOffsets = {
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// The code an icon is placed as: the pen moves on by this glyph's advance while the image is drawn
// in its place.
constexpr char32_t kIdeographicSpace = 0x3000;
constexpr uint32_t kEllipsis = 0x2026;

// An icon waiting for DrawWalk. Each has its own texture, so it cannot join the single draw call
// of the glyphs.
struct IconQuad {
    gfx::Texture* image = nullptr;
    std::array<Vertex2D, 6> vertices{};
};

// The two triangles of a quad, the top edge shifted right by the slant offset.
void WriteQuad(Vertex2D* out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               uint32_t color, float slant) {
    const Vertex2D tl{x0 + slant, y0, 0, 0, color, u0, v0};
    const Vertex2D tr{x1 + slant, y0, 0, 0, color, u1, v0};
    const Vertex2D bl{x0, y1, 0, 0, color, u0, v1};
    const Vertex2D br{x1, y1, 0, 0, color, u1, v1};
    // The triangles share the edge from top right to bottom left; the caller provides room for six
    // vertices.
    out[0] = tl;
    out[1] = tr;
    out[2] = bl;
    out[3] = tr;
    out[4] = bl;
    out[5] = br;
}

// One walk over a text, drawing or only measuring: the same decoding, control codes, icons and advances.
class TextWalk {
public:
    // Half the screen size turns pixels into normalised units: on a 1920 x 1080 screen L_ is 1/960
    // and M_ is 1/540. The lower bound of 1 keeps a zero-sized screen from dividing by zero. An
    // atlas index outside 0 to 2 falls back to atlas 0. The walk keeps a reference to the
    // parameters, so they must outlive it.
    TextWalk(FontManager& manager, const TextLayoutParams& params, bool draw)
        : manager_(manager), params_(params), draw_(draw) {
        float w = 0;
        float h = 0;
        GetVirtualScreenSize(w, h);
        const int32_t halfW = std::max(1, PixelFromFloat(w) / 2);
        const int32_t halfH = std::max(1, PixelFromFloat(h) / 2);
        L_ = 1.0f / static_cast<float>(halfW);
        M_ = 1.0f / static_cast<float>(halfH);
        atlasIndex_ = params.atlasIndex >= 3 || params.atlasIndex < 0 ? 0 : params.atlasIndex;
        atlas_ = &manager.atlases[static_cast<std::size_t>(atlasIndex_)];
        memo_ = manager.columnMemo;
    }

    // To be checked before Run, because Derive divides by the cell width and height.
    bool AtlasBuilt() const { return !atlas_->cells.empty() && atlas_->cellWidth > 0 && atlas_->cellHeight > 0; }

    // Walks from (x, y); returns the rest after a line break with line-at-a-time, else null.
    const char* Run(const char* text, float x, float y);

    float x = 0;
    float y = 0;
    float widest = 0;
    Vertex2D* glyphVertices = nullptr;
    int32_t glyphVertexCount = 0;
    std::array<IconQuad, kMaxIconsPerCall> icons{};
    int32_t iconCount = 0;

private:
    void Derive();
    // A glyph or an icon at the pen; false when the text ends after it (maximum width).
    bool Place(char32_t code, gfx::Texture* icon);
    // Records the furthest the pen has been from the line start. Taking the maximum keeps the
    // widest of several lines, and a tab or jump backwards does not shrink it.
    void Note() { widest = std::max(widest, x - lineStart_); }
    Vertex2D* Reserve();

    FontManager& manager_;
    const TextLayoutParams& params_;
    bool draw_;
    int32_t atlasIndex_ = 0;
    GlyphAtlas* atlas_ = nullptr;
    // Normalised units per pixel, horizontal and vertical.
    float L_ = 0, M_ = 0;
    float lineStart_ = 0;
    // The column stored by \mx, relative to the line start so that it holds wherever the line
    // begins.
    float memo_ = 0;
    uint32_t color_ = 0;
    uint8_t outline_ = 0;
    // Set once the primitive buffer has refused vertices; the walk then goes on moving the pen but
    // asks for no more.
    bool refused_ = false;
    ButtonIconRequest request_;
    // Derived sizes.
    float quadW_ = 0, quadH_ = 0, pitch_ = 0, linePitch_ = 0, widthScale_ = 0, glyphScale_ = 0, slant_ = 0;
};

// Converts the pixel sizes of the parameters into normalised units once per walk. In proportional
// mode without the fit flag both glyph axes scale by glyphHeight / cellHeight, so the cell keeps
// its shape: a 40 x 40 cell at glyph height 20 and width 15 is drawn 20 pixels wide. Otherwise the
// quad is glyphWidth wide, 15 pixels here.
void TextWalk::Derive() {
    const TextLayoutParams& p = params_;
    const auto cellW = static_cast<float>(atlas_->cellWidth);
    const auto cellH = static_cast<float>(atlas_->cellHeight);
    const bool scaleByCell = p.proportional != 0 && manager_.fitFlag == 0;
    const float U = p.glyphHeight / cellH * L_;
    quadW_ = scaleByCell ? cellW * U : p.glyphWidth * L_;
    quadH_ = p.glyphHeight * M_ * (static_cast<float>(atlas_->lineHeight) / cellH);
    // In proportional mode the pitch is only the extra spacing added to each glyph's own advance;
    // in fixed-pitch mode it is the whole step, with glyphWidth standing in when no pitch is
    // given.
    pitch_ = (p.proportional != 0 ? p.proportionalSpacing : (p.charPitch > 0 ? p.charPitch : p.glyphWidth)) * L_;
    linePitch_ = p.linePitch != 0 ? p.linePitch * M_ : p.glyphHeight * M_;
    widthScale_ = p.glyphWidth / cellW * L_;
    glyphScale_ = scaleByCell ? U : widthScale_;
    slant_ = p.slantOn != 0 ? p.slantShear * L_ : 0.0f;
}

// Six more vertices for one quad. DrawWalk draws the whole count from the first pointer, so
// successive reservations of a walk have to lie next to each other; nothing else may take
// primitive vertices in between.
Vertex2D* TextWalk::Reserve() {
    if (refused_) return nullptr;
    Vertex2D* v = GetPrimitiveVertices(6);
    if (v == nullptr) {
        refused_ = true;
        return nullptr;
    }
    if (glyphVertices == nullptr) glyphVertices = v;
    glyphVertexCount += 6;
    return v;
}

bool TextWalk::Place(char32_t code, gfx::Texture* icon) {
    const TextLayoutParams& p = params_;
    const bool proportional = p.proportional != 0;
    GlyphCell* cell = manager_.FindGlyph(atlasIndex_, static_cast<uint32_t>(code));
    if (cell == nullptr) {
        // Measuring counts a missing glyph as one pitch in fixed-pitch mode.
        if (!draw_ && !proportional) {
            x += pitch_;
            Note();
        }
        return true;
    }
    bool last = false;
    // The limit is in normalised units and is tested before the glyph is placed. With a fixed
    // pitch of 0.025 and a limit of 0.11 the fifth glyph would end at 0.125, so an ellipsis takes
    // its place and the walk ends.
    if (p.maxWidth != 0 &&
        x + pitch_ + (proportional ? cell->advance * widthScale_ : 0.0f) - lineStart_ > p.maxWidth) {
        cell = manager_.FindGlyph(atlasIndex_, kEllipsis);
        last = true;
        // The ellipsis is a glyph of the atlas, so an icon that does not fit must not be drawn in
        // its place.
        icon = nullptr;
        if (cell == nullptr) return false;
    }
    if (draw_) {
        // Proportional glyphs start at their own left bearing; fixed-pitch glyphs have their ink
        // centred in the pitch. With a pitch of 24 pixels and scaled ink of 10, the glyph starts 7
        // pixels after the pen.
        const float gx = proportional ? x + cell->left * glyphScale_
                                      : x + pitch_ / 2 - cell->width * widthScale_ / 2;
        const float cellH = static_cast<float>(atlas_->cellHeight);
        // Puts every baseline at y plus the glyph height, whatever the glyph's own top is. With a
        // cell height of 40, a top of 32 and a glyph height of 20, the quad starts 4 pixels below
        // y and its baseline lies 16 further down, at 20.
        const float gy = y - (cell->top - cellH) * p.glyphHeight / cellH * M_;
        if (icon != nullptr) {
            // Icons beyond the limit are not drawn, but the pen still advances, so the text after
            // them keeps its place.
            if (iconCount < kMaxIconsPerCall) {
                IconQuad& quad = icons[static_cast<std::size_t>(iconCount++)];
                quad.image = icon;
                const float ow = p.glyphWidth * L_;
                const float oh = p.glyphHeight * M_;
                // The image reaches a fifth of the glyph size past each side: for a 20 pixel glyph
                // it is 28 pixels across, 4 more on every edge. White vertices leave the image's
                // colours as they are.
                WriteQuad(quad.vertices.data(), gx - 0.2f * ow, gy - 0.2f * oh, gx + 1.2f * ow, gy + 1.2f * oh, 0, 0,
                          1, 1, 0xFFFFFFFFu, slant_);
            }
        } else {
            if (outline_ != 0) {
                // The eight outline copies go in before the glyph itself so that its face is drawn
                // over them. An outlined glyph therefore takes up to 54 vertices instead of 6.
                for (const OutlineOffset& o : kOutlineOffsets) {
                    Vertex2D* v = Reserve();
                    if (v == nullptr) break;
                    const float ox = gx + o.dx * L_;
                    const float oy = gy + o.dy * M_;
                    WriteQuad(v, ox, oy, ox + quadW_, oy + quadH_, cell->u, cell->v, cell->u + cell->du,
                              cell->v + cell->dv, p.outlineColor, slant_);
                }
            }
            if (Vertex2D* v = Reserve()) {
                WriteQuad(v, gx, gy, gx + quadW_, gy + quadH_, cell->u, cell->v, cell->u + cell->du,
                          cell->v + cell->dv, color_, slant_);
            }
        }
    }
    x += pitch_;
    if (proportional) x += cell->advance * glyphScale_;
    Note();
    return !last;
}

// Each turn of the loop takes one item from the first source that has any: the pending first
// image, the key text, the second image, then the text itself. A two-button request thus comes out
// as icon, "+", icon before the next character is read. Colour and outline start from the
// parameters on every call, so a colour set by \c does not carry over to the next line when lines
// are walked one at a time.
const char* TextWalk::Run(const char* text, float startX, float startY) {
    Derive();
    x = startX;
    y = startY;
    lineStart_ = startX;
    color_ = params_.color;
    outline_ = params_.outline;
    const uint32_t startColor = params_.color;
    // The button of the last icon code; its key text is walked from the walk's own copy (request_.keyText).
    ButtonIconRequest& request = request_;
    request = ButtonIconRequest{};
    const char* p = text;
    const char* saved = nullptr;  // the text position while the key text is walked
    uint32_t savedColor = 0;
    uint8_t savedOutline = 0;
    const float tab1 = lineStart_ + static_cast<float>(params_.tabStop1) * L_;
    const float tab2 = lineStart_ + static_cast<float>(params_.tabStop2) * L_;
    for (;;) {
        char32_t code = 0;
        gfx::Texture* icon = nullptr;
        if (request.firstImage != nullptr) {
            // Taking the image out of the request keeps it from being placed again on the next
            // turn.
            icon = std::exchange(request.firstImage, nullptr);
            code = kIdeographicSpace;
        } else if (request.textFlag != 0) {
            request.textFlag = 0;
            // The text position, colour and outline are put aside while p runs through the key
            // text, which has its own colour and is always outlined.
            saved = p;
            savedColor = color_;
            savedOutline = outline_;
            p = request.keyText;
            color_ = kIconKeyTextColor;
            outline_ = 1;
            // The second image waits until saved is null again, that is until the key text has
            // been walked to its end.
            continue;
        } else if (saved == nullptr && request.secondImage != nullptr) {
            icon = std::exchange(request.secondImage, nullptr);
            code = kIdeographicSpace;
        } else {
            const int32_t length = utf8::DecodeTextChar(p, code);
            // The end of the string being walked: for the text itself the walk is over, for key
            // text it returns to the text.
            if (length == 0) {
                if (saved == nullptr) return nullptr;
                // The key text is done: back to the text.
                p = saved;
                saved = nullptr;
                request.keyText[0] = 0;
                color_ = savedColor;
                outline_ = savedOutline;
                continue;
            }
            p += length;
            // Cases that leave the switch by break without a line break go on to Place with code
            // still a backslash, so one backslash is drawn; "\\" skips its second one first.
            if (code == '\\') {
                const char next = *p;
                bool lineBreak = false;
                switch (next) {
                case '\\': ++p; break;
                case 'a': {
                    // Both digits are needed; a code cut by the end of the text ends the text.
                    if (p[1] == 0 || p[2] == 0) return nullptr;
                    const char d1 = p[1];
                    const char d2 = p[2];
                    // Past the letter and both digits.
                    p += 3;
                    int32_t n = d1 >= '0' && d1 <= '9' ? (d1 - '0') * 10 : -1;
                    if (d2 >= '0' && d2 <= '9') n += d2 - '0';
                    // Moves numbers from 46 up by one: "\a45" stays 45, while "\a47" becomes 48,
                    // the first of the fixed images. "\a46" becomes 47, which stands for nothing
                    // and shows nothing.
                    if (n >= 46) ++n;
                    request = ButtonIconRequest{};
                    // With no digit in either place n is -1, which as an unsigned number is above
                    // the last action, so the request stays empty.
                    ResolveButtonIcon(static_cast<uint32_t>(n), request);
                    continue;
                }
                case 'c': {
                    if (p[1] == 0) return nullptr;
                    const char k = p[1];
                    p += 2;
                    // Characters outside '1' to '?' bring back the colour the walk started with.
                    color_ = k >= '1' && k <= '?' ? kLayoutColors[static_cast<std::size_t>(k - '0')] : startColor;
                    continue;
                }
                case 't':
                    if (p[1] == '1' || p[1] == '2') {
                        // Tabs set the pen to an absolute stop, so they can also move it back.
                        // "\t" without a 1 or 2 uses the first stop.
                        x = p[1] == '1' ? tab1 : tab2;
                        p += 2;
                    } else {
                        x = tab1;
                        ++p;
                    }
                    Note();
                    continue;
                case 'm':
                case 'j':
                    ++p;
                    if (*p == 'x') {
                        ++p;
                        if (next == 'm') {
                            memo_ = x - lineStart_;
                            // Only drawing updates the shared memo. The measuring pass of an
                            // aligned text works on its own copy, and a later call can still jump
                            // with \jx to a column set by an earlier one.
                            if (draw_) manager_.columnMemo = memo_;
                        } else {
                            x = lineStart_ + memo_;
                            Note();
                        }
                        continue;
                    }
                    break;  // a backslash; the letter is dropped
                case 'n':
                    ++p;
                    lineBreak = true;
                    break;
                default: break;  // a backslash; the next character is drawn normally
                }
                if (lineBreak) {
                    // y moves before the return so that the caller of a line-at-a-time walk
                    // receives the position of the next line.
                    y += linePitch_;
                    if (params_.lineAtATime != 0) return ResumePoint(p, saved);
                    x = lineStart_;
                    continue;
                }
            } else if (code == '\n') {
                y += linePitch_;
                x = lineStart_;
                if (params_.lineAtATime != 0) return ResumePoint(p, saved);
                continue;
            } else if (code < 32) {
                // Other control characters are skipped without moving the pen.
                continue;
            }
        }
        if (!Place(code, icon)) return nullptr;
    }
}

// The glyphs go first, while the atlas texture and text shader set by LayoutText are still
// selected; the icons then change both.
void DrawWalk(const TextWalk& walk, const TextLayoutParams& params) {
    if (walk.glyphVertexCount > 0) {
        SetScreenFitMode(1);
        DrawVertices2D(kTopologyTriangles, walk.glyphVertices, walk.glyphVertexCount);
    }
    if (walk.iconCount == 0) return;
    KZT_GLib* glib = GetGLib();
    glib->SelectFragmentShader(9, params.blendPreset);
    for (int32_t i = 0; i < walk.iconCount; ++i) {
        const IconQuad& quad = walk.icons[static_cast<std::size_t>(i)];
        draw2d::BindTexture(quad.image);
        SetScreenFitMode(1);
        DrawVertices2D(kTopologyTriangles, quad.vertices.data(), 6);
    }
}

// A name cut to at most `limit` bytes, after a whole character.
void AppendName(char* out, std::size_t size, const char* name, std::size_t limit) {
    std::size_t length = 0;
    int32_t n = 0;
    // Stops at the terminator, at a malformed character or before the one that would pass the
    // limit: with a limit of 9, four three-byte characters are cut to three.
    while (name[length] != 0 && utf8::Utf8CharLength(name + length, 4, n) == 0 &&
           length + static_cast<std::size_t>(n) <= limit) {
        length += static_cast<std::size_t>(n);
    }
    // The buffer must already hold a terminated string; one byte of its room is kept for the new
    // terminator.
    const std::size_t used = std::strlen(out);
    const std::size_t room = size - 1 - used;
    std::memcpy(out + used, name, std::min(length, room));
    out[used + std::min(length, room)] = 0;
}

// Null when the family's images are not loaded or the index is outside the group. Run treats a
// null image as no icon at all, so not even a space is left for it.
gfx::Texture* HintImage(int family, int index) {
    TextureGroup* group = GetButtonHintGroup(family);
    if (group == nullptr || group->textures == nullptr || index < 0 || index >= group->count) return nullptr;
    return group->textures[index];
}

// Image indices for the numbers 48 to 54, looked up in the active family's own group: 48 is image
// 1 with family 0 and image 11 with the others.
constexpr std::array<int, 7> kFixedImagesKeyboard = {1, 0, 2, 3, 4, 5, 6};
constexpr std::array<int, 7> kFixedImagesPad = {11, 10, 12, 13, 14, 15, 16};
constexpr uint32_t kLastAction = 46;

}  // namespace

// Fills the request according to the active input family, so the same text shows other images or
// key names when the device changes. Numbers 0 to 46 are actions looked up in the bindings, 48 to
// 54 are fixed images, and the rest leave the request untouched. Apart from the key text of family
// 0 nothing is cleared here, so the caller passes a fresh request.
void ResolveButtonIcon(uint32_t n, ButtonIconRequest& request) {
    const int family = static_cast<int>(GetInputManager().activeFamily);
    if (n >= 48 && n <= 54) {
        const std::size_t i = n - 48;
        request.firstImage = HintImage(family, family == 0 ? kFixedImagesKeyboard[i] : kFixedImagesPad[i]);
        return;
    }
    if (n > kLastAction) return;
    const int action = static_cast<int>(n);
    switch (family) {
    case 0: {
        int32_t key = 0;
        int32_t modifier = 0;
        GetInputManager().GetKeyboardBinding(action, key, modifier);
        std::array<char, 64> name{};
        // AppendName looks for the end of what is already there, so the buffer has to start as an
        // empty string.
        std::memset(request.keyText, 0, sizeof request.keyText);
        AppendName(request.keyText, sizeof request.keyText, "[", 1);
        GetKeyboardDevice().GetKeyName(key, name);
        // Each name is cut to 9 bytes, so the longest result, bracket, name, " + ", name and
        // bracket, is 23 bytes plus the terminator. The key comes before its modifier, as in "[F1
        // + Ctrl]".
        AppendName(request.keyText, sizeof request.keyText, name.data(), 9);
        if (modifier != 0) {
            AppendName(request.keyText, sizeof request.keyText, " + ", 3);
            // Clears the first name so that none of it is left behind a shorter second one.
            name.fill(0);
            GetKeyboardDevice().GetKeyName(modifier, name);
            AppendName(request.keyText, sizeof request.keyText, name.data(), 9);
        }
        AppendName(request.keyText, sizeof request.keyText, "]", 1);
        request.textFlag = 1;
        return;
    }
    case 1:
    case 2: {
        int32_t first = 0;
        int32_t second = 0;
        if (family == 1) {
            GetInputManager().GetPadBindingPS4(action, first, second);
        } else {
            GetInputManager().GetPadBindingXInput(action, first, second);
        }
        auto icon = [&](int32_t mask) {
            const auto bits = static_cast<uint32_t>(mask);
            return HintImage(family, family == 1 ? ButtonHintIndexPS4(bits) : ButtonHintIndexXInput(bits));
        };
        request.firstImage = icon(first);
        if (second != 0) {
            request.secondImage = icon(second);
            // Two bytes, the plus sign and its terminator. Run shows this text between the two
            // images.
            std::memcpy(request.keyText, "+", 2);
            request.textFlag = 1;
        }
        return;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        std::array<int32_t, 8> origins{};
        const int count = GetSteamInputState().GetActionOrigins(action, origins);
        // The first origin is used, or 0 when the action has none.
        int32_t origin = count > 0 ? origins[0] : 0;
        if (family == 5) {
            for (int i = 0; i < std::min<int>(count, static_cast<int>(origins.size())); ++i) {
                // Family 5 prefers the first origin outside 58 to 78: from 60 and 12 it takes 12.
                // When all of them lie inside, the first one stays.
                if (origins[static_cast<std::size_t>(i)] < 58 || origins[static_cast<std::size_t>(i)] > 78) {
                    origin = origins[static_cast<std::size_t>(i)];
                    break;
                }
            }
        }
        const int index = family == 5   ? ButtonHintIndexSteamPlayStation(origin)
                          : family == 6 ? ButtonHintIndexSteamXbox(origin)
                                        : ButtonHintIndexSteam(origin);
        request.firstImage = HintImage(family, index);
        return;
    }
    default: request.firstImage = HintImage(family, 0); return;
    }
}

// Runs the walk from the origin without drawing; the result is the widest line in normalised
// units, or 0 without a text or a built atlas. With line-at-a-time only the first line is
// measured.
float MeasureLayoutWidth(FontManager& manager, const char* text, const TextLayoutParams& params) {
    if (text == nullptr) return 0;
    TextWalk walk(manager, params, false);
    if (!walk.AtlasBuilt()) return 0;
    walk.Run(text, 0, 0);
    return walk.widest;
}

// Returns where the next line starts when a line-at-a-time walk stops at a break, else null, so a
// caller can loop until null. A null text or an unbuilt atlas also gives null and leaves endX and
// nextY unwritten.
const char* LayoutText(FontManager& manager, float x, float y, const char* text, const TextLayoutParams& params,
                       float* endX, float* nextY) {
    if (text == nullptr) return nullptr;
    if (params.alignment != 0) {
        const float width = MeasureLayoutWidth(manager, text, params);
        // Alignment 1 centres and any other non-zero value right-aligns: a width of 0.4 moves x
        // back by 0.2 or 0.4. A text of several lines walked in one call moves as a block by its
        // widest line; its lines are not aligned one by one.
        x -= params.alignment == 1 ? width / 2 : width;
    }
    TextWalk walk(manager, params, true);
    if (!walk.AtlasBuilt()) return nullptr;
    const int32_t index = params.atlasIndex >= 3 || params.atlasIndex < 0 ? 0 : params.atlasIndex;
    GlyphAtlas& atlas = manager.atlases[static_cast<std::size_t>(index)];
    SetDepthMode2D(0, 6, 1);
    SetDepthCompare2D(6, 1);
    KZT_GLib* glib = GetGLib();
    glib->SelectVertexShader(0);
    glib->SelectFragmentShader(17, params.blendPreset);
    // The upload comes before the bind because the first upload is what makes the texture.
    UploadAtlasTexture(atlas.textures[0]);
    draw2d::BindTexture(atlas.textures[0].texture);
    const char* rest = walk.Run(text, x, y);
    DrawWalk(walk, params);
    if (endX != nullptr) *endX = walk.x;
    if (nextY != nullptr) *nextY = walk.y;
    return rest;
}
