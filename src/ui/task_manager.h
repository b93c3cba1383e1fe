// UI tasks and their managers, as far as the core services reach them: the map's task manager, found tasks and
// their message operation.
#pragma once

class KZT_UITask {
public:
    virtual ~KZT_UITask() = default;
    // Answers a message; the map system window (kind 30) reloads its display settings on (0, 34, null).
    virtual int OnMessage(int message, int operation, void* value);
};

class KZT_UI_TaskMng {
public:
    // The first task of that kind that the predicate accepts (no predicate: any), or null.
    KZT_UITask* FindTaskByKind(int kind, bool (*predicate)(KZT_UITask*) = nullptr);
};

// The map's UI task manager.
KZT_UI_TaskMng& GetMapTaskMng();

// The task kind of the map system window.
inline constexpr int kMapSystemWindowTask = 30;
