// The shader pack "data\shaders\shaders.cpk": the 16 built-in model shader entries ("collada/phong_v.vsb", ...),
// each holding the GLSL 330 source of one stage. Entries 0-7 are vertex stages, 8-15 their fragment partners
// (entry i + 8 goes with entry i), in the order of the model loader's built-in shader table. The demo pack also holds
// the 2D layer's programs (shader_2d_sources.h).
#pragma once
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"

#include <string>
#include <string_view>

namespace contentkit {

// Where the demo set keeps the pack under its data folder (the game's path folds onto it).
inline constexpr const char* kShaderArchivePath = "DATA/shaders/shaders.cpk";

// The GLSL source of built-in entry `index` (0-15); empty for any other index.
std::string_view BuiltinShaderSource(int index);

// Adds the 16 built-in entries under their names.
void AddBuiltinShaders(ArchiveWriter& archive);

// Writes the demo set's shader pack.
bool WriteDemoShaderArchive(const DemoOptions& options, std::string& error);

}  // namespace contentkit
