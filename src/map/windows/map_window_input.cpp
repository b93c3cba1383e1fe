/*
 * Answers small questions of the map windows from the global mouse, input and camera state, which
 * it only reads.
 */
#include "map/windows/map_window_input.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "map/map_camera.h"
#include "ui/task_manager.h"

bool IsMapPointerClicked() {
    const MouseState& mouse = GetMouseState();
    return mouse.enabled != 0 && GetInputManager().enabled != 0 && (mouse.buttonsClicked & 1u) != 0;
}

bool IsMapCameraSettled() {
    const MapCameraCtrl* camera = GetMapCamera();
    return camera == nullptr || camera->IsSettled();
}

bool CanMapCameraAcceptInput() {
    const MapCameraCtrl* camera = GetMapCamera();
    return camera == nullptr || camera->CanAcceptInput();
}

KZT_UI_TaskMng& MapWindowManager(const KZT_UITask* task) {
    // A null task and a task without an owner both fall back to the map's manager.
    return task != nullptr && task->owner != nullptr ? *task->owner : GetMapTaskMng();
}
