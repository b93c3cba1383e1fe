// Stand-in: the battle's screen text pass draws nothing yet; it keeps the fade level (the one value the main
// sequence's tests read) and resets the title sprite; there is no caption, so its byte is 0.
#include "battleanim/battle_pool_services.h"
#include "battleanim/battle_screen_text.h"
#include "battleanim/sprite_adjusters.h"

namespace {

float g_battleFadeLevel = 0.0f;

}  // namespace

void BeginBattleScreenFrame() {}

void EndBattleScreenFrame(bool) {}

void SetBattleFadeLevel(float level) { g_battleFadeLevel = level >= 0.0f && level <= 1.0f ? level : 0.0f; }

float GetBattleFadeLevel() { return g_battleFadeLevel; }

void SetOverlayTextsEnabled(bool) {}

void SetUpTitleSprite(Telmar::BtlCaption::TitleSprite& sprite, uint8_t) { sprite.Reset(); }

void ZeroBattleFadeValues() { g_battleFadeLevel = 0.0f; }

uint8_t GetCurrentCaptionByte() { return 0; }
