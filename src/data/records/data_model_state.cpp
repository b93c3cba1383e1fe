/*
 * Keeps one static state record, reset in place so references stay valid.
 */
#include "data/records/data_model_state.h"

#include <cstring>

namespace {

DataModelState g_dataModelState{};

}  // namespace

DataModelState& GetDataModelState() { return g_dataModelState; }

void ResetDataModelState() {
    std::memset(&g_dataModelState, 0, sizeof g_dataModelState);
    // Must follow the memset, which would leave 0 here.
    g_dataModelState.rememberedPilotId = -1;
}
