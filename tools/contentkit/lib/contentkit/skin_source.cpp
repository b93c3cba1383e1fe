/*
 * Reads a line-based skin description and appends its records to a SkinBuilder. ParseSkinSource
 * cuts the text into lines and hands them to one Parser, which takes a top-level statement or,
 * while a part is open, an element of that part. Elements go straight into the builder's element
 * table, and "end" turns the stretch written since the part opened into a part record. A name can
 * be used only below its definition, so records come before the parts that place them. The first
 * error stops the parse, and the builder keeps what was added before it.
 */
#include "contentkit/skin_source.h"

#include "draw2d/skin/skin_format.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace contentkit {

namespace {

// Byte 44 of a text record: the proportional flag read while the skin shows its English column (column 1).
constexpr uint8_t kEnglishColumnProportional = 0x80;
// Byte 21 of a number record: its digits advance by their own widths.
constexpr uint8_t kNumberProportional = 0x80;

// One point of a shape. The tgradient branch fills it with brace lists in the order x, y, colour,
// u, v, so the fields cannot be reordered alone.
struct SkinPointParams {
    float x = 0, y = 0;
    uint32_t color = 0xffffffffu;
    float u = 0, v = 0;
};

// Row by row from the top left; the position here is the slice number, so "centre" is 4 and
// selects ranges_[4].
const char* const kSlices[] = {"top-left", "top", "top-right", "left", "centre", "right",
                               "bottom-left", "bottom", "bottom-right"};

// Words of a line; a quoted text is one word (without its quotes).
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A semicolon starts a comment only where a word would start, so a;b stays one word.
        if (i >= line.size() || line[i] == ';') break;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            // There are no escapes: the next quote ends the text, and a missing one lets it run to
            // the end of the line.
            out.emplace_back(line.substr(i + 1, (end == std::string_view::npos ? line.size() : end) - i - 1));
            i = end == std::string_view::npos ? line.size() : end + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// "x,y" or "x,y:callback"; false (and no error) for a word of another form.
bool ReadPosition(const std::string& word, float& x, float& y, int64_t& callback) {
    // "12,34:5" gives x 12, y 34 and callback 5; without a colon the callback is 0. Each number
    // must fill its whole field, so "12,34px" is refused. A refused word may already have set x,
    // so the outputs count only on true.
    const std::size_t comma = word.find(',');
    if (comma == std::string::npos) return false;
    const std::size_t colon = word.find(':', comma);
    const char* begin = word.data();
    const char* yEnd = begin + (colon == std::string::npos ? word.size() : colon);
    auto rx = std::from_chars(begin, begin + comma, x);
    auto ry = std::from_chars(begin + comma + 1, yEnd, y);
    if (rx.ec != std::errc() || rx.ptr != begin + comma || ry.ec != std::errc() || ry.ptr != yEnd) return false;
    callback = 0;
    if (colon == std::string::npos) return true;
    auto rc = std::from_chars(yEnd + 1, begin + word.size(), callback);
    return rc.ec == std::errc() && rc.ptr == begin + word.size();
}

// The statement's name followed by the comma-separated values of `word` (as the words of a line, for Floats).
std::vector<std::string> CommaList(const char* statement, const std::string& word) {
    // The statement goes in front because Floats names w[0] in its error and callers read values
    // from index 1. "0,0,64,32" thus gives five entries, which is why callers that want a
    // rectangle test for 5. An empty value between commas is kept, and the number readers refuse
    // it later.
    std::vector<std::string> out = {statement};
    std::size_t start = 0;
    for (std::size_t comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = word.find(',', start);
        out.push_back(word.substr(start, comma == std::string::npos ? comma : comma - start));
    }
    return out;
}

// Keeps the state between lines: the names defined so far and the part now open. It holds
// references to the builder and the error text and a view of the source name, so all three must
// outlive it. Line must be given the lines in order, and Finish comes last to catch an unclosed
// part.
class Parser {
public:
    Parser(std::string_view name, SkinBuilder& out, std::string& error) : name_(name), b_(out), error_(error) {}

    bool Line(int number, std::string_view line);
    bool Finish();

private:
    // Returns false so that a caller can report and leave in one statement. A later call replaces
    // the message, so a general "needs" text may take the place of a more exact one set by a
    // helper.
    bool Fail(const std::string& what) {
        error_ = std::string(name_) + ":" + std::to_string(line_) + ": " + what;
        return false;
    }
    bool Float(const std::string& word, float& out) {
        // The pointer check refuses trailing characters: "12px" would otherwise read as 12.
        const char* end = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(word.data(), end, out);
        if (ec != std::errc() || ptr != end) return Fail("\"" + word + "\" is not a number");
        return true;
    }
    bool Int(const std::string& word, int64_t& out, int base = 10) {
        const char* end = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(word.data(), end, out, base);
        if (ec != std::errc() || ptr != end) return Fail("\"" + word + "\" is not an integer");
        return true;
    }
    // The bytes are reversed, so that red ends up lowest: FF8040C0 is stored as 0xC04080FF. The
    // length is fixed at eight, so a colour without alpha is an error.
    bool Color(const std::string& word, uint32_t& out) {
        int64_t v = 0;
        if (word.size() != 8 || !Int(word, v, 16)) return Fail("\"" + word + "\" is not an RRGGBBAA colour");
        const auto rgba = static_cast<uint32_t>(v);
        out = (rgba >> 24) | ((rgba >> 8) & 0xff00u) | ((rgba << 8) & 0xff0000u) | (rgba << 24);
        return true;
    }
    // key=value options after the positional words.
    bool Options(const std::vector<std::string>& w, std::size_t from, std::map<std::string, std::string>& out) {
        // A word without an equals sign becomes a key with an empty value, so flags are tested
        // with count(). A repeated key keeps its last value, and unknown keys are not reported
        // here. The constant true only lets the call sit in a chain of conditions.
        for (std::size_t i = from; i < w.size(); ++i) {
            const std::size_t eq = w[i].find('=');
            out[w[i].substr(0, eq)] = eq == std::string::npos ? "" : w[i].substr(eq + 1);
        }
        return true;
    }
    bool Floats(const std::vector<std::string>& w, std::size_t from, std::size_t n, std::vector<float>& out) {
        if (w.size() < from + n) return Fail(w[0] + " needs " + std::to_string(n) + " numbers");
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!Float(w[from + i], out[i])) return false;
        }
        return true;
    }
    // An absent key counts as success and leaves `out` alone, so the caller's initial value is the
    // default.
    bool OptInt(const std::map<std::string, std::string>& o, const char* key, int64_t& out) {
        auto it = o.find(key);
        return it == o.end() || Int(it->second, out);
    }
    bool OptColor(const std::map<std::string, std::string>& o, const char* key, uint32_t& out) {
        auto it = o.find(key);
        return it == o.end() || Color(it->second, out);
    }
    bool Lookup(std::map<std::string, uint16_t>& names, const std::string& kind, const std::string& name,
                uint16_t& out) {
        auto it = names.find(name);
        if (it == names.end()) return Fail(kind + " \"" + name + "\" is not defined above");
        out = it->second;
        return true;
    }
    bool Element(const std::vector<std::string>& w);
    // A table row: sub-parts of one kind at a list of positions.
    bool Row(const std::vector<std::string>& w);
    // Text or number records from the options and texts of w[from..]; one per colour of "color=C,C,...".
    bool Records(bool number, const std::vector<std::string>& w, std::size_t from, float x, float y, uint16_t& first);
    bool ImageParams(const std::map<std::string, std::string>& o, SkinImageParams& params);
    // Records the run of the slice that is ending as first element and count: begun at 40 with the
    // table now at 43, it stores {40, 3}. Before the first "at" line slice_ is -1 and nothing
    // happens. It has to run before slice_ or sliceFirst_ change.
    void CloseSlice() {
        if (inFrame_ && slice_ >= 0) {
            ranges_[static_cast<std::size_t>(slice_)] = {sliceFirst_,
                                                         static_cast<uint16_t>(b_.Count(19) - sliceFirst_)};
        }
    }

    std::string_view name_;
    SkinBuilder& b_;
    std::string& error_;
    int line_ = 0;
    // Each kind has its own map from name to record index, so a text and a group may share a name.
    // groupFirst_ differs: it holds the index of a group's first element, from which "ref" counts.
    std::map<std::string, uint16_t> texts_, numbers_, groups_, programs_, named_, frames_, groupFirst_;
    // The part being read.
    enum class Open { None, Group, Program, Named, Frame } open_ = Open::None;
    std::string partName_;
    // Element count when the part was opened; the distance to the count at "end" is the part's
    // length.
    uint16_t first_ = 0;
    // id_ and param_ reach only program parts and frame_ only named parts, where -1 stands for no
    // frame.
    int64_t id_ = 0, param_ = 0, frame_ = -1;
    uint8_t partFlags_ = 0;
    bool inFrame_ = false;
    int slice_ = -1;
    uint16_t sliceFirst_ = 0;
    std::array<float, 4> frameRect_{};
    // First element and count for each slice, in the order of kSlices; a slice without an "at"
    // line stays {0, 0}.
    std::array<std::array<uint16_t, 2>, 9> ranges_{};
};

bool Parser::Records(bool number, const std::vector<std::string>& w, std::size_t from, float x, float y,
                     uint16_t& first) {
    // Texts and options may be mixed on the line: words with an equals sign and the bare words
    // right, italic and proportional are options, and the others are texts in their order.
    std::vector<std::string> texts;
    std::map<std::string, std::string> o;
    for (std::size_t i = from; i < w.size(); ++i) {
        if (w[i].find('=') == std::string::npos && w[i] != "right" && w[i] != "italic" && w[i] != "proportional") {
            texts.push_back(w[i]);
        } else {
            o[w[i].substr(0, w[i].find('='))] =
                w[i].find('=') == std::string::npos ? "" : w[i].substr(w[i].find('=') + 1);
        }
    }
    // outline starts at -1 so that outline=0 can be told from no outline option at all.
    int64_t font = 0, palette = 0, align = 0, outline = -1, digits = 0, sign = 0, value = 0;
    if (!OptInt(o, "font", font) || !OptInt(o, "palette", palette) || !OptInt(o, "align", align) ||
        !OptInt(o, "outline", outline) || !OptInt(o, "digits", digits) || !OptInt(o, "sign", sign) ||
        !OptInt(o, "static", value)) {
        return false;
    }
    // One record per colour of the list: the state variants of one slot lie one after another.
    std::vector<uint32_t> colors;
    // "color=FFFFFFFF,808080FF" makes two records that differ only in colour. Without the option
    // there is one white record, so the loops below run at least once and `first` gets set.
    if (auto it = o.find("color"); it != o.end()) {
        const std::vector<std::string> list = CommaList("color", it->second);
        for (std::size_t i = 1; i < list.size(); ++i) {
            if (!Color(list[i], colors.emplace_back())) return false;
        }
    } else {
        colors.push_back(0xffffffffu);
    }
    if (!number) {
        SkinTextParams params;
        params.x = x;
        params.y = y;
        params.font = static_cast<uint8_t>(font);
        params.palette = static_cast<uint8_t>(palette);
        params.alignment = static_cast<uint8_t>(align);
        // The low four bits hold the outline value and 0x20 marks it as given: outline=3 gives
        // 0x23. Number records use 0x10 for this mark, because 0x20 is set by "right" there.
        if (outline >= 0) params.outlineBits = static_cast<uint8_t>(0x20 | (outline & 0xf));
        if (o.count("italic") != 0) params.styleBits |= 0x10;
        // The English column sets Latin letters, which a fixed pitch made for the CJK columns' full-width glyphs
        // spreads apart: it always lays glyphs out by their own widths.
        params.styleBits |= kEnglishColumnProportional;
        if (auto it = o.find("proportional"); it != o.end()) {
            // Each glyph advances by its own width, in every column, plus the percentage of the glyph width.
            int64_t percent = 0;
            // A bare "proportional" has an empty value and leaves the percentage at 0.
            if (!it->second.empty() && (!Int(it->second, percent) || percent < -128 || percent > 127)) {
                return Fail("proportional takes a percentage from -128 to 127");
            }
            params.styleBits |= 0xA0;
            params.proportional = params.proportionalColumn1 = static_cast<int8_t>(percent);
        }
        if (auto it = o.find("spacing"); it != o.end()) {
            const std::size_t comma = it->second.find(',');
            int64_t cs = 0, ls = 0;
            if (comma == std::string::npos || !Int(it->second.substr(0, comma), cs) ||
                !Int(it->second.substr(comma + 1), ls)) {
                return Fail("spacing is character,line");
            }
            params.charSpacing = static_cast<uint8_t>(cs);
            params.lineSpacing = static_cast<uint8_t>(ls);
        }
        // Columns JP, EN, KR, TW/HK; missing ones repeat the last text given.
        for (std::size_t i = 0; i < 4; ++i) {
            // Two texts A and B fill the columns as A, B, B, B; with no text all four are empty.
            params.columns[i] = texts.empty() ? "" : texts[std::min(i, texts.size() - 1)];
        }
        // The caller gets only the first index; the other colours are reached by counting on from
        // it, so no other text record may be added between them.
        for (std::size_t i = 0; i < colors.size(); ++i) {
            params.color = colors[i];
            const uint16_t index = b_.Text(params);
            if (i == 0) first = index;
        }
        return true;
    }
    SkinNumberParams params;
    params.x = x;
    params.y = y;
    params.font = static_cast<uint8_t>(font);
    params.palette = static_cast<uint8_t>(palette);
    params.digits = static_cast<uint8_t>(digits);
    // Digits are half-width glyphs in every column: the fixed pitch, one atlas cell (a full-width glyph) a digit,
    // spreads a number's digits apart, so they advance by their own widths.
    params.signBits = static_cast<uint8_t>((sign & 3) | kNumberProportional);
    if (outline >= 0) params.outlineBits = static_cast<uint8_t>(0x10 | (outline & 0xf));
    if (o.count("right") != 0) params.outlineBits |= 0x20;
    // Presence alone sets the bit, so static=0 differs from leaving the option out, although the
    // value is 0 both ways.
    if (o.count("static") != 0) params.outlineBits |= 0x40;
    params.value = static_cast<int16_t>(value);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        params.color = colors[i];
        const uint16_t index = b_.Number(params);
        if (i == 0) first = index;
    }
    return true;
}

// Reads the options that the shape elements share. Unlike in text and number records, "outline" is
// a colour here.
bool Parser::ImageParams(const std::map<std::string, std::string>& o, SkinImageParams& params) {
    int64_t blend = 0, sheet = 0, texture = 0;
    if (!OptInt(o, "blend", blend) || !OptInt(o, "sheet", sheet) || !OptInt(o, "texture", texture)) return false;
    params.drawBits = static_cast<uint16_t>(blend & 3);
    // Sheet in the low four bits, texture in the high four: sheet=1 texture=2 gives 0x21. Larger
    // numbers lose their upper bits.
    params.textureBits = static_cast<uint8_t>((sheet & 0xf) | ((texture & 0xf) << 4));
    if (!OptColor(o, "fill", params.fillColor) || !OptColor(o, "outline", params.outlineColor)) return false;
    if (o.count("outline") != 0) params.drawBits |= 0x10;
    if (o.count("lines") != 0) params.drawBits |= 0x8;
    if (o.count("inset") != 0) params.drawBits |= 0x20;
    if (auto it = o.find("width"); it != o.end() && !Float(it->second, params.outlineWidth)) return false;
    if (o.count("hidden") != 0) params.flags = 2;
    return true;
}

// Each shape is built from the bottom up: points, then an image record with the index of the first
// point and their number, then an element that refers to the image. The image holds no list of
// points, so its points must be added one straight after another.
bool Parser::Element(const std::vector<std::string>& w) {
    const std::string& op = w[0];
    std::vector<float> f;
    std::map<std::string, std::string> o;
    if (op == "quad" || op == "image") {
        const std::size_t n = op == "quad" ? 4 : 8;
        if (!Floats(w, 1, n, f) || !Options(w, 1 + n, o)) return false;
        SkinImageParams params;
        if (!ImageParams(o, params)) return false;
        if (op == "quad") {
            const uint16_t p = b_.PointA(f[0], f[1]);
            b_.PointA(f[2], f[3]);
            b_.Element(5, b_.Image(5, p, 2, params));
        } else {
            const uint16_t p = b_.PointC(f[0], f[1], f[4], f[5]);
            b_.PointC(f[2], f[3], f[6], f[7]);
            b_.Element(7, b_.Image(7, p, 2, params));
        }
        return true;
    }
    if (op == "gradient") {
        if (!Floats(w, 1, 4, f) || w.size() < 9) return Fail("gradient needs a rectangle and four colours");
        std::array<uint32_t, 4> c{};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!Color(w[5 + i], c[i])) return false;
        }
        // Two corners and four colours become four points, in the order top left, top right,
        // bottom left, bottom right.
        const uint16_t p = b_.PointB(f[0], f[1], c[0]);
        b_.PointB(f[2], f[1], c[1]);
        b_.PointB(f[0], f[3], c[2]);
        b_.PointB(f[2], f[3], c[3]);
        if (!Options(w, 9, o)) return false;
        SkinImageParams params;
        if (!ImageParams(o, params)) return false;
        b_.Element(6, b_.Image(6, p, 4, params));
        return true;
    }
    if (op == "poly") {
        // n stops at the first option, so n - 1 is the number of coordinates; three pairs leave n
        // at 7.
        std::size_t n = 1;
        while (n < w.size() && w[n].find('=') == std::string::npos && w[n] != "lines" && w[n] != "inset") ++n;
        if ((n - 1) % 2 != 0 || n < 7) return Fail("poly needs three or more x y pairs");
        if (!Floats(w, 1, n - 1, f) || !Options(w, n, o)) return false;
        SkinImageParams params;
        if (!ImageParams(o, params)) return false;
        const uint16_t p = b_.PointA(f[0], f[1]);
        for (std::size_t i = 2; i + 1 < f.size(); i += 2) b_.PointA(f[i], f[i + 1]);
        b_.Element(9, b_.Image(9, p, static_cast<uint16_t>(f.size() / 2), params));
        return true;
    }
    if (op == "tgradient" || op == "gpoly" || op == "tpoly" || op == "tgpoly") {
        // Point fields: x y [colour] [u v]; tgradient is a rectangle with texels and four corner colours.
        const bool color = op != "tpoly";
        const bool uv = op != "gpoly";
        const int kind = op == "tgradient" ? 8 : op == "gpoly" ? 10 : op == "tpoly" ? 11 : 12;
        std::size_t n = 1;
        while (n < w.size() && w[n].find('=') == std::string::npos && w[n] != "lines") ++n;
        if (!Options(w, n, o)) return false;
        SkinImageParams params;
        if (!ImageParams(o, params)) return false;
        std::vector<SkinPointParams> points;
        if (op == "tgradient") {
            if (n != 13 || !Floats(w, 1, 8, f)) return Fail("tgradient needs x0 y0 x1 y1 u0 v0 u1 v1 and four colours");
            std::array<uint32_t, 4> c{};
            for (std::size_t i = 0; i < 4; ++i) {
                if (!Color(w[9 + i], c[i])) return false;
            }
            points = {{f[0], f[1], c[0], f[4], f[5]}, {f[2], f[1], c[1], f[6], f[5]},
                      {f[0], f[3], c[2], f[4], f[7]}, {f[2], f[3], c[3], f[6], f[7]}};
        } else {
            // Words per point: 3 for gpoly, 4 for tpoly and 5 for tgpoly, so the shortest tgpoly
            // has 15 words after its name.
            const std::size_t per = 2 + (color ? 1 : 0) + (uv ? 2 : 0);
            if ((n - 1) % per != 0 || (n - 1) / per < 3) return Fail(op + " needs three or more points");
            for (std::size_t i = 1; i < n; i += per) {
                SkinPointParams point;
                std::size_t k = i;
                if (!Float(w[k++], point.x) || !Float(w[k++], point.y)) return false;
                if (color && !Color(w[k++], point.color)) return false;
                if (uv && (!Float(w[k++], point.u) || !Float(w[k++], point.v))) return false;
                points.push_back(point);
            }
        }
        uint16_t first = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const SkinPointParams& q = points[i];
            const uint16_t index = !uv ? b_.PointB(q.x, q.y, q.color)
                                   : color ? b_.PointD(q.x, q.y, q.color, q.u, q.v)
                                           : b_.PointC(q.x, q.y, q.u, q.v);
            if (i == 0) first = index;
        }
        b_.Element(kind, b_.Image(kind, first, static_cast<uint16_t>(points.size()), params));
        return true;
    }
    if (op == "ref") {
        int64_t k = 0;
        uint16_t index = 0;
        if (w.size() < 3 || !Lookup(groups_, "group", w[1], index) || !Int(w[2], k)) {
            return Fail("ref needs a group and an element number");
        }
        // Element numbers count from 0 within the group: with the group's first element at 40,
        // number 2 refers to element 42. The stored target is an element index, not a group index.
        b_.Element(19, static_cast<uint16_t>(groupFirst_[w[1]] + k));
        return true;
    }
    if (op == "slot" || op == "num") {
        if (w.size() < 2) return Fail(op + " needs a name");
        uint16_t index = 0;
        if (!Lookup(op == "slot" ? texts_ : numbers_, op == "slot" ? "text" : "number", w[1], index)) return false;
        b_.Element(op == "slot" ? 14 : 15, index);
        return true;
    }
    if (op == "sub") {
        if (!Floats(w, 1, 2, f) || w.size() < 5 || !Options(w, 5, o)) return Fail("sub needs x y kind name");
        // Turns the source's words into target kinds, with the same numbers as in Row. The map
        // chosen below must follow the kind, since an index means nothing without it.
        static const std::map<std::string, int> kKinds = {
            {"group", 20}, {"program", 21}, {"named", 23}, {"text", 14}, {"number", 15}};
        auto kind = kKinds.find(w[3]);
        if (kind == kKinds.end()) return Fail("unknown target kind \"" + w[3] + "\"");
        auto& names = kind->second == 20   ? groups_
                      : kind->second == 21 ? programs_
                      : kind->second == 23 ? named_
                      : kind->second == 14 ? texts_
                                           : numbers_;
        uint16_t index = 0;
        int64_t callback = 0;
        if (!Lookup(names, w[3], w[4], index) || !OptInt(o, "callback", callback)) return false;
        const bool extended = o.count("extended") != 0;
        // The extended flag goes into both calls, since the element kind has to agree with the
        // form of record that SubPart adds.
        b_.Element(extended ? 18 : 16,
                   b_.SubPart(f[0], f[1], kind->second, index, static_cast<uint8_t>(callback), extended));
        return true;
    }
    if (op == "inst") {
        if (!Floats(w, 1, 4, f) || w.size() < 6 || !Options(w, 6, o)) return Fail("inst needs a rectangle and a part");
        uint16_t index = 0;
        int64_t callback = 0;
        if (!Lookup(named_, "named part", w[5], index) || !OptInt(o, "callback", callback)) return false;
        b_.Element(17, b_.FrameInstance(f[0], f[1], f[2], f[3], index, static_cast<uint16_t>(callback)));
        return true;
    }
    if (op == "chip") {
        int64_t id = 0, param = 0;
        if (!Floats(w, 1, 4, f) || w.size() < 7 || !Int(w[5], id) || !Int(w[6], param)) {
            return Fail("chip needs a rectangle, an id and a parameter");
        }
        const uint16_t p = b_.PointA(f[0], f[1]);
        b_.PointA(f[2], f[3]);
        b_.Element(13, b_.Chip(p, static_cast<uint16_t>(id), static_cast<uint16_t>(param)));
        return true;
    }
    return Fail("unknown element \"" + op + "\"");
}

// Places one target at a list of positions, with one sub-part and one element for each, all
// sharing the target's index: "images icon 0,0 0,40" adds two sub-parts that point at the group
// icon.
bool Parser::Row(const std::vector<std::string>& w) {
    const std::string& op = w[0];
    if (op == "areas") {
        // Hidden sub-parts of type 5, each over a rectangle of its own: the boxes a pane measures.
        if (w.size() < 2) return Fail("areas needs one or more x0,y0,x1,y1 rectangles");
        for (std::size_t i = 1; i < w.size(); ++i) {
            const std::vector<std::string> corners = CommaList("areas", w[i]);
            std::vector<float> f;
            if (corners.size() != 5) return Fail("\"" + w[i] + "\" is not an x0,y0,x1,y1 rectangle");
            if (!Floats(corners, 1, 4, f)) return false;
            SkinImageParams params;
            params.flags = skinfmt::kHidden;
            const uint16_t p = b_.PointA(f[0], f[1]);
            b_.PointA(f[2], f[3]);
            // The rectangle is already in the points, so the sub-part sits at 0, 0. Image and
            // sub-part both carry the hidden flag.
            b_.Element(16, b_.SubPart(0, 0, 5, b_.Image(5, p, 2, params), 0, false, skinfmt::kHidden));
        }
        return true;
    }
    const bool records = op == "texts" || op == "numbers";
    int kind = op == "texts" ? 14 : op == "numbers" ? 15 : op == "images" ? 20 : op == "programs" ? 21 : 23;
    uint16_t target = 0;
    std::size_t i = 1;
    float x = 0, y = 0;
    int64_t callback = 0;
    // A texts or numbers row that names a record defined above places that record instead of a new one.
    const bool named = records && w.size() > 1 && w[1].find('=') == std::string::npos &&
                       !ReadPosition(w[1], x, y, callback);
    if (named) {
        if (!Lookup(kind == 14 ? texts_ : numbers_, kind == 14 ? "text" : "number", w[1], target)) return false;
        i = 2;
    }
    if (!records) {
        if (w.size() < 2) return Fail(op + " needs a part name");
        const bool found = kind == 20   ? Lookup(groups_, "group", w[1], target)
                           : kind == 21 ? Lookup(programs_, "program", w[1], target)
                                        : Lookup(named_, "named part", w[1], target);
        if (!found) return false;
        i = 2;
    }
    struct Position {
        float x, y;
        int64_t callback;
    };
    std::vector<Position> positions;
    // Stops at the first word that is not a position and leaves i on it; for a new record the
    // texts and options start there.
    for (; i < w.size(); ++i) {
        Position p{};
        if (!ReadPosition(w[i], p.x, p.y, p.callback)) break;
        if (p.callback < 0 || p.callback > 255) return Fail("callback numbers run from 0 to 255");
        positions.push_back(p);
    }
    if (positions.empty()) return Fail(op + " needs one or more x,y positions");
    if ((!records || named) && i < w.size()) return Fail("\"" + w[i] + "\" is not an x,y position");
    // The record itself is placed at 0, 0, as the sub-parts carry the positions.
    if (records && !named && !Records(kind == 15, w, i, 0, 0, target)) return false;
    for (const Position& p : positions) {
        b_.Element(16, b_.SubPart(p.x, p.y, kind, target, static_cast<uint8_t>(p.callback)));
    }
    return true;
}

// Takes one source line; blank and comment lines do nothing. While a part is open the top-level
// statements are not recognised, so a "text" or "font" line inside a part is reported as an
// unknown element.
bool Parser::Line(int number, std::string_view line) {
    line_ = number;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return true;
    const std::string& op = w[0];
    std::vector<float> f;
    std::map<std::string, std::string> o;
    if (open_ != Open::None) {
        if (op == "end") {
            // The elements added since the opening line belong to the part: opened at 12 and ended
            // at 15 gives {12, 3}. No other part can open in between, so the run has no gaps.
            const std::array<uint16_t, 2> run = {first_, static_cast<uint16_t>(b_.Count(19) - first_)};
            uint16_t index = 0;
            switch (open_) {
            case Open::Group:
                index = b_.PartGroup(run, partFlags_);
                // With the name "-" the record is still added but gets no name, so it cannot be
                // looked up. The comma puts both calls under the if.
                if (partName_ != "-") b_.Name(0, partName_, index), groups_[partName_] = index;
                groupFirst_[partName_] = first_;
                break;
            case Open::Program:
                index = b_.ProgramPart(run, static_cast<uint16_t>(id_), static_cast<uint16_t>(param_), partFlags_);
                if (partName_ != "-") b_.Name(1, partName_, index), programs_[partName_] = index;
                break;
            case Open::Named:
                index = b_.NamedPart(run, static_cast<int16_t>(frame_), partFlags_);
                if (partName_ != "-") b_.Name(2, partName_, index), named_[partName_] = index;
                break;
            case Open::Frame:
                // The last slice has no following "at" to close it, so this must come before
                // ranges_ is handed over.
                CloseSlice();
                frames_[partName_] = b_.Frame(frameRect_[0], frameRect_[1], frameRect_[2], frameRect_[3], ranges_);
                break;
            case Open::None: break;
            }
            open_ = Open::None;
            inFrame_ = false;
            return true;
        }
        if (op == "at" && open_ == Open::Frame) {
            if (w.size() < 2) return Fail("at needs a slice");
            // Closes the previous slice while slice_ still names it.
            CloseSlice();
            slice_ = -1;
            for (int i = 0; i < 9; ++i) {
                if (w[1] == kSlices[i]) slice_ = i;
            }
            if (slice_ < 0) return Fail("unknown slice \"" + w[1] + "\"");
            sliceFirst_ = b_.Count(19);
            return true;
        }
        if (open_ == Open::Frame && slice_ < 0) return Fail("frame elements come after an \"at\" line");
        if (op == "texts" || op == "numbers" || op == "images" || op == "programs" || op == "parts" ||
            op == "areas") {
            return Row(w);
        }
        return Element(w);
    }
    if (op == "design") {
        if (!Floats(w, 1, 2, f)) return false;
        // Written as a negation so that a NaN, which from_chars accepts, is refused as well.
        if (!(f[0] > 0) || !(f[1] > 0)) return Fail("the design size must be positive");
        b_.designWidth = f[0];
        b_.designHeight = f[1];
        return true;
    }
    if (op == "slant") {
        if (!Floats(w, 1, 1, f)) return false;
        b_.slantAngle = f[0];
        return true;
    }
    if (op == "color") {
        int64_t index = 0;
        if (w.size() < 3 || !Int(w[1], index)) return Fail("color needs an index and a colour");
        if (index < 0 || index > 255) return Fail("colour index outside 0..255");
        return Color(w[2], b_.colors[static_cast<std::size_t>(index)]);
    }
    if (op == "font") {
        SkinFontParams font;
        for (std::size_t i = 0; i < 8; ++i) {
            int64_t v = 0;
            if (w.size() < 9 || !Int(w[1 + i], v)) return Fail("font needs eight sizes");
            font.sizes[i] = static_cast<int16_t>(v);
        }
        b_.fonts.push_back(font);
        return true;
    }
    if (op == "text" || op == "number") {
        if (w.size() < 4 || !Floats(w, 2, 2, f)) return Fail(op + " needs a name, x and y");
        uint16_t index = 0;
        if (!Records(op == "number", w, 4, f[0], f[1], index)) return false;
        (op == "text" ? texts_ : numbers_)[w[1]] = index;
        return true;
    }
    if (op == "group" || op == "program" || op == "named" || op == "layout" || op == "frame") {
        if (w.size() < 2) return Fail(op + " needs a name");
        partName_ = w[1];
        // Taken before a box panel is added below, so that the panel falls inside the part's run.
        // The resets keep one part's settings from reaching the next.
        first_ = b_.Count(19);
        partFlags_ = 0;
        id_ = param_ = 0;
        frame_ = -1;
        if (op == "frame") {
            if (!Floats(w, 2, 4, f)) return false;
            frameRect_ = {f[0], f[1], f[2], f[3]};
            ranges_ = {};
            inFrame_ = true;
            slice_ = -1;
            open_ = Open::Frame;
            return true;
        }
        if (!Options(w, 2, o) || !OptInt(o, "id", id_) || !OptInt(o, "param", param_)) return false;
        if (o.count("hidden") != 0) partFlags_ = 2;
        if (auto it = o.find("frame"); it != o.end()) {
            uint16_t index = 0;
            if (!Lookup(frames_, "frame", it->second, index)) return false;
            frame_ = index;
        }
        open_ = op == "group" ? Open::Group : op == "program" ? Open::Program : Open::Named;
        if (auto it = o.find("box"); op == "layout" && it != o.end()) {
            // The window's own panel, the first element of the part.
            const std::vector<std::string> corners = CommaList("box", it->second);
            if (corners.size() != 5) return Fail("box is x0,y0,x1,y1");
            if (!Floats(corners, 1, 4, f)) return false;
            // "hidden" was applied to the whole part above; left in, it would make ImageParams
            // hide the panel as well. Options such as fill and width on the same line style the
            // panel.
            o.erase("hidden");
            SkinImageParams params;
            if (!ImageParams(o, params)) return false;
            const uint16_t p = b_.PointA(f[0], f[1]);
            b_.PointA(f[2], f[3]);
            b_.Element(5, b_.Image(5, p, 2, params));
        }
        return true;
    }
    return Fail("unknown statement \"" + op + "\"");
}

bool Parser::Finish() {
    // line_ is still that of the last line read, so the error points to the end of the source.
    if (open_ != Open::None) return Fail("\"" + partName_ + "\" is not closed with \"end\"");
    return true;
}

}  // namespace

bool ParseSkinSource(std::string_view text, std::string_view sourceName, SkinBuilder& out, std::string& error) {
    Parser parser(sourceName, out, error);
    int number = 0;
    std::size_t start = 0;
    // The end of the text counts as a line start, so text that ends in a newline yields one more
    // empty line, which Line ignores.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Removes the carriage return of CRLF sources, which would otherwise stick to the last
        // word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!parser.Line(++number, line)) return false;
        start = end + 1;
    }
    return parser.Finish();
}

bool ReadSkinSourceFile(const std::string& path, SkinBuilder& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The temporary string lives until the call returns, long enough for the views into it, and
    // the parser copies words out as strings. An empty file parses as one empty line and succeeds.
    return ParseSkinSource(text.str(), path, out, error);
}

}  // namespace contentkit
