// Glyph atlases: rasterising with the installed fonts, preloading and eviction, prebuilt atlases from
// "FontInfo.cpk" and the checks of its entries, and the UTF-8 helpers.
#include "draw2d/text/text_fixture.h"

#include "draw2d/draw2d_fixture.h"

#include "data/scenario/scenario_start.h"
#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/le_bytes.h"
#include "contentkit/skin_content.h"
#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "base/text_utils.h"
#include "base/utf8.h"
#include "platform/font/glyph_rasterizer.h"
#include "support/data_folder.h"
#include "draw2d/language_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include <string>
#include <string_view>
#include <vector>

namespace {

using contentkit::FontAtlas;

class GlyphAtlasTest : public testing::Test {
protected:
    void SetUp() override { savedLanguage_ = GetSystemProgress().language; }
    void TearDown() override {
        DestroyFontManager();
        GetSystemProgress().language = savedLanguage_;
    }

    // The coverage of a cell's texels summed.
    static uint32_t CellInk(const GlyphAtlas& atlas, const GlyphCell& cell) {
        uint32_t sum = 0;
        const AtlasTexture& t = atlas.textures[0];
        for (int32_t y = 0; y < atlas.lineHeight; ++y) {
            for (int32_t x = 0; x < atlas.cellWidth; ++x) {
                sum += t.pixels[static_cast<std::size_t>(cell.cellY + y) * t.width + cell.cellX + x];
            }
        }
        return sum;
    }

    // A small rasterised atlas: cells 10 x 10 with gaps of 2, 20 of them (16 may be pinned).
    GlyphAtlas& SmallAtlas() {
        GlyphAtlas& atlas = GetFontManager().atlases[0];
        SetupGlyphAtlas(atlas, 0, 60, 60, 10, 10, 2, 2, false, true);
        return atlas;
    }

    int8_t savedLanguage_ = 0;
};

TEST_F(GlyphAtlasTest, LatinAndCjkGlyphsRasteriseIntoAFittedFont) {
    GlyphAtlas& atlas = GetFontManager().atlases[0];
    SetupGlyphAtlas(atlas, 0, 256, 256, 24, 24, 2, 2, false, true);
    TextFont* font = GetTextFont();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->rasterizer, nullptr) << "no installed font";
    EXPECT_GT(font->ascent, 0);
    EXPECT_EQ(atlas.capacity, (256 / 26) * (256 / 26));
    // After fitting, the fitting set's widest ink and its ascent plus descent fit the cell.
    plat::font::GlyphMetrics m;
    ASSERT_TRUE(font->rasterizer->Measure(U'W', m));
    EXPECT_LE(m.width, 25);
    for (char32_t code : {U'A', U'g', U'\u3042', U'\u4E00', U'\uAC00'}) {
        SCOPED_TRACE(static_cast<uint32_t>(code));
        GlyphCell* cell = GetFontManager().FindGlyph(0, code);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->code, static_cast<uint32_t>(code));
        EXPECT_EQ(cell->source, 1);
        EXPECT_GT(cell->advance, 0);
        EXPECT_GT(CellInk(atlas, *cell), 1000u);
    }
    EXPECT_EQ(CellInk(atlas, *GetFontManager().FindGlyph(0, U' ')), 0u);
    EXPECT_EQ(atlas.textures[0].dirty, 1);
}

// The atlas's texture is made at the first upload and then given only the rows that changed: after every upload it
// holds exactly the pixel buffer, as glyphs are added, rows further down are filled and cells are evicted.
class AtlasUploadTest : public draw2dtest::Draw2DTest {
protected:
    void TearDown() override {
        DestroyFontManager();
        Draw2DTest::TearDown();
    }
    static std::vector<uint8_t> TextureBytes(const AtlasTexture& holder) {
        auto* impl = dynamic_cast<sce::SampleUtil::Graphics::Impl::TextureImpl*>(holder.texture);
        if (impl == nullptr || impl->GetStorage() == nullptr || impl->GetStorage()->GetGpuTexture() == nullptr) {
            return {};
        }
        std::vector<uint8_t> bytes(holder.pixels.size());
        EXPECT_EQ(impl->GetStorage()->GetGpuTexture()->ReadPixels(0, bytes.data(), 0), plat::gpu::kOk);
        return bytes;
    }
    static bool Matches(const AtlasTexture& holder) {
        const std::vector<uint8_t> bytes = TextureBytes(holder);
        return bytes.size() == holder.pixels.size() && std::equal(bytes.begin(), bytes.end(), holder.pixels.begin());
    }
};

TEST_F(AtlasUploadTest, TheTextureHoldsThePixelsAfterEveryUpload) {
    GlyphAtlas& atlas = GetFontManager().atlases[0];
    SetupGlyphAtlas(atlas, 0, 60, 60, 10, 10, 2, 2, false, true);
    ASSERT_NE(GetTextFont()->rasterizer, nullptr) << "no installed font";
    AtlasTexture& holder = atlas.textures[0];
    EXPECT_EQ(holder.texture, nullptr);
    FontManager& manager = GetFontManager();
    ASSERT_NE(manager.FindGlyph(0, U'A'), nullptr);
    UploadAtlasTexture(holder);
    ASSERT_NE(holder.texture, nullptr);
    EXPECT_EQ(holder.dirty, 0);
    EXPECT_TRUE(Matches(holder));
    // The rows below the first: cells of the second and later rows.
    for (char32_t c : std::u32string_view(U"BCDEFGHIJKLM")) ASSERT_NE(manager.FindGlyph(0, c), nullptr);
    const GlyphCell* m = manager.FindGlyph(0, U'M');
    EXPECT_GT(m->cellY, 0);
    EXPECT_EQ(holder.dirty, 1);
    EXPECT_LE(holder.dirtyTop, static_cast<int32_t>(manager.FindGlyph(0, U'B')->cellY));
    UploadAtlasTexture(holder);
    EXPECT_TRUE(Matches(holder));
    // A full atlas evicts: the reused cells are cleared and drawn again.
    for (char32_t c : std::u32string_view(U"NOPQRSTUVWXYZabcdefg")) manager.FindGlyph(0, c);
    UploadAtlasTexture(holder);
    EXPECT_TRUE(Matches(holder));
    EXPECT_NE(std::count(holder.pixels.begin(), holder.pixels.end(), 0), static_cast<std::ptrdiff_t>(0));
    EXPECT_NE(std::count(holder.pixels.begin(), holder.pixels.end(), 0),
              static_cast<std::ptrdiff_t>(holder.pixels.size()));
}

TEST_F(GlyphAtlasTest, PreloadingPinsEightyPercentAndEvictionTakesTheLeastRecentlyDrawn) {
    GlyphAtlas& atlas = SmallAtlas();
    ASSERT_EQ(atlas.capacity, 20);
    EXPECT_EQ(PreloadGlyphs(atlas, "AABCDEFGHIJKLMNOPQRSTUVWXYZ"), 16);  // the repeated A counts nothing
    EXPECT_EQ(atlas.cache.CountInLists(1u << 1), 16);
    EXPECT_EQ(PreloadGlyphs(atlas, "0123"), 0);
    FontManager& manager = GetFontManager();
    for (char32_t c : std::u32string_view(U"abcd")) ASSERT_NE(manager.FindGlyph(0, c), nullptr);
    manager.FindGlyph(0, U'a');  // drawn again: b is now the oldest
    GlyphCell* e = manager.FindGlyph(0, U'e');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, static_cast<uint32_t>(U'e'));
    EXPECT_EQ(atlas.cache.Find(U'b', &atlas), nullptr);
    for (char32_t c : std::u32string_view(U"acdeABCDEFGHIJKLMNOP")) {
        EXPECT_NE(atlas.cache.Find(c, &atlas), nullptr) << static_cast<char>(c);
    }
    // With every cell pinned nothing new is stored, and there is no U+25A0 to stand in.
    GlyphAtlas& full = SmallAtlas();
    PreloadGlyphs(full, "ABCDEFGHIJKLMNOP");
    for (char32_t c : std::u32string_view(U"wxyz")) full.cache.Lookup(c, &full, true);
    EXPECT_EQ(full.cache.CountInLists(1u << 1), 20);
    EXPECT_EQ(manager.FindGlyph(0, U'q'), nullptr);
}

TEST_F(GlyphAtlasTest, PrebuiltRecordsJoinSurrogatePairsAndStoreLoneOnesUnderZero) {
    std::u32string codes = U"A\U00020B9F";
    codes += static_cast<char32_t>(0xD800);  // a lone high surrogate
    codes += U'\u25A0';
    FontAtlas fake = texttest::FakeAtlas(codes);
    const std::vector<uint8_t> entry = contentkit::BuildFontAtlasEntry(fake);
    FontAtlasHeader header;
    ASSERT_TRUE(ReadFontAtlasHeader(entry, header));
    GlyphAtlas& atlas = GetFontManager().atlases[2];
    LoadPrebuiltAtlas(atlas, -1, header, fake.image);
    FontManager& manager = GetFontManager();
    GlyphCell* pair = manager.FindGlyph(2, 0x20B9F);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->code, 0x20B9Fu);
    EXPECT_FLOAT_EQ(pair->u, 8.0f / 1024);
    EXPECT_FLOAT_EQ(pair->v, 0.0f);  // 2 texels above the record's v
    EXPECT_NE(atlas.cache.Find(0, &atlas), nullptr);  // the lone surrogate
    EXPECT_EQ(manager.FindGlyph(2, 0), nullptr);
    EXPECT_EQ(manager.FindGlyph(2, 0xD800)->code, 0x25A0u);  // never found under its own code
    EXPECT_EQ(manager.FindGlyph(2, U'B')->code, 0x25A0u);
    EXPECT_EQ(atlas.cache.CountInLists(1u << 1), 4);
}

// A data folder with one language's "FontInfo.cpk".
class FontInfoTest : public GlyphAtlasTest {
protected:
    void Write(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& entries, const char* language = "EN") {
        contentkit::ArchiveWriter archive;
        for (const auto& [index, bytes] : entries) archive.AddWithIndex(index, "E" + std::to_string(index), bytes);
        std::string error;
        ASSERT_TRUE(archive.WriteFile(data_.Dir().Path() + "/DATA/KZTDATA/" + language + "/FontInfo.cpk", error))
            << error;
        testsupport::DataFolder::RestartFileLayer();
    }

    testsupport::DataFolder data_;
};

TEST_F(FontInfoTest, EnglishDrawsTheAccentedELikeThePlainOne) {
    GetSystemProgress().language = 1;
    FontAtlas fake = texttest::FakeAtlas(U"e-\u00E9");
    Write({{3, contentkit::BuildFontAtlasEntry(fake)}, {4, fake.image}});
    LoadPrebuiltAtlasFromFontInfo();
    FontManager& manager = GetFontManager();
    ASSERT_NE(manager.FindGlyph(2, U'e'), nullptr);
    EXPECT_EQ(manager.FindGlyph(2, 0xE9), manager.FindGlyph(2, U'e'));
    EXPECT_EQ(manager.FindGlyph(2, 0x2014), manager.FindGlyph(2, U'-'));
    EXPECT_EQ(manager.atlases[2].textures[0].pixels.size(), fake.image.size());
}

TEST_F(FontInfoTest, MalformedEntriesAreRefusedAndLeaveTheAtlasOut) {
    GetSystemProgress().language = 1;
    const FontAtlas fake = texttest::FakeAtlas(U"AB");
    const std::vector<uint8_t> good = contentkit::BuildFontAtlasEntry(fake);
    auto patched = [&](std::size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        contentkit::PatchU32(bytes, at, static_cast<uint32_t>(value));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> header;
        std::vector<uint8_t> image;
    };
    const std::vector<Case> cases = {
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 39), fake.image},
        {"records past the end", std::vector<uint8_t>(good.begin(), good.end() - 1), fake.image},
        {"negative count", patched(36, -1), fake.image},
        {"zero width", patched(0, 0), fake.image},
        {"zero cell height", patched(12, 0), fake.image},
        {"negative gap", patched(16, -1), fake.image},
        {"cell and gap wider than the atlas", patched(16, 1020), fake.image},
        {"cell taller than the atlas", patched(12, 17), fake.image},
        {"image short by a byte", good, std::vector<uint8_t>(fake.image.begin(), fake.image.end() - 1)},
        {"image larger than the int range", patched(0, 0x7FFFFFFF), fake.image},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write({{3, c.header}, {4, c.image}});
        LoadPrebuiltAtlasFromFontInfo();
        EXPECT_TRUE(GetFontManager().atlases[2].cells.empty());
        EXPECT_EQ(GetFontManager().FindGlyph(2, U'A'), nullptr);
    }
    Write({{3, good}, {4, fake.image}});
    LoadPrebuiltAtlasFromFontInfo();
    EXPECT_NE(GetFontManager().FindGlyph(2, U'A'), nullptr);
    Write({{3, good}});  // the image entry missing
    LoadPrebuiltAtlasFromFontInfo();
    EXPECT_TRUE(GetFontManager().atlases[2].cells.empty());
}

uint8_t SheetPattern(std::size_t glyph, uint32_t x, uint32_t y) {
    return static_cast<uint8_t>(10 * (glyph + 1) + (x == y ? 5 : 0));
}

TEST_F(FontInfoTest, TheGlyphSheetIsCheckedAndCopiedForItsFontIndex) {
    GetSystemProgress().language = 0;
    // Boxes of 12 x 12 hold 10 x 10 glyphs, two a row.
    const std::vector<contentkit::FontSheetGlyph> glyphs = {
        {'A', 8, 1, 0x1}, {'B', 8, 0, 0x2}, {0xD801, 10, 0, 0x1}, {'C', 20, 0, 0x1}};
    const std::vector<uint8_t> sheet = contentkit::BuildFontSheetEntry(glyphs, 12, 12, 2, SheetPattern);
    FontSheet read;
    ASSERT_TRUE(ReadFontSheet(sheet, read));
    EXPECT_EQ(read.count, 4u);
    struct Bad {
        const char* what;
        std::size_t at;
        uint32_t value;
        bool u16;
    };
    for (const Bad& bad : {Bad{"box narrower than 3", 4, 2, true}, Bad{"box lower than 3", 6, 2, true},
                           Bad{"stride below one box", 0, 11, false}, Bad{"more records than bytes", 8, 1000, false},
                           Bad{"sheet short of its boxes", 8, 6, false}}) {
        SCOPED_TRACE(bad.what);
        std::vector<uint8_t> bytes = sheet;
        if (bad.u16) {
            bytes[bad.at] = static_cast<uint8_t>(bad.value);
            bytes[bad.at + 1] = 0;
        } else {
            contentkit::PatchU32(bytes, bad.at, bad.value);
        }
        EXPECT_FALSE(ReadFontSheet(bytes, read));
    }
    EXPECT_FALSE(ReadFontSheet(std::span<const uint8_t>(sheet.data(), 15), read));

    Write({{0, sheet}}, "JP");
    GlyphAtlas& atlas = SmallAtlas();
    LoadAtlasGlyphs(atlas, 0);
    EXPECT_EQ(atlas.cache.CountInLists(1u << 1), 3);  // A, C and the surrogate under 0; B is font index 1's
    const KeyedSlotEntry* a = atlas.cache.Find('A', &atlas);
    ASSERT_NE(a, nullptr);
    const auto* cell = reinterpret_cast<const GlyphCell*>(a->itemSlot);
    EXPECT_EQ(cell->source, 0);
    EXPECT_FLOAT_EQ(cell->width, 8);
    EXPECT_FLOAT_EQ(cell->top, atlas.ascent - 1);
    const AtlasTexture& t = atlas.textures[0];
    EXPECT_EQ(t.pixels[static_cast<std::size_t>(cell->cellY + 3) * t.width + cell->cellX + 3], 15);
    EXPECT_EQ(t.pixels[static_cast<std::size_t>(cell->cellY + 3) * t.width + cell->cellX + 4], 10);
    const auto* c = reinterpret_cast<const GlyphCell*>(atlas.cache.Find('C', &atlas)->itemSlot);
    EXPECT_FLOAT_EQ(c->width, 10);  // at most the cell width
    EXPECT_EQ(atlas.cache.Find('B', &atlas), nullptr);
    EXPECT_NE(atlas.cache.Find(0, &atlas), nullptr);
}

TEST_F(FontInfoTest, ALanguageSwitchStartsTheCellsOverFromTheFirst) {
    GetSystemProgress().language = 0;
    // A and B belong to font index 0, C to font index 1.
    const std::vector<contentkit::FontSheetGlyph> glyphs = {{'A', 8, 0, 0x1}, {'B', 8, 0, 0x1}, {'C', 8, 0, 0x2}};
    Write({{0, contentkit::BuildFontSheetEntry(glyphs, 12, 12, 2, SheetPattern)}}, "JP");
    GlyphAtlas& atlas = SmallAtlas();
    LoadAtlasGlyphs(atlas, 0);
    const auto cellOf = [&](uint32_t code) -> const GlyphCell* {
        const KeyedSlotEntry* entry = atlas.cache.Find(code, &atlas);
        return entry != nullptr ? reinterpret_cast<const GlyphCell*>(entry->itemSlot) : nullptr;
    };
    ASSERT_EQ(cellOf('A'), &atlas.cells[0]);
    ASSERT_EQ(cellOf('B'), &atlas.cells[1]);
    SwitchFontLanguage(1);
    EXPECT_EQ(atlas.fontIndex, 1);
    EXPECT_EQ(cellOf('A'), nullptr);
    EXPECT_EQ(cellOf('B'), nullptr);
    // The free cells are in order again: the first glyph of the new font takes the first cell.
    EXPECT_EQ(cellOf('C'), &atlas.cells[0]);
}

TEST(Utf8Text, LinesRangesAndDecoding) {
    EXPECT_EQ(utf8::CountTextLines("ab\\ncd"), 2);
    EXPECT_EQ(utf8::CountTextLines("ab\ncd"), 2);
    EXPECT_EQ(utf8::CountTextLines(""), 0);
    EXPECT_EQ(utf8::CountTextLines("a\\\\nb"), 1);  // an escaped backslash before n
    EXPECT_EQ(utf8::CountTextLines("a\nb\xFF\nc"), 2);

    char out[16];
    EXPECT_STREQ(utf8::CopyUtf8Range(out, "a\u3042b", 1, 1), "\u3042");
    EXPECT_STREQ(utf8::CopyUtf8Range(out, "abc", 1, 10), "bc");
    EXPECT_STREQ(utf8::CopyUtf8Range(std::span<char>(out, 3), "\u3042\u3044", 0, 2), "");  // 3 bytes do not fit
    EXPECT_STREQ(utf8::CopyUtf8Range(std::span<char>(out, 4), "\u3042\u3044", 0, 2), "\u3042");
    EXPECT_EQ(utf8::CopyUtf8Range(std::span<char>(), "a", 0, 1), nullptr);

    char line0[8];
    char line1[8];
    char* const lines[] = {line0, line1};
    EXPECT_EQ(utf8::SplitTextLines("ab\\n\u3042\u3044\u3046\ncd", lines, sizeof line0), 3);
    EXPECT_STREQ(line0, "ab");
    EXPECT_STREQ(line1, "\u3042\u3044");  // cut after a whole character

    struct Case {
        const char* bytes;
        std::size_t available;
        int32_t status, length;
        char32_t code;
    };
    for (const Case& c : {Case{"A", 1, 0, 1, U'A'}, Case{"\xC3\xA9", 2, 0, 2, 0xE9},
                          Case{"\xF0\xA0\xAE\x9F", 4, 0, 4, 0x20B9F}, Case{"\xE3\x81", 2, -1, 0, 0},
                          Case{"\x80", 1, -1, 0, 0}, Case{"\xE3\x41\x82", 3, -1, 0, 0}, Case{"\xFE", 1, -1, 0, 0}}) {
        int32_t length = 0;
        char32_t code = 0;
        EXPECT_EQ(utf8::DecodeUtf8Bytes(c.bytes, c.available, length, code), c.status) << c.bytes;
        if (c.status == 0) {
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(code, c.code);
        }
    }
}

}  // namespace

namespace {

// The demo's FontInfo archives: each language's atlas 2 holds every character of its own system texts and of the
// message texts and of the stage's map dialogues (both are shown in every language), and of the texts the engine
// shows itself in every language (the retry screen's Japanese lines among them).
TEST_F(FontInfoTest, EachDemoLanguageDrawsEveryCharacterOfItsTexts) {
    const char* root = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const contentkit::DemoOptions options{std::string(root) + "/content/demo", data_.Dir().Path()};
    std::string error;
    contentkit::SkinBuilder skin;
    ASSERT_TRUE(contentkit::ReadDemoSkinSource(options, skin, error)) << error;
    ASSERT_TRUE(contentkit::WriteDemoFontInfo(options, skin, error)) << error;
    testsupport::DataFolder::RestartFileLayer();
    for (int language = 0; language < kUiLanguageCount; ++language) {
        SCOPED_TRACE(language);
        GetSystemProgress().language = static_cast<int8_t>(language);
        LoadPrebuiltAtlasFromFontInfo();
        std::set<char32_t> codes;
        // Its system texts and the message texts every language shows.
        for (const std::string& file : {options.sourceDir + "/systext/" +
                                            contentkit::kSysTextLanguageFolders[language] + "/main.txt",
                                        options.sourceDir + "/messages/message.txt"}) {
            std::vector<contentkit::TextBlockEntry> entries;
            ASSERT_TRUE(contentkit::ReadTextSourceFile(file, entries, error)) << error;
            for (const auto& entry : entries) {
                for (const std::string& line : entry.lines) contentkit::CollectCodePoints(line, codes);
            }
        }
        ASSERT_GT(codes.size(), 20u);
        std::ifstream dialogues(options.sourceDir + "/stages/002a/dlgev.lua", std::ios::binary);
        const std::string lines{std::istreambuf_iterator<char>(dialogues), std::istreambuf_iterator<char>()};
        ASSERT_NE(lines.find("「"), std::string::npos);
        contentkit::CollectCodePoints(lines, codes);
        // The master texts' names, drawn in the language applied: the loader's Japanese name among them.
        contentkit::CollectCodePoints(contentkit::kDemoLoaderJapaneseName, codes);
        int missing = 0;
        for (char32_t code : codes) {
            const GlyphCell* cell = GetFontManager().FindGlyph(2, code);
            const bool remapped = GetFontManager().atlases[2].remap.count(code) != 0;
            if (cell == nullptr || (cell->code != code && !remapped)) ++missing;
        }
        EXPECT_EQ(missing, 0);
        // What the engine adds to texts itself: the ellipsis, a battle quote's brackets and a scenario title's.
        std::set<char32_t> engineCodes = {U'\u2026', U'\u300C', U'\u300D', U'\u300E', U'\u300F'};
        // The retry screen's Japanese lines, shown in every language: the stage line of a demo scenario and of
        // a name with every character a scenario name may hold (in their full-width forms), and the fixed lines.
        char wide[256];
        const std::string stageLine = std::string(kRetryStagePrefix) + ToFullWidth("001a", wide, sizeof wide);
        ASSERT_EQ(stageLine, "ステージ００１ａ");
        contentkit::CollectCodePoints(stageLine, engineCodes);
        contentkit::CollectCodePoints(ToFullWidth("0123456789abcdefghijklmnopqrstuvwxyz_ABCXYZ", wide, sizeof wide),
                                      engineCodes);
        for (const char* line : kRetryScreenLines) contentkit::CollectCodePoints(line, engineCodes);
        ASSERT_TRUE(engineCodes.count(U'実') != 0 && engineCodes.count(U'×') != 0);
        for (char32_t code : engineCodes) {
            const GlyphCell* cell = GetFontManager().FindGlyph(2, code);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->code, code) << "U+" << std::hex << static_cast<uint32_t>(code) << " is drawn as a box";
        }
    }
}

// A character that only a skin text element uses is in the atlas of each language whose column holds it, and only
// there: Korean and Chinese texts of the skin draw from their own atlases (Hong Kong reads the Taiwan column).
TEST_F(FontInfoTest, TheDemoAtlasesHoldTheGlyphsOfEachLanguagesSkinTexts) {
    testsupport::TempDir source;
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        for (const char* file : {"main", "words", "scene", "extra"}) {
            ASSERT_TRUE(source.WriteFile(std::string("systext/") + language + "/" + file + ".txt", "[OK]\nOK\n"));
        }
    }
    ASSERT_TRUE(source.WriteFile("messages/message.txt", "[OK]\nOK\n"));
    ASSERT_TRUE(source.WriteFile("skin/skin.txt", "design 1920 1080\n"
                                                   "font 24 24 32 32 28 32 24 32\n"
                                                   "text TITLE 0 0 font=0 \"辞典\" \"Glossary\" \"김\" \"鑑\"\n"));
    const contentkit::DemoOptions options{source.Path(), data_.Dir().Path()};
    std::string error;
    contentkit::SkinBuilder skin;
    ASSERT_TRUE(contentkit::ReadDemoSkinSource(options, skin, error)) << error;
    ASSERT_TRUE(contentkit::WriteDemoFontInfo(options, skin, error)) << error;
    testsupport::DataFolder::RestartFileLayer();
    struct Case {
        int language;
        char32_t present;
        char32_t absent;
    };
    for (const Case& c : {Case{0, U'辞', U'김'}, Case{1, U'G', U'辞'}, Case{2, U'김', U'鑑'}, Case{3, U'鑑', U'김'},
                          Case{4, U'鑑', U'辞'}}) {
        SCOPED_TRACE(c.language);
        GetSystemProgress().language = static_cast<int8_t>(c.language);
        LoadPrebuiltAtlasFromFontInfo();
        const GlyphCell* present = GetFontManager().FindGlyph(2, c.present);
        ASSERT_NE(present, nullptr);
        EXPECT_EQ(present->code, c.present);
        const GlyphCell* absent = GetFontManager().FindGlyph(2, c.absent);
        EXPECT_TRUE(absent == nullptr || absent->code != c.absent);
    }
}

}  // namespace
