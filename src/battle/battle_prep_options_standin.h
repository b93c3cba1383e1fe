// Test control of the automatic support-defence option's stand-in.
#pragma once

namespace standin {
// The answer of IsAutoSupportDefenceOn (off until set).
void SetAutoSupportDefence(bool on);
}  // namespace standin
