// The 22 GLSL 330 programs of the 2D layer's shader set, stored in the shader pack under "kzt/..." names.
//
// Every vertex program reads the three Vertex2D streams (POSITION, COLOR, TEXCOORD0); every program's 16 vec4
// constants are its constant buffer 0 (block "Vs2dConstants0" in vertex programs, "Fs2dConstants0" in fragment
// programs, so that the two stages of a pair never share a name). Positions arrive in normalised target
// coordinates (x -1 left to 1 right, y -1 top to 1 bottom), except for the pixel-space program, which maps
// virtual-screen pixels and texel coordinates itself.
#pragma once
#include "contentkit/archive_writer.h"

#include <span>
#include <string_view>

namespace contentkit {

struct Shader2dEntry {
    const char* name;    // entry name in the shader pack
    std::string_view source;
};

// The distinct 2D programs (6 vertex, then 16 fragment).
std::span<const Shader2dEntry> Shader2dEntries();

// Adds every 2D program under its name.
void AddShader2dEntries(ArchiveWriter& archive);

}  // namespace contentkit
