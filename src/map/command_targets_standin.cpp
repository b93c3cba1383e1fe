// Stand-in: the transform window's mark is not built; the transform window keeps its word in the task's class words.
#include "map/command_targets.h"

void MarkTransformFromFreeCursor(KZT_UITask* window) {
    if (window != nullptr) window->classWords[1] = 1;
}
