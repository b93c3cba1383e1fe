// Test controls of the intermission-flags stand-in.
#pragma once

namespace standin {
void ResetImFlags();
}
