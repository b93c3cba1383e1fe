// The game value commands of the event scripts over the progress record: money, chips, game flags, the DN point, the
// playthrough flag, the stage's payment and the tension bonus of single-unit squads.
#pragma once
#include <cstdint>

struct lua_State;

// Game flags that scripts may name: 0 to 1158.
inline constexpr int32_t kScriptGameFlagCount = 1159;

// The game flag for numbers 0 to 1158, else 0.
int32_t GetGameFlagChecked(int32_t flag);

int ScMoneyGet(lua_State* state);
int ScMoneyAdd(lua_State* state);
int ScZchipAdd(lua_State* state);
int ScGflagSet(lua_State* state);
int ScGflagGet(lua_State* state);
int ScDnPointGet(lua_State* state);

// The DN point of the stage: awarded at most once a stage, never on the beginner difficulty nor in a replay after a
// game over. The award adds 10000 money and one point, marks the stage's point obtained and sets this stage flag.
inline constexpr uint32_t kStageFlagDnPointAwarded = 0x4000000;
inline constexpr int32_t kDnPointMoney = 10000;
// Bit 3 of the stage flags: the tension bonus is on, so side-0 squads placed in a bonus scenario get 5 more.
inline constexpr uint32_t kStageFlagTensionBonus = 0x8;
inline constexpr int32_t kTensionBonus = 5;
bool CanAwardDnPoint();

int ScDnPointAdd(lua_State* state);
int ScZenoxFlagSet(lua_State* state);
int ScPaymentB(lua_State* state);
int ScBonusTagTension(lua_State* state);
