// Small operations the weapon list, the status screens and the development scenes share: the units linked to a unit
// (at most six), the singing pilot test and the back-wall icon. (Text and numbers in a palette colour are the pane
// kit's DrawTextInColour and DrawNumberInColour; the robot's HP and EN maxima are GetUnitMaxHp and GetUnitMaxEn.)
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "rules/robots/unit_links.h"

// The pilot kind whose weapons are songs.
inline constexpr int32_t kSongPilotKind = 4;
// The unit and at most six linked units.
inline constexpr int32_t kLinkedUnitListSize = 7;

// 1 when the unit's pilot definition has the song pilot kind, else 0 (also without pilot).
int32_t IsSongPilot(const vela::mt::Coordinator* unit);
// Fills `out` with the unit, then the units linked to it, at most six; the number of linked units found. The
// entries past them are null.
int32_t CollectLinkedUnits(vela::mt::Coordinator* unit, std::span<vela::mt::Coordinator*, kLinkedUnitListSize> out);
// The same list from entries the rules collected: the unit, then each entry's unit once, in order, until six are
// listed; the number listed after the unit (0 without a unit).
int32_t ListLinkedUnits(vela::mt::Coordinator* unit, std::span<const LinkedUnitEntry> entries,
                        std::span<vela::mt::Coordinator*, kLinkedUnitListSize> out);
// "KZIK_BackWall_Icon_Chara" when flag is not 0, else "KZIK_BackWall_Icon_Robot", fresh draw parameters.
void DrawBackWallIcon(int32_t flag);
