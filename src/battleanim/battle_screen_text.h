// What the world asks of the battle's screen text pass: the frame bracket around the world's drawing, the battle fade
// level, the overlay texts and the title banner sprite.
#pragma once
#include <cstdint>

#include "battleanim/sprite.h"

namespace Telmar::BtlCaption {

// The title banner of a scripted presentation, drawn in front of everything by the world's screen overlay.
class TitleSprite : public LibGpu::Sprite {};

}  // namespace Telmar::BtlCaption

void BeginBattleScreenFrame();
// After the world has drawn; true suppresses the speaker caption.
void EndBattleScreenFrame(bool noCaption);
// 0 clear .. 1 covered; a level outside 0..1 is taken as 0.
void SetBattleFadeLevel(float level);
float GetBattleFadeLevel();
void SetOverlayTextsEnabled(bool on);
void SetUpTitleSprite(Telmar::BtlCaption::TitleSprite& sprite, uint8_t titleKind);
