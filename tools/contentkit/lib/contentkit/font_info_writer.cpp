/*
 * Turns the demo's texts into one font archive per UI language. WriteDemoFontInfo gathers the code
 * points of the text sources, stage scripts and master data, has RasteriseFontAtlas draw them, and
 * packs the atlas, its image, two preload texts and an empty glyph sheet as archive entries. Code
 * points travel in ordered sets, so cells and glyph records follow ascending code and repeated
 * characters cost one cell. A character without a glyph stops the build with a message that names
 * it. DrawTextLineImage uses the same faces on its own, for a single centred line.
 */
#include "contentkit/font_info_writer.h"

#include "contentkit/archive_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/le_bytes.h"
#include "contentkit/skin_writer.h"
#include "contentkit/stage_archive_writer.h"
#include "contentkit/startup_content.h"
#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "data/scenario/scenario_start.h"
#include "base/text_utils.h"
#include "draw2d/text/font_info.h"
#include "draw2d/text/glyph_atlas.h"
#include "base/utf8.h"
#include "platform/font/glyph_rasterizer.h"
#include "draw2d/language_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace contentkit {

namespace {

// Copies the bits with memcpy, since reading a float through an integer pointer is undefined
// behaviour; 1.0f is passed on as 0x3F800000.
void PutF32(std::vector<uint8_t>& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// One Han code point can have a different shape per region, so the font index also selects whose
// shapes are drawn; an index other than 2 or 3 gets the Japanese ones.
plat::font::CjkVariant VariantOf(int32_t fontIndex) {
    switch (fontIndex) {
    case 2: return plat::font::CjkVariant::TraditionalChinese;
    case 3: return plat::font::CjkVariant::Korean;
    default: return plat::font::CjkVariant::Japanese;
    }
}

// The installed face of a font index at a pixel height; null with a message when no font serves it.
std::unique_ptr<plat::font::GlyphRasterizer> OpenFace(int32_t fontIndex, int32_t height, std::string& error) {
    plat::font::FaceRequest request;
    request.height = height;
    request.cjk = VariantOf(fontIndex);
    std::unique_ptr<plat::font::GlyphRasterizer> rasterizer = plat::font::GlyphRasterizer::Open(request);
    if (rasterizer == nullptr) error = "no installed font serves font index " + std::to_string(fontIndex);
    return rasterizer;
}

// Pads to at least four hex digits and grows when needed: "U+0041", "U+1F600". Eight digits, the
// most a 32-bit value takes, still fit the buffer.
std::string CodeName(char32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

// Every line of every entry of a text source, and the file's characters.
bool CollectSourceCodes(const std::string& path, std::set<char32_t>& codes, std::string& error) {
    std::vector<TextBlockEntry> entries;
    if (!ReadTextSourceFile(path, entries, error)) return false;
    for (const TextBlockEntry& entry : entries) {
        // The entries' keys are not collected, so a character that occurs in a key alone gets no
        // glyph.
        for (const std::string& line : entry.lines) CollectCodePoints(line, codes);
    }
    return true;
}

// The code points of UTF-8 text in order (invalid bytes skipped); controls below U+0020 are left out.
std::vector<char32_t> CodePointsOf(std::string_view text) {
    std::vector<char32_t> codes;
    std::size_t at = 0;
    while (at < text.size()) {
        int32_t length = 0;
        char32_t code = 0;
        // On a failed decode, or a sequence longer than the four bytes Unicode needs, the position
        // moves on by one byte, so the loop ends on any input and picks up again at the next
        // character that decodes.
        if (utf8::DecodeUtf8Bytes(text.data() + at, text.size() - at, length, code) != 0 || length > 4) {
            ++at;
            continue;
        }
        at += static_cast<std::size_t>(length);
        if (code >= 0x20) codes.push_back(code);
    }
    return codes;
}

// With the gap of 2 that RasteriseFontAtlas adds, a cell takes 42 texels, so 2048 / 42 = 48 cells
// fit a row and 32 texels at its right end stay blank.
constexpr int32_t kDemoCellSize = 40;
constexpr int32_t kDemoAtlasWidth = 2048;
// Characters the engine puts into texts of every language itself: the ellipsis, the missing-glyph box, the
// full-width blank, the corner brackets around a battle quote and the white corner brackets around a scenario's
// title.
constexpr char32_t kAtlasExtras[] = {0x2026, 0x25A0, 0x3000, 0x300C, 0x300D, 0x300E, 0x300F};

// The retry screen's texts, shown in every language: its fixed lines, and its stage line, whose scenario name may
// hold any printable ASCII character in its full-width form.
void CollectRetryScreenCodes(std::set<char32_t>& codes) {
    CollectCodePoints(kRetryStagePrefix, codes);
    for (const char* line : kRetryScreenLines) CollectCodePoints(line, codes);
    for (uint8_t c = 0x20; c < 0x7F; ++c) {
        // A null result means the character has no full-width form here and is passed over.
        if (const char* wide = HalfToFullWidth(c)) CollectCodePoints(wide, codes);
    }
}

}  // namespace

// The header is 40 bytes: six integers, the ascent, two zero words and the glyph count. The order
// of the values in both brace lists is the order in the file, so reordering them changes the
// format.
std::vector<uint8_t> BuildFontAtlasEntry(const FontAtlas& atlas) {
    std::vector<uint8_t> out;
    for (int32_t v : {atlas.width, atlas.height, atlas.cellWidth, atlas.cellHeight, atlas.gapX, atlas.gapY}) {
        PutU32(out, static_cast<uint32_t>(v));
    }
    PutF32(out, atlas.ascent);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(atlas.glyphs.size()));
    for (const FontAtlasGlyph& g : atlas.glyphs) {
        if (g.code > 0xFFFF) {
            // A surrogate pair carries the code less 0x10000 in two halves of ten bits. U+1F600
            // leaves 0xF600, whose upper part 0x3D gives 0xD83D and whose lower part 0x200 gives
            // 0xDE00.
            const char32_t c = g.code - 0x10000;
            PutU16(out, static_cast<uint16_t>(0xD800 + (c >> 10)));
            PutU16(out, static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            PutU16(out, static_cast<uint16_t>(g.code));
            PutU16(out, 0);
        }
        for (float f : {g.u, g.v, g.du, g.dv, g.left, g.advance, g.top, g.width}) PutF32(out, f);
    }
    return out;
}

bool RasteriseFontAtlas(const std::set<char32_t>& codes, int32_t fontIndex, int32_t cellSize, int32_t width,
                        FontAtlas& out, std::string& error) {
    std::unique_ptr<plat::font::GlyphRasterizer> rasterizer = OpenFace(fontIndex, cellSize, error);
    if (rasterizer == nullptr) return false;
    // Whatever the caller had in `out` is dropped. After a failure further down it holds a partly
    // filled atlas, so use it just when the result is true.
    out = FontAtlas{};
    out.cellWidth = out.cellHeight = cellSize;
    out.gapX = out.gapY = 2;
    out.width = width;
    const int32_t pitchX = out.cellWidth + out.gapX;
    const int32_t pitchY = out.cellHeight + out.gapY;
    // `width` must be at least one pitch, because perRow is a divisor below.
    const int32_t perRow = width / pitchX;
    const auto count = static_cast<int32_t>(codes.size());
    // Rounds the row count up: 100 codes at 48 a row give (100 + 47) / 48 = 3 rows, 126 texels at
    // a pitch of 42. An empty set still gets one row, so the height is never 0.
    out.height = std::max(1, (count + perRow - 1) / perRow) * pitchY;
    out.image.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Capped at the cell size, so that a face with a taller ascent cannot put the baseline below
    // its cell.
    const int32_t ascent = std::min(rasterizer->Lines().ascent, cellSize);
    out.ascent = static_cast<float>(ascent);
    plat::font::GlyphImage image;
    int32_t i = 0;
    for (char32_t code : codes) {
        const int32_t cellX = (i % perRow) * pitchX;
        const int32_t cellY = (i / perRow) * pitchY;
        ++i;
        if (!rasterizer->Render(code, image)) {
            error = "no installed font has a glyph for " + CodeName(code);
            return false;
        }
        const plat::font::GlyphMetrics& m = image.metrics;
        for (int32_t r = 0; r < m.height; ++r) {
            // Bitmap row 0 lies originY above the baseline: with ascent 34 and originY 30 it lands
            // on cell row 4. Rows outside the cell are cut off, which keeps tall ink out of the
            // cells above and below.
            const int32_t y = ascent - m.originY + r;
            if (y < 0 || y >= cellSize) continue;
            // Ink starts at the cell's left edge whatever its originX, which goes into the record
            // as `left` instead. Columns past the cell size are cut, so the gap to the next cell
            // stays 0.
            for (int32_t c = 0; c < std::min(m.width, cellSize); ++c) {
                out.image[static_cast<std::size_t>(cellY + y) * out.width + cellX + c] =
                    image.coverage[static_cast<std::size_t>(r) * m.width + c];
            }
        }
        FontAtlasGlyph glyph;
        glyph.code = code;
        // Texture coordinates are fractions of the whole atlas. Glyph 50 at 48 a row sits in
        // column 2 of row 1, so at pitch 42 its u is 84 / 2048 and, in an atlas 126 high, its v is
        // 44 / 126. The height dv spans the full pitch, gap included, while du spans the cell
        // alone.
        glyph.u = static_cast<float>(cellX) / static_cast<float>(out.width);
        glyph.v = static_cast<float>(cellY + 2) / static_cast<float>(out.height);
        glyph.du = static_cast<float>(out.cellWidth) / static_cast<float>(out.width);
        glyph.dv = static_cast<float>(pitchY) / static_cast<float>(out.height);
        glyph.left = static_cast<float>(m.originX);
        glyph.advance = static_cast<float>(m.advance);
        // A glyph with no ink has a bitmap 0 wide; its advance stands in, so that a blank still
        // records a width.
        glyph.width = static_cast<float>(std::min(m.width != 0 ? m.width : m.advance, cellSize));
        glyph.top = static_cast<float>(out.cellHeight);
        out.glyphs.push_back(glyph);
    }
    return true;
}

bool DrawTextLineImage(std::string_view text, int32_t fontIndex, int32_t pixelHeight, uint32_t width,
                       uint32_t height, std::vector<uint8_t>& rgba, std::string& error) {
    std::unique_ptr<plat::font::GlyphRasterizer> rasterizer = OpenFace(fontIndex, pixelHeight, error);
    if (rasterizer == nullptr) return false;
    const std::vector<char32_t> codes = CodePointsOf(text);
    // The line's width first, so that it is centred.
    int32_t lineWidth = 0;
    for (char32_t code : codes) {
        plat::font::GlyphMetrics m;
        if (!rasterizer->Measure(code, m)) {
            error = "no installed font has a glyph for " + CodeName(code);
            return false;
        }
        lineWidth += m.advance;
    }
    const plat::font::LineMetrics lines = rasterizer->Lines();
    rgba.assign(std::size_t{width} * height * 4, 0);
    // Colour is white even where alpha is 0, so filtering across a glyph's edge blends in no dark
    // fringe.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    // Negative when the line is wider than the image: 140 in 100 starts at -20, and both ends are
    // cropped alike by the bounds check on x.
    int32_t pen = (static_cast<int32_t>(width) - lineWidth) / 2;
    // Centres the span from ascent to descent: in a height of 64 with ascent 30 and descent 10 the
    // baseline is 42, and the span runs from 12 to 52.
    const int32_t baseline = (static_cast<int32_t>(height) + lines.ascent - lines.descent) / 2;
    plat::font::GlyphImage image;
    for (char32_t code : codes) {
        if (!rasterizer->Render(code, image)) {
            error = "no installed font has a glyph for " + CodeName(code);
            return false;
        }
        const plat::font::GlyphMetrics& m = image.metrics;
        for (int32_t r = 0; r < m.height; ++r) {
            const int32_t y = baseline - m.originY + r;
            if (y < 0 || y >= static_cast<int32_t>(height)) continue;
            for (int32_t c = 0; c < m.width; ++c) {
                const int32_t x = pen + m.originX + c;
                if (x < 0 || x >= static_cast<int32_t>(width)) continue;
                uint8_t& alpha = rgba[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4 + 3];
                // Neighbouring bitmaps may overlap; keeping the larger coverage stops the empty
                // part of one from erasing the ink of the other.
                alpha = std::max(alpha, image.coverage[static_cast<std::size_t>(r) * m.width + c]);
            }
        }
        pen += m.advance;
    }
    return true;
}

// Adds to `codes` without clearing it, which lets callers gather several sources into one set.
void CollectCodePoints(std::string_view text, std::set<char32_t>& codes) {
    for (char32_t code : CodePointsOf(text)) codes.insert(code);
}

std::vector<uint8_t> BuildPreloadEntry(std::string_view text) {
    TextBlockEntry entry;
    entry.key = "PRELOAD";
    std::string line;
    int32_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        int32_t length = 1;
        // A byte that starts no valid character is kept as a unit of its own, unlike in
        // CodePointsOf, which drops it.
        if (utf8::Utf8CharLength(text.data() + at, text.size() - at, length) != 0) length = 1;
        line.append(text.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
        // Lines are cut by characters, not bytes, so a multi-byte sequence is never split: 130
        // characters give lines of 64, 64 and 2.
        if (++characters == 64) {
            entry.lines.push_back(line);
            line.clear();
            characters = 0;
        }
    }
    // A text whose length is a multiple of 64 gets no blank last line, and an empty text gives an
    // entry without lines.
    if (!line.empty()) entry.lines.push_back(line);
    return BuildTextBlock(std::vector<TextBlockEntry>{entry});
}

// Writes a 16-byte header, 8 bytes per glyph, then the sheet at one byte per texel. `perRow` must
// not be 0, since it divides the glyph count.
std::vector<uint8_t> BuildFontSheetEntry(const std::vector<FontSheetGlyph>& glyphs, uint16_t boxWidth,
                                         uint16_t boxHeight, uint32_t perRow,
                                         uint8_t (*fill)(std::size_t glyph, uint32_t x, uint32_t y)) {
    std::vector<uint8_t> out;
    const uint32_t stride = perRow * boxWidth;
    PutU32(out, stride);
    PutU16(out, boxWidth);
    PutU16(out, boxHeight);
    PutU32(out, static_cast<uint32_t>(glyphs.size()));
    PutU32(out, 0);
    for (const FontSheetGlyph& g : glyphs) {
        PutU16(out, g.code);
        PutU16(out, static_cast<uint16_t>(g.width));
        PutU16(out, static_cast<uint16_t>(g.top));
        PutU16(out, g.fontMask);
    }
    // No glyphs means no rows, and `fill` is then not called, so a null pointer is accepted for an
    // empty sheet.
    const std::size_t rows = (glyphs.size() + perRow - 1) / perRow;
    const std::size_t sheetStart = out.size();
    out.resize(sheetStart + rows * boxHeight * stride, 0);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t boxX = (i % perRow) * boxWidth;
        const std::size_t boxY = (i / perRow) * boxHeight;
        // The outermost texel on each side of a box stays 0, and `fill` gets coordinates within
        // the interior: 0 to 39 for a box of 42. Adding 1 on the left, rather than subtracting on
        // the right, keeps a box size of 0 from wrapping around in the unsigned comparison.
        for (uint32_t y = 1; y + 1 < boxHeight; ++y) {
            for (uint32_t x = 1; x + 1 < boxWidth; ++x) {
                out[sheetStart + (boxY + y) * stride + boxX + x] = fill(i, x - 1, y - 1);
            }
        }
    }
    return out;
}

namespace {

// The code points of every text the demo shows in a language: its system texts, the message texts (one file for
// every language: the operation's column marks, the objectives' final lines, ...) and its column of the skin's text
// elements.
bool CollectDemoLanguageCodes(const std::string& sourceDir, int language, const SkinBuilder& skin,
                              std::set<char32_t>& codes, std::string& error) {
    const std::size_t index = static_cast<std::size_t>(language);
    const std::string folder = sourceDir + "/systext/" + kSysTextLanguageFolders[index];
    for (const char* file : {"/main.txt", "/words.txt", "/scene.txt", "/extra.txt"}) {
        if (!CollectSourceCodes(folder + file, codes, error)) return false;
    }
    if (!CollectSourceCodes(sourceDir + "/messages/message.txt", codes, error)) return false;
    // Skin texts come in four columns, fewer or differently ordered than the languages may be, so
    // the table's values must stay within 0 to 3.
    const auto column = static_cast<std::size_t>(kLanguageSkinTextColumn[index]);
    for (const std::array<std::string, 4>& text : skin.TextColumns()) CollectCodePoints(text[column], codes);
    return true;
}

// The code points of the stage packages' scripts in every language's archive (a stage's dialogue and story-demo
// lines are drawn with the atlas of whichever language is applied); none when the source has no stages.
bool CollectDemoStageCodes(const std::string& sourceDir, std::set<char32_t>& codes, std::string& error) {
    std::error_code code;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // having no stages.
    if (!std::filesystem::exists(std::filesystem::path(sourceDir) / "stages", code)) return true;
    for (const char* language : kStageArchiveLanguages) {
        std::vector<StageSource> stages;
        if (!ReadDemoStages(sourceDir, stages, error, language)) return false;
        for (const StageSource& stage : stages) {
            for (const StageEntrySource& entry : stage.entries) {
                if (entry.loadMode == 0) continue;  // a data entry, not a script
                // The entry is not parsed: its bytes are scanned whole as UTF-8, so the set can
                // hold characters that are never drawn.
                CollectCodePoints({reinterpret_cast<const char*>(entry.bytes.data()), entry.bytes.size()}, codes);
            }
        }
    }
    return true;
}

// The code points of the master texts of every language folder (the pilots' and robots' names among them): a name
// is drawn with the atlas of whichever language is applied.
void CollectDemoMasterCodes(std::set<char32_t>& codes) {
    for (std::string_view folder : kDemoLanguageFolders) {
        const std::vector<uint8_t> bytes = BuildDemoMasterData(folder).strings.JoinedBytes();
        CollectCodePoints({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, codes);
    }
    codes.erase(U'\0');
}

}  // namespace

bool WriteDemoFontInfo(const DemoOptions& options, const SkinBuilder& skin, std::string& error) {
    // The texts of each language; the two traditional-Chinese variants share font index 2, and a switch between
    // them keeps the atlas, so each of their atlases holds both variants' glyphs.
    std::array<std::set<char32_t>, kUiLanguageCount> texts;
    // The texts of all languages are read before the first archive is built, because an atlas also
    // needs those of other languages with its font index.
    for (int language = 0; language < kUiLanguageCount; ++language) {
        if (!CollectDemoLanguageCodes(options.sourceDir, language, skin, texts[static_cast<std::size_t>(language)],
                                      error)) {
            return false;
        }
    }
    std::set<char32_t> stageCodes;
    if (!CollectDemoStageCodes(options.sourceDir, stageCodes, error)) return false;
    // Master texts join the stage characters in one set, which goes into the atlas of every
    // language alike.
    CollectDemoMasterCodes(stageCodes);
    for (int language = 0; language < kUiLanguageCount; ++language) {
        const int32_t fontIndex = kLanguageFontIndex[static_cast<std::size_t>(language)];
        std::set<char32_t> own;
        for (int other = 0; other < kUiLanguageCount; ++other) {
            if (kLanguageFontIndex[static_cast<std::size_t>(other)] == fontIndex) {
                own.insert(texts[static_cast<std::size_t>(other)].begin(),
                           texts[static_cast<std::size_t>(other)].end());
            }
        }
        // The preload text is made from `own` before the shared characters are added, so it lists
        // the characters of the languages on this font index, in code order, and leaves out those
        // of stages and master data.
        std::string preload;
        for (char32_t code : own) {
            // Encodes one code point as UTF-8. The buffer starts zeroed and has room for four
            // bytes and a terminator, which is where the append below stops. U+3000 takes the
            // three-byte branch and becomes E3 80 80.
            char bytes[5] = {};
            if (code < 0x80) {
                bytes[0] = static_cast<char>(code);
            } else if (code < 0x800) {
                bytes[0] = static_cast<char>(0xC0 | (code >> 6));
                bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                bytes[0] = static_cast<char>(0xE0 | (code >> 12));
                bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            } else {
                bytes[0] = static_cast<char>(0xF0 | (code >> 18));
                bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
            }
            preload += bytes;
        }
        std::set<char32_t> codes = own;
        codes.insert(stageCodes.begin(), stageCodes.end());
        for (char32_t c = 0x20; c < 0x7F; ++c) codes.insert(c);
        CollectCodePoints(kFallbackPreloadText, codes);
        codes.insert(std::begin(kAtlasExtras), std::end(kAtlasExtras));
        CollectRetryScreenCodes(codes);
        FontAtlas atlas;
        const char* path = GetLanguageFilePathFor(language, kLanguageFontInfo);
        if (!RasteriseFontAtlas(codes, fontIndex, kDemoCellSize, kDemoAtlasWidth, atlas, error)) {
            // Puts the archive's path before the message, since the failing font index or
            // character alone does not tell which language was being built.
            error = std::string(path) + ": " + error;
            return false;
        }
        ArchiveWriter archive;
        // The demo draws from the prebuilt atlas alone; its bitmap glyph sheet is there and holds no glyph.
        archive.AddWithIndex(kFontInfoSheetEntry, "FontSheet.bin",
                             BuildFontSheetEntry({}, kDemoCellSize + 2, kDemoCellSize + 2, 1, nullptr));
        archive.AddWithIndex(kFontInfoPreloadEntry, "Preload1.bin", BuildPreloadEntry(preload));
        archive.AddWithIndex(kFontInfoPreloadEntry2, "Preload2.bin", BuildPreloadEntry(kFallbackPreloadText));
        archive.AddWithIndex(kFontInfoAtlasEntry, "FontAtlas.bin", BuildFontAtlasEntry(atlas));
        // The image can be large and is moved out; the atlas belongs to this pass of the loop and
        // is not read again.
        archive.AddWithIndex(kFontInfoImageEntry, "FontImage.bin", std::move(atlas.image));
        // Archives go out one language at a time, so those of earlier languages stay on disk when
        // a later one fails.
        if (!WriteDemoArchive(options, GamePathToRelative(path), archive, error)) return false;
    }
    return true;
}

}  // namespace contentkit
