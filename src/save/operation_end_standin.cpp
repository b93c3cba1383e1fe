// Stand-in: no operation to build, nothing drawn.
#include "save/operation_end.h"

void OperationEndOpenHook(KZT_UIT_DispDialog*, int32_t) {}

void OperationEndPane(SkinRecord, DrawParam*) {}
