/*
 * Turns indices, names and sub-part references into pointers to records inside the bound layout
 * and style blocks, without copying them. Lookups by kind end in GetPart, which checks an index
 * against the tables and counts set up by KZT_Skin::BindLayout, so a skin must be bound before
 * they find anything. A part names a run in the element table, an element names a record, and a
 * sub-part record names a further target with an x, y offset. A failed lookup gives null and the
 * finders accept null as input, so they can be chained and tested once at the end. Returned
 * pointers last as long as the blocks they point into.
 */
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"

#include <cmath>
#include <cstring>

namespace {

using skinfmt::Read;

constexpr int kSubPart = skinfmt::kTableSubPart;
constexpr int kSubPartEx = skinfmt::kTableSubPartEx;

// A part's run starts at the u16 at offset 4 and its length is the u16 at offset 6, both counted
// in 4-byte elements. Neither helper tests for null, so callers do that first.
uint16_t PartFirst(SkinRecord part) { return Read<uint16_t>(part, 4); }
uint16_t PartCount(SkinRecord part) { return Read<uint16_t>(part, 6); }

}  // namespace

// ---- coordinate types -------------------------------------------------------------------------------------------

void KZS_CoordTypeA::GetPoint(int n, SkinPoint& out) const {
    // The stride equals the record size of table 0. Nothing here bounds n, so the caller keeps it
    // inside the run, as GetPartBounds does.
    const uint8_t* p = run_ + 8 * static_cast<std::ptrdiff_t>(n);
    out.x = Read<float>(p, 0);
    out.y = Read<float>(p, 4);
}
void KZS_CoordTypeB::GetPoint(int n, SkinPoint& out) const {
    const uint8_t* p = run_ + 12 * static_cast<std::ptrdiff_t>(n);
    out.x = Read<float>(p, 0);
    out.y = Read<float>(p, 4);
    out.color = Read<uint32_t>(p, 8);
}
void KZS_CoordTypeC::GetPoint(int n, SkinPoint& out) const {
    // No colour in this layout, so out.color keeps what the caller had there.
    const uint8_t* p = run_ + 16 * static_cast<std::ptrdiff_t>(n);
    out.x = Read<float>(p, 0);
    out.y = Read<float>(p, 4);
    out.u = Read<float>(p, 8);
    out.v = Read<float>(p, 12);
}
void KZS_CoordTypeD::GetPoint(int n, SkinPoint& out) const {
    // The colour sits between position and texture coordinates, which puts u and v at 12 and 16
    // instead of the 8 and 12 of the 16-byte point.
    const uint8_t* p = run_ + 20 * static_cast<std::ptrdiff_t>(n);
    out.x = Read<float>(p, 0);
    out.y = Read<float>(p, 4);
    out.color = Read<uint32_t>(p, 8);
    out.u = Read<float>(p, 12);
    out.v = Read<float>(p, 16);
}

// ---- records ----------------------------------------------------------------------------------------------------

SkinRecord KZT_Skin::GetPart(int kind, uint32_t index) const {
    // Tables of an unbound skin are null and stop here. Counts cover whole records, so an index
    // below the count gives a record that lies fully in the block: kind 14, index 3 is 3 * 48 =
    // 144 bytes into its table. A negative index cast to unsigned becomes huge and fails the next
    // test.
    if (kind < 0 || kind >= skinfmt::kKindCount || tables_[kind] == nullptr) return nullptr;
    if (index >= static_cast<uint32_t>(counts_[kind])) return nullptr;
    return tables_[kind] + static_cast<std::size_t>(index) * skinfmt::kRecordSize[kind];
}

bool KZT_Skin::ElementRunFits(SkinRecord part) const {
    // Widened to 32 bits before adding, since two u16 values can reach 131070 and would wrap in
    // 16. A run ending exactly at the table's end fits.
    const uint32_t end = static_cast<uint32_t>(PartFirst(part)) + PartCount(part);
    return end <= static_cast<uint32_t>(counts_[skinfmt::kTableElements]);
}

SkinRecord KZT_Skin::GetNamedRow(int n) const {
    // The limit is the count from the style block, which may be smaller than the table. It is 0
    // until a style block is bound, so no row is found before that.
    return n >= 0 && n < namedPartCount_ ? GetPart(skinfmt::kTableNamedPart, static_cast<uint32_t>(n)) : nullptr;
}

SkinRecord KZT_Skin::GetRowRecord(int n) const {
    SkinRecord row = GetNamedRow(n);
    if (row == nullptr) return nullptr;
    // Signed on purpose: a negative frame index means the row has no frame, and the cast below
    // must not see it.
    const int16_t frame = Read<int16_t>(row, 8);
    return frame < 0 ? nullptr : GetPart(skinfmt::kTableFrame, static_cast<uint32_t>(frame));
}

// Points into the style block, so the address goes stale when the skin is unloaded. ColorAt
// returns a copy instead, but its 0 for a bad index looks the same as a stored colour of 0.
const uint32_t* KZT_Skin::GetColor(int n) const {
    if (style_ == nullptr || n < 0 || n >= skinfmt::kStyleColorCount) return nullptr;
    return reinterpret_cast<const uint32_t*>(style_ + skinfmt::kStyleColors + 4 * static_cast<uint32_t>(n));
}

uint32_t KZT_Skin::ColorAt(int n) const {
    if (style_ == nullptr || n < 0 || n >= skinfmt::kStyleColorCount) return 0;
    return Read<uint32_t>(style_, skinfmt::kStyleColors + 4 * static_cast<uint32_t>(n));
}

SkinRecord KZT_Skin::GetFont(int n) const {
    if (style_ == nullptr || n < 0 || n >= fontCount_) return nullptr;
    return style_ + skinfmt::kStyleFonts + skinfmt::kFontRecordSize * static_cast<uint32_t>(n);
}

SkinRecord KZT_Skin::TextSlotFont(SkinRecord text) const {
    // The font number is the low four bits of byte 38, so 0x23 selects font 3; the high bits are
    // masked off. A number slot uses its whole byte 18.
    return text != nullptr ? GetFont(text[38] & 0xf) : nullptr;
}

SkinRecord KZT_Skin::NumberSlotFont(SkinRecord number) const {
    return number != nullptr ? GetFont(number[18]) : nullptr;
}

float KZT_Skin::SlantAngle() const { return style_ == nullptr ? 0.0f : Read<float>(style_, skinfmt::kStyleSlantAngle); }

float KZT_Skin::StyleScaledWord() const {
    // Stored as an unsigned integer in 640ths: 320 gives 0.5.
    return style_ == nullptr ? 0.0f : static_cast<float>(Read<uint32_t>(style_, skinfmt::kStyleScaledWord)) / 640.0f;
}

const uint8_t* KZT_Skin::StyleTableAfterFonts() const {
    if (style_ == nullptr) return nullptr;
    // The fonts may fill the block exactly, in which case this is the block's end and there is
    // nothing to read.
    return style_ + skinfmt::kStyleFonts + skinfmt::kFontRecordSize * static_cast<uint32_t>(fontCount_);
}

const char* KZT_Skin::TextSlotString(SkinRecord text, int column) const {
    if (text == nullptr || column < 0 || column > 3) return nullptr;
    // The four columns are byte offsets at 4, 8, 12 and 16 of the text record. Only the start is
    // tested here because BindLayout has already required each of these strings to end inside the
    // pool.
    const uint32_t offset = Read<uint32_t>(text, 4 + 4 * static_cast<uint32_t>(column));
    const auto length = static_cast<uint32_t>(counts_[skinfmt::kTableTextPool]);
    if (offset >= length) return nullptr;
    return reinterpret_cast<const char*>(tables_[skinfmt::kTableTextPool] + offset);
}

SkinRecord KZT_Skin::GetSubPartTarget(SkinRecord subPart) const { return GetSubPartTargetAt(subPart, 0); }

SkinRecord KZT_Skin::GetSubPartTargetAt(SkinRecord subPart, int n) const {
    if (subPart == nullptr) return nullptr;
    // Byte 14 is the target's kind and the u16 at 12 its index; n steps to a neighbour in the same
    // table, so index 5 with n = 2 gives record 7. GetPart rejects a kind or sum out of range.
    return GetPart(subPart[14], static_cast<uint32_t>(Read<uint16_t>(subPart, 12) + n));
}

// Finds the m-th sub-part, from 0, whose target is of the given type. Both sub-part kinds share
// one count in element order: with a kind 16 and then a kind 18 element that both target text, m =
// 1 gives the second. index receives the record's number in its own table and is written on
// success alone.
SkinRecord KZT_Skin::FindSubPart(SkinRecord part, int type, int m, int32_t* index) const {
    if (part == nullptr || !ElementRunFits(part)) return nullptr;
    const uint8_t* elements = tables_[skinfmt::kTableElements];
    int found = 0;
    for (uint32_t e = PartFirst(part), end = e + PartCount(part); e < end; ++e) {
        const int8_t kind = static_cast<int8_t>(elements[4 * e + 2]);
        if (kind != kSubPart && kind != kSubPartEx) continue;
        const uint16_t i = Read<uint16_t>(elements, 4 * e);
        SkinRecord record = GetPart(kind, i);
        // An element whose record lies outside its table is skipped and does not use up a place in
        // the count.
        if (record == nullptr || record[14] != type) continue;
        if (found++ == m) {
            if (index != nullptr) *index = i;
            return record;
        }
    }
    return nullptr;
}

SkinRecord KZT_Skin::FindSubPartAny(SkinRecord part, int type, int m, int32_t* index) const {
    return FindSubPart(part, type, m, index);
}

// Matches the element's own kind, not the kind a sub-part targets. A matching element counts even
// if its record is out of range, so index can be set while the result is null.
SkinRecord KZT_Skin::FindElementRecord(SkinRecord part, int kind, int m, int32_t* index) const {
    if (part == nullptr || kind < 0 || kind >= skinfmt::kKindCount || !ElementRunFits(part)) return nullptr;
    const uint8_t* elements = tables_[skinfmt::kTableElements];
    int found = 0;
    for (uint32_t e = PartFirst(part), end = e + PartCount(part); e < end; ++e) {
        if (static_cast<int8_t>(elements[4 * e + 2]) != kind) continue;
        if (found++ == m) {
            const uint16_t i = Read<uint16_t>(elements, 4 * e);
            if (index != nullptr) *index = i;
            return GetPart(kind, i);
        }
    }
    return nullptr;
}

SkinRecord KZT_Skin::FindElementRecordAlt(SkinRecord part, int kind, int m, int32_t* index) const {
    return FindElementRecord(part, kind, m, index);
}

SkinRecord KZT_Skin::GetElementTarget(SkinRecord part, int n, int32_t* kind) const {
    if (part == nullptr || n < 0 || n >= PartCount(part) || !ElementRunFits(part)) return nullptr;
    const uint8_t* element = tables_[skinfmt::kTableElements] + 4 * (static_cast<uint32_t>(PartFirst(part)) + n);
    const int8_t k = static_cast<int8_t>(element[2]);
    // Reported before the record is looked up, so the caller learns the kind even when GetPart
    // returns null. The earlier return leaves it alone.
    if (kind != nullptr) *kind = k;
    return GetPart(k, Read<uint16_t>(element, 0));
}

SkinRecord KZT_Skin::GetElementRecord(SkinRecord part, int n, int32_t* kind) const {
    return GetElementTarget(part, n, kind);
}

SkinRecord KZT_Skin::FindTextInGroup(SkinRecord part, int a, int type, int m, float* x, float* y) const {
    SkinRecord s1 = FindSubPart(part, skinfmt::kTablePartGroup, a);
    SkinRecord s2 = FindSubPart(GetSubPartTarget(s1), type, m);
    SkinRecord target = GetSubPartTarget(s2);
    // A non-null target implies that s1 and s2 were both found, so reading their offsets below
    // needs no further test. The target's position is the sum of the two offsets; on failure x and
    // y stay as they were.
    if (target == nullptr) return nullptr;
    if (x != nullptr) *x = Read<float>(s1, 4) + Read<float>(s2, 4);
    if (y != nullptr) *y = Read<float>(s1, 8) + Read<float>(s2, 8);
    return target;
}

SkinRecord KZT_Skin::FindTextInGroupByName(const char* name, int a, int type, int m, float* x, float* y) const {
    return FindTextInGroup(FindByName(2, name), a, type, m, x, y);
}

float KZT_Skin::GetTextHeightByName(const char* name, int a, int b, int c) const {
    int32_t width = 0, height = 0;
    GetScreenSize(width, height);
    // Goes down two levels of part groups, then to the c-th text sub-part. A miss at any step
    // travels on as null to the default of 40 below.
    SkinRecord s = FindSubPart(FindByName(2, name), skinfmt::kTablePartGroup, a);
    s = FindSubPart(GetSubPartTarget(s), skinfmt::kTablePartGroup, b);
    s = FindSubPart(GetSubPartTarget(s), skinfmt::kTableText, c);
    SkinRecord text = GetSubPartTarget(s);
    const float spacing = text != nullptr ? static_cast<float>(text[37]) : 40.0f;
    // Converts pixels to a screen 2 units high: a spacing of 40 at height 1080 gives about 0.074.
    // The height stays 0 when no layout is bound, hence the guard.
    return height == 0 ? 0.0f : 2.0f / static_cast<float>(height) * spacing;
}

SkinRecord KZT_Skin::GetTextRecordByName(const char* name, int n, uint32_t* color, uint8_t* palette) const {
    int32_t kind = 0;
    // Here n counts every element of the part, of whatever kind, and the element must be a text
    // record itself and not a sub-part leading to one.
    SkinRecord record = GetElementTarget(FindByName(0, name), n, &kind);
    if (record == nullptr || kind != skinfmt::kTableText) return nullptr;
    if (color != nullptr) *color = Read<uint32_t>(record, 28);
    if (palette != nullptr) *palette = record[45];
    return record;
}

void KZT_Skin::GetTextSubPartColor(SkinRecord subPart, uint32_t* color, uint8_t* palette, int n) const {
    if (subPart == nullptr || subPart[14] != skinfmt::kTableText) return;
    SkinRecord text = GetSubPartTargetAt(subPart, n);
    if (text == nullptr) return;
    if (color != nullptr) *color = Read<uint32_t>(text, 28);
    if (palette != nullptr) *palette = text[45];
}

void KZT_Skin::GetPartBounds(SkinRecord part, int kind, float& minX, float& minY, float& maxX, float& maxY) const {
    if (part == nullptr) {
        // A null part gives a zero box. The other ways out without points leave the inverted box
        // set below, with min above max, which callers can tell apart.
        minX = minY = maxX = maxY = 0.0f;
        return;
    }
    minX = minY = 32767.0f;
    maxX = maxY = -32768.0f;
    if (kind < 5 || kind > 12) return;
    // Kinds 5..8 and 9..12 both map to point tables 0..3, so kind 10 gives 10 - 5 - 4 = 1.
    const int type = kind - 5 - (kind >= 9 ? 4 : 0);  // 0 A, 1 B, 2 C, 3 D
    const uint32_t first = Read<uint16_t>(part, 4);
    const uint32_t count = Read<uint16_t>(part, 6);
    // For these kinds the run counts points in table type, not elements. This test is what keeps
    // GetPoint inside the table.
    if (first + count > static_cast<uint32_t>(counts_[type])) return;
    const uint8_t* run = tables_[type] + first * skinfmt::kRecordSize[type];
    KZS_CoordTypeA a(run);
    KZS_CoordTypeB b(run);
    KZS_CoordTypeC c(run);
    KZS_CoordTypeD d(run);
    const std::array<const KZS_CoordTypeA*, 4> types = {&a, &b, &c, &d};
    for (uint32_t i = 0; i < count; ++i) {
        SkinPoint p;
        types[type]->GetPoint(static_cast<int>(i), p);
        // fmin and fmax ignore a NaN coordinate when the other operand is a number, so one such
        // point does not spoil the box.
        minX = std::fmin(minX, p.x);
        minY = std::fmin(minY, p.y);
        maxX = std::fmax(maxX, p.x);
        maxY = std::fmax(maxY, p.y);
    }
}

void KZT_Skin::ApplyTextRecordColor(SkinRecord subPart, DrawParam* param) const {
    if (subPart == nullptr || param == nullptr || subPart[14] != skinfmt::kTableText) return;
    SkinRecord text = GetSubPartTarget(subPart);
    if (text == nullptr) return;
    param->colorOverride = Read<uint32_t>(text, 28);
    param->paletteIndex = text[45];
    // Added to the flags already set, so the caller's other flags survive.
    param->flags |= drawflag::kColorOverride | drawflag::kPaletteOverride;
}

SkinRecord KZT_Skin::FindByName(int dictionary, const char* name, int32_t* index) const {
    if (dictionary < 0 || dictionary > 2 || name == nullptr) return nullptr;
    const StringHashEntry* entry = dictionaries_[static_cast<std::size_t>(dictionary)].Find(name);
    // BuildNameDictionaries leaves ownerData0 null for a name whose record index is past its
    // table; that counts as not found. ownerData1 holds the index itself, stored as a pointer.
    if (entry == nullptr || entry->ownerData0 == nullptr) return nullptr;
    if (index != nullptr) *index = static_cast<int32_t>(reinterpret_cast<uintptr_t>(entry->ownerData1));
    return static_cast<SkinRecord>(entry->ownerData0);
}

int32_t KZT_Skin::NameRecordIndex(int dictionary, int j) const {
    if (dictionary < 0 || dictionary > 2 || j < 0 || j >= nameCounts_[static_cast<std::size_t>(dictionary)]) return -1;
    // The index comes straight from the layout and may lie past the record table, so pass it
    // through GetPart before use.
    return static_cast<int32_t>(
        Read<uint32_t>(tables_[skinfmt::kTableNameRecords + dictionary], 4 * static_cast<uint32_t>(j)));
}

const char* KZT_Skin::NameKey(int dictionary, int j) const {
    if (dictionary < 0 || dictionary > 2 || j < 0 || j >= nameCounts_[static_cast<std::size_t>(dictionary)]) {
        return nullptr;
    }
    return keys_[static_cast<std::size_t>(dictionary)][static_cast<std::size_t>(j)];
}

// ---- free functions ---------------------------------------------------------------------------------------------

void GetTextFontSize(SkinRecord text, bool pair1, int32_t& width, int32_t& height) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord font = skin != nullptr ? skin->TextSlotFont(text) : nullptr;
    // width and height are left untouched without a skin or font, so callers set their defaults
    // beforehand.
    if (font == nullptr) return;
    width = Read<int16_t>(font, pair1 ? 4 : 0);
    height = Read<int16_t>(font, pair1 ? 6 : 2);
}

SkinRecord ImagePartOf(const KZT_Skin* skin, SkinRecord subPart) {
    if (skin == nullptr || subPart == nullptr || subPart[14] != skinfmt::kTablePartGroup) return nullptr;
    return skin->GetSubPartTarget(subPart);
}

void AddPartOffset(const KZT_Skin*, SkinRecord subPart, DrawParam* param) {
    if (subPart == nullptr || param == nullptr) return;
    // Adds to the position already there, so calling this for each nested sub-part accumulates
    // their offsets.
    param->x += Read<float>(subPart, 4);
    param->y += Read<float>(subPart, 8);
}

int GetOptionKeyCode(const char* key) {
    if (key == nullptr) return -1;
    if (std::strcmp(key, "__KZKW_OPT1") == 0) return -2;
    if (std::strcmp(key, "__KZKW_OPT2") == 0) return -3;
    // Any key other than the two reserved names gives 1, the empty one included.
    return 1;
}

// Both strings must be non-null, as strcmp requires.
bool StringsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

int AlwaysTrue() { return 1; }

float GetLayoutLinePitch(SkinRecord textElement) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || textElement == nullptr || textElement[14] != skinfmt::kTableText) return 0.0f;
    SkinRecord text = skin->GetSubPartTarget(textElement);
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    if (text == nullptr || height == 0) return 0.0f;
    // Same conversion as GetTextHeightByName, but a missing text gives 0 here instead of the pitch
    // of a 40 pixel default. A byte of 27 at height 1080 gives 0.05.
    return 2.0f / static_cast<float>(height) * static_cast<float>(text[37]);
}
