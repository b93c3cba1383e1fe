// The two Will-driven robot systems: a robot with the system turns its main pilot's current Will into a damage
// percent and sight, mobility and armour bonuses. Variant B (the higher ability bit) gives more than variant A.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

struct WillSystemBonus {
    int32_t damagePercent;
    int32_t sight;
    int32_t mobility;
    int32_t armour;
};

// A Will band: from `minWill` up, variant A and variant B. Bands run from the highest Will down; the last has
// minWill 0.
struct WillSystemBand {
    int32_t minWill;
    WillSystemBonus variantA;
    WillSystemBonus variantB;
};

inline constexpr WillSystemBand WillSystem1Table[5] = {
    {170, {115, 30, 30, 300}, {120, 35, 35, 350}},
    {160, {110, 25, 25, 250}, {115, 30, 30, 300}},
    {150, {110, 20, 20, 200}, {115, 25, 25, 250}},
    {140, {105, 15, 15, 150}, {110, 20, 20, 200}},
    {0, {105, 10, 10, 100}, {110, 15, 15, 150}},
};

inline constexpr WillSystemBand WillSystem2Table[8] = {
    {170, {115, 30, 30, 300}, {120, 35, 35, 350}},
    {160, {110, 25, 25, 250}, {115, 30, 30, 300}},
    {150, {110, 20, 20, 200}, {115, 25, 25, 250}},
    {140, {105, 15, 15, 150}, {110, 20, 20, 200}},
    {130, {105, 10, 10, 100}, {110, 15, 15, 150}},
    {120, {105, 5, 5, 50}, {110, 10, 10, 100}},
    {110, {100, 5, 5, 50}, {100, 10, 10, 100}},
    {0, {100, 0, 0, 50}, {100, 0, 0, 100}},
};

inline constexpr WillSystemBonus kNoWillSystem = {100, 0, 0, 0};

// Whether the robot has the system (ability bit 42 or 43, respectively 44 or 45, set and usable by the pilot).
bool HasWillSystem1(const RobotObject* robot, const PilotObject* pilot);
bool HasWillSystem2(const RobotObject* robot, const PilotObject* pilot);
// The system's record for the unit's main pilot; {100, 0, 0, 0} without robot, pilot or system.
void GetWillSystem1Bonus(const vela::mt::Coordinator* unit, WillSystemBonus& out);
void GetWillSystem2Bonus(const vela::mt::Coordinator* unit, WillSystemBonus& out);
