// Stand-in: no UI task exists, so no task is ever found.
#include "ui/task_manager.h"

int KZT_UITask::OnMessage(int, int, void*) { return 0; }

KZT_UITask* KZT_UI_TaskMng::FindTaskByKind(int, bool (*)(KZT_UITask*)) { return nullptr; }

KZT_UI_TaskMng& GetMapTaskMng() {
    static KZT_UI_TaskMng manager;
    return manager;
}
