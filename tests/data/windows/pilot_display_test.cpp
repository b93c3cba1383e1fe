// Pilot display names in each language's name order.
#include "app/progress/game_progress.h"
#include "data/windows/pilot_display.h"
#include "rules/tables/ability_texts.h"
#include "sort_world.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::string Scene(const char* key) {
    std::array<char, kAbilityTextSize> text{};
    GetSceneText(key, text);
    return text.data();
}

class PilotDisplayTest : public testing::Test {
protected:
    void TearDown() override { GetSystemProgress().language = 1; }
};

TEST_F(PilotDisplayTest, NamePartsPerLanguage) {
    const std::string bullet = Scene("Com_NameBullet");
    const std::string blank = Scene("Com_Blank");
    const struct {
        int language;
        int32_t flag;
        std::string expected;
    } cases[] = {
        {0, 0, "B" + bullet + "A"}, {0, 1, "AB"}, {3, 0, "B" + bullet + "A"}, {4, 1, "AB"},
        {1, 0, "B" + blank + "A"},  {1, 1, "A" + blank + "B"}, {2, 0, "B" + blank + "A"},
    };
    for (const auto& test : cases) {
        GetSystemProgress().language = static_cast<uint8_t>(test.language);
        std::string out;
        ComposeNameParts(test.flag, "A", "B", out);
        EXPECT_EQ(out, test.expected) << test.language << " " << test.flag;
    }
    std::string out;
    ComposeNameParts(1, "-", "-", out);
    EXPECT_EQ(out, blank);
    ComposeNameParts(0, "A", "-", out);
    EXPECT_EQ(out, "A");
    char buffer[3] = {'x', 'x', 'x'};
    GetSystemProgress().language = 0;
    ComposeNameToBuffer(1, "AB", "CD", buffer, 3);
    EXPECT_STREQ(buffer, "AB");
}

TEST_F(PilotDisplayTest, LanguageOneUsesTheRecordsOrderOnlyForEditableNames) {
    sorttest::SortWorld world;
    sorttest::SortUnit& u = world.Make();
    u.name.texts[1] = "Sur";
    u.name.texts[2] = "Given";
    u.name.nameOrderFlag = 1;
    const std::string blank = Scene("Com_Blank");
    GetSystemProgress().language = 1;
    std::string out;
    ComposePilotDisplayName(&u.pilot, out);
    EXPECT_EQ(out, "Given" + blank + "Sur");
    u.pilotDefinition.flags = kPilotNameEditable;
    ComposePilotDisplayName(&u.pilot, out);
    EXPECT_EQ(out, "Sur" + blank + "Given");
    GetSystemProgress().language = 0;
    u.pilotDefinition.flags = 0;
    ComposePilotDisplayName(&u.pilot, out);
    EXPECT_EQ(out, "SurGiven");
    ComposePilotDisplayName(nullptr, out);
    EXPECT_EQ(out, blank);
}

TEST_F(PilotDisplayTest, SafeAccessorsAndHeroBonus) {
    sorttest::SortWorld world;
    sorttest::SortUnit& u = world.Make();
    u.pilotData.will = 120;
    u.pilotData.killRank = 1;
    u.pilotDefinition.pilotId = static_cast<int32_t>(0x99D00005u);
    EXPECT_EQ(GetHeroRankBonus(&u.pilot), 50);
    u.pilotDefinition.pilotId = static_cast<int32_t>(0x99D10005u);
    EXPECT_EQ(GetHeroRankBonus(&u.pilot), 0);
    EXPECT_EQ(GetHeroRankBonus(nullptr), 0);
    EXPECT_TRUE(IsPilotWillAtLeast(&u.pilot, 120));
    EXPECT_FALSE(IsPilotWillAtLeast(&u.pilot, 121));
    EXPECT_TRUE(IsPilotWillAtLeast(nullptr, 0));
    EXPECT_EQ(GetPilotWillOrZero(nullptr), 0);
    EXPECT_EQ(GetPilotExpToNextOrZero(&u.pilot), 500);
}

}  // namespace
