// The editable source of effect packages (content/demo/effects/*.txt) and the two effect archives written from it:
// the package archive (entry 0 the preloaded count, entry id + 1 the package of effect id) and the texture archive
// whose textures are named after the effect and the byte offset of their descriptor.
//
// Source format, one statement a line ('#' starts a comment):
//   preload P                    the number of preloaded effects (once, in any file)
//   effect ID                    starts an effect; the statements below belong to it
//   frames N                     its frame count
//   screen M                     header screen mode (1, 2, 3; default 3)
//   set1 N / set2 N              texture set 1 or 2 with N textures of the texture archive
//   child ID [first]             child effect, drawn first with "first"
//   window W1 W2                 map-view window frames
//   delay N                      start delay
//   startsound CUE               start sound cue
//   sheet N                      sound sheet of the slot cues
//   zoom V DELAY                 camera zoom value and delay
//   cue FRAME CUE                a slot cue;  voice FRAME CUE  a global (voice) cue
//   text N WORDS...              texture N of set 1 is the words drawn white on a clear 512 x 64 picture (a
//                                 caption such as a phase banner's; the face 40 pixels high, centred)
//   sprite A-B x y w h [key value]...
//                                one sprite on frames A to B (a single frame: A): a rectangle about the effect's
//                                origin; keys: color RRGGBBAA, fade AA (alpha at frame B, linear from color's),
//                                uv u v w h, tex N, set2, untextured, blend N, depth N, fixed (screen-fixed)
#pragma once
#include "contentkit/effect_package_writer.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace contentkit {

struct EffectSourceSet {
    int preloaded = 0;
    std::map<int, EffectSource> effects;
    // The pictures that `text` statements drew, by effect id and set-1 texture index (DDS files).
    std::map<std::pair<int, int>, std::vector<uint8_t>> captions;
};

// Parses one source text into `set` (several files add to one set); false with "line N: ..." on an error.
bool ParseEffectSource(std::string_view text, EffectSourceSet& set, std::string& error);

// Reads the effect sources of the demo set (effects/*.txt under `sourceDir`, in name order) into one set.
bool ReadEffectSources(const std::string& sourceDir, EffectSourceSet& set, std::string& error);

// The package archive's entries and the texture archive's images of a set.
class ArchiveWriter;
void AddEffectPackages(const EffectSourceSet& set, ArchiveWriter& packages, ArchiveWriter& textures);

}  // namespace contentkit
