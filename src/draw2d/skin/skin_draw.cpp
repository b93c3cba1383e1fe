/*
 * Interprets the skin's record tables and turns them into 2D draw calls. An element holds a kind
 * and an index. RunElementByKind looks up the record and either draws it or follows its
 * references, which lead back through RunElement or a part's element range. A DrawParam travels
 * down with position, colour and rectangle, and references hand on a changed copy of it. Nesting
 * depth, the remaining element budget and the stop flag live in the skin object, so all levels of
 * one draw share them. Image records end in DrawPartImage, which sends its vertices to the batch
 * through Submit.
 */
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_style.h"

#include <array>
#include <memory>

namespace {

using skinfmt::Read;

// Deeper than any layout nests; a reference cycle in the data stops here.
constexpr int kMaxNesting = 32;
// Elements one outermost draw may run. Parts that refer to each other more than once multiply at every level, so
// the nesting limit alone would let damaged data run for hours.
constexpr int32_t kDrawElementBudget = 1 << 14;
// Capacity of each buffer below. Image records that need more vertices take a heap block for that
// one draw.
constexpr int kScratchVertices = 64;

// These buffers are shared by all skins, so two threads must not draw at the same time. Nested
// elements cannot overwrite them in mid-use, because DrawPartImage runs no other element while it
// fills them.
std::array<Vertex2D, kScratchVertices> g_scratch;
std::array<Vertex2D, kScratchVertices> g_loop;
std::array<PolylinePoint, kScratchVertices> g_polyIn;
std::array<PolylinePoint, kScratchVertices> g_polyOut;

// Indexed by the two lowest bits of an image record's flag word: 0 gives 1, 1 gives 2, 2 gives 3
// and 3 gives 0.
constexpr std::array<int, 4> kSkinBlendCodes = {1, 2, 3, 0};

// Writes the vertices into the frame's batch and draws them; false when the batch refused them (the frame's
// vertices are used up). Without a batch (no device) nothing is drawn and nothing counts as refused.
bool SubmitSkinVertices(const Vertex2D* vertices, int count, int topology) {
    Vertex2D* out = GetPrimitiveVertices(count);
    if (out == nullptr) return !PrimitiveBatchReady();
    std::copy(vertices, vertices + count, out);
    DrawPrimitiveWithDepth(out, count, topology, 6, 1);
    return true;
}

// A line list along a closed loop of points.
int LoopAsLines(const Vertex2D* loop, int n, Vertex2D* out) {
    // The modulo closes the loop: with n = 4 the pairs are 0-1, 1-2, 2-3 and 3-0. The output needs
    // room for 2 * n vertices and must not overlap the input.
    for (int i = 0; i < n; ++i) {
        out[2 * i] = loop[i];
        out[2 * i + 1] = loop[(i + 1) % n];
    }
    return 2 * n;
}

}  // namespace

// ---- interpreter ------------------------------------------------------------------------------------------------

// One level of the interpreter. The outermost level starts a draw: the element budget is full again and a refusal
// of an earlier draw is forgotten.
class KZT_Skin::NestingGuard {
public:
    explicit NestingGuard(KZT_Skin& skin) : skin_(skin) {
        // The test sees the depth before the increment, so only a guard taken at depth 0 resets
        // the state. Guards further in use up what is left of the same budget.
        if (skin_.depth_++ == 0) {
            skin_.elementsLeft_ = kDrawElementBudget;
            skin_.drawStopped_ = false;
        }
    }
    ~NestingGuard() { --skin_.depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    KZT_Skin& skin_;
};

// Ask this after taking a guard. The outermost level then sees depth 1 and a fresh budget, and a
// level that reaches depth 32 is refused.
bool KZT_Skin::DrawGoesOn() const { return depth_ < kMaxNesting && elementsLeft_ > 0 && !drawStopped_; }

// A refused batch ends the whole draw, not just this shape: the flag makes DrawGoesOn false on
// every level until the next outermost guard clears it.
void KZT_Skin::Submit(const Vertex2D* vertices, int count, int topology) {
    if (!SubmitSkinVertices(vertices, count, topology)) drawStopped_ = true;
}

// All elements pass through here, and this is the one place that charges the budget. The guard has
// to come before the check, or a new outermost draw would be judged by the leftovers of the last
// one.
void KZT_Skin::RunElementByKind(int kind, uint32_t index, DrawParam* param, SkinCallbacks callbacks) {
    NestingGuard guard(*this);
    if (!DrawGoesOn()) return;
    --elementsLeft_;
    // Kinds 5 to 8 are quads and 9 to 12 polygons, with the same four variants in each group. Even
    // kinds carry a colour per point, and the last two of each group are textured. The coordinate
    // type follows from both: kind 7 gives 2 * 1 + 0 = 2, kind 8 gives 3, and kind 10 gives 0 + 1
    // = 1.
    if (kind >= 5 && kind <= 12) {
        const bool textured = kind == 7 || kind == 8 || kind == 11 || kind == 12;
        const bool perPoint = (kind % 2) == 0;
        DrawPartImage(kind, index, kind <= 8, textured, perPoint, 2 * (textured ? 1 : 0) + (perPoint ? 1 : 0),
                      param);
        return;
    }
    SkinRecord record = GetPart(kind, index);
    if (record == nullptr) return;
    switch (kind) {
    case skinfmt::kTableChip: DrawChip(record, param); break;
    case skinfmt::kTableText:
        if (!SkinHidden(record)) {
            ApplyTextRecordStyle(record, param);
            DrawTextPart(record, param, 0, 0, nullptr);
        }
        break;
    case skinfmt::kTableNumber:
        // A number record is drawn only when bit 0x40 of byte 20 is set. The value shown is the
        // signed 16-bit field at offset 24.
        if (!SkinHidden(record) && (record[20] & 0x40) != 0) {
            DrawNumberRecord(Read<int16_t>(record, 24), record, param);
        }
        break;
    case skinfmt::kTableSubPart:
    case skinfmt::kTableSubPartEx: DrawSubPart(record, 0, param, callbacks); break;
    case skinfmt::kTableFrameInstance: DrawImageElement(record, param, callbacks); break;
    // An element may point to another element, so chains and cycles are possible here; the nesting
    // guard ends them. Callbacks are not passed along.
    case skinfmt::kTableElements: RunElement(index, param, nullptr); break;
    case skinfmt::kTablePartGroup:
        if (index < static_cast<uint32_t>(partGroupCount_)) RunPart(record, param);
        break;
    case skinfmt::kTableProgramPart:
        if (index < static_cast<uint32_t>(programPartCount_)) RunProgramPart(record, param);
        break;
    case skinfmt::kTableNamedPart:
        if (index < static_cast<uint32_t>(namedPartCount_)) DrawNamedPart(record, param, callbacks);
        break;
    default: break;
    }
}

// An element takes 4 bytes: a 16-bit record index, then the kind as a signed byte at offset 2. An
// index past the end of the table draws nothing.
void KZT_Skin::RunElement(uint32_t n, DrawParam* param, SkinCallbacks callbacks) {
    if (n >= static_cast<uint32_t>(counts_[skinfmt::kTableElements])) return;
    const uint8_t* element = tables_[skinfmt::kTableElements] + 4 * n;
    RunElementByKind(static_cast<int8_t>(element[2]), Read<uint16_t>(element, 0), param, callbacks);
}

void KZT_Skin::RunRange(uint32_t first, uint32_t count, DrawParam* param) {
    // A range that runs past the table is dropped whole, not shortened: first 10 and count 5 in a
    // table of 12 draws nothing. Ranges read from records have 16-bit fields, so their sum cannot
    // wrap.
    if (first + count > static_cast<uint32_t>(counts_[skinfmt::kTableElements])) return;
    // Holding a level across the loop keeps the depth above 0 between elements. Without it, a
    // range run from outside would give each element a full budget and forget a refusal. It also
    // means that a part reached through an element uses two levels.
    NestingGuard guard(*this);
    for (uint32_t e = first; e < first + count && DrawGoesOn(); ++e) RunElement(e, param, nullptr);
}

// Runs a single element, counted from the part's first one. The upper limit is the end of the
// element table, not the part's own count.
void KZT_Skin::RunPartElement(SkinRecord part, int n, DrawParam* param) {
    if (part == nullptr || SkinHidden(part) || n < 0) return;
    RunElement(static_cast<uint32_t>(Read<uint16_t>(part, 4) + n), param, nullptr);
}

void KZT_Skin::RunPart(SkinRecord part, DrawParam* param) {
    if (part == nullptr || SkinHidden(part)) return;
    RunRange(Read<uint16_t>(part, 4), Read<uint16_t>(part, 6), param);
}

void KZT_Skin::DrawPartGroup(int n, DrawParam* param) {
    if (n >= 0 && n < partGroupCount_) RunPart(GetPart(skinfmt::kTablePartGroup, static_cast<uint32_t>(n)), param);
}

// FindByName's first argument picks what is searched: 0 here for part groups, 1 for program parts
// and 2 for named parts.
void KZT_Skin::RunPartByName(const char* name, DrawParam* param) { RunPart(FindByName(0, name), param); }

// Draws the optional frame first and the part's own elements after it. Unlike RunRange, it hands
// the callbacks on, so sub parts and frame instances inside can be replaced by the caller.
void KZT_Skin::DrawNamedPart(SkinRecord namedPart, DrawParam* param, SkinCallbacks callbacks) {
    if (namedPart == nullptr || SkinHidden(namedPart)) return;
    NestingGuard guard(*this);
    if (!DrawGoesOn()) return;
    // A negative index means the part has no frame. The frame is drawn before the element range is
    // checked, so a range that does not fit still leaves the frame visible.
    const int16_t frame = Read<int16_t>(namedPart, 8);
    if (frame >= 0) DrawFrame(GetPart(skinfmt::kTableFrame, static_cast<uint32_t>(frame)), param);
    const uint32_t first = Read<uint16_t>(namedPart, 4), count = Read<uint16_t>(namedPart, 6);
    if (first + count > static_cast<uint32_t>(counts_[skinfmt::kTableElements])) return;
    for (uint32_t e = first; e < first + count && DrawGoesOn(); ++e) RunElement(e, param, callbacks);
}

void KZT_Skin::DrawRow(int n, DrawParam* param, SkinCallbacks callbacks) {
    DrawNamedPart(GetNamedRow(n), param, callbacks);
}

void KZT_Skin::DrawPartByName(const char* name, DrawParam* param, SkinCallbacks callbacks) {
    DrawNamedPart(FindByName(2, name), param, callbacks);
}

// Program parts keep their element range at the same offsets as part groups, plus a program id at
// offset 8. An id beyond the known programs draws nothing, while a known id without a program
// falls back to running the elements.
void KZT_Skin::RunProgramPart(SkinRecord part, DrawParam* param) {
    if (part == nullptr || SkinHidden(part)) return;
    const uint16_t id = Read<uint16_t>(part, 8);
    if (id >= kSkinProgramCount) return;
    // Keeps everything the program draws through this skin inside one draw, with one budget and
    // one stop flag.
    NestingGuard guard(*this);
    if (!DrawGoesOn()) return;
    if (SkinProgram program = GetSkinProgram(id); program != nullptr) {
        program(*this, part, param);
    } else {
        RunPart(part, param);
    }
}

void KZT_Skin::DrawProgramRow(int n, DrawParam* param) {
    if (n >= 0 && n < programPartCount_) {
        RunProgramPart(GetPart(skinfmt::kTableProgramPart, static_cast<uint32_t>(n)), param);
    }
}

void KZT_Skin::DrawPartByProgram(SkinRecord programPart, DrawParam* param) { RunProgramPart(programPart, param); }

void KZT_Skin::DrawProgramByName(const char* name, DrawParam* param) { RunProgramPart(FindByName(1, name), param); }

// ---- positioned references --------------------------------------------------------------------------------------

namespace {

// The DrawParam of a positioned reference: a copy of the caller's, moved by the record's offset unless the caller
// placed it already (flag 0x10, consumed here).
DrawParam DeriveParam(SkinRecord record, DrawParam* param) {
    DrawParam derived;
    InitDrawParamAlt(&derived);
    // Offsets add up over nested references: a caller at x = 100, a reference at 8 and one inside
    // it at 5 end at 113. With the placed flag set on the first, its 8 is skipped and the result
    // is 105.
    const float rx = Read<float>(record, 4), ry = Read<float>(record, 8);
    if (param == nullptr) {
        derived.x = rx;
        derived.y = ry;
        derived.flags = 0;
        return derived;
    }
    derived = *param;
    if ((param->flags & drawflag::kPlaced) != 0) {
        // The flag is cleared in the caller's own param too, so it covers one reference only. The
        // next one drawn with the same param is moved by its record's offset again.
        param->flags &= ~drawflag::kPlaced;
        derived.flags &= ~drawflag::kPlaced;
    } else {
        derived.x = param->x + rx;
        derived.y = param->y + ry;
    }
    return derived;
}

}  // namespace

// Draws what the reference points to, n records after the one it names, so a caller can choose
// among neighbouring records. A hidden reference returns before DeriveParam and so leaves the
// placed flag for the next one.
void KZT_Skin::DrawSubPart(SkinRecord subPart, int n, DrawParam* param, SkinCallbacks callbacks) {
    if (subPart == nullptr || SkinHidden(subPart)) return;
    DrawParam derived = DeriveParam(subPart, param);
    const uint8_t callback = subPart[15];
    // Callback number 0 means none. A callback that is found replaces the target and gets the
    // param already moved into position; if none is found, the target is drawn as usual, without
    // callbacks.
    if (const SkinCallback draw = callback != 0 ? callbacks.At(callback) : nullptr; draw != nullptr) {
        draw(subPart, &derived);
        return;
    }
    RunElementByKind(subPart[14], static_cast<uint32_t>(Read<uint16_t>(subPart, 12) + n), &derived, nullptr);
}

// Here n picks one element inside the target group, whereas in DrawSubPart it shifts the target
// record itself. References to other kinds draw nothing.
void KZT_Skin::DrawSubPartIndexed(SkinRecord subPart, int n, DrawParam* param) {
    if (subPart == nullptr || SkinHidden(subPart) || subPart[14] != skinfmt::kTablePartGroup) return;
    DrawParam derived = DeriveParam(subPart, param);
    RunPartElement(GetSubPartTarget(subPart), n, &derived);
}

void KZT_Skin::DrawImageSubPart(int n, SkinRecord part, int m, DrawParam* param) {
    DrawSubPart(FindSubPart(part, skinfmt::kTablePartGroup, m), n, param, nullptr);
}

void KZT_Skin::DrawSubPart21(int n, SkinRecord part, int m, DrawParam* param) {
    DrawSubPart(FindSubPart(part, skinfmt::kTableProgramPart, m), n, param, nullptr);
}

// Lends the data to the target for this one call: the param copied for the reference carries the
// pointer, and the caller's own pointer is put back afterwards. Without a param there is nothing
// to carry it, so the part is drawn without the data.
void KZT_Skin::DrawSubPart21WithData(void* data, int n, SkinRecord part, int m, DrawParam* param) {
    if (param == nullptr) {
        DrawSubPart21(n, part, m, param);
        return;
    }
    void* saved = param->userData;
    param->userData = data;
    DrawSubPart21(n, part, m, param);
    param->userData = saved;
}

// Draws a named part inside the rectangle stored in this record. The rectangle travels in the
// param and takes the place of the frame's own in DrawFrame. The record has no offset to add, so x
// and y stay the caller's and the placed flag is merely cleared.
void KZT_Skin::DrawImageElement(SkinRecord frameInstance, DrawParam* param, SkinCallbacks callbacks) {
    if (frameInstance == nullptr || SkinHidden(frameInstance)) return;
    DrawParam derived;
    InitDrawParamAlt(&derived);
    if (param != nullptr) {
        param->flags &= ~drawflag::kPlaced;
        derived = *param;
    }
    derived.flags |= drawflag::kRect;
    derived.x0 = Read<float>(frameInstance, 4);
    derived.y0 = Read<float>(frameInstance, 8);
    derived.x1 = Read<float>(frameInstance, 12);
    derived.y1 = Read<float>(frameInstance, 16);
    const uint16_t callback = Read<uint16_t>(frameInstance, 22);
    if (const SkinCallback draw = callback != 0 ? callbacks.At(callback) : nullptr; draw != nullptr) {
        draw(frameInstance, &derived);
        return;
    }
    RunElementByKind(skinfmt::kTableNamedPart, Read<uint16_t>(frameInstance, 20), &derived, callbacks);
}

// ---- frames -----------------------------------------------------------------------------------------------------

void KZT_Skin::DrawFrame(SkinRecord frame, const DrawParam* param) {
    if (frame == nullptr) return;
    DrawParam base;
    InitDrawParamAlt(&base);
    base.x0 = Read<float>(frame, 0);
    base.y0 = Read<float>(frame, 4);
    base.x1 = Read<float>(frame, 8);
    base.y1 = Read<float>(frame, 12);
    float fx = 0, fy = 0;
    if (param != nullptr) {
        fx = param->x;
        fy = param->y;
        base.brightness = param->brightness;
        base.alpha = param->alpha;
        base.colorOverride = param->colorOverride;
        base.userData = param->userData;
        if ((param->flags & drawflag::kRect) != 0) {
            base.x0 = param->x0;
            base.y0 = param->y0;
            base.x1 = param->x1;
            base.y1 = param->y1;
        }
        base.flags = param->flags | 0x3;
    } else {
        base.flags = 0x3;
    }
    struct Slice {
        uint32_t range;  // byte offset of {first, count}
        float x, y;      // 0 the origin, 1 x0/y0, 2 x1/y1
        int ax, ay;
        uint32_t anchor;
    };
    // Centre, top, bottom, left, right, then the four corners.
    static constexpr std::array<Slice, 9> kSlices = {{{32, 0, 0, 0, 0, 0xc},
                                                      {20, 0, 0, 0, 1, 0x4},
                                                      {44, 0, 0, 0, 2, 0x4},
                                                      {28, 0, 0, 1, 0, 0x8},
                                                      {36, 0, 0, 2, 0, 0x8},
                                                      {16, 0, 0, 1, 1, 0},
                                                      {24, 0, 0, 2, 1, 0},
                                                      {40, 0, 0, 1, 2, 0},
                                                      {48, 0, 0, 2, 2, 0}}};
    // Each slice picks its position from these by ax and ay. With the rectangle 10, 20 to 110, 60
    // and the caller at 5, 0, the last corner (2, 2) lands at 115, 60 and the centre (0, 0) at 5,
    // 0.
    const std::array<float, 3> xs = {0.0f, base.x0, base.x1};
    const std::array<float, 3> ys = {0.0f, base.y0, base.y1};
    const uint32_t elementCount = static_cast<uint32_t>(counts_[skinfmt::kTableElements]);
    for (const Slice& slice : kSlices) {
        const uint32_t first = Read<uint16_t>(frame, slice.range), count = Read<uint16_t>(frame, slice.range + 2);
        // Only this slice is skipped when its range does not fit the element table; the others are
        // still drawn.
        if (first + count > elementCount) continue;
        for (uint32_t e = first; e < first + count; ++e) {
            // Each element needs its own copy, because a positioned reference clears the placed
            // flag in the param it receives. With a shared param, the second element of a slice
            // would be moved by its own offset.
            DrawParam p = base;
            p.x = xs[static_cast<std::size_t>(slice.ax)] + fx;
            p.y = ys[static_cast<std::size_t>(slice.ay)] + fy;
            // The caller's two 0xc bits are removed first so that they cannot leak into a slice.
            // The centre then gets both, the edges one each and the corners none.
            p.flags = (base.flags & ~0xcu) | slice.anchor | drawflag::kPlaced;
            RunElement(e, &p, nullptr);
        }
    }
}

// ---- chips ------------------------------------------------------------------------------------------------------

void KZT_Skin::DrawChip(SkinRecord chip, const DrawParam* param) {
    if (SkinHidden(chip)) return;
    const uint16_t id = Read<uint16_t>(chip, 8);
    if (id == 0) {
        // The chip callback table has one entry, which nothing fills.
        ResetShadersIfChanged(0, 0);
        return;
    }
    // A chip with a non-zero id shows a message saying that its drawing program id is invalid, at
    // the chip's point moved by the caller's position.
    ResetShadersIfChanged(1, 0);
    KZT_GLib* glib = GetGLib();
    glib->SelectVertexShader(0, nullptr);
    glib->SelectFragmentShader(2, 1, nullptr);
    SkinRecord point = GetPart(skinfmt::kTablePointA, Read<uint16_t>(chip, 4));
    if (point == nullptr) return;
    const float x = Read<float>(point, 0) + (param != nullptr ? param->x : 0.0f);
    const float y = Read<float>(point, 4) + (param != nullptr ? param->y : 0.0f);
    DrawTextCentered("チップ描画プログラムＩＤ無効", x, y, 0.0f, 0);
}

// ---- images -----------------------------------------------------------------------------------------------------

void KZT_Skin::DrawPartImage(int kind, uint32_t index, bool quad, bool textured, bool perPointColor, int coordType,
                             DrawParam* param) {
    ResetShadersIfChanged(0, 0);
    SkinRecord record = GetPart(kind, index);
    if (record == nullptr || SkinHidden(record)) return;
    const bool overrideTexture = param != nullptr && param->overrideGroup != nullptr;
    // An override texture makes even a plain kind textured. The coordinate type was fixed from the
    // kind before this, so the points are still read in the record's own layout.
    textured = textured || overrideTexture;
    const uint32_t first = Read<uint16_t>(record, 4);
    const uint32_t count = Read<uint16_t>(record, 6);
    const uint16_t bits = Read<uint16_t>(record, 8);
    // Byte 10 packs the sheet in its low half and the texture in its high half: 0x31 means sheet
    // 1, texture 3. A sheet number of 2 or more falls back to sheet 0, and a texture the sheet
    // does not have falls back to 0.
    const int sheetIndex = (record[10] & 0xf) >= 2 ? 0 : (record[10] & 0xf);
    TextureGroup* sheet = sheets[static_cast<std::size_t>(sheetIndex)];
    int texture = record[10] >> 4;
    if (sheet == nullptr || texture >= sheet->count) texture = 0;
    const int bindByte = record[11];
    uint32_t outline = Read<uint32_t>(record, 12);
    // The inset is stored in 640ths: 6.4 becomes 0.01. Without bit 0x20 it is 0 and the outline
    // runs exactly along the edge.
    const float w = (bits & 0x20) != 0 ? Read<float>(record, 16) / 640.0f : 0.0f;
    uint32_t fill = perPointColor ? 0 : Read<uint32_t>(record, 20);
    DrawParam::ModulateColor(outline, param);
    DrawParam::ModulateColor(fill, param);
    const int preset = kSkinBlendCodes[bits & 3];

    SetVirtualScreen(6);
    int32_t texWidth = 1, texHeight = 1;
    // With the keep-state flag, the caller has already chosen shaders and texture, as
    // DrawTexturedElement expects, and they are left alone here.
    if (param == nullptr || (param->flags & drawflag::kKeepState) == 0) {
        KZT_GLib* glib = GetGLib();
        glib->SelectVertexShader(0, nullptr);
        if (textured) {
            if (overrideTexture) {
                SetTexture2D(param->overrideGroup, param->overrideIndex);
            } else if (sheet != nullptr) {
                SetTexture2D(sheet, texture);
            }
            (void)bindByte;
        }
        glib->SelectFragmentShader(textured ? 2 : 0, preset, nullptr);
    }
    if (textured && sheet != nullptr) TextureGroup::GetSize(sheet, texture, texWidth, texHeight);
    // The size divides the texture coordinates in the vertex lambda, so it must not be 0, even for
    // untextured shapes.
    if (texWidth <= 0) texWidth = 1;
    if (texHeight <= 0) texHeight = 1;

    // The points: from the user data (flag 0x8000) or the table of the coordinate type.
    const uint8_t* run = nullptr;
    const int pointTable = coordType;
    if (param != nullptr && (param->flags & drawflag::kUserPoints) != 0) {
        // The caller's buffer must use the layout of this coordinate type and hold every point the
        // shape reads. Its length is not known here, so the range check below covers only the
        // table.
        run = static_cast<const uint8_t*>(param->userData);
    } else {
        if (first + count > static_cast<uint32_t>(counts_[pointTable])) return;
        run = tables_[pointTable] + first * skinfmt::kRecordSize[pointTable];
    }
    if (run == nullptr) return;
    // All four readers look at the same bytes, each with its own record layout. The coordinate
    // type selects the one that fits.
    KZS_CoordTypeA a(run);
    KZS_CoordTypeB b(run);
    KZS_CoordTypeC c(run);
    KZS_CoordTypeD d(run);
    const std::array<const KZS_CoordTypeA*, 4> types = {&a, &b, &c, &d};
    const KZS_CoordTypeA& points = *types[static_cast<std::size_t>(coordType)];
    const float px = param != nullptr ? param->x : 0.0f, py = param != nullptr ? param->y : 0.0f;
    auto vertex = [&](const SkinPoint& p) {
        return Vertex2D{p.x + px, p.y + py, 0.0f, 0.0f, perPointColor ? p.color : fill,
                        p.u / static_cast<float>(texWidth), p.v / static_cast<float>(texHeight)};
    };
    const bool outlineOnly = (bits & 0x8) != 0;

    if (quad) {
        std::array<SkinPoint, 4> corners{};
        // Corners are kept in strip order: top left, top right, bottom left, bottom right. Records
        // with point colours store all four; the others store two opposite corners, so 10, 20 and
        // 50, 40 give 10, 20 / 50, 20 / 10, 40 / 50, 40. Too few points draw nothing.
        if (perPointColor) {
            if (count < 4) return;
            for (int i = 0; i < 4; ++i) points.GetPoint(i, corners[static_cast<std::size_t>(i)]);
        } else {
            if (count < 2) return;
            SkinPoint tl, br;
            points.GetPoint(0, tl);
            points.GetPoint(1, br);
            corners[0] = tl;
            corners[1] = SkinPoint{br.x, tl.y, 0, br.u, tl.v};
            corners[2] = SkinPoint{tl.x, br.y, 0, tl.u, br.v};
            corners[3] = br;
        }
        for (SkinPoint& p : corners) DrawParam::ModulateColor(p.color, param);
        // Stretches the whole override image over the quad. The vertex lambda divides by the same
        // size, so the result is exactly 0 to 1 whatever size the sheet's texture has.
        if (overrideTexture) {
            corners[0].u = corners[2].u = 0.0f;
            corners[1].u = corners[3].u = static_cast<float>(texWidth);
            corners[0].v = corners[1].v = 0.0f;
            corners[2].v = corners[3].v = static_cast<float>(texHeight);
        }
        // The caller's rectangle replaces the stored corners, one axis at a time. The position is
        // still added afterwards, so x0 = 10 with x = 5 ends at 15.
        if (param != nullptr && (param->flags & drawflag::kRectX) != 0) {
            corners[0].x = corners[2].x = param->x0;
            corners[1].x = corners[3].x = param->x1;
        }
        if (param != nullptr && (param->flags & drawflag::kRectY) != 0) {
            corners[0].y = corners[1].y = param->y0;
            corners[2].y = corners[3].y = param->y1;
        }
        std::array<Vertex2D, 4> strip{};
        for (int i = 0; i < 4; ++i) strip[static_cast<std::size_t>(i)] = vertex(corners[static_cast<std::size_t>(i)]);
        // Loop order TL, TR, BR, BL.
        const std::array<Vertex2D, 4> loop = {strip[0], strip[1], strip[3], strip[2]};
        if (outlineOnly) {
            std::array<Vertex2D, 8> lines{};
            LoopAsLines(loop.data(), 4, lines.data());
            Submit(lines.data(), 8, kTopologyLines);
            return;
        }
        Submit(strip.data(), 4, kTopologyTriangleStrip);
        if ((bits & 0x10) != 0) {
            SetDepthMode2D(0, 6, 1);
            // The outline has a plain colour, so the textured fragment shader of the fill has to
            // be replaced first.
            GetGLib()->SelectFragmentShader(0, preset, nullptr);
            std::array<Vertex2D, 4> inset = loop;
            // The vertical inset is 16/9 of the horizontal one: w = 0.01 gives about 0.0178. The
            // moves follow the loop order and pull each corner towards the middle, provided the
            // first corner has the smaller x and y.
            const float v = w * 1.7777778f;
            const std::array<std::array<float, 2>, 4> moves = {{{w, v}, {-w, v}, {-w, -v}, {w, -v}}};
            for (std::size_t i = 0; i < 4; ++i) {
                inset[i].x += moves[i][0];
                inset[i].y += moves[i][1];
                inset[i].color = outline;
            }
            std::array<Vertex2D, 8> lines{};
            LoopAsLines(inset.data(), 4, lines.data());
            Submit(lines.data(), 8, kTopologyLines);
        }
        return;
    }

    // Polygons.
    const int n = static_cast<int>(count);
    if (n < 2) return;
    // Lines need two vertices per segment, and a fan needs one extra to close. An outline of 40
    // points asks for 80 and so goes to the heap.
    const int needed = outlineOnly ? 2 * n : n + 1;
    std::unique_ptr<Vertex2D[]> heap;
    Vertex2D* verts = g_scratch.data();
    if (needed > kScratchVertices) {
        heap = std::make_unique<Vertex2D[]>(static_cast<std::size_t>(needed));
        verts = heap.get();
    }
    auto pointVertex = [&](int i) {
        SkinPoint p;
        points.GetPoint(i, p);
        DrawParam::ModulateColor(p.color, param);
        return vertex(p);
    };
    if (outlineOnly) {
        // The line runs through all points, including the first, and stays open: 5 points give 4
        // segments and 8 vertices.
        for (int i = 0; i + 1 < n; ++i) {
            verts[2 * i] = pointVertex(i);
            verts[2 * i + 1] = pointVertex(i + 1);
        }
        Submit(verts, 2 * n - 2, kTopologyLines);
        return;
    }
    for (int i = 0; i < n; ++i) verts[i] = pointVertex(i);
    // Point 0 is the centre of the fan and the rest form the rim. Repeating point 1 closes it: 5
    // points become 6 vertices and 4 triangles.
    verts[n] = verts[1];
    Submit(verts, n + 1, kTopologyTriangleFan);
    if ((bits & 0x10) == 0 || n < 3) return;
    SetDepthMode2D(0, 6, 1);
    GetGLib()->SelectFragmentShader(0, preset, nullptr);
    // The perimeter: points 1 .. n - 1 and back to 1, the centre left out.
    const int perimeter = n - 1;
    std::unique_ptr<Vertex2D[]> heapLines;
    // This may be the buffer that still holds the fan. Reusing it works because Submit is done
    // with those vertices and the loop below copies the rim out before LoopAsLines writes here.
    Vertex2D* lines = g_scratch.data();
    if (2 * perimeter > kScratchVertices) {
        heapLines = std::make_unique<Vertex2D[]>(static_cast<std::size_t>(2 * perimeter));
        lines = heapLines.get();
    }
    std::unique_ptr<Vertex2D[]> heapLoop;
    Vertex2D* loop = g_loop.data();
    if (perimeter > kScratchVertices) {
        heapLoop = std::make_unique<Vertex2D[]>(static_cast<std::size_t>(perimeter));
        loop = heapLoop.get();
    }
    for (int i = 0; i < perimeter; ++i) {
        loop[i] = verts[i + 1];
        loop[i].color = outline;
    }
    // The rim is passed on with its first point repeated, so that the closing corner is offset
    // like the others; the copy back drops that extra point. A rim of more than 63 points does not
    // fit the buffers and keeps its outline on the edge. The factor 0.5625 is 9/16, the inverse of
    // the ratio used for quads.
    if ((bits & 0x20) != 0 && w != 0.0f && perimeter + 1 <= kScratchVertices) {
        for (int i = 0; i <= perimeter; ++i) {
            const Vertex2D& src = loop[i % perimeter];
            g_polyIn[static_cast<std::size_t>(i)] = PolylinePoint{src.x, src.y, 0, 0};
        }
        OffsetPolyline(g_polyOut.data(), g_polyIn.data(), perimeter + 1, w, 0.5625f);
        for (int i = 0; i < perimeter; ++i) {
            loop[i].x = g_polyOut[static_cast<std::size_t>(i)].x;
            loop[i].y = g_polyOut[static_cast<std::size_t>(i)].y;
        }
    }
    LoopAsLines(loop, perimeter, lines);
    Submit(lines, 2 * perimeter, kTopologyLines);
}

// Draws a textured, single-colour image record (kind 7 or 11) with the shaders the caller has
// already selected. It goes straight to DrawPartImage, so it takes no nesting level and uses no
// budget.
void KZT_Skin::DrawTexturedElement(SkinRecord image, int kind, DrawParam* param, bool bind, TextureGroup* group,
                                   int textureIndex, int /*bindByte*/) {
    if (image == nullptr || param == nullptr || (kind != 7 && kind != 11) || tables_[kind] == nullptr) return;
    if (bind && group != nullptr) SetTexture2D(group, textureIndex);
    // The index is worked out from the record's address, so the record must lie inside this skin's
    // own table of that kind; a copy elsewhere would give a meaningless index.
    const auto offset = static_cast<std::size_t>(image - tables_[kind]);
    const uint32_t saved = param->flags;
    param->flags |= drawflag::kKeepState;
    DrawPartImage(kind, static_cast<uint32_t>(offset / skinfmt::kRecordSize[kind]), kind == 7, true, false, 2, param);
    // Restores all the flags, so a keep-state bit the caller had set itself survives.
    param->flags = saved;
}
