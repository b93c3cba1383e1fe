// Test controls of the stage-package stand-in.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace standin {

// The one entry the stand-in's package holds (empty name: none), its state and how many requests stay busy first.
void SetStagePackageEntry(const char* name, std::span<const uint8_t> data, int state, int busyRequests);
void ClearStagePackageEntry();
// Whether OpenStagePackage succeeds (it does unless a test says otherwise).
void SetStagePackageOpens(bool opens);
// A Lua chunk of the package under `name`: RunStagePackageChunkInto runs `source` in the state it is given.
void SetStagePackageLuaChunk(const char* name, std::string source);
// Frees every cached record and forgets the Lua chunks and the open setting.
void ResetStagePackages();
// The stage ids and chunk names of the RunStagePackageChunkInto calls since the last reset, "id/chunk" each.
const std::string& StagePackageChunkRequests();

}  // namespace standin
