// The skill-route window's description text and route keys, and the callbacks' refusals without a target part.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "map/windows/intermission_panes.h"

namespace {

TEST(IntermissionPanesTest, TheDescriptionJoinsThreeLinesEachWithALineFeed) {
    std::array<char, kSkillDescriptionBytes> out{};
    const char* const lines[3] = {"first", nullptr, "third"};
    EXPECT_EQ(JoinSkillDescription(lines, out), 13u);
    EXPECT_EQ(std::string(out.data()), "first\n\nthird\n");
}

TEST(IntermissionPanesTest, ALongDescriptionIsCutAtAWholeCharacterAndTerminated) {
    // 1000 three-byte characters: 3000 bytes into the 1024-byte buffer.
    std::string long_line;
    for (int i = 0; i < 1000; ++i) long_line += "\xE3\x81\x82";
    const char* const lines[3] = {long_line.c_str(), "second", "third"};
    std::array<char, kSkillDescriptionBytes> out;
    out.fill('x');
    const std::size_t length = JoinSkillDescription(lines, out);
    EXPECT_EQ(length, 1023u / 3u * 3u);
    EXPECT_EQ(out[length], '\0');
    EXPECT_EQ(std::string(out.data()), long_line.substr(0, length));

    // A buffer of one byte holds the terminator only; an empty one is left alone.
    std::array<char, 1> one{'x'};
    EXPECT_EQ(JoinSkillDescription(lines, one), 0u);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(JoinSkillDescription(lines, std::span<char>()), 0u);
}

TEST(IntermissionPanesTest, RouteKeysAndTables) {
    EXPECT_STREQ(SkillRouteDescriptionKey(0), "BTKW_SKILLROUTE_SKILL_DESC");
    EXPECT_STREQ(SkillRouteDescriptionKey(1), "BTKW_SKILLROUTE_PARAM_DESC");
    EXPECT_STREQ(SkillRouteDescriptionKey(2), "BTKW_SKILLROUTE_SPECIAL_DESC");
    EXPECT_EQ(SkillRouteDescriptionKey(3), nullptr);
    EXPECT_EQ(SkillRouteParts()[1], SkillRoute_DrawTopPulse);
    EXPECT_EQ(SkillRouteParts()[2], SkillRoute_DrawRouteDescription);
    EXPECT_EQ(SkillRouteParts()[3], SkillRoute_DrawSkillDescription);
    EXPECT_EQ(HeroSetUpTopParts()[1], HeroSetUp_DrawStartKeyGlyph);
    EXPECT_EQ(HeroSetUpBirthdayParts()[1], HeroSetUp_DrawPageKeyGlyphs);
    // Without a target part the callbacks draw nothing.
    SkillRouteView view;
    view.topMode = 1;
    DrawParam param;
    param.userData = &view;
    SkillRoute_DrawTopPulse(nullptr, &param);
    SkillRoute_DrawSkillDescription(nullptr, &param);
    HeroSetUp_DrawPageKeyGlyphs(nullptr, &param);
    EXPECT_EQ(param.userData, &view);
}

}  // namespace
