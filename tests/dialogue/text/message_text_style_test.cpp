// The text styles filled from the demo skin's talk-window layouts (positions worked out by hand from the layout
// units), refilled, kept when a layout part is missing, and the text objects of the factory's slots.
#include "dialogue/text/abs_text.h"
#include "dialogue/text/bg_name_drawer.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/text/demo_skin.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Sizes = std::array<int8_t, 8>;

// The style records and the text factory are shared by the whole process, so each case starts and
// ends with both emptied. The fixture only loads the demo skin; a case calls InitTextStyles()
// itself, after the skin is in place, because the records are filled from it.
class MessageTextStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory keeps the texts it made with the styles of their time: an earlier case's are dropped.
        MtA::AbsTextFactory::DestroyInstance();
        // InitTextStyles() leaves a record alone when its layout part is missing, so values from
        // an earlier case would survive and pass for freshly filled ones.
        ResetTextStyles();
        std::string error;
        // A fatal failure here keeps the case's body from running, but TearDown() still runs and
        // clears the shared state.
        ASSERT_TRUE(messagetexttest::UseDemoSkin(error)) << error;
    }
    void TearDown() override {
        MtA::AbsTextFactory::DestroyInstance();
        ResetTextStyles();
        messagetexttest::DropSkin();
    }
};

// The demo's message parts: font 3 (pair 0 26 x 26, pair 1 30 x 30), spacing 18 and 44, palette 16 for the body and
// 17 for the name; the panels' font 1 (pair 1 24 x 24), spacing 24 and 36. x = int(u * 960 + 960.000244), y =
// int(v * 540 + 540.000488): u -0.78 gives 211, -0.45 gives 528, -0.5 gives 480; v 0.685 gives 909,
// 0.585 gives 855, -0.78 gives 118, -0.88 gives 64, -0.55 gives 243. Body records start one pitch (44) higher.
TEST_F(MessageTextStyleTest, InitTextStylesFillsTheRecordsFromTheLayouts) {
    InitTextStyles();
    const MessageTextStyle& map = *GetMapBodyStyle();
    EXPECT_EQ(map.x, 528);
    // A body record: v 0.685 gives 909, less one line pitch of 44 is 865. The name record below
    // skips that step and stays at 855.
    EXPECT_EQ(map.y, 865);
    EXPECT_EQ(map.flags, 0u);
    EXPECT_EQ(map.glyphWidth, 30);
    EXPECT_EQ(map.glyphHeight, 30);
    EXPECT_EQ(map.charSpacing, 18);
    EXPECT_EQ(map.lineSpacing, 44);
    // Glyph width, glyph height, character spacing and line spacing, held twice over. The elements
    // are int8_t, so no size may exceed 127.
    EXPECT_EQ(map.sizes, (Sizes{30, 30, 18, 44, 30, 30, 18, 44}));
    EXPECT_EQ(map.colour, 0xFFFFFFFFu);
    EXPECT_EQ(map.paletteIndex, 16);
    EXPECT_EQ(map.BoxHeight(), 300);
    EXPECT_EQ(map.drawHook, nullptr);

    const MessageTextStyle& demoA = *GetDemoBodyStyleA();
    EXPECT_EQ(demoA.x, 211);
    // 118 from the layout less the pitch of 44.
    EXPECT_EQ(demoA.y, 74);
    // The indent hook belongs to the story-demo bodies, bright and dimmed alike; the map bodies
    // must have none.
    EXPECT_EQ(demoA.drawHook, &MtA::IndentOpeningSpaceHook);
    EXPECT_EQ(GetDemoBodyStyleBDim()->drawHook, &MtA::IndentOpeningSpaceHook);
    EXPECT_EQ(GetMapBodyStyleDim()->drawHook, nullptr);

    const MessageTextStyle& mapName = *GetSpeakerNameStyle(2);
    EXPECT_EQ(mapName.x, 528);
    EXPECT_EQ(mapName.y, 855) << "name records keep their start";
    EXPECT_EQ(mapName.paletteIndex, 17);
    EXPECT_EQ(GetSpeakerNameStyle(0)->y, 64);

    // The dimmed records: 255 becomes 155 (0x9B), the opacity stays.
    for (const MessageTextStyle* dim : {GetDemoBodyStyleADim(), GetDemoBodyStyleBDim(), GetMapBodyStyleDim(),
                                        GetSpeakerNameStyle(3), GetSpeakerNameStyle(4), GetSpeakerNameStyle(5)}) {
        EXPECT_EQ(dim->colour, 0xFF9B9B9Bu);
    }
    EXPECT_EQ(GetSpeakerNameStyle(0)->colour, 0xFFFFFFFFu);

    const MessageTextStyle& backLog = *GetBackLogTextStyle();
    EXPECT_EQ(backLog.x, 480);
    EXPECT_EQ(backLog.y, 243);
    EXPECT_EQ(backLog.sizes, (Sizes{24, 24, 24, 36, 24, 24, 24, 36}));
    EXPECT_EQ(backLog.colour, 0xFF000000u) << "black, with the layout's opacity";
    EXPECT_EQ(backLog.paletteIndex, 0);
    EXPECT_EQ(backLog.boxLeft, -256);
    EXPECT_EQ(backLog.boxTop, -68);
    EXPECT_EQ(backLog.boxRight, 58);
    EXPECT_EQ(backLog.boxBottom, 76);
    // The restore is tried on a copy, so the shared back-log record stays black. It changes the
    // colour only: the palette index is still 0 afterwards.
    MessageTextStyle restored = backLog;
    RestoreBackLogStyleColour(restored);
    EXPECT_EQ(restored.colour, 0xFF505000u);
    EXPECT_EQ(restored.paletteIndex, 0);

    const MessageTextStyle& commentary = *GetCommentaryTextStyle();
    EXPECT_EQ(commentary.x, 480);
    EXPECT_EQ(commentary.y, 243);
    EXPECT_EQ(commentary.paletteIndex, 16);
    EXPECT_EQ(commentary.boxTop, -330);
    EXPECT_EQ(commentary.boxBottom, 330);
    EXPECT_EQ(commentary.boxLeft, -150);

    const MessageTextStyle& spare = *GetStyleRecordAt(13);
    // No layout fills this record: position and colour stay zero. Its box height of 300 is there
    // all the same, so that value does not depend on a fill.
    EXPECT_EQ(spare.x, 0);
    EXPECT_EQ(spare.colour, 0u);
    EXPECT_EQ(spare.BoxHeight(), 300);

    const MessageTextStyle& alt = *GetMapBodyStyleAlt();
    // The negative position differs from the layout-filled records above, and the sizes alternate
    // 16 and 12 instead of repeating a group of four.
    EXPECT_EQ(alt.x, -496);
    EXPECT_EQ(alt.y, -173);
    EXPECT_EQ(alt.sizes, (Sizes{16, 12, 16, 12, 16, 12, 16, 12}));
}

TEST_F(MessageTextStyleTest, ARefillAndAMissingPartKeepTheRecords) {
    InitTextStyles();
    // The pitch and the dimming must be applied to fresh layout values, not to what the record
    // holds. Otherwise the second call would move y from 865 to 821 and dim 155 again to 95
    // (0x5F).
    InitTextStyles();
    EXPECT_EQ(GetMapBodyStyle()->y, 865) << "a refill starts again from the layout";
    EXPECT_EQ(GetMapBodyStyleDim()->colour, 0xFF9B9B9Bu);
    EXPECT_EQ(GetBackLogTextStyle()->colour, 0xFF000000u);

    // A skin whose map window has its frame group but no text group, and a story-demo window without a body text.
    std::string error;
    // NAME sits at 0 0, takes the second size pair (12 x 12) of font 0, and is reached only
    // through the TEXTS group of the IM window. The MAP window has just the ART group, so there is
    // no text to find in it.
    ASSERT_TRUE(messagetexttest::UseSkinSource(R"(
font 10 10 12 12 10 10 10 10
text NAME 0 0 font=0 spacing=12,16 palette=3
group ART
  quad -0.5 -0.5 0.5 0.5 fill=FFFFFFFF
end
group TEXTS
  sub 0 0 text NAME
end
named KZFK_SinarioDemo_Txt_MAP
  sub 0 0 group ART
end
named KZFK_SinarioDemo_Txt_IM
  sub 0 0 group ART
  sub 0 0 group TEXTS
end
)",
                                               error))
        << error;
    // There is no reset before this call, so the demo skin's values are still in the records and
    // show which of them the small skin leaves alone.
    InitTextStyles();
    EXPECT_EQ(GetMapBodyStyle()->y, 865);
    EXPECT_EQ(GetMapBodyStyleDim()->colour, 0xFF9B9B9Bu) << "not dimmed twice";
    EXPECT_EQ(GetSpeakerNameStyle(2)->paletteIndex, 17);
    EXPECT_EQ(GetDemoBodyStyleA()->y, 74);
    EXPECT_EQ(GetBackLogTextStyle()->colour, 0xFF000000u);
    // The story-demo name records come from the small skin.
    EXPECT_EQ(GetSpeakerNameStyle(0)->x, 960);
    EXPECT_EQ(GetSpeakerNameStyle(0)->y, 540);
    EXPECT_EQ(GetSpeakerNameStyle(0)->paletteIndex, 3);
    EXPECT_EQ(GetSpeakerNameStyle(0)->sizes, (Sizes{12, 12, 12, 16, 12, 12, 12, 16}));
    EXPECT_EQ(GetSpeakerNameStyle(3)->colour, 0xFF9B9B9Bu);

    messagetexttest::DropSkin();
    // Dropping the skin does not empty the records. Without this reset the kept 865 would still be
    // there and the check for 0 would fail.
    ResetTextStyles();
    InitTextStyles();
    EXPECT_EQ(GetMapBodyStyle()->y, 0) << "without a skin nothing is filled";
}

TEST_F(MessageTextStyleTest, TheFactorysSlotsTakeTheirStyles) {
    InitTextStyles();
    const std::array<const MessageTextStyle*, 6> bodies = {GetDemoBodyStyleA(), GetDemoBodyStyleADim(),
                                                           GetDemoBodyStyleB(), GetDemoBodyStyleBDim(),
                                                           GetMapBodyStyle(),   GetMapBodyStyleDim()};
    // The first six records are the bodies, each bright one followed by its dimmed one. Addresses
    // are compared, so the getters must return the table's own records.
    for (int n = 0; n < 6; ++n) EXPECT_EQ(GetStyleRecordAt(n), bodies[static_cast<std::size_t>(n)]);
    EXPECT_EQ(GetStyleRecordAt(-1), nullptr);
    EXPECT_EQ(GetStyleRecordAt(kTextStyleRecordCount), nullptr);

    struct SlotCase {
        int32_t slot;
        const MessageTextStyle* body;
        const MessageTextStyle* name;
    };
    // The factory is fetched after the fill, because a text keeps the style it was made with.
    MtA::AbsTextFactory* factory = MtA::AbsTextFactory::Instance();
    // Slots 8 and 9 pair a dimmed body with a dimmed name, while slot 11 pairs the bright map body
    // with the dimmed name record 5.
    for (const SlotCase& c : std::vector<SlotCase>{{0, GetBackLogTextStyle(), nullptr},
                                                   {1, GetCommentaryTextStyle(), nullptr},
                                                   {2, GetSpareTextStyle1(), nullptr},
                                                   {4, GetDemoBodyStyleA(), GetSpeakerNameStyle(0)},
                                                   {5, GetDemoBodyStyleB(), GetSpeakerNameStyle(1)},
                                                   {6, GetMapBodyStyleAlt(), nullptr},
                                                   {7, GetMapBodyStyle(), GetSpeakerNameStyle(2)},
                                                   {8, GetDemoBodyStyleADim(), GetSpeakerNameStyle(3)},
                                                   {9, GetDemoBodyStyleBDim(), GetSpeakerNameStyle(4)},
                                                   {11, GetMapBodyStyle(), GetSpeakerNameStyle(5)}}) {
        SCOPED_TRACE(c.slot);
        MtA::CAbsText* text = factory->GetText(c.slot);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(factory->GetText(c.slot), text) << "made once";
        // The body is compared field by field, the name by address; in a slot without a speaker
        // name the pointer must be null.
        EXPECT_EQ(text->BodyStyle().y, c.body->y);
        EXPECT_EQ(text->BodyStyle().colour, c.body->colour);
        EXPECT_EQ(text->BodyStyle().paletteIndex, c.body->paletteIndex);
        EXPECT_EQ(text->NameStyle(), c.name);
        // Holds for the dimmed slots too: their darker look comes from the style record's colour,
        // not from the text's brightness.
        EXPECT_EQ(text->Brightness(), MtA::CAbsText::kBrightnessNormal);
    }
    EXPECT_EQ(factory->GetText(12), nullptr);
    EXPECT_EQ(factory->GetText(-1), nullptr);
}

// The expected values fit taking four times the whole tenth from each channel: 255 - 4 x 25 = 155,
// not the 153 of a plain x 0.6. A channel below 10 has no whole tenth and stays as it is. The
// alpha byte is never dimmed.
TEST(DimTextColourTest, ChannelsLoseFourTenths) {
    EXPECT_EQ(DimTextColour(0x80FFFFFFu), 0x809B9B9Bu);
    EXPECT_EQ(DimTextColour(0xFF006409u), 0xFF003C09u);  // 100 -> 60, 9 -> 9
}

}  // namespace
