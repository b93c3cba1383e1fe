/*
 * Turns a line-based text script into binary prologues and packs them into demo archives.
 * ParsePrologueSource fills a header and a list of lines, each with one command that the
 * statements below the line add to. WritePrologue stores these as a fixed header followed by
 * records of equal size. WriteDemoPrologues reads one script, writes it under thirty ids for each
 * language and adds an archive of background pictures.
 */
#include "contentkit/prologue_writer.h"

#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/demo.h"
#include "contentkit/le_bytes.h"
#include "contentkit/startup_content.h"
#include "draw2d/language_files.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace contentkit {
namespace {

bool PrologueNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // The conversion must use up the whole word, so "12x" is refused while "-3", "0.5" and "0x10"
    // pass.
    return !word.empty() && end == word.c_str() + word.size();
}

// KEY VALUE pairs of a statement into a callback; false on a missing or bad value.
template <typename Set>
bool Pairs(std::istringstream& in, Set set, std::string& why) {
    // Ends at the end of the statement, and no pairs at all is fine. The callback gets the stream
    // as well, so that a key can read a second value before the next key is taken.
    for (std::string key; in >> key;) {
        std::string value;
        double v = 0;
        if (!(in >> value) || !PrologueNumber(value, v)) return why = "bad value for " + key, false;
        if (!set(key, v, in)) return why = "unknown key " + key, false;
    }
    return true;
}

}  // namespace

bool ParsePrologueSource(std::string_view text, PrologueSource& out, std::string& error) {
    out = PrologueSource{};
    // A default that a header statement with "length" can replace. It counts bytes in each line's
    // text field, including the closing zero.
    out.header.textLength = 64;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Comments and blank lines count too, so the number in an error matches the line in the
        // source file.
        ++number;
        // The mark must be in the first column; after a space it would be read as a statement.
        if (!line.empty() && line[0] == '#') continue;
        std::istringstream in(line);
        std::string op;
        if (!(in >> op)) continue;
        std::string why;
        PrologueHeader& h = out.header;
        bool ok = true;
        if (op == "line") {
            std::string rest;
            std::getline(in, rest);
            // Leading spaces are dropped, while spaces inside and at the end of the text are kept.
            const std::size_t start = rest.find_first_not_of(' ');
            rest = start == std::string::npos ? "" : rest.substr(start);
            // A lone "-" stands for an empty line, as does a "line" statement with no text. The
            // new entry starts with a default command, which the following statements fill in.
            out.lines.push_back({rest == "-" ? "" : rest, {}});
        } else if (op == "header") {
            ok = Pairs(in, [&](const std::string& k, double v, std::istringstream& rest) {
                double second = 0;
                std::string w;
                // These two keys take a pair of numbers, as in "glyph 16 24". The second must be
                // read here, or the next round would take it for a key.
                if (k == "glyph" || k == "tabs") {
                    if (!(rest >> w) || !PrologueNumber(w, second)) return false;
                }
                if (k == "glyph") {
                    // The casts in this chain to integer fields drop any fraction and check no
                    // range, so the script must give values that fit the field.
                    h.glyphWidth = static_cast<uint8_t>(v);
                    h.glyphHeight = static_cast<uint8_t>(second);
                } else if (k == "tabs") {
                    h.tabStop1 = static_cast<int16_t>(v);
                    h.tabStop2 = static_cast<int16_t>(second);
                } else if (k == "spacing") {
                    h.spacing = static_cast<int8_t>(v);
                } else if (k == "pitch") {
                    h.pitch = static_cast<int8_t>(v);
                } else if (k == "fast") {
                    h.fastForward = static_cast<int8_t>(v);
                } else if (k == "x") {
                    h.leftX = static_cast<uint8_t>(v);
                } else if (k == "endwait") {
                    h.endWait = static_cast<uint16_t>(v);
                } else if (k == "bgm") {
                    h.bgmIndex = static_cast<int16_t>(v);
                } else if (k == "resume") {
                    h.bgmResumeDelay = static_cast<uint16_t>(v);
                } else if (k == "speed") {
                    h.scrollSpeed = static_cast<float>(v);
                } else if (k == "flags") {
                    h.flags = static_cast<uint8_t>(v);
                } else if (k == "length") {
                    h.textLength = static_cast<uint8_t>(v);
                } else {
                    return false;
                }
                return true;
            }, why);
        } else if (out.lines.empty()) {
            why = op + " before any line";
            ok = false;
        } else {
            PrologueCommand& c = out.lines.back().command;
            double first = 0;
            std::string w;
            // The statements below share a leading number, which is read before the statement's
            // name is looked at.
            if (!(in >> w) || !PrologueNumber(w, first)) {
                why = "bad value for " + op;
                ok = false;
            } else if (op == "picture") {
                // Stored one higher than in the script: picture 0 becomes 1, and -1 becomes 0.
                c.picture = static_cast<uint8_t>(first + 1);
                ok = Pairs(in, [&](const std::string& k, double v, std::istringstream&) {
                    if (k == "fade") c.pictureFade = static_cast<uint16_t>(v);
                    else if (k == "delay") c.pictureDelay = static_cast<uint16_t>(v);
                    else return false;
                    return true;
                }, why);
            } else if (op == "command") {
                c.type = static_cast<uint8_t>(first);
                ok = Pairs(in, [&](const std::string& k, double v, std::istringstream&) {
                    if (k == "delay") c.delay = static_cast<uint16_t>(v);
                    else if (k == "length") c.length = static_cast<uint16_t>(v);
                    else if (k == "a") c.a = static_cast<int16_t>(v);
                    else if (k == "b") c.b = static_cast<int16_t>(v);
                    else if (k == "c") c.c = static_cast<int16_t>(v);
                    else return false;
                    return true;
                }, why);
            } else if (op == "effect") {
                c.effectId = static_cast<uint16_t>(first);
                std::string opWord;
                double operation = 0;
                // An effect needs two numbers before its pairs, the id and the operation, as in
                // "effect 5 1 a 10".
                if (!(in >> opWord) || !PrologueNumber(opWord, operation)) {
                    why = "effect needs an operation";
                    ok = false;
                } else {
                    c.effectOperation = static_cast<uint16_t>(operation);
                    ok = Pairs(in, [&](const std::string& k, double v, std::istringstream&) {
                        if (k == "a") c.effectA = static_cast<int16_t>(v);
                        else if (k == "b") c.effectB = static_cast<int16_t>(v);
                        else return false;
                        return true;
                    }, why);
                }
            } else {
                why = "unknown statement " + op;
                ok = false;
            }
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    out.header.lineCount = static_cast<uint16_t>(out.lines.size());
    return true;
}

// The header takes 24 bytes and each line textLength + 30, so with the default length of 64 a
// record has 94 bytes and ten lines make 24 + 940 = 964. A reader can reach any line by
// multiplication, which holds only while each record writes the same fields.
std::vector<uint8_t> WritePrologue(const PrologueSource& s) {
    const PrologueHeader& h = s.header;
    std::vector<uint8_t> b;
    // Taken from the list and not from header.lineCount, so the count matches the records even if
    // lines were added after parsing.
    PutU16(b, static_cast<uint16_t>(s.lines.size()));
    PutU8(b, h.textLength);
    PutU8(b, h.flags);
    PutU8(b, h.glyphWidth);
    PutU8(b, h.glyphHeight);
    PutU8(b, static_cast<uint8_t>(h.spacing));
    PutU8(b, static_cast<uint8_t>(h.pitch));
    PutU8(b, static_cast<uint8_t>(h.fastForward));
    PutU8(b, h.leftX);
    PutU16(b, h.endWait);
    PutU16(b, static_cast<uint16_t>(h.bgmIndex));
    PutU16(b, h.bgmResumeDelay);
    uint32_t speed = 0;
    // Copies the bit pattern of the float, so that 1.0 is stored as 0x3F800000 and not converted
    // to an integer.
    std::memcpy(&speed, &h.scrollSpeed, 4);
    PutU32(b, speed);
    PutU16(b, static_cast<uint16_t>(h.tabStop1));
    PutU16(b, static_cast<uint16_t>(h.tabStop2));
    for (const PrologueLineSource& line : s.lines) {
        // One byte is kept for the closing zero: a field of 64 holds at most 63 bytes of text. The
        // test for 0 keeps the subtraction from going below zero.
        std::size_t length = std::min<std::size_t>(line.text.size(), h.textLength > 0 ? h.textLength - 1u : 0u);
        // Looks at the first byte that would be cut off. If it is a UTF-8 continuation byte, the
        // cut falls inside a character and moves back to that character's start. With a limit of
        // 63 and a three-byte character at bytes 62 to 64, the length becomes 62 and the whole
        // character is left out.
        while (length > 0 && length < line.text.size() && (static_cast<uint8_t>(line.text[length]) & 0xC0) == 0x80) {
            --length;
        }
        // The rest of the field is filled with zeros, which keeps the records equal in size and
        // ends the text.
        for (std::size_t i = 0; i < h.textLength; ++i) PutU8(b, i < length ? static_cast<uint8_t>(line.text[i]) : 0);
        const PrologueCommand& c = line.command;
        PutU16(b, c.effectId);
        PutU16(b, c.effectOperation);
        PutU16(b, static_cast<uint16_t>(c.effectA));
        PutU16(b, static_cast<uint16_t>(c.effectB));
        PutU8(b, c.picture);
        PutU8(b, 0);
        PutU8(b, c.type);
        PutU8(b, 0);
        PutU16(b, c.pictureDelay);
        PutU16(b, c.pictureFade);
        PutU32(b, 0);
        PutU16(b, c.delay);
        PutU16(b, c.length);
        PutU16(b, static_cast<uint16_t>(c.a));
        PutU16(b, static_cast<uint16_t>(c.b));
        PutU16(b, static_cast<uint16_t>(c.c));
    }
    return b;
}

bool WriteDemoPrologues(const DemoOptions& options, std::string& error) {
    const std::string path = options.sourceDir + "/prologue/prologue.txt";
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    PrologueSource source;
    if (!file || !ParsePrologueSource(text.str(), source, error)) {
        error = path + ": " + (error.empty() ? "cannot be read" : error);
        return false;
    }
    // Every prologue id shows the same crawl, its first line naming the id.
    std::set<std::string> written;
    for (int language = 0; language < kUiLanguageCount; ++language) {
        const std::string pack = GamePathToRelative(GetLanguageFilePathFor(language, kLanguagePrologue));
        ArchiveWriter archive;
        for (int id = 0; id < 30; ++id) {
            // A fresh copy for each id, so the shared source keeps its own first line.
            PrologueSource entry = source;
            // A script with no lines gets through the parser, and front() needs at least one.
            if (!entry.lines.empty()) entry.lines.front().text = "Prologue " + std::to_string(id);
            // The index in the archive is the prologue id itself, the same in each language's
            // pack.
            archive.AddWithIndex(id, "PLG" + std::to_string(id) + ".BIN", WritePrologue(entry));
        }
        if (!WriteDemoArchive(options, pack, archive, error)) return false;
    }
    ArchiveWriter pictures;
    // One pair of colours for each picture; the loop below uses the picture number as the row, so
    // both must keep the same count.
    constexpr uint32_t kColours[10][2] = {
        {0x102040FFu, 0x4070B0FFu}, {0x302010FFu, 0xB08040FFu}, {0x103020FFu, 0x40A070FFu}, {0x301030FFu, 0x9050A0FFu},
        {0x202030FFu, 0x7070A0FFu}, {0x301810FFu, 0xC06030FFu}, {0x102828FFu, 0x40A0A0FFu}, {0x181818FFu, 0x606060FFu},
        {0x281010FFu, 0xA04040FFu}, {0x102810FFu, 0x50A050FFu}};
    for (int n = 0; n < 10; ++n) {
        pictures.Add(TextureImageName(n, 1, 0), MakeDemoPicture(256, 144, kColours[n][0], kColours[n][1]));
    }
    // The pictures are written once, to the path of language 0, whereas the texts above get a pack
    // for each language.
    return WriteDemoArchive(options, GamePathToRelative(GetLanguageFilePathFor(0, kLanguagePrologueImage)), pictures,
                            error);
}

}  // namespace contentkit
