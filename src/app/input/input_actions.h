// The 47 bindable input actions and their default bindings. The action number is its bit in the input manager's
// held, triggered and repeated sets; bits 47 (any input) and 55 (the pad chord) are computed by the update.
#pragma once
#include <array>
#include <cstdint>

// Gives every bindable action a number and a starting set of bindings. The number ties the parts
// together: it is the enum value, the row index in kDefaultInputActions and the bit in the input
// sets, so adding, removing or moving an action means changing the enum, both tables and this
// count in step. Both tables take their size from the count. One entry too many fails to compile,
// but one too few compiles and leaves the last entry zeroed, with a null string pointer.
inline constexpr int kInputActionCount = 47;

// Numbers run from 0 without gaps up to kActionSoftReset = 46, so a name inserted in the middle
// shifts all later ones and their table rows must move too. kActionAnyInput sits directly after
// the last action, at the same value as kInputActionCount; a 48th action would land on its bit.
// The two computed bits have no table row, so never use them as an index. Sets of these bits need
// 64-bit integers: kActionNextEnemy is already 32, so build a mask by shifting a 64-bit one, not a
// plain int.
enum InputActionBit : int {
    kActionOk = 0, kActionCancel, kActionUp, kActionDown, kActionLeft, kActionRight, kActionNext, kActionPrevious,
    kActionNextCatPage, kActionPrevCatPage, kActionNextSpecial, kActionPrevSpecial, kActionStart, kActionTurbo,
    kActionFastFwd, kActionSkip, kActionSkipLong, kActionSkipStream, kActionSkipEvent, kActionSkipFaster,
    kActionSkipSlower, kActionBacklog, kActionDesc, kActionCursorTurbo, kActionHelp, kActionSpecial1,
    kActionSpecial2, kActionSuborderFill, kActionCombatRecord, kActionDelete, kActionNextAlly, kActionPrevAlly,
    kActionNextEnemy, kActionPrevEnemy, kActionMoveOnEdge, kActionMarker, kActionSkipBattle, kActionOpenMapMenu,
    kActionUnitInfo, kActionMapAction, kActionRotateMapLeft, kActionRotateMapRight, kActionSupport,
    kActionDemoSwitch, kActionEnemyMoveTurbo, kActionMapAdjust, kActionSoftReset,
    kActionAnyInput = 47,
    kActionPadChord = 55,
};

// Flag: the action is not listed in the key-binding windows.
inline constexpr uint32_t kInputActionHidden = 2;

// One binding row: two bindings per device kind, each of up to two inputs. A binding whose first input is 0 is
// empty; with two non-zero inputs it is a chord (both held, the first stored first).
struct InputAction {
    // Either 0 or kInputActionHidden in the default table; rows 0, 28, 45 and 46 carry the flag.
    uint32_t flags;
    // The first index picks the binding and the second the input within it. Next_Enemy holds {XRT,
    // 0} and {XY, XRB}: the right trigger alone, or Y together with RB. A chord takes two elements
    // and is not one OR-ed mask.
    uint32_t xinput[2][2];  // XInput masks
    // Same shape as the XInput column but a different bit layout: 0x1000 is A there and triangle
    // here, so values must not be copied between the two columns.
    uint32_t ps4[2][2];     // PS4 button-word masks
    // Plain numbers, not bits: KLeftShift is 120 and KE is 34, so they are compared whole and
    // cannot be OR-ed or masked. Rows 42, 43 and 45 leave both bindings empty and thus have no
    // default key.
    uint32_t keys[2][2];    // input codes of keys and mouse inputs
    // Not unique, since rows 24 and 28 both hold "Help"; a row is identified by its index. The
    // default rows point to string literals, which live as long as the program.
    const char* name;       // also the action's Steam Input name
};

namespace input_binding_names {
// XInput masks.
inline constexpr uint32_t XUp = 0x0001, XDown = 0x0002, XLeft = 0x0004, XRight = 0x0008, XStart = 0x0010,
                          XBack = 0x0020, XLB = 0x0100, XRB = 0x0200, XA = 0x1000, XB = 0x2000, XX = 0x4000,
                          XY = 0x8000, XLT = 0x10000, XRT = 0x20000, XLsUp = 0x40000, XLsDown = 0x80000,
                          XLsLeft = 0x100000, XLsRight = 0x200000, XRsLeft = 0x1000000, XRsRight = 0x2000000;
// PS4 masks.
inline constexpr uint32_t POptions = 0x8, PUp = 0x10, PRight = 0x20, PDown = 0x40, PLeft = 0x80, PL2 = 0x100,
                          PR2 = 0x200, PL1 = 0x400, PR1 = 0x800, PTriangle = 0x1000, PCircle = 0x2000,
                          PCross = 0x4000, PSquare = 0x8000, PLsUp = 0x10000, PLsDown = 0x20000, PLsLeft = 0x40000,
                          PLsRight = 0x80000, PTouch = 0x100000, PRsLeft = 0x800000, PRsRight = 0x1000000;
// Input codes.
inline constexpr uint32_t KRmb = 13, KWheelDown = 28, KWheelUp = 29, KA = 30, KD = 33, KE = 34, KF = 35, KG = 36,
                          KQ = 46, KS = 48, KW = 52, K1 = 56, K2 = 57, K3 = 58, KEscape = 66, KF1 = 67, KF2 = 68,
                          KF5 = 71, KF10 = 76, KEnter = 79, KTab = 81, KSpace = 82, KLeftArrow = 93,
                          KRightArrow = 94, KUpArrow = 95, KDownArrow = 96, KInsert = 101, KDelete = 102,
                          KLeftCtrl = 119, KLeftShift = 120, KLeftAlt = 121, KGrave = 125;
}  // namespace input_binding_names

// The default table. The XInput column is the Japanese layout (B confirms, A cancels); see
// InputManager::SetConfirmCancelSwap.
inline constexpr std::array<InputAction, kInputActionCount> kDefaultInputActions = [] {
    using namespace input_binding_names;
    // Rows stand in enum order and carry no number of their own, so swapping two rows swaps the
    // bindings of two actions. The outer braces are for std::array and the inner ones for the
    // array inside it. One input may serve several actions: B alone is Ok, Turbo and
    // Open_Map_Menu, and with RB held first it is also Fast_fwd. In a chord the order matters:
    // Skip is stored as {XRB, XStart}, with RB as the input held first. The lambda keeps the short
    // key names out of every file that includes this header.
    return std::array<InputAction, kInputActionCount>{{
        {2, {{XB, 0}, {0, 0}}, {{PCircle, 0}, {0, 0}}, {{KEnter, 0}, {0, 0}}, "Ok"},
        {0, {{XA, 0}, {0, 0}}, {{PCross, 0}, {0, 0}}, {{KRmb, 0}, {KEscape, 0}}, "Cancel"},
        {0, {{XUp, 0}, {XLsUp, 0}}, {{PUp, 0}, {PLsUp, 0}}, {{KW, 0}, {KUpArrow, 0}}, "Up"},
        {0, {{XDown, 0}, {XLsDown, 0}}, {{PDown, 0}, {PLsDown, 0}}, {{KS, 0}, {KDownArrow, 0}}, "Down"},
        {0, {{XLeft, 0}, {XLsLeft, 0}}, {{PLeft, 0}, {PLsLeft, 0}}, {{KA, 0}, {KLeftArrow, 0}}, "Left"},
        {0, {{XRight, 0}, {XLsRight, 0}}, {{PRight, 0}, {PLsRight, 0}}, {{KD, 0}, {KRightArrow, 0}}, "Right"},
        {0, {{XRB, 0}, {0, 0}}, {{PR1, 0}, {0, 0}}, {{KE, 0}, {0, 0}}, "Next"},
        {0, {{XLB, 0}, {0, 0}}, {{PL1, 0}, {0, 0}}, {{KQ, 0}, {0, 0}}, "Previous"},
        {0, {{XRT, 0}, {0, 0}}, {{PR2, 0}, {0, 0}}, {{KLeftShift, KE}, {0, 0}}, "Next_Cat_Page"},
        {0, {{XLT, 0}, {0, 0}}, {{PL2, 0}, {0, 0}}, {{KLeftShift, KQ}, {0, 0}}, "Prev_Cat_Page"},
        {0, {{XRT, 0}, {XRsRight, 0}}, {{PR2, 0}, {PRsRight, 0}}, {{KLeftAlt, KE}, {0, 0}}, "Next_Special"},
        {0, {{XLT, 0}, {XRsLeft, 0}}, {{PL2, 0}, {PRsLeft, 0}}, {{KLeftAlt, KQ}, {0, 0}}, "Prev_Special"},
        {0, {{XStart, 0}, {0, 0}}, {{POptions, 0}, {0, 0}}, {{KSpace, 0}, {0, 0}}, "Start"},
        {0, {{XB, 0}, {0, 0}}, {{PCircle, 0}, {0, 0}}, {{KLeftCtrl, 0}, {0, 0}}, "Turbo"},
        {0, {{XRB, XB}, {0, 0}}, {{PR1, PCircle}, {0, 0}}, {{KLeftCtrl, 0}, {0, 0}}, "Fast_fwd"},
        {0, {{XRB, XStart}, {0, 0}}, {{PR1, POptions}, {0, 0}}, {{KEscape, 0}, {0, 0}}, "Skip"},
        {0, {{XLB, XStart}, {0, 0}}, {{PL1, POptions}, {0, 0}}, {{KF2, 0}, {0, 0}}, "Skip_Long"},
        {0, {{XStart, 0}, {0, 0}}, {{POptions, 0}, {0, 0}}, {{KEscape, 0}, {0, 0}}, "Skip_stream"},
        {0, {{XA, 0}, {0, 0}}, {{PCross, 0}, {0, 0}}, {{KEscape, 0}, {0, 0}}, "Skip_event"},
        {0, {{XUp, 0}, {0, 0}}, {{PUp, 0}, {0, 0}}, {{KW, 0}, {KWheelUp, 0}}, "Skip_Faster"},
        {0, {{XDown, 0}, {0, 0}}, {{PDown, 0}, {0, 0}}, {{KS, 0}, {KWheelDown, 0}}, "Skip_Slower"},
        {0, {{XX, 0}, {0, 0}}, {{PSquare, 0}, {0, 0}}, {{K1, 0}, {0, 0}}, "Backlog"},
        {0, {{XY, 0}, {0, 0}}, {{PTriangle, 0}, {0, 0}}, {{K2, 0}, {0, 0}}, "Desc"},
        {0, {{XY, 0}, {0, 0}}, {{PTriangle, 0}, {0, 0}}, {{KLeftAlt, 0}, {0, 0}}, "Cursor_turbo"},
        {0, {{XBack, 0}, {0, 0}}, {{PTouch, 0}, {0, 0}}, {{KF1, 0}, {0, 0}}, "Help"},
        {0, {{XX, 0}, {0, 0}}, {{PSquare, 0}, {0, 0}}, {{K1, 0}, {0, 0}}, "Special1"},
        {0, {{XY, 0}, {0, 0}}, {{PTriangle, 0}, {0, 0}}, {{K2, 0}, {0, 0}}, "Special2"},
        {0, {{XRB, XX}, {0, 0}}, {{PR1, PSquare}, {0, 0}}, {{K3, 0}, {0, 0}}, "Suborder_Fill"},
        {2, {{XBack, 0}, {0, 0}}, {{PTouch, 0}, {0, 0}}, {{KF5, 0}, {0, 0}}, "Help"},
        {0, {{XX, 0}, {0, 0}}, {{PSquare, 0}, {0, 0}}, {{KDelete, 0}, {0, 0}}, "Delete"},
        {0, {{XRB, 0}, {0, 0}}, {{PR1, 0}, {0, 0}}, {{KE, 0}, {0, 0}}, "Next_Ally"},
        {0, {{XLB, 0}, {0, 0}}, {{PL1, 0}, {0, 0}}, {{KQ, 0}, {0, 0}}, "Prev_Ally"},
        {0, {{XRT, 0}, {XY, XRB}}, {{PR2, 0}, {PTriangle, PR1}}, {{KLeftShift, KE}, {0, 0}}, "Next_Enemy"},
        {0, {{XLT, 0}, {XY, XLB}}, {{PL2, 0}, {PTriangle, PL1}}, {{KLeftShift, KQ}, {0, 0}}, "Prev_Enemy"},
        {0, {{XRB, 0}, {0, 0}}, {{PR1, 0}, {0, 0}}, {{KInsert, 0}, {0, 0}}, "Move_On_Edge"},
        {0, {{XStart, 0}, {0, 0}}, {{POptions, 0}, {0, 0}}, {{KSpace, 0}, {0, 0}}, "Marker"},
        {0, {{XX, 0}, {0, 0}}, {{PSquare, 0}, {0, 0}}, {{KEscape, 0}, {0, 0}}, "Skip_Battle"},
        {0, {{XB, 0}, {0, 0}}, {{PCircle, 0}, {0, 0}}, {{KRmb, 0}, {KEnter, 0}}, "Open_Map_Menu"},
        {0, {{XA, 0}, {0, 0}}, {{PCross, 0}, {0, 0}}, {{KTab, 0}, {0, 0}}, "Unit_Info"},
        {0, {{XX, 0}, {0, 0}}, {{PSquare, 0}, {0, 0}}, {{KGrave, 0}, {0, 0}}, "Map_Action"},
        {0, {{XRsLeft, 0}, {0, 0}}, {{PRsLeft, 0}, {0, 0}}, {{KF, 0}, {0, 0}}, "Rotate_map_left"},
        {0, {{XRsRight, 0}, {0, 0}}, {{PRsRight, 0}, {0, 0}}, {{KG, 0}, {0, 0}}, "Rotate_map_right"},
        {0, {{XLB, XY}, {0, 0}}, {{PL1, PTriangle}, {0, 0}}, {{0, 0}, {0, 0}}, "Support"},
        {0, {{XRB, XY}, {0, 0}}, {{PR1, PTriangle}, {0, 0}}, {{0, 0}, {0, 0}}, "Demo_Switch"},
        {0, {{XRB, 0}, {0, 0}}, {{PR1, 0}, {0, 0}}, {{KLeftCtrl, 0}, {0, 0}}, "Enemy_Move_Turbo"},
        {2, {{XBack, 0}, {0, 0}}, {{PTouch, 0}, {0, 0}}, {{0, 0}, {0, 0}}, "Map_Adjust"},
        {2, {{XLB, XRB}, {0, 0}}, {{PL1, PR1}, {0, 0}}, {{KF10, 0}, {0, 0}}, "Soft_reset"},
    }};
}();

// System-text keys of the action names shown in the key-binding list (action 46 has none).
inline constexpr std::array<const char*, kInputActionCount> kInputActionDisplayKeys = {
    "PLAX_ActionName_Ok", "PLAX_ActionName_Cancel", "PLAX_ActionName_Up", "PLAX_ActionName_Down",
    "PLAX_ActionName_Left", "PLAX_ActionName_Right", "PLAX_ActionName_Next", "PLAX_ActionName_Previous",
    "PLAX_ActionName_Next_Cat_Page", "PLAX_ActionName_Prev_Cat_Page", "PLAX_ActionName_Next_Special",
    "PLAX_ActionName_Prev_Special", "PLAX_ActionName_Start", "PLAX_ActionName_Turbo", "PLAX_ActionName_Fast_fwd",
    "PLAX_ActionName_Skip", "PLAX_ActionName_Skip_Long", "PLAX_ActionName_Skip_stream",
    "PLAX_ActionName_Skip_event", "PLAX_ActionName_Skip_Faster", "PLAX_ActionName_Skip_Slower",
    "PLAX_ActionName_Desc", "PLAX_ActionName_Backlog", "PLAX_ActionName_Cursor_turbo", "PLAX_ActionName_Help",
    "PLAX_ActionName_Special1", "PLAX_ActionName_Special2", "PLAX_ActionName_Suborder_Fill",
    "PLAX_ActionName_Combat_Record", "PLAX_ActionName_Delete", "PLAX_ActionName_Next_Ally",
    "PLAX_ActionName_Prev_Ally", "PLAX_ActionName_Next_Enemy", "PLAX_ActionName_Prev_Enemy",
    "PLAX_ActionName_Move_On_Edge", "PLAX_ActionName_Marker", "PLAX_ActionName_Skip_Battle",
    "PLAX_ActionName_Open_Map_Menu", "PLAX_ActionName_Unit_Info", "PLAX_ActionName_Map_Action",
    "PLAX_ActionName_Rotate_map_left", "PLAX_ActionName_Rotate_map_right", "PLAX_ActionName_Support",
    "PLAX_ActionName_Demo_Switch", "PLAX_ActionName_Enemy_Move_Turbo", "PLAX_ActionName_Map_Adjust", "",
};
