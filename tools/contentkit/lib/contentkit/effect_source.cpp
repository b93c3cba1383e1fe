/*
 * Turns text files of effect statements into an EffectSourceSet, and that set into the entries of
 * two archives. ReadEffectSources passes the files to ParseEffectSource, which splits lines into
 * words; ParseLine applies a statement to the effect last opened, handing sprites and captions to
 * their own functions. Errors travel up as a reason, gaining the line number and then the path. A
 * failed parse leaves in the set what came before the bad line.
 */
#include "contentkit/effect_source.h"

#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/font_info_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/pack_entry_table_writer.h"
#include "draw2d/language_files.h"
#include "draw2d/texture_group.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace contentkit {
namespace {

// The whole word must be a number in range: "12x" fails, as do an empty word and a leading plus
// sign. On failure out may already be changed.
bool ToInt(std::string_view word, long& out, int base = 10) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, base);
    return ec == std::errc{} && end == word.data() + word.size();
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// One sprite statement, expanded into its frames.
bool AddSprite(const std::vector<std::string>& w, EffectSource& e, std::string& why) {
    if (w.size() < 6) {
        why = "sprite needs frames and a rectangle";
        return false;
    }
    long first = 0;
    long last = 0;
    // "4-9" gives first 4 and last 9. "-1" splits into an empty word and 1, so it fails as a bad
    // range.
    const std::size_t dash = w[1].find('-');
    if (dash == std::string::npos) {
        if (!ToInt(w[1], first)) return why = "bad frame " + w[1], false;
        last = first;
    } else if (!ToInt(std::string_view(w[1]).substr(0, dash), first) ||
               !ToInt(std::string_view(w[1]).substr(dash + 1), last)) {
        return why = "bad frames " + w[1], false;
    }
    // The frames statement must come first: until then the effect has no frames and this check
    // fails for any number.
    if (first < 0 || last < first || static_cast<std::size_t>(last) >= e.frames.size()) {
        return why = "frames " + w[1] + " outside the effect's frames", false;
    }
    long rect[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ToInt(w[static_cast<std::size_t>(2 + i)], rect[i])) return why = "bad rectangle", false;
    }
    EffectSpriteSource s;
    s.x = static_cast<int16_t>(rect[0]);
    s.y = static_cast<int16_t>(rect[1]);
    s.width = static_cast<int16_t>(rect[2]);
    s.height = static_cast<int16_t>(rect[3]);
    long fadeTo = -1;
    for (std::size_t i = 6; i < w.size(); ++i) {
        const std::string& key = w[i];
        // Steps i onto the value, so the loop's own increment then goes to the next key. When the
        // value is missing or bad, no later branch matches the key and the last one reports it.
        const auto value = [&](long& out, int base = 10) {
            return i + 1 < w.size() && ToInt(w[++i], out, base);
        };
        long v = 0;
        if (key == "color" && value(v, 16)) {
            s.color = static_cast<uint32_t>(v);
        } else if (key == "fade" && value(v, 16)) {
            fadeTo = v & 0xFF;
        } else if (key == "uv" && i + 4 < w.size()) {
            long uv[4] = {};
            for (long& part : uv) {
                if (!ToInt(w[++i], part)) return why = "bad uv", false;
            }
            s.u = static_cast<int16_t>(uv[0]);
            s.v = static_cast<int16_t>(uv[1]);
            s.uWidth = static_cast<int16_t>(uv[2]);
            s.vHeight = static_cast<int16_t>(uv[3]);
        } else if (key == "tex" && value(v)) {
            s.textureIndex = static_cast<uint8_t>(v);
        } else if (key == "blend" && value(v)) {
            s.blend = static_cast<uint8_t>(v);
        } else if (key == "depth" && value(v)) {
            s.depth = static_cast<int16_t>(v);
        } else if (key == "set2") {
            s.flags |= 0x01;
        } else if (key == "untextured") {
            s.flags |= 0x04;
        } else if (key == "fixed") {
            s.flags |= 0x100;
        } else {
            return why = "unknown or incomplete sprite key " + key, false;
        }
    }
    // Taken after all keys are read, so fade may stand before color.
    const long alpha0 = static_cast<long>(s.color & 0xFF);
    for (long f = first; f <= last; ++f) {
        EffectSpriteSource frameSprite = s;
        // A fade needs two frames or more; on a single frame last - first would be a zero divisor,
        // and the colour's own alpha stays.
        if (fadeTo >= 0 && last > first) {
            // From 255 to 0 over frames 10 to 14, frame 12 gets 255 + (-255 * 2) / 4 = 255 - 127 =
            // 128 and frame 14 exactly 0. Multiplying first leaves the rounding to the one
            // division.
            const long alpha = alpha0 + (fadeTo - alpha0) * (f - first) / (last - first);
            frameSprite.color = (s.color & 0xFFFFFF00u) | static_cast<uint32_t>(alpha & 0xFF);
        }
        e.frames[static_cast<std::size_t>(f)].push_back(frameSprite);
    }
    return true;
}

// A caption picture: the words after the texture index, joined by single spaces, drawn white on clear.
constexpr uint32_t kCaptionWidth = 512;
constexpr uint32_t kCaptionHeight = 64;
constexpr int32_t kCaptionFaceHeight = 40;

// The index limit matches set1's largest count of 64. A picture reaches the archive only if set1
// declares more textures than its index: text 2 needs set1 3 or higher. A repeated index replaces
// the earlier picture.
bool AddCaption(const std::vector<std::string>& w, int effectId, EffectSourceSet& set, std::string& why) {
    long index = 0;
    if (w.size() < 3 || !ToInt(w[1], index) || index < 0 || index >= 64) {
        return why = "text needs a texture index and words", false;
    }
    std::string words = w[2];
    for (std::size_t i = 3; i < w.size(); ++i) words += " " + w[i];
    std::vector<uint8_t> rgba;
    constexpr int32_t kEnglishFont = kLanguageFontIndex[1];
    if (!DrawTextLineImage(words, kEnglishFont, kCaptionFaceHeight, kCaptionWidth, kCaptionHeight, rgba, why)) {
        return false;
    }
    set.captions[{effectId, static_cast<int>(index)}] = WriteDdsRgba8(kCaptionWidth, kCaptionHeight, rgba);
    return true;
}

// The references e and effectId carry the open effect from line to line. Inside an effect, a
// statement whose arguments fail its condition falls through to the last branch, so a value out of
// range and an unknown word give the same message.
bool ParseLine(const std::vector<std::string>& w, EffectSourceSet& set, EffectSource*& e, int& effectId,
               std::string& why) {
    const std::string& op = w[0];
    long a = 0;
    long b = 0;
    const auto arg = [&](std::size_t n, long& out) { return n < w.size() && ToInt(w[n], out); };
    if (op == "preload" && arg(1, a)) {
        set.preloaded = static_cast<int>(a);
        return true;
    }
    if (op == "effect" && arg(1, a) && a >= 0 && a < 32767) {
        effectId = static_cast<int>(a);
        // A std::map keeps its elements in place when others are added, so the pointer stays
        // valid. An id seen before starts again from the defaults.
        e = &set.effects[effectId];
        *e = EffectSource{};
        return true;
    }
    if (e == nullptr) return why = op + " before any effect", false;
    if (op == "frames" && arg(1, a) && a > 0 && a < 16000) {
        // Replaces all frames, so a second frames statement discards the sprites added so far.
        e->frames.assign(static_cast<std::size_t>(a), {});
    } else if (op == "screen" && arg(1, a)) {
        e->screenMode = static_cast<uint8_t>(a);
    } else if (op == "set1" && arg(1, a) && a > 0 && a <= 64) {
        e->bits |= 0x1;
        e->set1Count = static_cast<uint8_t>(a);
    } else if (op == "set2" && arg(1, a) && a > 0 && a <= 64) {
        e->bits |= 0x2;
        e->set2Count = static_cast<uint8_t>(a);
    } else if (op == "child" && arg(1, a)) {
        e->childId = static_cast<int16_t>(a);
        e->childOrder = static_cast<int16_t>(w.size() > 2 && w[2] == "first" ? 1 : 0);
    } else if (op == "window" && arg(1, a) && arg(2, b)) {
        e->windowStart = static_cast<int16_t>(a);
        e->windowEnd = static_cast<int16_t>(b);
    } else if (op == "delay" && arg(1, a)) {
        e->startDelay = static_cast<int16_t>(a);
    } else if (op == "startsound" && arg(1, a)) {
        e->startSound = 0;
        e->startCue = static_cast<uint8_t>(a);
    } else if (op == "sheet" && arg(1, a) && a >= 0 && a < 2048) {
        // Only the low 11 bits change, so the bits set by cue (0x1000) and zoom (0x2000) survive
        // in any statement order: 0x1258 with sheet 5 becomes 0x1005.
        e->flags = static_cast<uint16_t>((e->flags & ~0x7FFu) | static_cast<uint16_t>(a));
    } else if (op == "zoom" && arg(1, a) && arg(2, b) && a >= 0 && a < 512) {
        // The value fills bits 7 to 15, hence the limit of 512, and the low seven with the set and
        // voice bits stay. zoom 100 after set1 gives 12800 | 1 = 0x3201.
        e->bits = static_cast<uint16_t>((e->bits & 0x7F) | a << 7);
        e->flags |= 0x2000;
        e->zoomDelay = static_cast<int16_t>(b);
    } else if (op == "cue" && arg(1, a) && arg(2, b)) {
        // Without this bit WriteEffectPackage leaves the slot cues out; voice sets 0x40 for the
        // global ones likewise.
        e->flags |= 0x1000;
        e->slotCues.emplace_back(static_cast<int16_t>(a), static_cast<uint16_t>(b));
    } else if (op == "voice" && arg(1, a) && arg(2, b)) {
        e->bits |= 0x40;
        e->globalCues.emplace_back(static_cast<int16_t>(a), static_cast<uint16_t>(b));
    } else if (op == "sprite") {
        return AddSprite(w, *e, why);
    } else if (op == "text") {
        return AddCaption(w, effectId, set, why);
    } else {
        return why = "unknown or incomplete statement " + op, false;
    }
    return true;
}

}  // namespace

bool ParseEffectSource(std::string_view text, EffectSourceSet& set, std::string& error) {
    std::istringstream in{std::string(text)};
    // Starts empty for each text, so a file must open its own effect and can't go on with one from
    // the file before.
    EffectSource* current = nullptr;
    int currentId = -1;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        std::string why;
        if (!ParseLine(words, set, current, currentId, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

bool ReadEffectSources(const std::string& sourceDir, EffectSourceSet& set, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(sourceDir) / "effects";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        if (item.path().extension() == ".txt") files.push_back(item.path());
    }
    if (ec) {
        error = "cannot read the effect sources in " + folder.string();
        return false;
    }
    // Directory order is unspecified, and order matters: a later file's effect or preload replaces
    // an earlier one.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        // Tests the file, not text: an empty file sets only text's fail bit and passes as having
        // no statements.
        if (!file) {
            error = "cannot read " + path.string();
            return false;
        }
        if (!ParseEffectSource(text.str(), set, error)) {
            error = path.string() + " " + error;
            return false;
        }
    }
    return true;
}

void AddEffectPackages(const EffectSourceSet& set, ArchiveWriter& packages, ArchiveWriter& textures) {
    std::vector<uint8_t> counts;
    PutU32(counts, static_cast<uint32_t>(set.preloaded));
    PutU32(counts, 0);
    packages.AddWithIndex(0, "EFFECTS.TBL", WritePackEntryTable({counts}));
    for (const auto& [id, source] : set.effects) {
        // Filled by WriteEffectPackage below, which must therefore run before the texture names
        // are formed.
        uint32_t keys[2] = {};
        char name[64];
        std::snprintf(name, sizeof name, "EFF%05d.BIN", id);
        // Entry 0 is the count table, so effect 108 is named EFF00108.BIN but has index 109.
        packages.AddWithIndex(id + 1, name, WriteEffectPackage(source, &keys[0], &keys[1]));
        // Preloaded effects draw from the shared set of the language pack, effects 108 and 110 from its images
        // 124 and 125: only the others have textures here.
        if (id < set.preloaded || id == 108 || id == 110) continue;
        const int setCounts[2] = {(source.bits & 1) != 0 ? source.set1Count : 0,
                                  (source.bits & 2) != 0 ? source.set2Count : 0};
        for (int k = 0; k < 2; ++k) {
            for (int n = 0; n < setCounts[k]; ++n) {
                if (!FormatTextureImageName(name, id + 1, keys[k], setCounts[k], n)) continue;
                // Captions belong to set 1 only, so set 2's texture of the same index still gets a
                // generated picture.
                if (const auto caption = set.captions.find({id, n}); k == 0 && caption != set.captions.end()) {
                    textures.Add(name, caption->second);
                    continue;
                }
                // Picks a value from 40 to 239 that is the same in each run: effect 5, set 1,
                // texture 1 gives 246 % 200 + 40 = 86.
                const uint32_t hue = static_cast<uint32_t>((id * 37 + n * 61 + k * 97) % 200 + 40);
                textures.Add(name, MakeDemoPicture(64, 64, hue << 24 | 0x6090FFu, 0x203040FFu | hue << 8));
            }
        }
    }
}

}  // namespace contentkit
