// The clauses of the 191 pilot abilities (category 2) and the 107 robot abilities (category 3) of the ability table,
// by category-local number. Entries with nothing numeric hold the shared empty clause; entries with equal clauses
// share one array. Included by the ability table only.
#pragma once
#include "rules/tables/skill_clause_data.h"

namespace ability_clause_data {

using skill_clause_data::C;
using skill_clause_data::E;

struct AbilityClauseArray {
    const EffectClause* clauses;
    int32_t count;
};

inline constexpr EffectCondition kPilot001C0[] = {C(27, 0)};
inline constexpr EffectRecord kPilot001E0[] = {E(5, 20), E(6, -10)};
inline constexpr EffectClause kPilot001[] = {
    {1, 2, 0, kPilot001C0, kPilot001E0},
};
inline constexpr EffectRecord kPilot002E0[] = {E(106, 30000)};
inline constexpr EffectClause kPilot002[] = {
    {0, 1, 0, nullptr, kPilot002E0},
};
inline constexpr EffectRecord kPilot003E0[] = {E(3, 20)};
inline constexpr EffectClause kPilot003[] = {
    {0, 1, 0, nullptr, kPilot003E0},
};
inline constexpr EffectRecord kPilot004E0[] = {E(55, 15), E(27, 35, 0, 0, 35)};
inline constexpr EffectClause kPilot004[] = {
    {0, 2, 0, nullptr, kPilot004E0},
};
inline constexpr EffectRecord kPilot005E0[] = {E(4, 30)};
inline constexpr EffectClause kPilot005[] = {
    {0, 1, 0, nullptr, kPilot005E0},
};
inline constexpr EffectCondition kPilot006C0[] = {C(7, 150)};
inline constexpr EffectRecord kPilot006E0[] = {E(33, -5)};
inline constexpr EffectClause kPilot006[] = {
    {1, 1, 0, kPilot006C0, kPilot006E0},
};
inline constexpr EffectCondition kPilot007C0[] = {C(29, 0), C(48, 0)};
inline constexpr EffectRecord kPilot007E0[] = {E(8, 50, 1), E(3, 25)};
inline constexpr EffectClause kPilot007[] = {
    {2, 2, 0, kPilot007C0, kPilot007E0},
};
inline constexpr EffectRecord kPilot008E0[] = {E(103, 20), E(104, 20)};
inline constexpr EffectClause kPilot008[] = {
    {0, 2, 0, nullptr, kPilot008E0},
};
inline constexpr EffectCondition kPilot009C0[] = {C(59, 4), C(28, 0), C(42, 0)};
inline constexpr EffectRecord kPilot009E0[] = {E(152, 29)};
inline constexpr EffectClause kPilot009[] = {
    {3, 1, 0, kPilot009C0, kPilot009E0},
};
inline constexpr EffectCondition kPilot011C0[] = {C(43, 0)};
inline constexpr EffectRecord kPilot011E0[] = {E(5, 30)};
inline constexpr EffectClause kPilot011[] = {
    {1, 1, 0, kPilot011C0, kPilot011E0},
};
inline constexpr EffectRecord kPilot012E0[] = {E(6, -30)};
inline constexpr EffectClause kPilot012[] = {
    {0, 1, 0, nullptr, kPilot012E0},
};
inline constexpr EffectCondition kPilot013C0[] = {C(29, 0), C(36, 50)};
inline constexpr EffectRecord kPilot013E0[] = {E(4, 30)};
inline constexpr EffectClause kPilot013[] = {
    {2, 1, 0, kPilot013C0, kPilot013E0},
};
inline constexpr EffectCondition kPilot014C0[] = {C(29, 0)};
inline constexpr EffectRecord kPilot014E0[] = {E(5, 30)};
inline constexpr EffectCondition kPilot014C1[] = {C(27, 0), C(30, 0, 0, 1, 5), C(40, 0)};
inline constexpr EffectRecord kPilot014E1[] = {E(3, 5)};
inline constexpr EffectClause kPilot014[] = {
    {1, 1, 0, kPilot014C0, kPilot014E0},
    {3, 1, 0, kPilot014C1, kPilot014E1},
};
inline constexpr EffectRecord kPilot015E0[] = {E(4, 10), E(5, 10), E(54, 10)};
inline constexpr EffectClause kPilot015[] = {
    {0, 3, 0, nullptr, kPilot015E0},
};
inline constexpr EffectRecord kPilot016E0[] = {E(4, 5), E(3, 5)};
inline constexpr EffectClause kPilot016[] = {
    {0, 2, 0, nullptr, kPilot016E0},
};
inline constexpr EffectRecord kPilot017E0[] = {E(5, 20)};
inline constexpr EffectClause kPilot017[] = {
    {0, 1, 0, nullptr, kPilot017E0},
};
inline constexpr EffectRecord kPilot018E0[] = {E(5, 20), E(60, 1, 0, -2)};
inline constexpr EffectClause kPilot018[] = {
    {0, 2, 0, nullptr, kPilot018E0},
};
inline constexpr EffectRecord kPilot019E0[] = {E(32, -5)};
inline constexpr EffectClause kPilot019[] = {
    {0, 1, 0, nullptr, kPilot019E0},
};
inline constexpr EffectRecord kPilot021E0[] = {E(114, 100, 0, 0, 16)};
inline constexpr EffectClause kPilot021[] = {
    {0, 1, 0, nullptr, kPilot021E0},
};
inline constexpr EffectRecord kPilot022E0[] = {E(80, 1)};
inline constexpr EffectClause kPilot022[] = {
    {0, 1, 0, nullptr, kPilot022E0},
};
// Pilot 23: as kPilot022.
inline constexpr EffectCondition kPilot024C0[] = {C(51, 0)};
inline constexpr EffectRecord kPilot024E0[] = {E(5, 30), E(32, -5), E(57, 1), E(125, 20)};
inline constexpr EffectClause kPilot024[] = {
    {1, 4, 0, kPilot024C0, kPilot024E0},
};
inline constexpr EffectRecord kPilot025E0[] = {E(3, 15)};
inline constexpr EffectClause kPilot025[] = {
    {0, 1, 0, nullptr, kPilot025E0},
};
// Pilot 26: as kPilot022.
inline constexpr EffectRecord kPilot027E0[] = {E(114, 100, 0, 0, 16), E(80, 2)};
inline constexpr EffectClause kPilot027[] = {
    {0, 2, 0, nullptr, kPilot027E0},
};
inline constexpr EffectRecord kPilot028E0[] = {E(105, 50), E(3, 15)};
inline constexpr EffectClause kPilot028[] = {
    {0, 2, 0, nullptr, kPilot028E0},
};
inline constexpr EffectRecord kPilot029E0[] = {E(60, 1, 0, -6)};
inline constexpr EffectClause kPilot029[] = {
    {0, 1, 0, nullptr, kPilot029E0},
};
inline constexpr EffectRecord kPilot031E0[] = {E(3, 30), E(8, 20)};
inline constexpr EffectClause kPilot031[] = {
    {0, 2, 0, nullptr, kPilot031E0},
};
inline constexpr EffectCondition kPilot032C0[] = {C(59, 32), C(26, 0), C(7, 100)};
inline constexpr EffectRecord kPilot032E0[] = {E(30, 6)};
inline constexpr EffectCondition kPilot032C1[] = {C(29, 0)};
inline constexpr EffectRecord kPilot032E1[] = {E(4, 15)};
inline constexpr EffectClause kPilot032[] = {
    {3, 1, 0, kPilot032C0, kPilot032E0},
    {1, 1, 0, kPilot032C1, kPilot032E1},
};
inline constexpr EffectCondition kPilot033C0[] = {C(28, 0)};
inline constexpr EffectRecord kPilot033E0[] = {E(3, 30)};
inline constexpr EffectClause kPilot033[] = {
    {1, 1, 0, kPilot033C0, kPilot033E0},
};
inline constexpr EffectRecord kPilot034E0[] = {E(103, 20)};
inline constexpr EffectClause kPilot034[] = {
    {0, 1, 0, nullptr, kPilot034E0},
};
inline constexpr EffectCondition kPilot035C0[] = {C(59, 32), C(26, 0), C(7, 120)};
inline constexpr EffectRecord kPilot035E0[] = {E(5, 30, 1), E(3, 20, 1)};
inline constexpr EffectClause kPilot035[] = {
    {3, 2, 0, kPilot035C0, kPilot035E0},
};
inline constexpr EffectRecord kPilot036E0[] = {E(5, 10)};
inline constexpr EffectClause kPilot036[] = {
    {0, 1, 0, nullptr, kPilot036E0},
};
inline constexpr EffectRecord kPilot037E0[] = {E(115, 0, 0, 0, 1)};
inline constexpr EffectClause kPilot037[] = {
    {0, 1, 0, nullptr, kPilot037E0},
};
inline constexpr EffectRecord kPilot038E0[] = {E(3, 10)};
inline constexpr EffectClause kPilot038[] = {
    {0, 1, 0, nullptr, kPilot038E0},
};
inline constexpr EffectRecord kPilot040E0[] = {E(4, 20)};
inline constexpr EffectClause kPilot040[] = {
    {0, 1, 0, nullptr, kPilot040E0},
};
inline constexpr EffectCondition kPilot041C0[] = {C(24, 6)};
inline constexpr EffectRecord kPilot041E0[] = {E(5, 20)};
inline constexpr EffectClause kPilot041[] = {
    {1, 1, 0, kPilot041C0, kPilot041E0},
};
inline constexpr EffectCondition kPilot042C0[] = {C(26, 0)};
inline constexpr EffectRecord kPilot042E0[] = {E(4, 15), E(5, 10), E(6, -20)};
inline constexpr EffectClause kPilot042[] = {
    {1, 3, 0, kPilot042C0, kPilot042E0},
};
inline constexpr EffectCondition kPilot043C0[] = {C(59, 16), C(16, 11), C(7, 130)};
inline constexpr EffectRecord kPilot043E0[] = {E(30, 25)};
inline constexpr EffectClause kPilot043[] = {
    {3, 1, 0, kPilot043C0, kPilot043E0},
};
inline constexpr EffectRecord kPilot044E0[] = {E(6, -10)};
inline constexpr EffectClause kPilot044[] = {
    {0, 1, 0, nullptr, kPilot044E0},
};
inline constexpr EffectCondition kPilot045C0[] = {C(56, 0)};
inline constexpr EffectRecord kPilot045E0[] = {E(105, 50)};
inline constexpr EffectClause kPilot045[] = {
    {1, 1, 0, kPilot045C0, kPilot045E0},
};
inline constexpr EffectRecord kPilot046E0[] = {E(152, 29)};
inline constexpr EffectClause kPilot046[] = {
    {0, 1, 0, nullptr, kPilot046E0},
};
inline constexpr EffectRecord kPilot047E0[] = {E(5, 30)};
inline constexpr EffectClause kPilot047[] = {
    {0, 1, 0, nullptr, kPilot047E0},
};
inline constexpr EffectCondition kPilot048C0[] = {C(28, 0), C(30, 1, 0, 1, 5)};
inline constexpr EffectRecord kPilot048E0[] = {E(140, 5)};
inline constexpr EffectClause kPilot048[] = {
    {2, 1, 0, kPilot048C0, kPilot048E0},
};
inline constexpr EffectCondition kPilot049C0[] = {C(30, 0, 0, 1, 3)};
inline constexpr EffectRecord kPilot049E0[] = {E(4, 15), E(5, 20), E(114, 100, 0, 0, 17)};
inline constexpr EffectClause kPilot049[] = {
    {1, 3, 0, kPilot049C0, kPilot049E0},
};
inline constexpr EffectCondition kPilot051C0[] = {C(13, 1, 0, 35600)};
inline constexpr EffectRecord kPilot051E0[] = {E(6, -30)};
inline constexpr EffectClause kPilot051[] = {
    {1, 1, 0, kPilot051C0, kPilot051E0},
};
inline constexpr EffectRecord kPilot052E0[] = {E(8, 30)};
inline constexpr EffectRecord kPilot052E1[] = {E(5, 20)};
inline constexpr EffectClause kPilot052[] = {
    {0, 1, 0, nullptr, kPilot052E0},
    {0, 1, 0, nullptr, kPilot052E1},
};
// Pilot 53: as kPilot044.
inline constexpr EffectCondition kPilot054C0[] = {C(35, 0)};
inline constexpr EffectRecord kPilot054E0[] = {E(142, 5)};
inline constexpr EffectRecord kPilot054E1[] = {E(44, 5)};
inline constexpr EffectClause kPilot054[] = {
    {1, 1, 0, kPilot054C0, kPilot054E0},
    {0, 1, 0, nullptr, kPilot054E1},
};
inline constexpr EffectRecord kPilot055E0[] = {E(27, 22, 0, 0, 22), E(54, 22, 0, 0, 22)};
inline constexpr EffectClause kPilot055[] = {
    {0, 2, 0, nullptr, kPilot055E0},
};
inline constexpr EffectCondition kPilot056C0[] = {C(7, 150), C(39, 0)};
inline constexpr EffectRecord kPilot056E0[] = {E(3, 15, 1)};
inline constexpr EffectClause kPilot056[] = {
    {2, 1, 0, kPilot056C0, kPilot056E0},
};
inline constexpr EffectCondition kPilot057C0[] = {C(7, 110), C(29, 0)};
inline constexpr EffectRecord kPilot057E0[] = {E(5, 30, 1)};
inline constexpr EffectClause kPilot057[] = {
    {2, 1, 0, kPilot057C0, kPilot057E0},
};
// Pilot 58: as kPilot047.
inline constexpr EffectCondition kPilot059C0[] = {C(7, 130)};
inline constexpr EffectRecord kPilot059E0[] = {E(6, -30, 1)};
inline constexpr EffectClause kPilot059[] = {
    {1, 1, 0, kPilot059C0, kPilot059E0},
};
inline constexpr EffectCondition kPilot061C0[] = {C(59, 64), C(5, 30), C(60, 203)};
inline constexpr EffectRecord kPilot061E0[] = {E(31, 12, 0, 0, 203), E(30, 4)};
inline constexpr EffectClause kPilot061[] = {
    {3, 2, 0, kPilot061C0, kPilot061E0},
};
inline constexpr EffectCondition kPilot062C0[] = {C(52, 0)};
inline constexpr EffectRecord kPilot062E0[] = {E(5, 20)};
inline constexpr EffectClause kPilot062[] = {
    {1, 1, 0, kPilot062C0, kPilot062E0},
};
inline constexpr EffectCondition kPilot063C0[] = {C(59, 64), C(5, 30), C(60, 200)};
inline constexpr EffectRecord kPilot063E0[] = {E(31, 12, 0, 0, 200), E(30, 4)};
inline constexpr EffectClause kPilot063[] = {
    {3, 2, 0, kPilot063C0, kPilot063E0},
};
inline constexpr EffectRecord kPilot064E0[] = {E(57, 1), E(54, 10)};
inline constexpr EffectClause kPilot064[] = {
    {0, 2, 0, nullptr, kPilot064E0},
};
// Pilot 65: as kPilot016.
// Pilot 66: as kPilot016.
// Pilot 67: as kPilot047.
inline constexpr EffectCondition kPilot068C0[] = {C(59, 64), C(5, 30), C(60, 204)};
inline constexpr EffectRecord kPilot068E0[] = {E(31, 12, 0, 0, 204), E(30, 4)};
inline constexpr EffectRecord kPilot068E1[] = {E(27, 25, 0, 0, 25), E(3, 10)};
inline constexpr EffectClause kPilot068[] = {
    {3, 2, 0, kPilot068C0, kPilot068E0},
    {0, 2, 0, nullptr, kPilot068E1},
};
inline constexpr EffectCondition kPilot069C0[] = {C(29, 0), C(51, 0)};
inline constexpr EffectRecord kPilot069E0[] = {E(171, -5)};
inline constexpr EffectCondition kPilot069C1[] = {C(29, 0), C(56, 0)};
inline constexpr EffectRecord kPilot069E1[] = {E(171, -5)};
inline constexpr EffectClause kPilot069[] = {
    {2, 1, 0, kPilot069C0, kPilot069E0},
    {2, 1, 0, kPilot069C1, kPilot069E1},
};
// Pilot 71: as kPilot005.
inline constexpr EffectCondition kPilot072C0[] = {C(7, 140), C(29, 0), C(30, 0, 0, 1, 10)};
inline constexpr EffectRecord kPilot072E0[] = {E(164, -5)};
inline constexpr EffectClause kPilot072[] = {
    {3, 1, 0, kPilot072C0, kPilot072E0},
};
// Pilot 73: as kPilot036.
inline constexpr EffectCondition kPilot074C0[] = {C(59, 64), C(5, 30), C(60, 202)};
inline constexpr EffectRecord kPilot074E0[] = {E(31, 12, 0, 0, 202), E(30, 4)};
inline constexpr EffectClause kPilot074[] = {
    {3, 2, 0, kPilot074C0, kPilot074E0},
};
// Pilot 75: as kPilot003.
inline constexpr EffectCondition kPilot076C0[] = {C(28, 0), C(7, 140)};
inline constexpr EffectRecord kPilot076E0[] = {E(3, 10, 1)};
inline constexpr EffectClause kPilot076[] = {
    {2, 1, 0, kPilot076C0, kPilot076E0},
};
inline constexpr EffectCondition kPilot077C0[] = {C(29, 0)};
inline constexpr EffectRecord kPilot077E0[] = {E(5, 10)};
inline constexpr EffectClause kPilot077[] = {
    {1, 1, 0, kPilot077C0, kPilot077E0},
};
inline constexpr EffectCondition kPilot078C0[] = {C(59, 4), C(51, 0)};
inline constexpr EffectRecord kPilot078E0[] = {E(60, 1, 0, -5)};
inline constexpr EffectClause kPilot078[] = {
    {2, 1, 0, kPilot078C0, kPilot078E0},
};
inline constexpr EffectCondition kPilot079C0[] = {C(59, 2), C(7, 110), C(29, 0)};
inline constexpr EffectRecord kPilot079E0[] = {E(80, 1)};
inline constexpr EffectClause kPilot079[] = {
    {3, 1, 0, kPilot079C0, kPilot079E0},
};
inline constexpr EffectRecord kPilot081E0[] = {E(27, 19, 0, 0, 19), E(3, 10)};
inline constexpr EffectClause kPilot081[] = {
    {0, 2, 0, nullptr, kPilot081E0},
};
inline constexpr EffectCondition kPilot082C0[] = {C(59, 4)};
inline constexpr EffectRecord kPilot082E0[] = {E(5, 20)};
inline constexpr EffectClause kPilot082[] = {
    {1, 1, 0, kPilot082C0, kPilot082E0},
};
inline constexpr EffectRecord kPilot083E0[] = {E(126, -20)};
inline constexpr EffectClause kPilot083[] = {
    {0, 1, 0, nullptr, kPilot083E0},
};
// Pilot 84: as kPilot017.
inline constexpr EffectCondition kPilot085C0[] = {C(28, 0), C(30, 0, 0, 1, 3)};
inline constexpr EffectRecord kPilot085E0[] = {E(130, 5, 2), E(131, 5, 2), E(134, 5, 2), E(135, 5, 2), E(132, 5, 2), E(133, 5, 2)};
inline constexpr EffectClause kPilot085[] = {
    {2, 6, 0, kPilot085C0, kPilot085E0},
};
inline constexpr EffectCondition kPilot086C0[] = {C(9, 1, 0, 1, 1)};
inline constexpr EffectRecord kPilot086E0[] = {E(16, 5, 1, 0, 1), E(17, 5, 1, 0, 1), E(20, 5, 1, 0, 1), E(21, 5, 1, 0, 1), E(18, 5, 1, 0, 1), E(19, 5, 1, 0, 1)};
inline constexpr EffectClause kPilot086[] = {
    {1, 6, 0, kPilot086C0, kPilot086E0},
};
inline constexpr EffectRecord kPilot087E0[] = {E(3, 30)};
inline constexpr EffectClause kPilot087[] = {
    {0, 1, 0, nullptr, kPilot087E0},
};
inline constexpr EffectRecord kPilot088E0[] = {E(112, 1)};
inline constexpr EffectClause kPilot088[] = {
    {0, 1, 0, nullptr, kPilot088E0},
};
inline constexpr EffectCondition kPilot089C0[] = {C(59, 32), C(26, 0), C(7, 130)};
inline constexpr EffectRecord kPilot089E0[] = {E(30, 8, 1)};
inline constexpr EffectRecord kPilot089E1[] = {E(6, -20)};
inline constexpr EffectClause kPilot089[] = {
    {3, 1, 0, kPilot089C0, kPilot089E0},
    {0, 1, 0, nullptr, kPilot089E1},
};
inline constexpr EffectRecord kPilot090E0[] = {E(3, 15), E(4, 5), E(6, -20)};
inline constexpr EffectClause kPilot090[] = {
    {0, 3, 0, nullptr, kPilot090E0},
};
inline constexpr EffectCondition kPilot092C0[] = {C(59, 32), C(26, 0), C(7, 100)};
inline constexpr EffectRecord kPilot092E0[] = {E(30, 6, 1)};
inline constexpr EffectClause kPilot092[] = {
    {3, 1, 0, kPilot092C0, kPilot092E0},
};
inline constexpr EffectCondition kPilot093C0[] = {C(7, 100)};
inline constexpr EffectRecord kPilot093E0[] = {E(4, 20, 1), E(5, 20, 1), E(171, -5)};
inline constexpr EffectClause kPilot093[] = {
    {1, 3, 0, kPilot093C0, kPilot093E0},
};
inline constexpr EffectCondition kPilot094C0[] = {C(7, 120), C(41, 0)};
inline constexpr EffectRecord kPilot094E0[] = {E(4, 15, 1), E(5, 20, 1), E(140, 5)};
inline constexpr EffectClause kPilot094[] = {
    {2, 3, 0, kPilot094C0, kPilot094E0},
};
inline constexpr EffectRecord kPilot095E0[] = {E(6, -20)};
inline constexpr EffectClause kPilot095[] = {
    {0, 1, 0, nullptr, kPilot095E0},
};
inline constexpr EffectRecord kPilot096E0[] = {E(3, 5)};
inline constexpr EffectClause kPilot096[] = {
    {0, 1, 0, nullptr, kPilot096E0},
};
inline constexpr EffectCondition kPilot097C0[] = {C(52, 0)};
inline constexpr EffectRecord kPilot097E0[] = {E(101, 2)};
inline constexpr EffectClause kPilot097[] = {
    {1, 1, 0, kPilot097C0, kPilot097E0},
};
// Pilot 98: as kPilot016.
inline constexpr EffectCondition kPilot099C0[] = {C(59, 32), C(26, 0)};
inline constexpr EffectRecord kPilot099E0[] = {E(117, 30, 0, 1, 1)};
inline constexpr EffectClause kPilot099[] = {
    {2, 1, 0, kPilot099C0, kPilot099E0},
};
inline constexpr EffectCondition kPilot100C0[] = {C(59, 32), C(26, 0), C(7, 120)};
inline constexpr EffectRecord kPilot100E0[] = {E(30, 4)};
inline constexpr EffectClause kPilot100[] = {
    {3, 1, 0, kPilot100C0, kPilot100E0},
};
// Pilot 102: as kPilot016.
inline constexpr EffectRecord kPilot103E0[] = {E(91, 100)};
inline constexpr EffectClause kPilot103[] = {
    {0, 1, 0, nullptr, kPilot103E0},
};
inline constexpr EffectRecord kPilot104E0[] = {E(29, 18, 0, 0, 17)};
inline constexpr EffectClause kPilot104[] = {
    {0, 1, 0, nullptr, kPilot104E0},
};
inline constexpr EffectCondition kPilot105C0[] = {C(28, 0), C(37, 2400)};
inline constexpr EffectRecord kPilot105E0[] = {E(125, 20), E(126, -20)};
inline constexpr EffectCondition kPilot105C1[] = {C(28, 0), C(38, 37360)};
inline constexpr EffectRecord kPilot105E1[] = {E(125, 20), E(126, -20)};
inline constexpr EffectClause kPilot105[] = {
    {2, 2, 0, kPilot105C0, kPilot105E0},
    {2, 2, 0, kPilot105C1, kPilot105E1},
};
inline constexpr EffectCondition kPilot106C0[] = {C(59, 32), C(13, 1, 0, 35600), C(35, 0)};
inline constexpr EffectRecord kPilot106E0[] = {E(142, 5)};
inline constexpr EffectClause kPilot106[] = {
    {3, 1, 0, kPilot106C0, kPilot106E0},
};
inline constexpr EffectCondition kPilot107C0[] = {C(51, 0), C(39, 0)};
inline constexpr EffectRecord kPilot107E0[] = {E(101, 10)};
inline constexpr EffectCondition kPilot107C1[] = {C(56, 0), C(39, 0)};
inline constexpr EffectRecord kPilot107E1[] = {E(101, 10)};
inline constexpr EffectClause kPilot107[] = {
    {2, 1, 0, kPilot107C0, kPilot107E0},
    {2, 1, 0, kPilot107C1, kPilot107E1},
};
inline constexpr EffectCondition kPilot108C0[] = {C(7, 130)};
inline constexpr EffectRecord kPilot108E0[] = {E(5, 10, 1)};
inline constexpr EffectClause kPilot108[] = {
    {1, 1, 0, kPilot108C0, kPilot108E0},
};
inline constexpr EffectCondition kPilot109C0[] = {C(59, 32), C(26, 0), C(7, 120)};
inline constexpr EffectRecord kPilot109E0[] = {E(30, 4, 1)};
inline constexpr EffectClause kPilot109[] = {
    {3, 1, 0, kPilot109C0, kPilot109E0},
};
inline constexpr EffectRecord kPilot110E0[] = {E(3, 20), E(43, 5)};
inline constexpr EffectClause kPilot110[] = {
    {0, 2, 0, nullptr, kPilot110E0},
};
inline constexpr EffectRecord kPilot111E0[] = {E(27, 16, 0, 0, 16), E(3, 10)};
inline constexpr EffectRecord kPilot111E1[] = {E(4, 5), E(3, 5)};
inline constexpr EffectClause kPilot111[] = {
    {0, 2, 0, nullptr, kPilot111E0},
    {0, 2, 0, nullptr, kPilot111E1},
};
inline constexpr EffectCondition kPilot112C0[] = {C(7, 140), C(29, 0), C(30, 0, 0, 1, 10)};
inline constexpr EffectRecord kPilot112E0[] = {E(156, -20), E(157, -20), E(160, -20), E(161, -20), E(158, -20), E(159, -20)};
inline constexpr EffectClause kPilot112[] = {
    {3, 6, 0, kPilot112C0, kPilot112E0},
};
// Pilot 113: as kPilot047.
inline constexpr EffectCondition kPilot114C0[] = {C(56, 0)};
inline constexpr EffectRecord kPilot114E0[] = {E(3, 20), E(5, 10), E(33, -5)};
inline constexpr EffectClause kPilot114[] = {
    {1, 3, 0, kPilot114C0, kPilot114E0},
};
inline constexpr EffectRecord kPilot116E0[] = {E(54, 10), E(56, 20)};
inline constexpr EffectClause kPilot116[] = {
    {0, 2, 0, nullptr, kPilot116E0},
};
inline constexpr EffectCondition kPilot117C0[] = {C(59, 32), C(26, 0), C(7, 130)};
inline constexpr EffectRecord kPilot117E0[] = {E(5, 30, 1), E(3, 20, 1)};
inline constexpr EffectClause kPilot117[] = {
    {3, 2, 0, kPilot117C0, kPilot117E0},
};
inline constexpr EffectCondition kPilot118C0[] = {C(28, 0), C(30, 1)};
inline constexpr EffectRecord kPilot118E0[] = {E(128, 20), E(121, 10)};
inline constexpr EffectClause kPilot118[] = {
    {2, 2, 0, kPilot118C0, kPilot118E0},
};
// Pilot 119: as kPilot109.
inline constexpr EffectCondition kPilot120C0[] = {C(48, 0)};
inline constexpr EffectRecord kPilot120E0[] = {E(3, 10), E(4, 20), E(5, 30)};
inline constexpr EffectClause kPilot120[] = {
    {1, 3, 0, kPilot120C0, kPilot120E0},
};
inline constexpr EffectCondition kPilot121C0[] = {C(28, 0), C(30, 1)};
inline constexpr EffectRecord kPilot121E0[] = {E(151, 20), E(149, 20)};
inline constexpr EffectClause kPilot121[] = {
    {2, 2, 0, kPilot121C0, kPilot121E0},
};
inline constexpr EffectCondition kPilot122C0[] = {C(59, 32), C(26, 0), C(7, 130)};
inline constexpr EffectRecord kPilot122E0[] = {E(116, 31)};
inline constexpr EffectClause kPilot122[] = {
    {3, 1, 0, kPilot122C0, kPilot122E0},
};
inline constexpr EffectCondition kPilot123C0[] = {C(29, 0), C(30, 0, 0, 1, 5)};
inline constexpr EffectRecord kPilot123E0[] = {E(170, -10), E(169, -10)};
inline constexpr EffectClause kPilot123[] = {
    {2, 2, 0, kPilot123C0, kPilot123E0},
};
inline constexpr EffectCondition kPilot124C0[] = {C(59, 64)};
inline constexpr EffectRecord kPilot124E0[] = {E(8, 50)};
inline constexpr EffectClause kPilot124[] = {
    {1, 1, 0, kPilot124C0, kPilot124E0},
};
// Pilot 125: as kPilot025.
inline constexpr EffectCondition kPilot126C0[] = {C(59, 32), C(26, 0), C(7, 130)};
inline constexpr EffectRecord kPilot126E0[] = {E(30, 8)};
inline constexpr EffectClause kPilot126[] = {
    {3, 1, 0, kPilot126C0, kPilot126E0},
};
inline constexpr EffectCondition kPilot127C0[] = {C(54, 0), C(29, 0)};
inline constexpr EffectRecord kPilot127E0[] = {E(33, -5, 0, 0, 1), E(32, -5, 0, 0, 1)};
inline constexpr EffectClause kPilot127[] = {
    {2, 2, 0, kPilot127C0, kPilot127E0},
};
inline constexpr EffectCondition kPilot128C0[] = {C(27, 0)};
inline constexpr EffectRecord kPilot128E0[] = {E(3, 10)};
inline constexpr EffectClause kPilot128[] = {
    {1, 1, 0, kPilot128C0, kPilot128E0},
};
inline constexpr EffectCondition kPilot130C0[] = {C(7, 110), C(16, 11)};
inline constexpr EffectRecord kPilot130E0[] = {E(4, 30, 1), E(5, 30, 1), E(8, 50, 1)};
inline constexpr EffectClause kPilot130[] = {
    {2, 3, 0, kPilot130C0, kPilot130E0},
};
inline constexpr EffectRecord kPilot131E0[] = {E(54, 5)};
inline constexpr EffectClause kPilot131[] = {
    {0, 1, 0, nullptr, kPilot131E0},
};
inline constexpr EffectRecord kPilot132E0[] = {E(4, 10), E(5, 20), E(8, 30), E(114, 100, 0, 0, 16)};
inline constexpr EffectClause kPilot132[] = {
    {0, 4, 0, nullptr, kPilot132E0},
};
inline constexpr EffectRecord kPilot133E0[] = {E(98, 500, 0, 0, 20)};
inline constexpr EffectClause kPilot133[] = {
    {0, 1, 0, nullptr, kPilot133E0},
};
inline constexpr EffectRecord kPilot134E0[] = {E(4, 5), E(3, 5)};
inline constexpr EffectCondition kPilot134C1[] = {C(28, 0), C(30, 1, 0, 1, 5)};
inline constexpr EffectRecord kPilot134E1[] = {E(10, 10, 1), E(11, 10, 1), E(14, 10, 1), E(15, 10, 1), E(12, 10, 1), E(13, 10, 1)};
inline constexpr EffectClause kPilot134[] = {
    {0, 2, 0, nullptr, kPilot134E0},
    {2, 6, 0, kPilot134C1, kPilot134E1},
};
inline constexpr EffectRecord kPilot135E0[] = {E(43, 5)};
inline constexpr EffectClause kPilot135[] = {
    {0, 1, 0, nullptr, kPilot135E0},
};
// Pilot 136: as kPilot126.
inline constexpr EffectCondition kPilot137C0[] = {C(39, 0)};
inline constexpr EffectRecord kPilot137E0[] = {E(6, -10)};
inline constexpr EffectClause kPilot137[] = {
    {1, 1, 0, kPilot137C0, kPilot137E0},
};
inline constexpr EffectCondition kPilot139C0[] = {C(30, 1, 0, 1, 10)};
inline constexpr EffectRecord kPilot139E0[] = {E(5, 20)};
inline constexpr EffectClause kPilot139[] = {
    {1, 1, 0, kPilot139C0, kPilot139E0},
};
// Pilot 140: as kPilot047.
// Pilot 141: as kPilot036.
inline constexpr EffectCondition kPilot142C0[] = {C(27, 0)};
inline constexpr EffectRecord kPilot142E0[] = {E(4, 30), E(6, -10), E(54, 5)};
inline constexpr EffectClause kPilot142[] = {
    {1, 3, 0, kPilot142C0, kPilot142E0},
};
inline constexpr EffectCondition kPilot143C0[] = {C(29, 0)};
inline constexpr EffectRecord kPilot143E0[] = {E(140, 5)};
inline constexpr EffectClause kPilot143[] = {
    {1, 1, 0, kPilot143C0, kPilot143E0},
};
inline constexpr EffectCondition kPilot144C0[] = {C(7, 140), C(16, 11)};
inline constexpr EffectRecord kPilot144E0[] = {E(3, 5, 1)};
inline constexpr EffectClause kPilot144[] = {
    {2, 1, 0, kPilot144C0, kPilot144E0},
};
inline constexpr EffectCondition kPilot145C0[] = {C(7, 120), C(51, 0)};
inline constexpr EffectRecord kPilot145E0[] = {E(60, 1, 0, -6)};
inline constexpr EffectClause kPilot145[] = {
    {2, 1, 0, kPilot145C0, kPilot145E0},
};
inline constexpr EffectCondition kPilot147C0[] = {C(59, 32), C(26, 0), C(7, 100)};
inline constexpr EffectRecord kPilot147E0[] = {E(30, 6)};
inline constexpr EffectClause kPilot147[] = {
    {3, 1, 0, kPilot147C0, kPilot147E0},
};
inline constexpr EffectCondition kPilot148C0[] = {C(27, 0)};
inline constexpr EffectRecord kPilot148E0[] = {E(152, 29)};
inline constexpr EffectClause kPilot148[] = {
    {1, 1, 0, kPilot148C0, kPilot148E0},
};
inline constexpr EffectCondition kPilot149C0[] = {C(27, 0)};
inline constexpr EffectRecord kPilot149E0[] = {E(5, 10)};
inline constexpr EffectCondition kPilot149C1[] = {C(36, 50)};
inline constexpr EffectRecord kPilot149E1[] = {E(5, 20)};
inline constexpr EffectClause kPilot149[] = {
    {1, 1, 0, kPilot149C0, kPilot149E0},
    {1, 1, 0, kPilot149C1, kPilot149E1},
};
inline constexpr EffectRecord kPilot150E0[] = {E(4, 10), E(5, 10), E(101, 2)};
inline constexpr EffectClause kPilot150[] = {
    {0, 3, 0, nullptr, kPilot150E0},
};
// Pilot 151: as kPilot036.
inline constexpr EffectCondition kPilot152C0[] = {C(13, 1, 0, 35600)};
inline constexpr EffectRecord kPilot152E0[] = {E(14, 5), E(54, 10), E(80, 1)};
inline constexpr EffectClause kPilot152[] = {
    {1, 3, 0, kPilot152C0, kPilot152E0},
};
inline constexpr EffectRecord kPilot153E0[] = {E(44, 5)};
inline constexpr EffectClause kPilot153[] = {
    {0, 1, 0, nullptr, kPilot153E0},
};
// Pilot 155: as kPilot036.
// Pilot 156: as kPilot016.
inline constexpr EffectRecord kPilot157E0[] = {E(101, 10)};
inline constexpr EffectClause kPilot157[] = {
    {0, 1, 0, nullptr, kPilot157E0},
};
inline constexpr EffectRecord kPilot158E0[] = {E(4, 5)};
inline constexpr EffectClause kPilot158[] = {
    {0, 1, 0, nullptr, kPilot158E0},
};
inline constexpr EffectCondition kPilot159C0[] = {C(59, 64), C(5, 30), C(60, 201)};
inline constexpr EffectRecord kPilot159E0[] = {E(31, 12, 0, 0, 201), E(30, 4)};
inline constexpr EffectClause kPilot159[] = {
    {3, 2, 0, kPilot159C0, kPilot159E0},
};
// Pilot 160: as kPilot022.
// Pilot 161: as kPilot016.
// Pilot 163: as kPilot016.
inline constexpr EffectCondition kPilot164C0[] = {C(52, 0)};
inline constexpr EffectRecord kPilot164E0[] = {E(14, 5)};
inline constexpr EffectCondition kPilot164C1[] = {C(59, 32), C(26, 0), C(7, 130), C(27, 0)};
inline constexpr EffectRecord kPilot164E1[] = {E(152, 29, 1), E(8, 30, 1)};
inline constexpr EffectClause kPilot164[] = {
    {1, 1, 0, kPilot164C0, kPilot164E0},
    {4, 2, 0, kPilot164C1, kPilot164E1},
};
inline constexpr EffectCondition kPilot165C0[] = {C(28, 0), C(29, 0), C(42, 0)};
inline constexpr EffectRecord kPilot165E0[] = {E(5, 30)};
inline constexpr EffectClause kPilot165[] = {
    {3, 1, 0, kPilot165C0, kPilot165E0},
};
inline constexpr EffectCondition kPilot166C0[] = {C(59, 4), C(42, 0), C(40, 0)};
inline constexpr EffectRecord kPilot166E0[] = {E(32, 3)};
inline constexpr EffectCondition kPilot166C1[] = {C(59, 4), C(42, 0), C(28, 0)};
inline constexpr EffectRecord kPilot166E1[] = {E(153, 3)};
inline constexpr EffectCondition kPilot166C2[] = {C(59, 4), C(43, 0), C(41, 0)};
inline constexpr EffectRecord kPilot166E2[] = {E(32, 3)};
inline constexpr EffectCondition kPilot166C3[] = {C(59, 4), C(43, 0), C(28, 0)};
inline constexpr EffectRecord kPilot166E3[] = {E(153, 3)};
inline constexpr EffectClause kPilot166[] = {
    {3, 1, 0, kPilot166C0, kPilot166E0},
    {3, 1, 0, kPilot166C1, kPilot166E1},
    {3, 1, 0, kPilot166C2, kPilot166E2},
    {3, 1, 0, kPilot166C3, kPilot166E3},
};
inline constexpr EffectCondition kPilot167C0[] = {C(59, 64), C(60, 200)};
inline constexpr EffectRecord kPilot167E0[] = {E(31, 12, 0, 0, 200), E(30, 4)};
inline constexpr EffectClause kPilot167[] = {
    {2, 2, 0, kPilot167C0, kPilot167E0},
};
// Pilot 168: as kPilot022.
inline constexpr EffectRecord kPilot169E0[] = {E(10, 5), E(11, 5), E(14, 5), E(15, 5), E(12, 5), E(13, 5)};
inline constexpr EffectClause kPilot169[] = {
    {0, 6, 0, nullptr, kPilot169E0},
};
// Pilot 170: as kPilot003.
inline constexpr EffectCondition kPilot171C0[] = {C(29, 0)};
inline constexpr EffectRecord kPilot171E0[] = {E(5, 20)};
inline constexpr EffectClause kPilot171[] = {
    {1, 1, 0, kPilot171C0, kPilot171E0},
};
// Pilot 173: as kPilot016.
inline constexpr EffectCondition kPilot174C0[] = {C(59, 64), C(60, 202)};
inline constexpr EffectRecord kPilot174E0[] = {E(31, 12, 0, 0, 202), E(30, 4)};
inline constexpr EffectClause kPilot174[] = {
    {2, 2, 0, kPilot174C0, kPilot174E0},
};
// Pilot 175: as kPilot022.
inline constexpr EffectCondition kPilot176C0[] = {C(7, 100), C(27, 0), C(42, 0)};
inline constexpr EffectRecord kPilot176E0[] = {E(5, 20, 1)};
inline constexpr EffectClause kPilot176[] = {
    {3, 1, 0, kPilot176C0, kPilot176E0},
};
inline constexpr EffectCondition kPilot177C0[] = {C(42, 0)};
inline constexpr EffectRecord kPilot177E0[] = {E(6, -20)};
inline constexpr EffectClause kPilot177[] = {
    {1, 1, 0, kPilot177C0, kPilot177E0},
};
inline constexpr EffectCondition kPilot178C0[] = {C(28, 0)};
inline constexpr EffectRecord kPilot178E0[] = {E(4, 5), E(6, -30), E(33, -5)};
inline constexpr EffectClause kPilot178[] = {
    {1, 3, 0, kPilot178C0, kPilot178E0},
};
inline constexpr EffectRecord kPilot179E0[] = {E(54, 10)};
inline constexpr EffectClause kPilot179[] = {
    {0, 1, 0, nullptr, kPilot179E0},
};
inline constexpr EffectRecord kPilot181E0[] = {E(4, 20)};
inline constexpr EffectRecord kPilot181E1[] = {E(6, -30)};
inline constexpr EffectClause kPilot181[] = {
    {0, 1, 0, nullptr, kPilot181E0},
    {0, 1, 0, nullptr, kPilot181E1},
};
inline constexpr EffectCondition kPilot182C0[] = {C(59, 32), C(26, 0), C(7, 140), C(27, 0)};
inline constexpr EffectRecord kPilot182E0[] = {E(152, 29, 1), E(8, 30, 1)};
inline constexpr EffectClause kPilot182[] = {
    {4, 2, 0, kPilot182C0, kPilot182E0},
};
// Pilot 183: as kPilot092.
inline constexpr EffectCondition kPilot184C0[] = {C(27, 0), C(56, 0)};
inline constexpr EffectRecord kPilot184E0[] = {E(140, 5)};
inline constexpr EffectClause kPilot184[] = {
    {2, 1, 0, kPilot184C0, kPilot184E0},
};
inline constexpr EffectRecord kPilot185E0[] = {E(124, 100)};
inline constexpr EffectClause kPilot185[] = {
    {0, 1, 0, nullptr, kPilot185E0},
};
inline constexpr EffectCondition kPilot186C0[] = {C(59, 16), C(7, 120)};
inline constexpr EffectRecord kPilot186E0[] = {E(3, 30, 1)};
inline constexpr EffectClause kPilot186[] = {
    {2, 1, 0, kPilot186C0, kPilot186E0},
};
inline constexpr EffectRecord kPilot187E0[] = {E(5, 30), E(103, 20), E(171, -5)};
inline constexpr EffectClause kPilot187[] = {
    {0, 3, 0, nullptr, kPilot187E0},
};
inline constexpr EffectCondition kPilot188C0[] = {C(7, 100)};
inline constexpr EffectRecord kPilot188E0[] = {E(4, 10, 1)};
inline constexpr EffectClause kPilot188[] = {
    {1, 1, 0, kPilot188C0, kPilot188E0},
};
inline constexpr EffectCondition kPilot190C0[] = {C(29, 0)};
inline constexpr EffectRecord kPilot190E0[] = {E(60, 1, 0, -6)};
inline constexpr EffectClause kPilot190[] = {
    {1, 1, 0, kPilot190C0, kPilot190E0},
};
// Pilot 191: as kPilot016.

inline constexpr AbilityClauseArray kPilotClauses[] = {
    {kPilot001, 1},  // 1
    {kPilot002, 1},  // 2
    {kPilot003, 1},  // 3
    {kPilot004, 1},  // 4
    {kPilot005, 1},  // 5
    {kPilot006, 1},  // 6
    {kPilot007, 1},  // 7
    {kPilot008, 1},  // 8
    {kPilot009, 1},  // 9
    {&kEmptyEffectClause, 1},  // 10
    {kPilot011, 1},  // 11
    {kPilot012, 1},  // 12
    {kPilot013, 1},  // 13
    {kPilot014, 2},  // 14
    {kPilot015, 1},  // 15
    {kPilot016, 1},  // 16
    {kPilot017, 1},  // 17
    {kPilot018, 1},  // 18
    {kPilot019, 1},  // 19
    {&kEmptyEffectClause, 1},  // 20
    {kPilot021, 1},  // 21
    {kPilot022, 1},  // 22
    {kPilot022, 1},  // 23
    {kPilot024, 1},  // 24
    {kPilot025, 1},  // 25
    {kPilot022, 1},  // 26
    {kPilot027, 1},  // 27
    {kPilot028, 1},  // 28
    {kPilot029, 1},  // 29
    {&kEmptyEffectClause, 1},  // 30
    {kPilot031, 1},  // 31
    {kPilot032, 2},  // 32
    {kPilot033, 1},  // 33
    {kPilot034, 1},  // 34
    {kPilot035, 1},  // 35
    {kPilot036, 1},  // 36
    {kPilot037, 1},  // 37
    {kPilot038, 1},  // 38
    {&kEmptyEffectClause, 1},  // 39
    {kPilot040, 1},  // 40
    {kPilot041, 1},  // 41
    {kPilot042, 1},  // 42
    {kPilot043, 1},  // 43
    {kPilot044, 1},  // 44
    {kPilot045, 1},  // 45
    {kPilot046, 1},  // 46
    {kPilot047, 1},  // 47
    {kPilot048, 1},  // 48
    {kPilot049, 1},  // 49
    {&kEmptyEffectClause, 1},  // 50
    {kPilot051, 1},  // 51
    {kPilot052, 2},  // 52
    {kPilot044, 1},  // 53
    {kPilot054, 2},  // 54
    {kPilot055, 1},  // 55
    {kPilot056, 1},  // 56
    {kPilot057, 1},  // 57
    {kPilot047, 1},  // 58
    {kPilot059, 1},  // 59
    {&kEmptyEffectClause, 1},  // 60
    {kPilot061, 1},  // 61
    {kPilot062, 1},  // 62
    {kPilot063, 1},  // 63
    {kPilot064, 1},  // 64
    {kPilot016, 1},  // 65
    {kPilot016, 1},  // 66
    {kPilot047, 1},  // 67
    {kPilot068, 2},  // 68
    {kPilot069, 2},  // 69
    {&kEmptyEffectClause, 1},  // 70
    {kPilot005, 1},  // 71
    {kPilot072, 1},  // 72
    {kPilot036, 1},  // 73
    {kPilot074, 1},  // 74
    {kPilot003, 1},  // 75
    {kPilot076, 1},  // 76
    {kPilot077, 1},  // 77
    {kPilot078, 1},  // 78
    {kPilot079, 1},  // 79
    {&kEmptyEffectClause, 1},  // 80
    {kPilot081, 1},  // 81
    {kPilot082, 1},  // 82
    {kPilot083, 1},  // 83
    {kPilot017, 1},  // 84
    {kPilot085, 1},  // 85
    {kPilot086, 1},  // 86
    {kPilot087, 1},  // 87
    {kPilot088, 1},  // 88
    {kPilot089, 2},  // 89
    {kPilot090, 1},  // 90
    {&kEmptyEffectClause, 1},  // 91
    {kPilot092, 1},  // 92
    {kPilot093, 1},  // 93
    {kPilot094, 1},  // 94
    {kPilot095, 1},  // 95
    {kPilot096, 1},  // 96
    {kPilot097, 1},  // 97
    {kPilot016, 1},  // 98
    {kPilot099, 1},  // 99
    {kPilot100, 1},  // 100
    {&kEmptyEffectClause, 1},  // 101
    {kPilot016, 1},  // 102
    {kPilot103, 1},  // 103
    {kPilot104, 1},  // 104
    {kPilot105, 2},  // 105
    {kPilot106, 1},  // 106
    {kPilot107, 2},  // 107
    {kPilot108, 1},  // 108
    {kPilot109, 1},  // 109
    {kPilot110, 1},  // 110
    {kPilot111, 2},  // 111
    {kPilot112, 1},  // 112
    {kPilot047, 1},  // 113
    {kPilot114, 1},  // 114
    {&kEmptyEffectClause, 1},  // 115
    {kPilot116, 1},  // 116
    {kPilot117, 1},  // 117
    {kPilot118, 1},  // 118
    {kPilot109, 1},  // 119
    {kPilot120, 1},  // 120
    {kPilot121, 1},  // 121
    {kPilot122, 1},  // 122
    {kPilot123, 1},  // 123
    {kPilot124, 1},  // 124
    {kPilot025, 1},  // 125
    {kPilot126, 1},  // 126
    {kPilot127, 1},  // 127
    {kPilot128, 1},  // 128
    {&kEmptyEffectClause, 1},  // 129
    {kPilot130, 1},  // 130
    {kPilot131, 1},  // 131
    {kPilot132, 1},  // 132
    {kPilot133, 1},  // 133
    {kPilot134, 2},  // 134
    {kPilot135, 1},  // 135
    {kPilot126, 1},  // 136
    {kPilot137, 1},  // 137
    {&kEmptyEffectClause, 1},  // 138
    {kPilot139, 1},  // 139
    {kPilot047, 1},  // 140
    {kPilot036, 1},  // 141
    {kPilot142, 1},  // 142
    {kPilot143, 1},  // 143
    {kPilot144, 1},  // 144
    {kPilot145, 1},  // 145
    {&kEmptyEffectClause, 1},  // 146
    {kPilot147, 1},  // 147
    {kPilot148, 1},  // 148
    {kPilot149, 2},  // 149
    {kPilot150, 1},  // 150
    {kPilot036, 1},  // 151
    {kPilot152, 1},  // 152
    {kPilot153, 1},  // 153
    {&kEmptyEffectClause, 1},  // 154
    {kPilot036, 1},  // 155
    {kPilot016, 1},  // 156
    {kPilot157, 1},  // 157
    {kPilot158, 1},  // 158
    {kPilot159, 1},  // 159
    {kPilot022, 1},  // 160
    {kPilot016, 1},  // 161
    {&kEmptyEffectClause, 1},  // 162
    {kPilot016, 1},  // 163
    {kPilot164, 2},  // 164
    {kPilot165, 1},  // 165
    {kPilot166, 4},  // 166
    {kPilot167, 1},  // 167
    {kPilot022, 1},  // 168
    {kPilot169, 1},  // 169
    {kPilot003, 1},  // 170
    {kPilot171, 1},  // 171
    {&kEmptyEffectClause, 1},  // 172
    {kPilot016, 1},  // 173
    {kPilot174, 1},  // 174
    {kPilot022, 1},  // 175
    {kPilot176, 1},  // 176
    {kPilot177, 1},  // 177
    {kPilot178, 1},  // 178
    {kPilot179, 1},  // 179
    {&kEmptyEffectClause, 1},  // 180
    {kPilot181, 2},  // 181
    {kPilot182, 1},  // 182
    {kPilot092, 1},  // 183
    {kPilot184, 1},  // 184
    {kPilot185, 1},  // 185
    {kPilot186, 1},  // 186
    {kPilot187, 1},  // 187
    {kPilot188, 1},  // 188
    {&kEmptyEffectClause, 1},  // 189
    {kPilot190, 1},  // 190
    {kPilot016, 1},  // 191
};

inline constexpr EffectCondition kRobot001C0[] = {C(17, 0), C(49, 0, 0, 5)};
inline constexpr EffectRecord kRobot001E0[] = {E(8, 999, 1, 32)};
inline constexpr EffectClause kRobot001[] = {
    {2, 1, 0, kRobot001C0, kRobot001E0},
};
inline constexpr EffectCondition kRobot002C0[] = {C(59, 2)};
inline constexpr EffectRecord kRobot002E0[] = {E(61, 300, 0, -5), E(68, 1024, 0, -5), E(79, 5)};
inline constexpr EffectClause kRobot002[] = {
    {1, 3, 0, kRobot002C0, kRobot002E0},
};
inline constexpr EffectCondition kRobot003C0[] = {C(19, 0)};
inline constexpr EffectRecord kRobot003E0[] = {E(16, 10, 1), E(17, 10, 1), E(20, 10, 1), E(21, 10, 1), E(18, 10, 1), E(19, 10, 1)};
inline constexpr EffectClause kRobot003[] = {
    {1, 6, 0, kRobot003C0, kRobot003E0},
};
inline constexpr EffectCondition kRobot004C0[] = {C(59, 2)};
inline constexpr EffectRecord kRobot004E0[] = {E(34, 0)};
inline constexpr EffectClause kRobot004[] = {
    {1, 1, 0, kRobot004C0, kRobot004E0},
};
inline constexpr EffectRecord kRobot005E0[] = {E(61, 300, 0, 4), E(68, 2048, 0, 4)};
inline constexpr EffectClause kRobot005[] = {
    {0, 2, 0, nullptr, kRobot005E0},
};
inline constexpr EffectRecord kRobot006E0[] = {E(69, -10, 0, 448), E(67, -20, 0, 448)};
inline constexpr EffectClause kRobot006[] = {
    {0, 2, 0, nullptr, kRobot006E0},
};
inline constexpr EffectCondition kRobot007C0[] = {C(59, 2)};
inline constexpr EffectRecord kRobot007E0[] = {E(60, 1, 0, -5), E(61, 200, 0, -5), E(79, 5)};
inline constexpr EffectClause kRobot007[] = {
    {1, 3, 0, kRobot007C0, kRobot007E0},
};
inline constexpr EffectCondition kRobot009C0[] = {C(59, 2), C(26, 0)};
inline constexpr EffectRecord kRobot009E0[] = {E(77, 100), E(80, 1), E(91, 100)};
inline constexpr EffectClause kRobot009[] = {
    {2, 3, 0, kRobot009C0, kRobot009E0},
};
inline constexpr EffectCondition kRobot010C0[] = {C(28, 0), C(30, 0, 0, 1, 3)};
inline constexpr EffectRecord kRobot010E0[] = {E(61, 400, 0, -5), E(3, 5), E(77, 200)};
inline constexpr EffectClause kRobot010[] = {
    {2, 3, 0, kRobot010C0, kRobot010E0},
};
inline constexpr EffectRecord kRobot011E0[] = {E(70, 50, 0, -2)};
inline constexpr EffectClause kRobot011[] = {
    {0, 1, 0, nullptr, kRobot011E0},
};
inline constexpr EffectRecord kRobot012E0[] = {E(80, 1), E(60, 1, 0, -4)};
inline constexpr EffectClause kRobot012[] = {
    {0, 2, 0, nullptr, kRobot012E0},
};
inline constexpr EffectRecord kRobot013E0[] = {E(61, 300, 0, -5), E(36, 42, 0, 0, 27)};
inline constexpr EffectClause kRobot013[] = {
    {0, 2, 0, nullptr, kRobot013E0},
};
inline constexpr EffectRecord kRobot014E0[] = {E(76, 80), E(77, 100)};
inline constexpr EffectClause kRobot014[] = {
    {0, 2, 0, nullptr, kRobot014E0},
};
inline constexpr EffectRecord kRobot015E0[] = {E(61, 200, 0, -5), E(64, 50, 0, -5)};
inline constexpr EffectClause kRobot015[] = {
    {0, 2, 0, nullptr, kRobot015E0},
};
inline constexpr EffectRecord kRobot016E0[] = {E(61, 400, 0, -5), E(76, 100)};
inline constexpr EffectClause kRobot016[] = {
    {0, 2, 0, nullptr, kRobot016E0},
};
inline constexpr EffectRecord kRobot017E0[] = {E(61, 300, 0, -4), E(62, 30, 0, -4)};
inline constexpr EffectClause kRobot017[] = {
    {0, 2, 0, nullptr, kRobot017E0},
};
inline constexpr EffectRecord kRobot018E0[] = {E(62, 30, 0, -5), E(68, 1024, 0, -5)};
inline constexpr EffectClause kRobot018[] = {
    {0, 2, 0, nullptr, kRobot018E0},
};
inline constexpr EffectRecord kRobot019E0[] = {E(60, 1, 0, -4), E(80, 1)};
inline constexpr EffectClause kRobot019[] = {
    {0, 2, 0, nullptr, kRobot019E0},
};
inline constexpr EffectRecord kRobot020E0[] = {E(60, 1, 0, -4), E(61, 200, 0, -4)};
inline constexpr EffectClause kRobot020[] = {
    {0, 2, 0, nullptr, kRobot020E0},
};
inline constexpr EffectRecord kRobot021E0[] = {E(76, 80), E(90, 49)};
inline constexpr EffectClause kRobot021[] = {
    {0, 2, 0, nullptr, kRobot021E0},
};
inline constexpr EffectRecord kRobot022E0[] = {E(69, -10, 0, 4), E(65, 1, 0, 4)};
inline constexpr EffectClause kRobot022[] = {
    {0, 2, 0, nullptr, kRobot022E0},
};
inline constexpr EffectRecord kRobot023E0[] = {E(77, 200), E(84, 5)};
inline constexpr EffectClause kRobot023[] = {
    {0, 2, 0, nullptr, kRobot023E0},
};
inline constexpr EffectRecord kRobot025E0[] = {E(6, -30)};
inline constexpr EffectClause kRobot025[] = {
    {0, 1, 0, nullptr, kRobot025E0},
};
inline constexpr EffectRecord kRobot026E0[] = {E(76, 100)};
inline constexpr EffectCondition kRobot026C1[] = {C(28, 0), C(30, 0, 0, 1, 1), C(26, 0)};
inline constexpr EffectRecord kRobot026E1[] = {E(139, 20)};
inline constexpr EffectClause kRobot026[] = {
    {0, 1, 0, nullptr, kRobot026E0},
    {3, 1, 0, kRobot026C1, kRobot026E1},
};
inline constexpr EffectRecord kRobot027E0[] = {E(61, 400, 0, -4), E(78, 5)};
inline constexpr EffectClause kRobot027[] = {
    {0, 2, 0, nullptr, kRobot027E0},
};
inline constexpr EffectRecord kRobot028E0[] = {E(3, 10), E(76, 50)};
inline constexpr EffectClause kRobot028[] = {
    {0, 2, 0, nullptr, kRobot028E0},
};
inline constexpr EffectRecord kRobot029E0[] = {E(76, 50), E(98, 400, 0, 0, 9)};
inline constexpr EffectClause kRobot029[] = {
    {0, 2, 0, nullptr, kRobot029E0},
};
inline constexpr EffectCondition kRobot030C0[] = {C(22, 0)};
inline constexpr EffectRecord kRobot030E0[] = {E(68, 65536, 0, -1)};
inline constexpr EffectClause kRobot030[] = {
    {1, 1, 0, kRobot030C0, kRobot030E0},
};
inline constexpr EffectRecord kRobot031E0[] = {E(71, 5, 0, -1), E(81, 5), E(74, 5, 0, -1), E(84, 5)};
inline constexpr EffectClause kRobot031[] = {
    {0, 4, 0, nullptr, kRobot031E0},
};
inline constexpr EffectRecord kRobot032E0[] = {E(74, 5, 0, -4), E(76, 150)};
inline constexpr EffectClause kRobot032[] = {
    {0, 2, 0, nullptr, kRobot032E0},
};
inline constexpr EffectRecord kRobot033E0[] = {E(60, 1, 0, -4), E(78, 5)};
inline constexpr EffectClause kRobot033[] = {
    {0, 2, 0, nullptr, kRobot033E0},
};
inline constexpr EffectRecord kRobot034E0[] = {E(76, 80), E(96, 1)};
inline constexpr EffectClause kRobot034[] = {
    {0, 2, 0, nullptr, kRobot034E0},
};
inline constexpr EffectRecord kRobot035E0[] = {E(60, 1, 0, -4), E(65, 1, 0, -4)};
inline constexpr EffectClause kRobot035[] = {
    {0, 2, 0, nullptr, kRobot035E0},
};
inline constexpr EffectRecord kRobot036E0[] = {E(96, 1)};
inline constexpr EffectClause kRobot036[] = {
    {0, 1, 0, nullptr, kRobot036E0},
};
inline constexpr EffectRecord kRobot037E0[] = {E(61, 300, 0, -2), E(76, 100)};
inline constexpr EffectClause kRobot037[] = {
    {0, 2, 0, nullptr, kRobot037E0},
};
inline constexpr EffectRecord kRobot038E0[] = {E(68, 2048, 0, -2), E(77, 100)};
inline constexpr EffectClause kRobot038[] = {
    {0, 2, 0, nullptr, kRobot038E0},
};
inline constexpr EffectRecord kRobot039E0[] = {E(61, 200, 0, -2), E(4, 5)};
inline constexpr EffectClause kRobot039[] = {
    {0, 2, 0, nullptr, kRobot039E0},
};
inline constexpr EffectRecord kRobot040E0[] = {E(76, 50), E(80, 1)};
inline constexpr EffectClause kRobot040[] = {
    {0, 2, 0, nullptr, kRobot040E0},
};
inline constexpr EffectRecord kRobot042E0[] = {E(61, 400, 0, -1), E(69, -10, 0, -1)};
inline constexpr EffectClause kRobot042[] = {
    {0, 2, 0, nullptr, kRobot042E0},
};
inline constexpr EffectRecord kRobot043E0[] = {E(61, 300, 0, -1), E(75, 300)};
inline constexpr EffectClause kRobot043[] = {
    {0, 2, 0, nullptr, kRobot043E0},
};
inline constexpr EffectRecord kRobot044E0[] = {E(34, 0), E(77, 200)};
inline constexpr EffectClause kRobot044[] = {
    {0, 2, 0, nullptr, kRobot044E0},
};
inline constexpr EffectCondition kRobot045C0[] = {C(59, 2)};
inline constexpr EffectRecord kRobot045E0[] = {E(35, 0)};
inline constexpr EffectRecord kRobot045E1[] = {E(80, 2)};
inline constexpr EffectClause kRobot045[] = {
    {1, 1, 0, kRobot045C0, kRobot045E0},
    {0, 1, 0, nullptr, kRobot045E1},
};
inline constexpr EffectRecord kRobot046E0[] = {E(75, 300), E(78, 5)};
inline constexpr EffectClause kRobot046[] = {
    {0, 2, 0, nullptr, kRobot046E0},
};
inline constexpr EffectRecord kRobot047E0[] = {E(68, 4096, 0, -1), E(80, 1)};
inline constexpr EffectClause kRobot047[] = {
    {0, 2, 0, nullptr, kRobot047E0},
};
inline constexpr EffectRecord kRobot048E0[] = {E(61, 200, 0, -1), E(80, 1)};
inline constexpr EffectClause kRobot048[] = {
    {0, 2, 0, nullptr, kRobot048E0},
};
inline constexpr EffectRecord kRobot049E0[] = {E(78, 5), E(81, 5)};
inline constexpr EffectClause kRobot049[] = {
    {0, 2, 0, nullptr, kRobot049E0},
};
inline constexpr EffectRecord kRobot050E0[] = {E(61, 400, 0, -1), E(71, 5, 0, -1)};
inline constexpr EffectClause kRobot050[] = {
    {0, 2, 0, nullptr, kRobot050E0},
};
inline constexpr EffectRecord kRobot051E0[] = {E(61, 300, 0, -1), E(79, 5)};
inline constexpr EffectClause kRobot051[] = {
    {0, 2, 0, nullptr, kRobot051E0},
};
inline constexpr EffectRecord kRobot052E0[] = {E(91, 50), E(92, 1)};
inline constexpr EffectClause kRobot052[] = {
    {0, 2, 0, nullptr, kRobot052E0},
};
inline constexpr EffectRecord kRobot053E0[] = {E(61, 200, 0, -1), E(92, 1)};
inline constexpr EffectClause kRobot053[] = {
    {0, 2, 0, nullptr, kRobot053E0},
};
inline constexpr EffectRecord kRobot055E0[] = {E(62, 30, 0, -1), E(80, 1)};
inline constexpr EffectClause kRobot055[] = {
    {0, 2, 0, nullptr, kRobot055E0},
};
inline constexpr EffectRecord kRobot056E0[] = {E(3, 15), E(79, 5)};
inline constexpr EffectClause kRobot056[] = {
    {0, 2, 0, nullptr, kRobot056E0},
};
inline constexpr EffectRecord kRobot057E0[] = {E(61, 400, 0, -1), E(80, 1)};
inline constexpr EffectClause kRobot057[] = {
    {0, 2, 0, nullptr, kRobot057E0},
};
inline constexpr EffectRecord kRobot058E0[] = {E(80, 1), E(99, 1)};
inline constexpr EffectClause kRobot058[] = {
    {0, 2, 0, nullptr, kRobot058E0},
};
inline constexpr EffectRecord kRobot059E0[] = {E(60, 1, 0, -1), E(65, 1, 0, -1)};
inline constexpr EffectClause kRobot059[] = {
    {0, 2, 0, nullptr, kRobot059E0},
};
inline constexpr EffectRecord kRobot060E0[] = {E(61, 300, 0, -1), E(67, -20, 0, -1)};
inline constexpr EffectClause kRobot060[] = {
    {0, 2, 0, nullptr, kRobot060E0},
};
inline constexpr EffectRecord kRobot061E0[] = {E(76, 150), E(80, 1)};
inline constexpr EffectClause kRobot061[] = {
    {0, 2, 0, nullptr, kRobot061E0},
};
inline constexpr EffectRecord kRobot062E0[] = {E(61, 200, 0, -1), E(78, 5)};
inline constexpr EffectClause kRobot062[] = {
    {0, 2, 0, nullptr, kRobot062E0},
};
inline constexpr EffectRecord kRobot063E0[] = {E(71, 5, 0, -1), E(72, 5, 0, -1), E(73, 5, 0, -1), E(74, 5, 0, -1)};
inline constexpr EffectClause kRobot063[] = {
    {0, 4, 0, nullptr, kRobot063E0},
};
inline constexpr EffectRecord kRobot064E0[] = {E(76, 80), E(80, 1)};
inline constexpr EffectClause kRobot064[] = {
    {0, 2, 0, nullptr, kRobot064E0},
};
inline constexpr EffectRecord kRobot065E0[] = {E(61, 400, 0, -1), E(67, -20, 0, -1)};
inline constexpr EffectClause kRobot065[] = {
    {0, 2, 0, nullptr, kRobot065E0},
};
inline constexpr EffectRecord kRobot066E0[] = {E(61, 300, 0, -1), E(76, 100)};
inline constexpr EffectClause kRobot066[] = {
    {0, 2, 0, nullptr, kRobot066E0},
};
inline constexpr EffectRecord kRobot068E0[] = {E(61, 200, 0, -1), E(76, 50)};
inline constexpr EffectClause kRobot068[] = {
    {0, 2, 0, nullptr, kRobot068E0},
};
inline constexpr EffectRecord kRobot069E0[] = {E(62, 30, 0, 1), E(72, 5, 0, 2)};
inline constexpr EffectClause kRobot069[] = {
    {0, 2, 0, nullptr, kRobot069E0},
};
inline constexpr EffectRecord kRobot070E0[] = {E(61, 400, 0, 4), E(77, 100)};
inline constexpr EffectClause kRobot070[] = {
    {0, 2, 0, nullptr, kRobot070E0},
};
inline constexpr EffectCondition kRobot071C0[] = {C(59, 2)};
inline constexpr EffectRecord kRobot071E0[] = {E(36, 42, 0, 0, 43)};
inline constexpr EffectClause kRobot071[] = {
    {1, 1, 0, kRobot071C0, kRobot071E0},
};
inline constexpr EffectRecord kRobot072E0[] = {E(61, 300, 0, 5), E(67, -20, 0, 6)};
inline constexpr EffectClause kRobot072[] = {
    {0, 2, 0, nullptr, kRobot072E0},
};
inline constexpr EffectCondition kRobot073C0[] = {C(28, 0), C(30, 0, 0, 1, 1)};
inline constexpr EffectRecord kRobot073E0[] = {E(122, 10), E(121, 10)};
inline constexpr EffectRecord kRobot073E1[] = {E(4, 10), E(3, 10)};
inline constexpr EffectClause kRobot073[] = {
    {2, 2, 0, kRobot073C0, kRobot073E0},
    {0, 2, 0, nullptr, kRobot073E1},
};
inline constexpr EffectRecord kRobot074E0[] = {E(60, 1, 0, 8), E(76, 150)};
inline constexpr EffectClause kRobot074[] = {
    {0, 2, 0, nullptr, kRobot074E0},
};
inline constexpr EffectRecord kRobot075E0[] = {E(61, 200, 0, 12), E(80, 1)};
inline constexpr EffectClause kRobot075[] = {
    {0, 2, 0, nullptr, kRobot075E0},
};
inline constexpr EffectRecord kRobot076E0[] = {E(62, 30, 0, 16), E(78, 5)};
inline constexpr EffectClause kRobot076[] = {
    {0, 2, 0, nullptr, kRobot076E0},
};
inline constexpr EffectRecord kRobot077E0[] = {E(60, 1, 0, 20), E(61, 400, 0, 32)};
inline constexpr EffectClause kRobot077[] = {
    {0, 2, 0, nullptr, kRobot077E0},
};
inline constexpr EffectRecord kRobot078E0[] = {E(71, 5, 0, 64), E(3, 20)};
inline constexpr EffectClause kRobot078[] = {
    {0, 2, 0, nullptr, kRobot078E0},
};
inline constexpr EffectRecord kRobot079E0[] = {E(69, -10, 0, 148), E(77, 200)};
inline constexpr EffectClause kRobot079[] = {
    {0, 2, 0, nullptr, kRobot079E0},
};
inline constexpr EffectRecord kRobot081E0[] = {E(60, 1, 0, 448), E(80, 1)};
inline constexpr EffectClause kRobot081[] = {
    {0, 2, 0, nullptr, kRobot081E0},
};
inline constexpr EffectRecord kRobot082E0[] = {E(64, 50, 0, -1)};
inline constexpr EffectClause kRobot082[] = {
    {0, 1, 0, nullptr, kRobot082E0},
};
inline constexpr EffectRecord kRobot083E0[] = {E(61, 300, 0, 1), E(139, 20)};
inline constexpr EffectClause kRobot083[] = {
    {0, 2, 0, nullptr, kRobot083E0},
};
inline constexpr EffectRecord kRobot084E0[] = {E(61, 200, 0, 2), E(80, 1)};
inline constexpr EffectClause kRobot084[] = {
    {0, 2, 0, nullptr, kRobot084E0},
};
inline constexpr EffectRecord kRobot085E0[] = {E(61, 400, 0, 4), E(76, 80)};
inline constexpr EffectClause kRobot085[] = {
    {0, 2, 0, nullptr, kRobot085E0},
};
// Robot 86: as kRobot072.
inline constexpr EffectRecord kRobot087E0[] = {E(67, -20, 0, 8), E(70, 50, 0, 12)};
inline constexpr EffectClause kRobot087[] = {
    {0, 2, 0, nullptr, kRobot087E0},
};
inline constexpr EffectRecord kRobot088E0[] = {E(61, 200, 0, 16), E(77, 100)};
inline constexpr EffectClause kRobot088[] = {
    {0, 2, 0, nullptr, kRobot088E0},
};
inline constexpr EffectRecord kRobot089E0[] = {E(67, -20, 0, 20), E(68, 1024, 0, 32)};
inline constexpr EffectClause kRobot089[] = {
    {0, 2, 0, nullptr, kRobot089E0},
};
inline constexpr EffectRecord kRobot090E0[] = {E(60, 1, 0, 64), E(62, 30, 0, 148)};
inline constexpr EffectClause kRobot090[] = {
    {0, 2, 0, nullptr, kRobot090E0},
};
inline constexpr EffectRecord kRobot091E0[] = {E(61, 400, 0, 448), E(67, -20, 0, 1)};
inline constexpr EffectClause kRobot091[] = {
    {0, 2, 0, nullptr, kRobot091E0},
};
inline constexpr EffectRecord kRobot093E0[] = {E(61, 300, 0, 2), E(36, 42, 0, 0, 30)};
inline constexpr EffectClause kRobot093[] = {
    {0, 2, 0, nullptr, kRobot093E0},
};
inline constexpr EffectRecord kRobot094E0[] = {E(75, 300), E(77, 100), E(79, 5), E(78, 5)};
inline constexpr EffectClause kRobot094[] = {
    {0, 4, 0, nullptr, kRobot094E0},
};
inline constexpr EffectRecord kRobot095E0[] = {E(61, 200, 0, 4), E(76, 100)};
inline constexpr EffectClause kRobot095[] = {
    {0, 2, 0, nullptr, kRobot095E0},
};
inline constexpr EffectRecord kRobot096E0[] = {E(75, 300), E(80, 1)};
inline constexpr EffectClause kRobot096[] = {
    {0, 2, 0, nullptr, kRobot096E0},
};
inline constexpr EffectRecord kRobot097E0[] = {E(61, 400, 0, 5), E(74, 5, 0, 6)};
inline constexpr EffectClause kRobot097[] = {
    {0, 2, 0, nullptr, kRobot097E0},
};
inline constexpr EffectRecord kRobot098E0[] = {E(61, 300, 0, 8), E(78, 5)};
inline constexpr EffectClause kRobot098[] = {
    {0, 2, 0, nullptr, kRobot098E0},
};
inline constexpr EffectRecord kRobot099E0[] = {E(61, 200, 0, 12), E(36, 42, 0, 0, 45)};
inline constexpr EffectClause kRobot099[] = {
    {0, 2, 0, nullptr, kRobot099E0},
};
inline constexpr EffectRecord kRobot100E0[] = {E(60, 1, 0, 16), E(61, 400, 0, 20)};
inline constexpr EffectClause kRobot100[] = {
    {0, 2, 0, nullptr, kRobot100E0},
};
inline constexpr EffectRecord kRobot101E0[] = {E(61, 300, 0, 32), E(80, 1)};
inline constexpr EffectClause kRobot101[] = {
    {0, 2, 0, nullptr, kRobot101E0},
};
inline constexpr EffectRecord kRobot102E0[] = {E(73, 5, 0, 64)};
inline constexpr EffectClause kRobot102[] = {
    {0, 1, 0, nullptr, kRobot102E0},
};
inline constexpr EffectRecord kRobot103E0[] = {E(61, 200, 0, 148)};
inline constexpr EffectClause kRobot103[] = {
    {0, 1, 0, nullptr, kRobot103E0},
};
inline constexpr EffectRecord kRobot104E0[] = {E(80, 1)};
inline constexpr EffectClause kRobot104[] = {
    {0, 1, 0, nullptr, kRobot104E0},
};
inline constexpr EffectRecord kRobot105E0[] = {E(61, 400, 0, 448)};
inline constexpr EffectClause kRobot105[] = {
    {0, 1, 0, nullptr, kRobot105E0},
};
inline constexpr EffectRecord kRobot106E0[] = {E(61, 300, 0, 1)};
inline constexpr EffectClause kRobot106[] = {
    {0, 1, 0, nullptr, kRobot106E0},
};
// Robot 107: as kRobot104.

inline constexpr AbilityClauseArray kRobotClauses[] = {
    {kRobot001, 1},  // 1
    {kRobot002, 1},  // 2
    {kRobot003, 1},  // 3
    {kRobot004, 1},  // 4
    {kRobot005, 1},  // 5
    {kRobot006, 1},  // 6
    {kRobot007, 1},  // 7
    {&kEmptyEffectClause, 1},  // 8
    {kRobot009, 1},  // 9
    {kRobot010, 1},  // 10
    {kRobot011, 1},  // 11
    {kRobot012, 1},  // 12
    {kRobot013, 1},  // 13
    {kRobot014, 1},  // 14
    {kRobot015, 1},  // 15
    {kRobot016, 1},  // 16
    {kRobot017, 1},  // 17
    {kRobot018, 1},  // 18
    {kRobot019, 1},  // 19
    {kRobot020, 1},  // 20
    {kRobot021, 1},  // 21
    {kRobot022, 1},  // 22
    {kRobot023, 1},  // 23
    {&kEmptyEffectClause, 1},  // 24
    {kRobot025, 1},  // 25
    {kRobot026, 2},  // 26
    {kRobot027, 1},  // 27
    {kRobot028, 1},  // 28
    {kRobot029, 1},  // 29
    {kRobot030, 1},  // 30
    {kRobot031, 1},  // 31
    {kRobot032, 1},  // 32
    {kRobot033, 1},  // 33
    {kRobot034, 1},  // 34
    {kRobot035, 1},  // 35
    {kRobot036, 1},  // 36
    {kRobot037, 1},  // 37
    {kRobot038, 1},  // 38
    {kRobot039, 1},  // 39
    {kRobot040, 1},  // 40
    {&kEmptyEffectClause, 1},  // 41
    {kRobot042, 1},  // 42
    {kRobot043, 1},  // 43
    {kRobot044, 1},  // 44
    {kRobot045, 2},  // 45
    {kRobot046, 1},  // 46
    {kRobot047, 1},  // 47
    {kRobot048, 1},  // 48
    {kRobot049, 1},  // 49
    {kRobot050, 1},  // 50
    {kRobot051, 1},  // 51
    {kRobot052, 1},  // 52
    {kRobot053, 1},  // 53
    {&kEmptyEffectClause, 1},  // 54
    {kRobot055, 1},  // 55
    {kRobot056, 1},  // 56
    {kRobot057, 1},  // 57
    {kRobot058, 1},  // 58
    {kRobot059, 1},  // 59
    {kRobot060, 1},  // 60
    {kRobot061, 1},  // 61
    {kRobot062, 1},  // 62
    {kRobot063, 1},  // 63
    {kRobot064, 1},  // 64
    {kRobot065, 1},  // 65
    {kRobot066, 1},  // 66
    {&kEmptyEffectClause, 1},  // 67
    {kRobot068, 1},  // 68
    {kRobot069, 1},  // 69
    {kRobot070, 1},  // 70
    {kRobot071, 1},  // 71
    {kRobot072, 1},  // 72
    {kRobot073, 2},  // 73
    {kRobot074, 1},  // 74
    {kRobot075, 1},  // 75
    {kRobot076, 1},  // 76
    {kRobot077, 1},  // 77
    {kRobot078, 1},  // 78
    {kRobot079, 1},  // 79
    {&kEmptyEffectClause, 1},  // 80
    {kRobot081, 1},  // 81
    {kRobot082, 1},  // 82
    {kRobot083, 1},  // 83
    {kRobot084, 1},  // 84
    {kRobot085, 1},  // 85
    {kRobot072, 1},  // 86
    {kRobot087, 1},  // 87
    {kRobot088, 1},  // 88
    {kRobot089, 1},  // 89
    {kRobot090, 1},  // 90
    {kRobot091, 1},  // 91
    {&kEmptyEffectClause, 1},  // 92
    {kRobot093, 1},  // 93
    {kRobot094, 1},  // 94
    {kRobot095, 1},  // 95
    {kRobot096, 1},  // 96
    {kRobot097, 1},  // 97
    {kRobot098, 1},  // 98
    {kRobot099, 1},  // 99
    {kRobot100, 1},  // 100
    {kRobot101, 1},  // 101
    {kRobot102, 1},  // 102
    {kRobot103, 1},  // 103
    {kRobot104, 1},  // 104
    {kRobot105, 1},  // 105
    {kRobot106, 1},  // 106
    {kRobot104, 1},  // 107
};
static_assert(std::size(kPilotClauses) == 191 && std::size(kRobotClauses) == 107);

}  // namespace ability_clause_data
