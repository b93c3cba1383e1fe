// Small drawing and data operations the weapon list, the status screens and the development scenes share: text and
// numbers in a palette colour (the alert style is colour 1), the units linked to a unit (at most six), the singing
// pilot test, robot HP and EN maxima and the back-wall icon.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "draw2d/skin/skin.h"

namespace vela::mt {
class Coordinator;
}

// The palette colour of the alert style.
inline constexpr uint8_t kAlertColour = 1;
// The pilot kind whose weapons are songs.
inline constexpr int32_t kSongPilotKind = 4;
// The unit and at most six linked units.
inline constexpr int32_t kLinkedUnitListSize = 7;

// Text sub-part n (kind 14) of the part, its text record's palette colour replaced, moved by the sub-part's offset;
// drawn twice with the colour operation flag on, which is cleared afterwards.
void DrawTextInColour(const char* text, int32_t n, uint8_t colour, DrawParam* param, SkinRecord part, KZT_Skin* skin);
// The same for number sub-part n (kind 15), drawn once.
void DrawNumberInColour(int32_t value, int32_t n, uint8_t colour, DrawParam* param, SkinRecord part,
                        KZT_Skin* skin);

// 1 when the unit's pilot definition has the song pilot kind, else 0 (also without pilot).
int32_t IsSongPilot(const vela::mt::Coordinator* unit);
// The robot's maximum EN and HP; 0 without robot data.
int32_t GetRobotMaxEn(const vela::mt::Coordinator* unit);
int32_t GetRobotMaxHp(const vela::mt::Coordinator* unit);
// Fills `out` with the unit, then the units linked to it, at most six; the number of linked units found. The
// entries past them are null.
int32_t CollectLinkedUnits(vela::mt::Coordinator* unit, std::span<vela::mt::Coordinator*, kLinkedUnitListSize> out);
// "KZIK_BackWall_Icon_Chara" when flag is not 0, else "KZIK_BackWall_Icon_Robot", fresh draw parameters.
void DrawBackWallIcon(int32_t flag);
