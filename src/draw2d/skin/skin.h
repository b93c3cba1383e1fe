// Skins: every window of the game is laid out by data. A skin is a layout block of record tables (points, images,
// chips, text and number slots, sub-parts, frames, parts) and a style block (colours, fonts), one pair per language,
// with two texture sheets. Windows find a part by name or number, find the sub-part they need inside it and draw it
// with a DrawParam; the element interpreter draws images itself and hands texts, numbers and draw programs on.
//
// Records are returned as pointers into the layout block, valid until the next load. Every table's record count is
// taken from its extent when the block is bound, so an index past a table gives null and draws nothing.
#pragma once
#include "draw2d/skin/draw_param.h"
#include "draw2d/pixel_cast.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/texture_group.h"
#include "base/kzt_object.h"
#include "base/string_hash_table.h"
#include "base/sys_text_dictionary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

struct Vertex2D;

using SkinRecord = const uint8_t*;

// Flag byte mask 2: the record is neither drawn nor run.
inline bool SkinHidden(SkinRecord record) { return (record[0] & skinfmt::kHidden) != 0; }

// A window's callback for a sub-part or frame instance; it replaces the record's own drawing.
using SkinCallback = void (*)(SkinRecord record, DrawParam* param);

// A window's callback table with its length. The skin file names a record's callback by number (a byte or a 16-bit
// field), so a number past the table's end must find no callback rather than read past it: the table carries its
// size and every lookup goes through `At`. Built from a callback array (its length taken from the type), a span, or
// nullptr for none.
class SkinCallbacks {
public:
    constexpr SkinCallbacks() = default;
    constexpr SkinCallbacks(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no table"
    template <std::size_t N>
    constexpr SkinCallbacks(const SkinCallback (&table)[N]) : data_(table), size_(N) {}  // NOLINT
    template <std::size_t N>
    constexpr SkinCallbacks(const std::array<SkinCallback, N>& table) : data_(table.data()), size_(N) {}  // NOLINT
    constexpr SkinCallbacks(std::span<const SkinCallback> table)  // NOLINT
        : data_(table.data()), size_(table.size()) {}

    // The callback numbered `n`, or null past the table's end.
    constexpr SkinCallback At(std::size_t n) const { return n < size_ ? data_[n] : nullptr; }
    constexpr SkinCallback operator[](std::size_t n) const { return At(n); }
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr explicit operator bool() const { return size_ != 0; }
    friend constexpr bool operator==(SkinCallbacks table, std::nullptr_t) { return table.empty(); }

private:
    const SkinCallback* data_ = nullptr;
    std::size_t size_ = 0;
};

// Point runs of the four coordinate types: A {x, y}, B {x, y, colour}, C {x, y, u, v}, D {x, y, colour, u, v}.
struct SkinPoint {
    float x = 0, y = 0;
    uint32_t color = 0;
    float u = 0, v = 0;
};
class KZS_CoordTypeA {
public:
    explicit KZS_CoordTypeA(const uint8_t* run = nullptr) : run_(run) {}
    virtual ~KZS_CoordTypeA() = default;
    virtual void GetPoint(int n, SkinPoint& out) const;
    void SetRun(const uint8_t* run) { run_ = run; }

protected:
    const uint8_t* run_;
};
class KZS_CoordTypeB : public KZS_CoordTypeA {
public:
    using KZS_CoordTypeA::KZS_CoordTypeA;
    void GetPoint(int n, SkinPoint& out) const override;
};
class KZS_CoordTypeC : public KZS_CoordTypeA {
public:
    using KZS_CoordTypeA::KZS_CoordTypeA;
    void GetPoint(int n, SkinPoint& out) const override;
};
class KZS_CoordTypeD : public KZS_CoordTypeB {
public:
    using KZS_CoordTypeB::KZS_CoordTypeB;
    void GetPoint(int n, SkinPoint& out) const override;
};

class KZT_Skin : public KZT_Object {
public:
    KZT_Skin();
    ~KZT_Skin() override;

    // ---- binding (the manager calls these in order) ----
    // False, and the skin left unbound, when the header, the table offsets, the dictionary tables or the text pool
    // do not fit the block, or the design width is not positive.
    bool BindLayout(const uint8_t* block, uint32_t size);
    bool BuildNameDictionaries();
    void BuildPointerTables();
    // False, and the skin unbound, when the font table or the part counts do not fit.
    bool BindStyleSettings(const uint8_t* block, uint32_t size);
    // Forgets both blocks and everything derived from them.
    void Unbind();
    bool IsBound() const { return layout_ != nullptr && style_ != nullptr; }
    void GetScreenSize(int32_t& width, int32_t& height) const;

    float skinScale = 1.0f;
    int32_t textColumn = 0;
    std::array<TextureGroup*, 2> sheets{};
    SysTextDictionary widthDictionary;
    std::array<float, 64> slotWidths{};

    // ---- records and lookups ----
    // Record `index` of the table of a kind (0..23); null for another kind or an index past the table.
    SkinRecord GetPart(int kind, uint32_t index) const;
    int32_t TableCount(int table) const { return table >= 0 && table < skinfmt::kTableCount ? counts_[table] : 0; }
    int32_t PartGroupCount() const { return partGroupCount_; }
    int32_t ProgramPartCount() const { return programPartCount_; }
    int32_t NamedPartCount() const { return namedPartCount_; }
    SkinRecord GetNamedRow(int n) const;
    SkinRecord GetRowRecord(int n) const;
    const uint32_t* GetColor(int n) const;
    uint32_t ColorAt(int n) const;
    SkinRecord GetSubPartTarget(SkinRecord subPart) const;
    SkinRecord GetSubPartTargetAt(SkinRecord subPart, int n) const;
    SkinRecord FindSubPart(SkinRecord part, int type, int m, int32_t* index = nullptr) const;
    SkinRecord FindSubPartAny(SkinRecord part, int type, int m, int32_t* index = nullptr) const;
    SkinRecord FindElementRecord(SkinRecord part, int kind, int m, int32_t* index = nullptr) const;
    SkinRecord FindElementRecordAlt(SkinRecord part, int kind, int m, int32_t* index = nullptr) const;
    SkinRecord GetElementTarget(SkinRecord part, int n, int32_t* kind) const;
    SkinRecord GetElementRecord(SkinRecord part, int n, int32_t* kind) const;
    SkinRecord FindTextInGroup(SkinRecord part, int a, int type, int m, float* x, float* y) const;
    SkinRecord FindTextInGroupByName(const char* name, int a, int type, int m, float* x, float* y) const;
    float GetTextHeightByName(const char* name, int a, int b, int c) const;
    SkinRecord GetTextRecordByName(const char* name, int n, uint32_t* color, uint8_t* palette) const;
    void GetTextSubPartColor(SkinRecord subPart, uint32_t* color, uint8_t* palette, int n) const;
    void GetPartBounds(SkinRecord part, int kind, float& minX, float& minY, float& maxX, float& maxY) const;
    void ApplyTextRecordColor(SkinRecord subPart, DrawParam* param) const;
    // Dictionary 0 part groups, 1 program parts, 2 named parts.
    SkinRecord FindByName(int dictionary, const char* name, int32_t* index = nullptr) const;
    // The record index at position j of dictionary d's index list (table 24 + d); -1 past the list.
    int32_t NameRecordIndex(int dictionary, int j) const;
    int32_t NameCount(int dictionary) const { return nameCounts_[static_cast<std::size_t>(dictionary)]; }
    // Key j of a dictionary, in table order.
    const char* NameKey(int dictionary, int j) const;
    // Font record n (16 bytes), null past the table.
    SkinRecord GetFont(int n) const;
    // The font record a text slot (byte 38 bits 0-3) or a number slot (byte 18) names; null past the table.
    SkinRecord TextSlotFont(SkinRecord text) const;
    SkinRecord NumberSlotFont(SkinRecord number) const;
    float SlantAngle() const;
    // The string of a text slot in a column, null when it does not end inside the pool.
    const char* TextSlotString(SkinRecord text, int column) const;
    const uint8_t* StyleBlock() const { return style_; }
    // Style word 32 as the skin keeps it (divided by 640), and the table that follows the font records: kept with
    // the skin for its users, not read by it. 0 and null while no style block is bound.
    float StyleScaledWord() const;
    const uint8_t* StyleTableAfterFonts() const;
    const uint8_t* LayoutBlock() const { return layout_; }

    // ---- element interpreter and drawing ----
    void RunElementByKind(int kind, uint32_t index, DrawParam* param, SkinCallbacks callbacks);
    void RunElement(uint32_t n, DrawParam* param, SkinCallbacks callbacks);
    void RunPartElement(SkinRecord part, int n, DrawParam* param);
    void RunPart(SkinRecord part, DrawParam* param);
    void DrawPartGroup(int n, DrawParam* param);
    void RunPartByName(const char* name, DrawParam* param);
    void DrawNamedPart(SkinRecord namedPart, DrawParam* param, SkinCallbacks callbacks);
    void DrawRow(int n, DrawParam* param, SkinCallbacks callbacks);
    void DrawPartByName(const char* name, DrawParam* param, SkinCallbacks callbacks);
    void DrawProgramRow(int n, DrawParam* param);
    void DrawPartByProgram(SkinRecord programPart, DrawParam* param);
    void DrawProgramByName(const char* name, DrawParam* param);
    void DrawSubPart(SkinRecord subPart, int n, DrawParam* param, SkinCallbacks callbacks);
    void DrawSubPartIndexed(SkinRecord subPart, int n, DrawParam* param);
    void DrawImageSubPart(int n, SkinRecord part, int m, DrawParam* param);
    void DrawSubPart21(int n, SkinRecord part, int m, DrawParam* param);
    void DrawSubPart21WithData(void* data, int n, SkinRecord part, int m, DrawParam* param);
    void DrawImageElement(SkinRecord frameInstance, DrawParam* param, SkinCallbacks callbacks);
    void DrawPartImage(int kind, uint32_t index, bool quad, bool textured, bool perPointColor, int coordType,
                       DrawParam* param);
    // A one-colour textured record (kind 7 a quad, else a polygon) with type-C points; with `bind` the given texture
    // is bound instead of the record's.
    void DrawTexturedElement(SkinRecord image, int kind, DrawParam* param, bool bind, TextureGroup* group,
                             int textureIndex, int bindByte);

    // ---- text and number slots ----
    void ApplyTextRecordStyle(SkinRecord text, const DrawParam* param);
    void ApplyNumberRecordStyle(SkinRecord number, const DrawParam* param);
    void ApplyNumberStyleFromText(SkinRecord number, SkinRecord text, const DrawParam* param);
    void ApplyGlyphStyle(SkinRecord number, const DrawParam* param, int palette);
    void SetItalicSlant(bool on, float size);
    bool FitTextByWidthTable(const char* string, DrawParam* param);
    void DrawTextPart(SkinRecord text, const DrawParam* param, float dx, float dy, const char* string);
    void DrawTextRecord(const char* string, SkinRecord text, DrawParam* param);
    void DrawTextPartFormatted(const char* string, SkinRecord subPart, const DrawParam* param, int n);
    void DrawTextSubPart(const char* string, SkinRecord part, int m, const DrawParam* param, int n);
    void DrawNumberPart(int32_t value, SkinRecord subPart, const DrawParam* param);
    void DrawNumberPartStyled(int32_t value, SkinRecord subPart, SkinRecord text, const DrawParam* param);
    void DrawNumberPartZero(int32_t value, SkinRecord subPart, DrawParam* param);
    void DrawNumberSubPart(int32_t value, SkinRecord part, int m, const DrawParam* param);
    void DrawNumberSubPartZero(int32_t value, SkinRecord part, int m, DrawParam* param);
    void DrawNumberRecord(int32_t value, SkinRecord number, const DrawParam* param);

private:
    void DrawFrame(SkinRecord frame, const DrawParam* param);
    void RunRange(uint32_t first, uint32_t count, DrawParam* param);
    void RunProgramPart(SkinRecord part, DrawParam* param);
    void DrawChip(SkinRecord chip, const DrawParam* param);
    // With a text slot the colours come from it.
    void DrawNumberAt(int32_t value, SkinRecord number, float x, float y, const DrawParam* param,
                      SkinRecord text = nullptr);
    bool ElementRunFits(SkinRecord part) const;
    class NestingGuard;
    // False once the draw is too deep, has run its element budget or had vertices refused: it stops there.
    bool DrawGoesOn() const;
    // Draws the vertices; a refusal stops the draw.
    void Submit(const Vertex2D* vertices, int count, int topology);

    const uint8_t* layout_ = nullptr;
    uint32_t layoutSize_ = 0;
    const uint8_t* style_ = nullptr;
    uint32_t styleSize_ = 0;
    std::array<const uint8_t*, skinfmt::kTableCount> tables_{};
    std::array<int32_t, skinfmt::kTableCount> counts_{};
    std::array<int32_t, 3> nameCounts_{};
    std::array<StringHashTable, 3> dictionaries_{};
    std::array<std::vector<StringHashEntry>, 3> nodes_{};
    std::array<std::vector<StringHashEntry*>, 3> buckets_{};
    std::array<std::vector<const char*>, 3> keys_{};
    int32_t partGroupCount_ = 0, programPartCount_ = 0, namedPartCount_ = 0;
    int32_t fontCount_ = 0;
    int32_t depth_ = 0;  // nesting of the interpreter; a reference cycle in the data stops at kMaxNesting
    int32_t elementsLeft_ = 0;  // of the outermost draw's element budget
    bool drawStopped_ = false;  // the outermost draw had vertices refused
};

// The owner of the one active skin, its two blocks and its two image sheets.
class KZT_SkinManager : public KZT_Object {
public:
    KZT_SkinManager() = default;
    ~KZT_SkinManager() override;
    // No blocks, no layout, no sheets, scale 1.0.
    void Reset();
    // Loads the current language's layout images, layout and style blocks and (EN, KR) the width dictionary.
    void Load();
    // Binds blocks given in memory (copied); the width dictionary block, when given, is copied as well. False when
    // either block is refused (the skin then stays unbound).
    bool LoadFromBlocks(const uint8_t* layout, uint32_t layoutSize, const uint8_t* style, uint32_t styleSize);
    void LoadWidthDictionary(const uint8_t* block, uint32_t size);
    void Unload();

    KZT_Skin skin;

private:
    uint8_t* layout_ = nullptr;
    uint8_t* style_ = nullptr;
    std::array<KZT_ImageFile, 2> images_;
};

// The active manager: InitSkinManager points it at the static instance and resets it; LoadSkin initialises it when
// none is active and loads.
KZT_SkinManager* GetSkinManager();
void InitSkinManager();
void LoadSkin();
// The active skin; null while none is bound.
KZT_Skin* GetSystemSkin();

// Size pair 1 (flag set) or 0 of a text slot's font record, from the active skin.
void GetTextFontSize(SkinRecord text, bool pair1, int32_t& width, int32_t& height);
// Adds the sub-part's x and y to the position (nothing when either is null).
void AddPartOffset(const KZT_Skin* skin, SkinRecord subPart, DrawParam* param);
// -1 for null, -2 "__KZKW_OPT1", -3 "__KZKW_OPT2", else 1.
int GetOptionKeyCode(const char* key);
bool StringsEqual(const char* a, const char* b);
int AlwaysTrue();
// The text of the active skin's a-th part-group sub-part of `part`, then its b-th text sub-part.
void DrawTextInSubPart(const char* string, SkinRecord part, DrawParam* param, int a, int b);
// The row pitch of list windows: the line spacing of the text slot a text sub-part refers to, in normalised units
// (2 / design height x pixels); 0 without a skin or a text target.
float GetLayoutLinePitch(SkinRecord textElement);

// Pixel conversion of the skin layer.
inline int32_t SkinPixelX(float x) { return PixelFromFloat(x * 960.0f + 960.000244140625f); }
inline int32_t SkinPixelY(float y) { return PixelFromFloat(y * 540.0f + 540.00048828125f); }
