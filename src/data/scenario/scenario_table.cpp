/*
 * Turns a binary stage-data entry into an in-memory table of scenario records and answers
 * questions about them. The first query loads the table; parsing first collects positions and
 * lengths, then copies the strings into one block that the records point into. Most queries go
 * through one lookup, which resolves the id and returns a shared empty record instead of null when
 * nothing matches; the validity check on the order key then selects each query's fallback answer.
 * The title functions add captions by kind and write into the caller's buffer or a static one.
 * Replacing or resetting the table invalidates record and text pointers handed out earlier.
 */
#include "data/scenario/scenario_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "data/scenario/scenario_start.h"
#include "app/progress/game_progress.h"
#include "base/byte_reader.h"
#include "app/files/stage_data_path.h"
#include "data/providers/bonus_records.h"
#include "data/providers/scenario_flags.h"
#include "draw2d/language_files.h"
#include "data/providers/message_text.h"

namespace {

constexpr std::size_t kFileHeaderSize = 16;
// 8 id bytes, 13 * 4 = 52 bytes of fields and the 4-byte length of the first text make 64. The
// other two lengths follow their preceding texts and are checked separately.
constexpr std::size_t kRecordFixedSize = 64;  // id, 13 int32 fields, the title length
constexpr const char* kUnknownTitle = "？？？";

// Stands for "not found" and is recognised by its address. Its order key of 0 also makes it fail
// IsScenarioRecordValid.
const ScenarioRecord kEmptyRecord{};

// The records' string pointers lead into texts, so that block must not be resized once they have
// been set.
struct Table {
    std::vector<ScenarioRecord> records;
    std::vector<char> texts;
};

// Null until a load succeeds, so after a failed load the next query tries again.
std::unique_ptr<Table> g_table;

// One parsed file record: the numeric fields and where its id and texts lie in the image.
struct ParsedRecord {
    // Its string pointers keep their defaults until SetScenarioTableFromImage has copied the
    // texts.
    ScenarioRecord record;
    std::size_t idAt = 0;
    std::size_t textAt[3] = {};
    std::size_t textLength[3] = {};  // up to the first zero byte of the L bytes
};

// Parses the record at `at`; false when any field or text does not lie inside the image.
bool ParseRecord(std::span<const uint8_t> image, std::size_t& at, ParsedRecord& out) {
    // The subtraction relies on `at` never exceeding the image size. The caller starts it at 16 in
    // an image of at least 16 bytes, and it advances only over ranges already checked.
    if (image.size() - at < kRecordFixedSize) return false;
    ByteReader head(image.subspan(at, kRecordFixedSize), "scenario table record");
    ScenarioRecord& r = out.record;
    out.idAt = at;
    // Fields are 32 bits wide in the file and narrowed here, so only the low 16 or 8 bits survive.
    r.orderKey = static_cast<int16_t>(head.I32At(8));
    r.number = static_cast<int16_t>(head.I32At(12));
    r.byte1 = static_cast<int8_t>(head.I32At(16));
    r.byte2 = static_cast<uint8_t>(head.I32At(20));
    r.byte3 = static_cast<uint8_t>(head.I32At(24));
    r.byte4 = static_cast<uint8_t>(head.I32At(28));
    r.byte5 = static_cast<uint8_t>(head.I32At(32));
    r.byte6 = static_cast<uint8_t>(head.I32At(36));
    r.byte7 = static_cast<uint8_t>(head.I32At(40));
    r.kind = static_cast<uint8_t>(head.I32At(44));
    r.valueA = static_cast<int16_t>(head.I32At(48));
    r.byteB = static_cast<uint8_t>(head.I32At(52));
    const uint32_t flagWord = static_cast<uint32_t>(head.I32At(56));
    // Example: flag word 0x15 (binary 010101) sets flags[0] from bit 2 and flags[2] from bit 4,
    // leaves flags[1] and flags[3] at 0, and its low two bits, 1, select mode 2.
    for (int b = 0; b < 4; ++b) r.flags[b] = static_cast<uint8_t>(flagWord >> (2 + b) & 1);
    static constexpr uint8_t kModes[4] = {0, 2, 1, 1};
    r.mode = kModes[flagWord & 3];
    std::size_t pos = at + 60;
    for (int t = 0; t < 3; ++t) {
        if (image.size() - pos < 4) return false;
        const int32_t length = ByteReader(image, "scenario table record").I32At(pos, "text length");
        pos += 4;
        // The sign is tested before the cast, since a negative length would turn into a huge
        // unsigned value.
        if (length < 0 || static_cast<std::size_t>(length) > image.size() - pos) return false;
        const std::span<const uint8_t> text = image.subspan(pos, static_cast<std::size_t>(length));
        out.textAt[t] = pos;
        std::size_t n = 0;
        while (n < text.size() && text[n] != 0) ++n;
        out.textLength[t] = n;
        pos += static_cast<std::size_t>(length) & ~std::size_t{3};
    }
    // Moved on only after the whole record has parsed; on failure the caller's position stays at
    // the record's start.
    at = pos;
    return true;
}

// Never fails: when loading yields nothing, callers get a static empty table, so lookups simply
// find no record.
Table& Loaded() {
    if (g_table == nullptr) LoadScenarioTable();
    static Table empty;
    return g_table != nullptr ? *g_table : empty;
}

// A null id is resolved as an empty string. The resolved name is cut at its first zero byte so
// that it compares like the C strings in the table. The search runs in table order, so the first
// of several equal ids wins.
const ScenarioRecord* Find(const char* id) {
    const std::string_view resolved = ResolveScenarioName(id == nullptr ? "" : id);
    const std::string wanted(resolved.substr(0, resolved.find('\0')));
    for (const ScenarioRecord& r : Loaded().records) {
        if (wanted == r.id) return &r;
    }
    return &kEmptyRecord;
}

// "_now_" for an empty or null id.
const char* OrNow(const char* id) { return id == nullptr || id[0] == '\0' ? "_now_" : id; }

// `n` in full-width digits (UTF-8); "－" before a negative number.
std::string FullWidthNumber(int n) {
    std::string out;
    if (n < 0) out += "－";
    // Widened before negation, so that where long is larger than int the lowest int value can be
    // negated too.
    const std::string digits = std::to_string(n < 0 ? -static_cast<long>(n) : n);
    for (char d : digits) {
        out += "\xEF\xBC";
        // The full-width digits 0 to 9 are EF BC 90 to EF BC 99 in UTF-8, so 12 becomes EF BC 91
        // EF BC 92.
        out += static_cast<char>(0x90 + (d - '0'));
    }
    return out;
}

// Size counts bytes including the final zero: "abcdef" into 4 bytes gives "abc". A null buffer or
// zero size writes nothing.
void Copy(char* buffer, std::size_t size, std::string_view text) {
    if (buffer == nullptr || size == 0) return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The caption keys by kind: number caption, clear caption (null: none).
struct KindCaptions {
    const char* number;
    const char* clear;
};
// Indexed by the record's kind, so the order of rows matters and callers check the kind against
// the array size first. A null key leaves the caller's buffer empty, except where the code builds
// the number caption itself, for kinds 0 and 8.
constexpr KindCaptions kKindCaptions[12] = {
    {nullptr, "TBT_APPUI_TITLE_CLEAR_UP"},  // 0: the before and after texts around the number
    {"TBT_APPUI_TITLE_FIRST_BENEFIT", "TBT_APPUI_TITLE_CLEAR_ONE"},
    {"TBT_APPUI_TITLE_EXTRA_SCENARIO", "TBT_APPUI_TITLE_CLEAR_ONE"},
    {"TBT_APPUI_TITLE_SEPARATE_STAGE", "TBT_APPUI_TITLE_SELECTED"},
    {"TBT_APPUI_TITLE_CLEAR_STAGE", nullptr},
    {nullptr, nullptr},
    {nullptr, "TBT_APPUI_TITLE_CLEAR_UP"},
    {"TBT_APPUI_TITLE_FINAL_SCENARIO", "TBT_APPUI_TITLE_CLEAR_UP"},
    {nullptr, nullptr},  // 8: the literal "デバグ面"
    {nullptr, nullptr},
    {"TBT_APPUI_TITLE_PROLOGUE_STAGE", "TBT_APPUI_TITLE_CLEAR_UP"},
    {"TBT_APPUI_TITLE_EPILOGUE_STAGE", "TBT_APPUI_TITLE_CLEAR_UP"},
};

}  // namespace

const char* ScenarioRecord::GetTitle(const ScenarioRecord* record) {
    if (record == nullptr) return "";
    // The empty record is excluded because Find also returns it when the current scenario is not
    // in the table, and it would then count as the current one. The match is by address, so a copy
    // of the record would not be hidden.
    if (record != &kEmptyRecord && record == Find("_now_") && IsCurrentTitleHidden()) return kUnknownTitle;
    if (IsBonusScenarioCode(record->id)) {
        const BonusScenarioRecord* bonus = FindBonusScenarioRecord(record->id);
        if (bonus != nullptr && bonus->title != nullptr) return bonus->title;
    }
    return record->title;
}

// Works in two passes: the text block gets its final size before pointers into it are taken, since
// growing it later could move it. An image shorter than the header still replaces the old table,
// with an empty one.
void SetScenarioTableFromImage(std::span<const uint8_t> image) {
    auto table = std::make_unique<Table>();
    std::vector<ParsedRecord> parsed;
    if (image.size() >= kFileHeaderSize) {
        const int32_t count = ByteReader(image, "scenario table").I32At(0, "record count");
        std::size_t at = kFileHeaderSize;
        // The count is only an upper limit. A negative one gives no records, and one that is too
        // large stops at the first record that does not parse.
        for (int32_t i = 0; i < count; ++i) {
            ParsedRecord p;
            if (!ParseRecord(image, at, p)) break;  // the table ends at the first record that does not fit
            parsed.push_back(p);
        }
    }
    // The text block: per record the id (8 bytes and a zero), then each non-empty text and a zero.
    std::size_t total = 0;
    for (const ParsedRecord& p : parsed) {
        total += 9;
        // Example: text lengths 5, 0 and 3 need 9 + 6 + 0 + 4 = 19 bytes with the id. Empty texts
        // take no room because they point at a literal.
        for (std::size_t n : p.textLength) total += n == 0 ? 0 : n + 1;
    }
    // Filling with zeros supplies the terminators; place copies n bytes and merely skips the one
    // after them.
    table->texts.assign(total, '\0');
    std::size_t put = 0;
    const auto place = [&](std::size_t from, std::size_t n) {
        char* at = table->texts.data() + put;
        std::memcpy(at, image.data() + from, n);
        put += n + 1;
        return static_cast<const char*>(at);
    };
    for (ParsedRecord& p : parsed) {
        // All 8 id bytes are copied; a shorter id padded with zeros ends at its first zero.
        p.record.id = place(p.idAt, 8);
        const char** texts[3] = {&p.record.title, &p.record.second, &p.record.rule};
        for (int t = 0; t < 3; ++t) *texts[t] = p.textLength[t] == 0 ? "" : place(p.textAt[t], p.textLength[t]);
        table->records.push_back(p.record);
    }
    // The old table is freed here, and with it the records and texts that earlier lookups
    // returned.
    g_table = std::move(table);
}

void LoadScenarioTable() {
    StageDataPath entry{};
    if (!BuildStageDataPath(kStageDataScenarioTableEntry, &entry)) return;
    entry.path[sizeof entry.path - 1] = 0;
    uint32_t size = 0;
    uint8_t* block = LoadArchiveEntryCopy(entry.path, entry.entryIndex, &size);
    // Each early return leaves the present table untouched.
    if (block == nullptr) return;
    SetScenarioTableFromImage({block, size});
    // The block can go now, because the table holds its own copies of the ids and texts.
    AlignedFree(block);
}

void ResetScenarioTable() { g_table.reset(); }

std::span<const ScenarioRecord> GetScenarioTable() { return Loaded().records; }

const ScenarioRecord* GetScenarioRecord(int index) {
    if (index == -2) return FindScenarioRecord("_now_");
    const auto records = GetScenarioTable();
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return &kEmptyRecord;
    return &records[static_cast<std::size_t>(index)];
}

const ScenarioRecord* FindScenarioRecordById(const char* id) { return Find(id); }
const ScenarioRecord* FindScenarioRecord(const char* id) { return Find(id); }

int FindScenarioIndex(const char* id) {
    const ScenarioRecord* r = Find(id);
    // Has to be ruled out before the subtraction, since the empty record is not an element of the
    // table's array. A record with an invalid order key still gets its index.
    if (r == &kEmptyRecord) return -1;
    return static_cast<int>(r - GetScenarioTable().data());
}

bool IsScenarioRecordValid(const ScenarioRecord* record) { return record != nullptr && record->orderKey > 0; }

int GetScenarioKind(const char* id) {
    const ScenarioRecord* r = Find(id);
    // 8 is also a real kind, so the answer alone does not tell an invalid record from one of kind
    // 8.
    return IsScenarioRecordValid(r) ? r->kind : 8;
}

int GetScenarioKindByIndex(int index) {
    const ScenarioRecord* r = GetScenarioRecord(index);
    return IsScenarioRecordValid(r) ? r->kind : 8;
}

int GetScenarioNumberOrZero(const char* id) {
    const ScenarioRecord* r = Find(id);
    // A valid record without a number gives -1 here; 0 is the fallback for invalid records.
    return IsScenarioRecordValid(r) ? r->number : 0;
}

int GetScenarioNumber(const char* id) {
    const ScenarioRecord* r = Find(id);
    if (!IsScenarioRecordValid(r)) return -1;
    if (r->number >= 0) return r->number;
    if (r->kind == 8 || r->kind == 9) return -1;
    int last = -1;
    // Walks in table order, not by order key. For numbers 1, 2, -1, 3 the third record answers 2.
    // The loop is certain to meet r, because a valid record always lies in the table.
    for (const ScenarioRecord* p = GetScenarioTable().data(); p != r; ++p) {
        if (p->number >= 0) last = p->number;
    }
    return last;
}

int GetLastScenarioNumber() {
    int highest = -1;
    for (const ScenarioRecord& r : GetScenarioTable()) highest = std::max(highest, static_cast<int>(r.number));
    return highest;
}

int GetCurrentScenarioGroup() {
    const ScenarioRecord* r = Find("_now_");
    // The key holds group and place: 23 is place 3 of group 2.
    return IsScenarioRecordValid(r) ? r->orderKey / 10 : 1;
}

bool IsScenarioPastFirstOfGroup(const char* id) {
    const ScenarioRecord* r = Find(id);
    return IsScenarioRecordValid(r) && r->orderKey % 10 > 1;
}

// True when the record has the given number and the next record in the table is absent, invalid or
// in another group. With keys 21, 22 and 31, index 0 gives false and index 1 gives true.
bool IsScenarioGroupStart(int index, int number) {
    const ScenarioRecord* r = GetScenarioRecord(index);
    if (!IsScenarioRecordValid(r) || r->number != number) return false;
    const auto records = GetScenarioTable();
    if (static_cast<std::size_t>(index) + 1 >= records.size()) return true;
    const ScenarioRecord& next = records[static_cast<std::size_t>(index) + 1];
    return !IsScenarioRecordValid(&next) || next.orderKey / 10 != r->orderKey / 10;
}

int GetScenarioBonusCount(const char* id) {
    const ScenarioRecord* r = Find(id);
    if (!IsScenarioRecordValid(r)) return 0;
    // The three extras are independent: counts 3, 1, 0 and 2 with flags 0 and 440 set give 3 + 1 +
    // 2 = 6.
    int count = r->byte2;
    if (GameFlagGet(0) != 0) count += r->byte3;
    if (GameFlagGet(292) != 0) count += r->byte4;
    if (GameFlagGet(440) != 0) count += r->byte5;
    return count;
}

bool IsScenarioByte1AtLeast100(const char* id) {
    const ScenarioRecord* r = Find(OrNow(id));
    // The validity check matters here, because the empty record's byte1 defaults to 100 and would
    // pass the comparison.
    return IsScenarioRecordValid(r) && r->byte1 >= 100;
}

int GetScenarioByte7(const char* id) {
    const ScenarioRecord* r = Find(id);
    return IsScenarioRecordValid(r) ? r->byte7 : 0;
}

int GetScenarioByte13(const char* id) {
    const ScenarioRecord* r = Find(id);
    return IsScenarioRecordValid(r) ? r->mode : 0;
}

uint8_t GetCurrentScenarioByte11() {
    const ScenarioRecord* r = Find("_now_");
    return IsScenarioRecordValid(r) ? r->flags[2] : 0;
}

uint8_t GetCurrentScenarioByte12() {
    const ScenarioRecord* r = Find("_now_");
    return IsScenarioRecordValid(r) ? r->flags[3] : 0;
}

// Judges only the resolved text, not whether a record exists. "301" passes; "300" fails because
// the rest is 0, and "31" because it is too short. atoi stops at the first non-digit, so "31x"
// passes as well.
bool IsBonusScenarioCode(const char* id) {
    const std::string_view resolved = ResolveScenarioName(OrNow(id));
    const std::string code(resolved.substr(0, resolved.find('\0')));
    if (code.size() <= 2 || code[0] != '3') return false;
    return std::atoi(code.c_str() + 1) > 0;
}

// Gives the stored title directly, without the hiding or the bonus title that GetTitle applies.
const char* GetScenarioText1(const char* id) { return Find(id)->title; }

const char* GetPrologueTitle(const char* id) {
    static char buffer[64];
    const ScenarioRecord* r = Find(id);
    if (!IsScenarioRecordValid(r)) return kUnknownTitle;
    if (r->kind != kScenarioKindPrologue) return ScenarioRecord::GetTitle(r);
    // A record without a number (-1) thus becomes episode 1.
    const int n = r->number + 2;
    if (n < 0 || n > 9) return kUnknownTitle;
    // The temporary string lives until the call ends, so its c_str() is valid here. The result
    // shares one static buffer, so the next prologue title overwrites it.
    std::snprintf(buffer, sizeof buffer, "プロローグ第%s話%s%s%s", FullWidthNumber(n).c_str(), "『",
                  ScenarioRecord::GetTitle(r), "』");
    return buffer;
}

void GetScenarioClearCaptionKey(const char* id, char* buffer, std::size_t size) {
    // Clearing first means that each early return leaves an empty string.
    Copy(buffer, size, "");
    const ScenarioRecord* r = Find(id);
    if (!IsScenarioRecordValid(r) || r->kind >= std::size(kKindCaptions)) return;
    const char* key = kKindCaptions[r->kind].clear;
    if (key != nullptr) GetMessageText(key, buffer, size);
}

void FormatScenarioNumberTitle(const char* id, char* buffer, std::size_t size) {
    Copy(buffer, size, "");
    const ScenarioRecord* r = Find(id);
    if (!IsScenarioRecordValid(r) || r->kind >= std::size(kKindCaptions)) return;
    if (r->kind == kScenarioKindNumbered) {
        char before[128];
        char after[128];
        GetMessageText("TBT_APPUI_TITLE_BEFORE_NUMBER", before, sizeof before);
        GetMessageText("TBT_APPUI_TITLE_AFTER_NUMBER", after, sizeof after);
        char number[64];
        // GetScenarioNumber supplies an earlier record's number when this one has none.
        Copy(number, sizeof number, FullWidthNumber(GetScenarioNumber(id)));
        if (buffer != nullptr && size > 0) std::snprintf(buffer, size, "%s%s%s", before, number, after);
        return;
    }
    if (r->kind == 8) {
        Copy(buffer, size, "デバグ面");
        return;
    }
    const char* key = kKindCaptions[r->kind].number;
    if (key != nullptr) GetMessageText(key, buffer, size);
}

void FormatScenarioTitle(const char* id, char* buffer, std::size_t size) {
    Copy(buffer, size, "");
    const ScenarioRecord* r = Find(id);
    if (!IsScenarioRecordValid(r) || buffer == nullptr || size == 0) return;
    // Holds at most 31 bytes of caption. For kinds without one it stays empty, and the result is
    // just the title in its brackets.
    char caption[32];
    FormatScenarioNumberTitle(id, caption, sizeof caption);
    const std::string text = std::string(caption) + "『" + ScenarioRecord::GetTitle(r) + "』";
    Copy(buffer, size, text);
}

void FormatCurrentScenarioTitle(char* buffer, std::size_t size) { FormatScenarioTitle("_now_", buffer, size); }

bool ReadNextInt(std::span<const uint8_t>& cursor, int32_t& value) {
    ByteReader r(cursor, "scenario table");
    const int32_t read = r.I32();
    // Checked before anything is stored, so a short read leaves both value and cursor as they
    // were.
    if (!r.Ok()) return false;
    value = read;
    cursor = cursor.subspan(r.Position());
    return true;
}
