// Writer of prologue data (ui/prologue/prologue_data.h) from an editable source, and the demo's prologue packs.
//
// Source format, one statement a line ('#' starts a comment):
//   header KEY VALUE ...   keys: glyph W H, spacing S, pitch P, fast F, x X, endwait N, bgm I, resume N, speed F,
//                          flags N, tabs T1 T2, length L (the text bytes of every line)
//   line TEXT              a line of text (the rest of the line; "-" for an empty line)
//   picture N [fade F] [delay D]        the last line's picture change
//   command TYPE [delay D] [length L] [a A] [b B] [c C]   the last line's command
//   effect ID OP [a A] [b B]            the last line's effect operation
#pragma once
#include "ui/prologue/prologue_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

struct PrologueLineSource {
    std::string text;
    PrologueCommand command;
};

struct PrologueSource {
    PrologueHeader header;
    std::vector<PrologueLineSource> lines;
};

bool ParsePrologueSource(std::string_view text, PrologueSource& out, std::string& error);
// The block: the header, then every line as L text bytes and a 30-byte command. Texts longer than L - 1 bytes are
// cut at a character boundary.
std::vector<uint8_t> WritePrologue(const PrologueSource& source);

struct DemoOptions;
// "DATA\KZTDATA\<language>\Prologue.cpk" entries 0 to 29 from content/demo/prologue/prologue.txt, and the pictures
// 0 to 9 of "DATA\KZTDATA\COMMON\PrologueImage.cpk".
bool WriteDemoPrologues(const DemoOptions& options, std::string& error);

}  // namespace contentkit
