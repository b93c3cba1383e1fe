// The input questions of the encyclopedia pages, its link executors and the message layer. Each names the actions
// it tests and asks the input manager about them in order: every action asked is marked consulted, the first that
// holds answers true and the rest are not asked. While input is disabled the actions are still marked and the
// answer is false. A mouse alternative is tried after the actions.
//
// The forms ending in Alt (and the three cancel entry points) behave as their first forms; each caller keeps its own.
#pragma once

bool IsCancelTriggered();
bool IsCancelTriggeredAlt1();
bool IsCancelTriggeredAlt2();
bool IsCancelTriggeredAlt3();
// "Ok" triggered, else a left click while the mouse is enabled.
bool IsOkTriggered();
// A left click with mouse input enabled.
bool IsLeftClickTriggered();
// "Fast_fwd" held, else the left button held longer than a click (mouse enabled).
bool IsFastForwardHeld();
bool IsSkipTriggered();
bool IsSkipLongTriggered();
bool IsSkipStreamHeld();
// "Backlog" triggered; false during a bonus scenario, without asking.
bool IsInputAction21Triggered();
bool IsInputAction21TriggeredAlt();
// "Right", then "Down", then "Next".
bool IsNextTriggered();
bool IsNextTriggeredAlt();
// "Left", then "Up", then "Previous".
bool IsPreviousTriggered();
bool IsPreviousTriggeredAlt();
bool IsPreviousOnlyTriggered();
bool IsUpRepeated();
bool IsDownRepeated();
// Some input went down while none was held; false in a frame in which the skip speed is being changed.
bool IsAnyInputTriggered();
// Always false; ask nothing.
bool InputQueryOffA();
bool InputQueryOffB();
bool InputQueryOffC();
