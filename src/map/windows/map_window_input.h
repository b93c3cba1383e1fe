// What the map windows share of the player's input and the camera: the pointer's click, whether the camera is
// settled or takes input (a map without a camera counts as settled), and the task manager a window belongs to.
#pragma once

class KZT_UITask;
class KZT_UI_TaskMng;

// A click of the left button this frame (the mouse state's click flag of button 0), while the mouse and the input
// are enabled.
bool IsMapPointerClicked();
// Nothing queued or served and no cursor step or rotation running; true without a camera.
bool IsMapCameraSettled();
// The camera takes the player's input; true without a camera.
bool CanMapCameraAcceptInput();
// The manager that lists the task; the map manager for a task without one.
KZT_UI_TaskMng& MapWindowManager(const KZT_UITask* task);
