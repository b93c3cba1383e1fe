// Test observation of the BGM-request stand-in.
#pragma once

namespace standin {

// The id of the last BGM asked for (-1 when none since the last reset).
int LastBgmRequest();
void ResetBgmRequestsStandIn();

}  // namespace standin
