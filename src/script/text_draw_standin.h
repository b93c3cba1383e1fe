// Test observation of the virtual-screen text stand-in.
#pragma once

namespace standin {
int CenteredTextDraws();
const char* LastCenteredText();
void ResetTextDrawStandIn();
}  // namespace standin
