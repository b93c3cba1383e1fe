// Test controls of the stage-package stand-in.
#pragma once
#include <cstdint>
#include <span>

namespace standin {

// The one entry the stand-in's package holds (empty name: none), its state and how many requests stay busy first.
void SetStagePackageEntry(const char* name, std::span<const uint8_t> data, int state, int busyRequests);
void ClearStagePackageEntry();

}  // namespace standin
