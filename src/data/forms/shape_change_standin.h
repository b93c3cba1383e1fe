// Test observation of the shape-change holder stand-in.
#pragma once

namespace standin {
// Number of CheckAfterRequest calls (the check always passes).
extern int g_shapeChangeChecks;
}  // namespace standin
