// The sortie placement's command help: which of its three images run, dimmed or not, with which key glyph, for the
// states of the placement, against a skin whose probe program notes the draw parameters of each image.
#include "musicwindows/lists/sortie_command_help.h"

#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "map/targets/sortie_placement.h"
#include "support/skin_source_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kHelpProbeId = 36;

struct HelpImage {
    int image;
    int32_t action;  // the key glyph's action, -1 without key item
    uint16_t brightness;
    bool operator==(const HelpImage&) const = default;
};

std::vector<HelpImage>& HelpImages() {
    static std::vector<HelpImage> images;
    return images;
}

void HelpProbe(KZT_Skin&, SkinRecord part, DrawParam* param) {
    const auto* key = static_cast<const SkinKeyItem*>(param->userData2);
    const bool dimmed = (param->flags & drawflag::kBrightness) == drawflag::kBrightness;
    HelpImages().push_back({skinfmt::Read<uint16_t>(part, 10), key != nullptr ? key->code : -1,
                            static_cast<uint16_t>(dimmed ? param->brightness : 256)});
}

constexpr char kHelpSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text HELP_LINE 0 0 font=0 "" "" "" ""
program H0 id=36 param=0
end
program H1 id=36 param=1
end
program H2 id=36 param=2
end
group HELP_IMAGE_0
  sub 0 0 program H0
end
group HELP_IMAGE_1
  sub 0 0 program H1
end
group HELP_IMAGE_2
  sub 0 0 program H2
end
group HELP
  sub 0 0 group HELP_IMAGE_0
  sub 0 0 group HELP_IMAGE_1
  sub 0 0 group HELP_IMAGE_2
  sub 0 0 text HELP_LINE
end
named KZFK_TEST_SORTIE_HELP
  sub 0 0 group HELP callback=1
end
)";

class SortieCommandHelpTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = GetSkinProgram(kHelpProbeId);
        RegisterSkinProgram(kHelpProbeId, &HelpProbe);
        HelpImages().clear();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kHelpSkin, error)) << error;
    }
    void TearDown() override {
        RegisterSkinProgram(kHelpProbeId, saved_);
        HelpImages().clear();
        InitSkinManager();
        GetSkinManager()->Unload();
    }
    // The part of the layout's sub-part, as the skin hands it to the callback.
    static SkinRecord HelpPart() {
        static SkinRecord part = nullptr;
        const SkinCallback capture[] = {nullptr, [](SkinRecord subPart, DrawParam*) {
                                            part = GetSystemSkin()->GetSubPartTarget(subPart);
                                        }};
        DrawParam param;
        InitDrawParam(param);
        GetSystemSkin()->DrawPartByName("KZFK_TEST_SORTIE_HELP", &param, capture);
        return part;
    }

private:
    SkinProgram saved_ = nullptr;
};

TEST_F(SortieCommandHelpTest, SquadChoiceOrCellChoiceByTheSlotsAndTheHeldSquad) {
    const SkinRecord part = HelpPart();
    ASSERT_NE(part, nullptr);
    using Images = std::vector<HelpImage>;
    struct Case {
        int32_t filled;
        bool placing;
        Images expected;
    };
    const Case cases[] = {
        // Squads wait and none is held: the plain image and the glyphs of Special1 and Start.
        {2, false, {{0, -1, 256}, {1, 25, 256}, {2, 12, 256}}},
        // A squad is held: the cell choice, image 1 dimmed with the Special1 glyph, no Start glyph.
        {2, true, {{0, -1, 256}, {1, 25, 128}}},
        // No squad in the slots: the first image dimmed as well.
        {0, false, {{0, -1, 128}, {1, 25, 128}}},
    };
    for (const Case& c : cases) {
        HelpImages().clear();
        DrawParam param;
        InitDrawParam(param);
        DrawSortieCommandHelpPart(part, &param, c.filled, c.placing);
        EXPECT_EQ(HelpImages(), c.expected) << c.filled << " " << c.placing;
        EXPECT_EQ(param.brightness, 256) << "the caller's parameters are untouched";
        EXPECT_EQ(param.userData2, nullptr);
    }
}

// The callback reads the placement: with no placement open (no slots) it shows the dimmed cell choice.
TEST_F(SortieCommandHelpTest, TheCallbackReadsThePlacementsSlots) {
    ASSERT_EQ(GetSortiePlacementState().slots, nullptr);
    const SkinCallback callbacks[] = {nullptr, DrawSortieCommandHelp};
    DrawParam param;
    InitDrawParam(param);
    GetSystemSkin()->DrawPartByName("KZFK_TEST_SORTIE_HELP", &param, callbacks);
    EXPECT_EQ(HelpImages(), (std::vector<HelpImage>{{0, -1, 128}, {1, 25, 128}}));
}

}  // namespace
