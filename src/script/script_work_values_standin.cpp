// Stand-in: the event layer's work values, settable by tests.
#include "script/script_work_values.h"

#include "script/script_work_values_standin.h"

namespace {
int32_t g_workValues[kScriptWorkValueCount] = {};
}

int32_t GetScriptWorkValue(int index) { return index >= 0 && index < kScriptWorkValueCount ? g_workValues[index] : 0; }

namespace standin {
void SetScriptWorkValue(int index, int32_t value) {
    if (index >= 0 && index < kScriptWorkValueCount) g_workValues[index] = value;
}
}  // namespace standin
