// Pane callbacks of two intermission screens drawn with the map's windows' conventions: the skill-route window's
// route layouts ("KZFK_Jikko_YouseiB_Skill", "_Parameter", "_Special": callbacks 1 to 3; 4 and 5 are the window's
// own) and the protagonist name entry's key glyphs ("KZFK_HERO_SetUp_WAKU_TOP_cov", "KZFK_HERO_SetUp_WAKU_BirthDay").
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "draw2d/skin/skin.h"

inline constexpr int32_t kNoSkillProgram = 38;
inline constexpr std::size_t kSkillDescriptionBytes = 1024;

// What the route callbacks read of the skill-route window (its callback data): the route (0 skill, 1 parameter,
// 2 special), the top mode (the route is being chosen) and the skill program under the cursor.
struct SkillRouteView {
    int32_t route = 0;
    uint8_t topMode = 0;
    int32_t selectedKind = kNoSkillProgram;
    bool selectedOpen = false;               // the selected kind is open to the player
    const char* selectedLines[3] = {};      // its description lines; null where missing
};

// The route's description key; null for another route.
const char* SkillRouteDescriptionKey(int32_t route);
// The three lines joined, each followed by a line feed (a missing line gives only its line feed), into `out`:
// cut where it would not fit, at a whole character, and always terminated. The length written.
std::size_t JoinSkillDescription(const char* const (&lines)[3], std::span<char> out);

void SkillRoute_DrawTopPulse(SkinRecord record, DrawParam* param);
void SkillRoute_DrawRouteDescription(SkinRecord record, DrawParam* param);
void SkillRoute_DrawSkillDescription(SkinRecord record, DrawParam* param);
// The route layouts' table (callbacks 1 to 3).
SkinCallbacks SkillRouteParts();

// The "Start" key glyph of the top page: every element of the target part with the glyph block; the text style is
// left alone.
void HeroSetUp_DrawStartKeyGlyph(SkinRecord record, DrawParam* param);
// The "Previous" and "Next" glyphs of the birthday window; the text style ends reset with its extras written back.
void HeroSetUp_DrawPageKeyGlyphs(SkinRecord record, DrawParam* param);
SkinCallbacks HeroSetUpTopParts();
SkinCallbacks HeroSetUpBirthdayParts();
