// Skin binding and lookups over blocks written by the content kit: scale, names, sub-part searches, bounds, and the
// checks that refuse a malformed block.
#include "draw2d/skin/skin_fixture.h"

#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "contentkit/text_block_writer.h"
#include "draw2d/text/text_style.h"
#include "support/data_folder.h"
#include "draw2d/language_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using skintest::BasicBuilder;
using skintest::Bind;
using skintest::SkinBuilder;

// Builds small skins as byte blocks, binds them through the global skin manager and checks what
// the lookups return for names, sub-parts, texts, rows and bounds. Builder calls hand back table
// indices, and the tests compare looked-up records with GetPart on those indices. Malformed blocks
// must leave no bound skin, while a block that binds with an index past its table must make the
// lookup come back empty. The loading tests go through packs on disk instead and set the system
// language before LoadSkin. Both fixtures unbind in TearDown, since the bound skin outlives a
// test.
class SkinLookupTest : public testing::Test {
protected:
    void TearDown() override { skintest::Unbind(); }
};

TEST_F(SkinLookupTest, DesignWidthGivesTheSkinScaleAndScreenSize) {
    // Both pairs fit 1920 / width: 1920 / 1280 is 1.5. The height stays 720 in both passes, so the
    // scale cannot come from it.
    for (const auto& [width, scale] : {std::pair{1920.0f, 1.0f}, std::pair{1280.0f, 1.5f}}) {
        SkinBuilder b = BasicBuilder();
        b.designWidth = width;
        b.designHeight = 720;
        KZT_Skin* skin = Bind(b);
        ASSERT_NE(skin, nullptr);
        EXPECT_FLOAT_EQ(skin->skinScale, scale);
        int32_t w = 0, h = 0;
        skin->GetScreenSize(w, h);
        EXPECT_EQ(w, static_cast<int32_t>(width));
        EXPECT_EQ(h, 720);
    }
}

TEST_F(SkinLookupTest, StyleColoursReachTheTextPalette) {
    SkinBuilder b = BasicBuilder();
    b.colors[16] = 0x11223344u;
    b.colors[23] = 0x55667788u;
    ASSERT_NE(Bind(b), nullptr);
    EXPECT_EQ(GetTextPalette()[16], 0x11223344u);
    EXPECT_EQ(GetTextPalette()[23], 0x55667788u);
    EXPECT_EQ(*GetSystemSkin()->GetColor(16), 0x11223344u);
    EXPECT_EQ(GetSystemSkin()->GetColor(256), nullptr);
    // The words kept for the skin's users: 640 at offset 32 reads 1.0; the table after the one font record.
    EXPECT_FLOAT_EQ(GetSystemSkin()->StyleScaledWord(), 1.0f);
    // The font count is the word at 1192, so the records start at 1196. One font takes 16 bytes; a
    // second font in the builder would move this table to 1196 + 32.
    EXPECT_EQ(GetSystemSkin()->StyleTableAfterFonts(), GetSystemSkin()->StyleBlock() + 1196 + 16);
    skintest::Unbind();
    // A skin with no style block must give null here, not an offset added to a null base.
    EXPECT_EQ(KZT_Skin().StyleTableAfterFonts(), nullptr);
}

TEST_F(SkinLookupTest, NameDictionariesFindTheFirstOfEqualNames) {
    SkinBuilder b = BasicBuilder();
    const auto run = b.Elements({});
    for (int i = 0; i < 3; ++i) b.ProgramPart(run, 34, static_cast<uint16_t>(i));
    b.Name(1, "TWIN", 2);
    b.Name(1, "OTHER", 0);
    b.Name(1, "TWIN", 1);
    const uint16_t group = b.PartGroup(run);
    b.Name(0, "GROUP", group);
    KZT_Skin* skin = Bind(b);
    ASSERT_NE(skin, nullptr);
    int32_t index = -1;
    // Entries 0 and 2 are both TWIN, for records 2 and 1. The first wins, and index receives the
    // record index 2, not the entry's position 0.
    SkinRecord twin = skin->FindByName(1, "TWIN", &index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(twin, skin->GetPart(21, 2));
    EXPECT_EQ(skin->FindByName(0, "GROUP"), skin->GetPart(20, group));
    EXPECT_EQ(skin->FindByName(0, "TWIN"), nullptr);
    EXPECT_EQ(skin->FindByName(1, nullptr), nullptr);
    EXPECT_STREQ(skin->NameKey(1, 1), "OTHER");
    EXPECT_EQ(skin->NameRecordIndex(1, 2), 1);
    EXPECT_EQ(skin->NameRecordIndex(1, 3), -1);
    // Dictionary 2 has size 0: every lookup fails without error.
    EXPECT_EQ(skin->NameCount(2), 0);
    EXPECT_EQ(skin->FindByName(2, "TWIN"), nullptr);
    EXPECT_EQ(skin->FindByName(2, ""), nullptr);
}

// A part whose elements are [text slot, sub-part to 14, extended sub-part to 14, sub-part to 15].
TEST_F(SkinLookupTest, FindSubPartCountsOnlyMatchingReferences) {
    SkinBuilder b = BasicBuilder();
    contentkit::SkinTextParams text;
    const uint16_t t = b.Text(text);
    const uint16_t s14 = b.SubPart(0.1f, 0.2f, 14, t);
    const uint16_t x14 = b.SubPart(0.3f, 0.4f, 14, t, 0, true);
    const uint16_t s15 = b.SubPart(0.5f, 0.6f, 15, 0);
    const uint16_t part = b.PartGroup(b.Elements({{14, t}, {16, s14}, {18, x14}, {16, s15}}));
    KZT_Skin* skin = Bind(b);
    ASSERT_NE(skin, nullptr);
    SkinRecord p = skin->GetPart(20, part);
    int32_t index = -1;
    // The direct text slot at element 0 has kind 14 itself but is no reference, so occurrence 0 is
    // s14. Plain (16) and extended (18) sub-parts share one count, which makes x14 occurrence 1.
    EXPECT_EQ(skin->FindSubPart(p, 14, 0, &index), skin->GetPart(16, s14));
    EXPECT_EQ(skin->FindSubPart(p, 14, 1, &index), skin->GetPart(18, x14));
    // The index within the extended table, where x14 is the sole record: 0, not its element
    // position 2.
    EXPECT_EQ(index, x14);
    EXPECT_EQ(skin->FindSubPart(p, 15, 0), skin->GetPart(16, s15));
    EXPECT_EQ(skin->FindSubPart(p, 14, 2), nullptr);
    EXPECT_EQ(skin->FindSubPart(nullptr, 14, 0), nullptr);
    EXPECT_EQ(skin->FindElementRecord(p, 14, 0), skin->GetPart(14, t));
    EXPECT_EQ(skin->FindElementRecord(p, 24, 0), nullptr);
    int32_t kind = -1;
    EXPECT_EQ(skin->GetElementTarget(p, 2, &kind), skin->GetPart(18, x14));
    EXPECT_EQ(kind, 18);
    EXPECT_EQ(skin->GetElementTarget(p, 4, &kind), nullptr);
    // GetPart: one mapping of kinds to tables; another kind or an index past the table gives null.
    EXPECT_EQ(skin->GetPart(18, 0) + 36, skin->GetPart(18, 0) + skinfmt::kRecordSize[18]);
    EXPECT_EQ(skin->GetPart(18, 1), nullptr);
    EXPECT_EQ(skin->GetPart(24, 0), nullptr);
    EXPECT_EQ(skin->GetPart(-1, 0), nullptr);
}

TEST_F(SkinLookupTest, GroupTextSearchesAndTextHeights) {
    SkinBuilder b = BasicBuilder();
    b.designHeight = 1080;
    contentkit::SkinTextParams text;
    text.lineSpacing = 27;
    text.color = 0x01020304u;
    text.palette = 7;
    const uint16_t t = b.Text(text);
    // named "LIST" -> group sub-part a=0 -> group -> group sub-part b=0 -> group -> text sub-part c=0.
    const uint16_t inner = b.PartGroup(b.Elements({{16, b.SubPart(0.01f, 0.02f, 14, t)}}));
    const uint16_t middle = b.PartGroup(b.Elements({{16, b.SubPart(0.1f, 0.2f, 20, inner)}}));
    const uint16_t named = b.NamedPart(b.Elements({{16, b.SubPart(0.5f, 0.25f, 20, middle)}}), -1);
    b.Name(2, "LIST", named);
    const uint16_t group = b.PartGroup(b.Elements({{14, t}, {5, skintest::Quad(b, 0, 0, 1, 1, 0)[1]}}));
    b.Name(0, "TEXTS", group);
    KZT_Skin* skin = Bind(b);
    ASSERT_NE(skin, nullptr);
    // 27 design lines of a 1080-line screen that is 2 units tall: 2 / 1080 * 27 = 0.05. A missing
    // name or a path that leads nowhere falls back to 80 / 1080, about 0.074.
    EXPECT_FLOAT_EQ(skin->GetTextHeightByName("LIST", 0, 0, 0), 2.0f / 1080.0f * 27.0f);
    EXPECT_FLOAT_EQ(skin->GetTextHeightByName("MISSING", 0, 0, 0), 80.0f / 1080.0f);
    EXPECT_FLOAT_EQ(skin->GetTextHeightByName("LIST", 1, 0, 0), 80.0f / 1080.0f);
    float x = -1, y = -1;
    EXPECT_EQ(skin->FindTextInGroupByName("LIST", 0, 20, 0, &x, &y), skin->GetPart(20, inner));
    // The offsets met on the way add up: 0.5 + 0.1 here, and 0.25 + 0.2 for y. The 0.01 and 0.02
    // lie inside the group found and are left out.
    EXPECT_FLOAT_EQ(x, 0.6f);
    EXPECT_FLOAT_EQ(y, 0.45f);
    x = y = -1;
    // The middle group refers to a group (20), not to a text (14), so nothing matches and x keeps
    // the -1 it was given.
    EXPECT_EQ(skin->FindTextInGroupByName("LIST", 0, 14, 0, &x, &y), nullptr);
    EXPECT_EQ(x, -1);
    uint32_t color = 0;
    uint8_t palette = 0;
    EXPECT_EQ(skin->GetTextRecordByName("TEXTS", 0, &color, &palette), skin->GetPart(14, t));
    EXPECT_EQ(color, 0x01020304u);
    EXPECT_EQ(palette, 7);
    color = 9;
    EXPECT_EQ(skin->GetTextRecordByName("TEXTS", 2, &color, &palette), nullptr);
    EXPECT_EQ(skin->GetTextRecordByName("NONE", 0, &color, &palette), nullptr);
    EXPECT_EQ(color, 9u);
    DrawParam param;
    // Sub-part 0 is the first one built, the link to text t, so the colour is taken through the
    // reference. Flag word 0x600 is 0x200 and 0x400 together, set along with the override colour
    // and the palette index.
    skin->ApplyTextRecordColor(skin->GetPart(16, 0), &param);
    EXPECT_EQ(param.colorOverride, 0x01020304u);
    EXPECT_EQ(param.paletteIndex, 7);
    EXPECT_EQ(param.flags, 0x600u);
}

TEST_F(SkinLookupTest, RowsBoundsAndSmallQueries) {
    SkinBuilder b = BasicBuilder();
    const uint16_t frame = b.Frame(-0.5f, -0.3f, 0.5f, 0.3f, {});
    const auto quad = skintest::Quad(b, -0.2f, 0.1f, 0.4f, 0.3f, 0);
    const uint16_t chip = b.Chip(0, 0, 0);
    b.NamedPart(b.Elements({quad}), static_cast<int16_t>(frame));
    b.NamedPart(b.Elements({}), -1);
    KZT_Skin* skin = Bind(b);
    ASSERT_NE(skin, nullptr);
    // Named part 0 carries the frame's index as its row; named part 1 carries -1, which means no
    // row.
    EXPECT_EQ(skin->GetRowRecord(0), skin->GetPart(22, frame));
    EXPECT_EQ(skin->GetRowRecord(1), nullptr);
    EXPECT_EQ(skin->GetNamedRow(2), nullptr);
    EXPECT_EQ(skin->GetNamedRow(-1), nullptr);
    float x0, y0, x1, y1;
    skin->GetPartBounds(skin->GetPart(5, static_cast<uint32_t>(quad[1])), 5, x0, y0, x1, y1);
    EXPECT_FLOAT_EQ(x0, -0.2f);
    EXPECT_FLOAT_EQ(y0, 0.1f);
    EXPECT_FLOAT_EQ(x1, 0.4f);
    EXPECT_FLOAT_EQ(y1, 0.3f);
    skin->GetPartBounds(skin->GetPart(13, chip), 13, x0, y0, x1, y1);
    // No point widened the box, so it keeps its inverted start values, minimum 32767 above maximum
    // -32768. Test for this before using the bounds as a size.
    EXPECT_EQ(x0, 32767.0f);
    EXPECT_EQ(y1, -32768.0f);
    skin->GetPartBounds(nullptr, 5, x0, y0, x1, y1);
    EXPECT_EQ(x0 + y0 + x1 + y1, 0.0f);
    EXPECT_EQ(GetOptionKeyCode(nullptr), -1);
    EXPECT_EQ(GetOptionKeyCode("__KZKW_OPT1"), -2);
    EXPECT_EQ(GetOptionKeyCode("__KZKW_OPT2"), -3);
    EXPECT_EQ(GetOptionKeyCode(""), 1);
    EXPECT_TRUE(StringsEqual("a", "a"));
    EXPECT_EQ(AlwaysTrue(), 1);
}

// ---- malformed blocks ---------------------------------------------------------------------------------------------

struct LayoutCase {
    const char* what;
    std::vector<uint8_t> layout;
    std::vector<uint8_t> style;
};

// Copies bytes with memcpy, so the offset needs no alignment. The index is unchecked: at + 4 must
// not pass the block's end.
void PutWord(std::vector<uint8_t>& block, uint32_t at, uint32_t value) { std::memcpy(&block[at], &value, 4); }
// Reads a table offset out of the header, so a case can damage a record wherever the builder
// placed its table.
uint32_t Word(const std::vector<uint8_t>& block, uint32_t at) {
    uint32_t v;
    std::memcpy(&v, &block[at], 4);
    return v;
}

TEST_F(SkinLookupTest, MalformedBlocksLeaveTheSkinUnbound) {
    SkinBuilder b = BasicBuilder();
    contentkit::SkinTextParams text;
    text.columns = {"a", "b", "c", "d"};
    b.Text(text);
    const uint16_t group = b.PartGroup(b.Elements({{14, 0}}));
    b.Name(0, "G", group);
    const std::vector<uint8_t> layout = b.BuildLayout();
    const std::vector<uint8_t> style = b.BuildStyle();
    // The unchanged blocks must bind; without this, a refusal below could come from the builder's
    // output instead of the change.
    ASSERT_NE(skintest::BindBlocks(layout, style), nullptr);

    std::vector<LayoutCase> cases;
    auto add = [&](const char* what, auto change) {
        LayoutCase c{what, layout, style};
        change(c);
        cases.push_back(c);
    };
    // The header holds table offsets from byte 28 up to at least entry 27 at byte 136, so 100
    // bytes cut it off inside them.
    add("short header", [](LayoutCase& c) { c.layout.resize(100); });
    add("zero design width", [](LayoutCase& c) { PutWord(c.layout, 8, 0); });
    // 0xbf800000 is -1.0f. Like zero, it would give no usable 1920 / width scale.
    add("negative design width", [](LayoutCase& c) { PutWord(c.layout, 8, 0xbf800000u); });
    add("table offset past the end",
        [](LayoutCase& c) { PutWord(c.layout, 28 + 4 * 14, static_cast<uint32_t>(c.layout.size() + 1)); });
    add("more names than the index table holds", [](LayoutCase& c) { PutWord(c.layout, 16, 50); });
    // Entry 27 of the offset table leads to the name index; its first word, a key offset, is sent
    // past the key characters.
    add("key offset past its pool", [](LayoutCase& c) { PutWord(c.layout, Word(c.layout, 28 + 4 * 27), 999); });
    // Relies on the keys being last in the block: the final byte is the NUL that ends "G".
    add("key without a NUL", [](LayoutCase& c) { c.layout.back() = 'x'; });
    add("text offset past the pool", [](LayoutCase& c) { PutWord(c.layout, Word(c.layout, 28 + 4 * 14) + 8, 500); });
    add("short style block", [](LayoutCase& c) { c.style.resize(1000); });
    add("font count past the block", [](LayoutCase& c) { PutWord(c.style, 1192, 1000); });
    add("part-group count past the table", [](LayoutCase& c) { PutWord(c.style, 0, 2); });
    add("negative named-part count", [](LayoutCase& c) { PutWord(c.style, 8, 0xffffffffu); });
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(skintest::BindBlocks(c.layout, c.style), nullptr) << c.what;
    }
    // A missing block.
    InitSkinManager();
    EXPECT_FALSE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), nullptr, 0));
    // The valid skin bound at the start must be gone too: a refused load does not leave the older
    // one in use.
    EXPECT_EQ(GetSystemSkin(), nullptr);
}

TEST_F(SkinLookupTest, IndicesPastTheirTablesFindNothing) {
    SkinBuilder b = BasicBuilder();
    // A group whose run passes the element list, a sub-part to a missing group, a quad past the point table.
    const uint16_t longGroup = b.PartGroup({0, 40});
    const uint16_t missing = b.SubPart(0, 0, 20, 77);
    contentkit::SkinImageParams params;
    const uint16_t image = b.Image(5, 3, 2, params);
    b.PartGroup(b.Elements({{16, missing}, {5, image}}));
    KZT_Skin* skin = Bind(b);
    ASSERT_NE(skin, nullptr);
    // Element 0 of the list is a sub-part to kind 20 and would match, so the null shows that a run
    // with a bad end is rejected whole, not cut to fit.
    EXPECT_EQ(skin->FindSubPart(skin->GetPart(20, longGroup), 20, 0), nullptr);
    EXPECT_EQ(skin->GetSubPartTarget(skin->GetPart(16, missing)), nullptr);
    float x0, y0, x1, y1;
    skin->GetPartBounds(skin->GetPart(5, image), 5, x0, y0, x1, y1);
    EXPECT_EQ(x0, 32767.0f);
}

// ---- loading through the file layer -------------------------------------------------------------------------------

class SkinLoadTest : public testing::Test {
protected:
    void TearDown() override {
        skintest::Unbind();
        // The language is global state; 1 is put back so that later tests start from EN.
        GetSystemProgress().language = 1;
    }
    void WriteLanguage(const char* folder, float designWidth, bool withWidths) {
        SkinBuilder b = BasicBuilder();
        b.designWidth = designWidth;
        contentkit::ArchiveWriter layout;
        layout.AddWithIndex(0, "Layout.bin", b.BuildLayout());
        layout.AddWithIndex(1, "Style.bin", b.BuildStyle());
        std::string error;
        const std::string dir = data.Dir().Path() + "/DATA/KZTDATA/" + folder;
        ASSERT_TRUE(layout.WriteFile(dir + "/LayoutData.cpk", error)) << error;
        contentkit::ArchiveWriter sysText;
        sysText.AddWithIndex(0, "MainText.bin", contentkit::BuildTextBlock(std::vector<contentkit::TextBlockEntry>{}));
        if (withWidths) {
            const std::vector<contentkit::TextBlockEntry> widths = {
                {"W3", {}, {0, 3, 240, 0}}, {"W64", {}, {0, 64, 999, 0}}, {"Long name", {}, {300, 0, 0, 3}}};
            sysText.AddWithIndex(2, "Widths.bin", contentkit::BuildTextBlock(widths));
        }
        ASSERT_TRUE(sysText.WriteFile(dir + "/SysText.cpk", error)) << error;
    }

    testsupport::DataFolder data;
};

TEST_F(SkinLoadTest, LanguagesLoadTheirBlocksAndOnlyEnglishAndKoreanTheWidthDictionary) {
    const char* folders[] = {"JP", "EN", "KR", "TW", "HK"};
    // Width entries go into all five packs, so a count of 0 below is the loader's choice by
    // language, not a missing file.
    for (int language = 0; language < 5; ++language) WriteLanguage(folders[language], 1280, true);
    for (int language = 0; language < 5; ++language) {
        SCOPED_TRACE(folders[language]);
        GetSystemProgress().language = static_cast<uint8_t>(language);
        LoadSkin();
        KZT_Skin* skin = GetSystemSkin();
        ASSERT_NE(skin, nullptr);
        EXPECT_FLOAT_EQ(skin->skinScale, 1.5f);
        const bool widths = language == 1 || language == 2;
        // TW is loaded right after KR, so the 0 there also shows that the previous dictionary is
        // dropped.
        EXPECT_EQ(skin->widthDictionary.TotalCount(), widths ? 3 : 0);
        EXPECT_EQ(skin->slotWidths[3], widths ? 240.0f : 0.0f);
        // Neither sheet exists in these packs: the skin binds without them.
        EXPECT_EQ(skin->sheets[0], nullptr);
    }
    EXPECT_EQ(kLanguageSkinTextColumn[3], 3);
    EXPECT_EQ(kLanguageSkinTextColumn[4], 3);
    EXPECT_EQ(kLanguageSkinTextColumn[2], 2);
}

TEST_F(SkinLoadTest, AMissingLayoutPackLeavesTheSkinUnbound) {
    GetSystemProgress().language = 0;
    LoadSkin();
    EXPECT_EQ(GetSystemSkin(), nullptr);
}

}  // namespace
