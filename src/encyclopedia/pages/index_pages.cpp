/*
 * Builds the pages of an index and moves a cursor over them. CollectIndexIds skips the ids of
 * earlier pages and gathers those of one page through an accessor; IndicesEntry turns them into
 * entries with names and flags. The character fill also puts a kana key on each entry, sorts by it
 * and then swaps in the display name, with the seen protagonists added on the first page. The keys
 * go through file-wide buffers that later calls overwrite, and the protagonist ids are a file-wide
 * copy loaded on demand. IndicesItem does only the arithmetic of cursor, page and total.
 */
#include "encyclopedia/pages/index_pages.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/progress/game_progress.h"
#include "data/roster/roster_services.h"
#include "data/services/seen_units.h"
#include "dialogue/sound/message_sound.h"
#include "encyclopedia/entries/dictionary_descriptors.h"
#include "encyclopedia/entries/dictionary_tables.h"
#include "encyclopedia/screen/encyclopedia_services.h"

namespace {

// Hiragana and the katakana that replace them, character for character (each three bytes in UTF-8).
constexpr std::string_view kHiragana =
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわゐゑをん"
    "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽゃゅょっ";
constexpr std::string_view kKatakana =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヰヱヲン"
    "カキクケコサシスセソタチツテトハヒフヘホハヒフヘホヤユヨツ";
constexpr std::size_t kKanaBytes = 3;
constexpr std::size_t kKanaCount = 77;
// A position found in one table is used directly in the other, so both must have equal length.
// This checks the sizes only; the pairing of the characters has to be kept by hand.
static_assert(kHiragana.size() == kKanaCount * kKanaBytes && kKatakana.size() == kKanaCount * kKanaBytes);

// The full-width digits and letters that put a protagonist's key after the kana.
constexpr std::string_view kFullWidthAlphanumerics =
    "０１２３４５６７８９ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
static_assert(kFullWidthAlphanumerics.size() == 62 * kKanaBytes);
constexpr std::string_view kAfterKanaMark = "ヶ";
constexpr std::string_view kVu = "ヴ";
constexpr std::string_view kU = "ウ";

// Each replacement is as long as the character it replaces, so a key is never longer than its name
// and fits the 272-byte shared buffer with its terminator.
constexpr std::size_t kLongestName = 256;
constexpr int kProtagonistIdCount = 16;
constexpr std::size_t kSlotLimit = 253;  // bytes written to a protagonist's slot, the terminator included

char g_sharedKey[272];
char g_protagonistKeys[kProtagonistIdCount][257];
// A first id of -1 means that the copy has not been loaded yet.
std::array<int32_t, kProtagonistIdCount> g_protagonistIds = [] {
    std::array<int32_t, kProtagonistIdCount> ids{};
    ids.fill(-1);
    return ids;
}();

// The byte count its lead byte gives a character, never past the terminator; a byte that leads no character
// counts 1.
std::size_t CharacterSize(const char* at) {
    // Continuation bytes (0x80 to 0xBF) and 0xFE and 0xFF match no range below and count as 1, so
    // a walk over a malformed name still moves forward.
    const auto lead = static_cast<unsigned char>(*at);
    std::size_t size = 1;
    if (lead >= 0xFC && lead <= 0xFD) size = 6;
    else if (lead >= 0xF8 && lead < 0xFC) size = 5;
    else if (lead >= 0xF0 && lead < 0xF8) size = 4;
    else if (lead >= 0xE0 && lead < 0xF0) size = 3;
    else if (lead >= 0xC0 && lead < 0xE0) size = 2;
    // Stops at the terminator, so a character cut off at the end of the text is not read past it.
    // An empty text would still give 1, hence callers check for that first.
    std::size_t n = 1;
    while (n < size && at[n] != '\0') ++n;
    return n;
}

// Position of a three-byte character in a table of them, or npos.
std::size_t FindKana(std::string_view table, std::string_view character) {
    if (character.size() != kKanaBytes) return std::string_view::npos;
    // Stepping by whole characters keeps a match from straddling two neighbours.
    for (std::size_t i = 0; i < table.size(); i += kKanaBytes) {
        if (table.substr(i, kKanaBytes) == character) return i / kKanaBytes;
    }
    return std::string_view::npos;
}

void LoadProtagonistIds() {
    // A failed load or a list that is not 16 long leaves the -1 in place, so the next call tries
    // again.
    if (g_protagonistIds[0] != -1) return;
    const int32_t* begin = nullptr;
    const int32_t* end = nullptr;
    if (!GetProtagonistCharacterIds(&begin, &end) || end - begin != kProtagonistIdCount) return;
    std::copy(begin, end, g_protagonistIds.begin());
}

// Searches the copy as it stands without loading it; IsProtagonistCharacterId loads it first.
int ProtagonistSlot(int32_t id) {
    for (int i = 0; i < kProtagonistIdCount; ++i) {
        if (g_protagonistIds[static_cast<std::size_t>(i)] == id) return i;
    }
    return -1;
}

// A protagonist's slot: the prefix, then the rest, cut to the slot's limit less its terminator.
const char* WriteSlot(char* out, std::string_view prefix, std::string_view rest) {
    std::size_t n = 0;
    for (std::string_view part : {prefix, rest}) {
        // Counts bytes, not characters: after a 3-byte prefix, 249 bytes remain for the rest. n
        // never passes 252, so the subtraction cannot wrap.
        const std::size_t take = std::min(part.size(), kSlotLimit - 1 - n);
        std::memcpy(out + n, part.data(), take);
        n += take;
    }
    out[n] = '\0';
    return out;
}

constexpr int32_t kMaxSkipScan = 2048;
constexpr int32_t kMostPerPage = 36;
// The character fill asks for two ids more than a page holds.
constexpr int32_t kExtraCharacterIds = 2;

bool IsInProtagonistCategory(int32_t id) { return IsProtagonistCategoryA(id) || IsProtagonistCategoryB(id); }

bool ProtagonistIdsLoaded() {
    LoadProtagonistIds();
    return g_protagonistIds[0] != -1;
}

// The protagonists the player has seen, in table order, each category once under the first of its ids seen.
int32_t SeenProtagonists(std::array<int32_t, kProtagonistIdCount>& out) {
    int32_t taken = 0;
    bool categoryTaken[2] = {false, false};
    for (const int32_t id : g_protagonistIds) {
        if (!IsPilotSeen(id)) continue;
        // Ids in neither category get -1 and are not limited to one.
        const int category = IsProtagonistCategoryA(id) ? 0 : IsProtagonistCategoryB(id) ? 1 : -1;
        if (category >= 0) {
            if (categoryTaken[category]) continue;
            categoryTaken[category] = true;
        }
        out[static_cast<std::size_t>(taken++)] = id;
    }
    return taken;
}

// The sort key of a character: the reading, else the kana key of the name; a protagonist's is the kana key of the
// stored "$n" name in full width. Null when there is none.
const char* CharacterKey(int32_t id) {
    const bool protagonist = IsProtagonistCharacterId(id);
    const char* reading = GetPilotReading(id);
    const char* key = reading;
    if (reading == nullptr || reading[0] == '\0') {
        // The result may point into the shared key buffer, so it must be copied before the next
        // key is made.
        key = NormalizeKanaKey(protagonist ? GetProtagonistNameOfId(id) : GetPilotDisplayName(id), id);
    }
    if (key == nullptr) return nullptr;
    if (!protagonist) return key;
    // A protagonist's reading only gets past the null test above; the key itself is made from the
    // stored name again, and without such a name there is none.
    const char* normalized = NormalizeKanaKey(GetProtagonistNameOfId(id), id);
    return normalized != nullptr ? vela::mt::ToFullWidthText(normalized) : nullptr;
}

}  // namespace

const char* NormalizeKanaKey(const char* name, int32_t id) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    g_sharedKey[0] = '\0';
    // A longer name skips the conversion and leaves the shared key empty rather than cut.
    if (std::strlen(name) <= kLongestName) {
        std::size_t out = 0;
        for (const char* at = name; *at != '\0';) {
            const std::size_t size = CharacterSize(at);
            // For example, がっこう becomes カツコウ. Katakana in the name are not in the searched table
            // and pass unchanged, voiced ones included.
            const std::size_t kana = FindKana(kHiragana, std::string_view(at, size));
            const char* from = kana != std::string_view::npos ? kKatakana.data() + kana * kKanaBytes : at;
            // A table match implies a size of 3, so the same count is right for both sources.
            std::memcpy(g_sharedKey + out, from, size);
            out += size;
            at += size;
        }
        g_sharedKey[out] = '\0';
    }
    const int slot = ProtagonistSlot(id);
    if (slot < 0) return g_sharedKey;
    const std::string_view key(g_sharedKey);
    const std::size_t first = key.empty() ? 0 : CharacterSize(g_sharedKey);
    const std::string_view firstCharacter = key.substr(0, first);
    char* out = g_protagonistKeys[slot];
    // From here on only protagonists are concerned: a key Ａ１ becomes ヶＡ１ in the id's own slot.
    if (first == kKanaBytes && FindKana(kFullWidthAlphanumerics, firstCharacter) != std::string_view::npos) {
        return WriteSlot(out, kAfterKanaMark, key);
    }
    // ヴ comes after ン in code order, so strcmp would put it behind the whole kana; ヴァン becomes
    // ウァン. Only the first character is changed.
    if (firstCharacter == kVu) return WriteSlot(out, kU, key.substr(first));
    return g_sharedKey;
}

bool IsProtagonistCharacterId(int32_t id) {
    LoadProtagonistIds();
    return ProtagonistSlot(id) >= 0;
}

const char* GetProtagonistNameOfId(int32_t id) {
    if (!IsProtagonistCharacterId(id)) return nullptr;
    int32_t record = 0;
    // The upper sixteen bits of the id choose the record: 0x00120003 asks for 0x12. The unsigned
    // cast keeps a negative id from being sign-extended by the shift.
    if (!GetProtagonistRecordIndex(static_cast<uint32_t>(id) >> 16, record)) return nullptr;
    const ProtagonistNameRecord* names = GetStoredProtagonistNameRecord(record);
    return names != nullptr ? names->name : nullptr;
}

int32_t CollectIndexIds(IdAccessor accessor, int32_t skip, int32_t count,
                        std::array<int32_t, kIndexPageCapacity>& out) {
    if (accessor == nullptr || skip < 0 || count < 1 || count > kIndexPageCapacity) return 0;
    out.fill(-1);
    int32_t index = 0;
    if (skip > 0) {
        int32_t found = 0;
        int32_t last = -1;
        // Counts found ids rather than indexes, since gaps in the table must not use up the skip.
        // Unlike the collection below, this scan passes over unknown codes.
        for (int32_t i = 0; i < kMaxSkipScan && found < skip; ++i) {
            int32_t id = -1;
            const int32_t code = accessor(i, &id);
            if (code == kIdFound) {
                ++found;
                last = i;
            } else if (code == kIdPastEnd || code == kIdTableMissing) {
                break;
            }
        }
        if (found == 0) return 0;
        // When fewer than skip ids were found, collecting goes on from index 2048. With 50 ids and
        // a skip of 72, an accessor that answers 3 there gives 0 ids, an empty page past the end.
        index = found == skip ? last + 1 : kMaxSkipScan;
    }
    int32_t held = 0;
    for (; index < kMaxTablePositions && held < count; ++index) {
        int32_t id = -1;
        const int32_t code = accessor(index, &id);
        if (code == kIdFound) out[static_cast<std::size_t>(held++)] = id;
        else if (code != kIdNoEntry) break;
    }
    return held;
}

// With 3 columns of 12 rows the page size is 36, so position 40 becomes page 1, cursor 4.
void IndicesItem::SetPosition(int32_t p) {
    const int32_t size = PageSize();
    if (size == 0 || p >= total) return;
    if (p < 0) p = 0;
    cursor = static_cast<uint8_t>(p % size);
    page = static_cast<uint16_t>(p / size);
}

bool IndicesItem::PositionAfter(int32_t delta, int32_t& cursorOut, int32_t& pageOut) const {
    const int32_t size = PageSize();
    if (total == 0 || size == 0) return false;
    // Overshooting lands on the opposite end instead of carrying the remainder: with 50 items, 40
    // + 20 gives 0, and 0 - 1 gives 49, which is page 1, cursor 13 at 36 a page.
    int32_t p = AbsolutePosition() + delta;
    if (p >= total) p = 0;
    if (p < 0) p = total - 1;
    cursorOut = p % size;
    pageOut = p / size;
    return true;
}

void IndicesItem::SetTotal(uint16_t items, uint16_t onPage) {
    const int32_t size = PageSize();
    total = items;
    page = onPage;
    // Rounds up: 50 items at 36 a page give 85 / 36 = 2. Columns and rows must be set before this
    // call.
    pageCount = static_cast<uint16_t>(size == 0 ? 0 : (items + size - 1) / size);
}

bool IndicesItem::Move(int32_t command) {
    const int32_t size = PageSize();
    // Also protects the divisions by the row count in the table, all of which are evaluated
    // whatever the command is.
    if (size == 0) return false;
    IndicesItem next = *this;
    const int32_t abs = AbsolutePosition();
    const bool lastPage = page + 1 >= pageCount;
    // The rows of the command table: command, whether the move is impossible, its sound mark and its action.
    struct Row {
        int32_t command;
        bool impossible;
        int32_t mark;
    };
    // Command 4 is listed twice: it first tries a column to the right, then the first item of the
    // next page. With 38 items, 12 rows and position 30, 42 is past the end, so it goes to 36. The
    // local array hides the member of the same name, hence this->rows.
    const Row rows[] = {
        {3, page == 0 && cursor < this->rows, 3},
        {4, abs + this->rows >= total, 3},
        {1, cursor % this->rows == 0, 3},
        {2, (cursor + 1) % this->rows == 0 || abs + 1 >= total, 3},
        {14, abs + 1 >= total, 2},
        {15, abs == 0, 2},
        {4, lastPage, 3},
        {49, total < 2, 3},
        {50, total < 2, 3},
        {61, lastPage, 3},
        {62, page == 0, 3},
    };
    int32_t lastMark = 0;
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        if (rows[r].command != command) continue;
        if (rows[r].impossible) {
            lastMark = rows[r].mark;
            continue;
        }
        // The cases are positions in the table above, not commands, so both must be reordered
        // together.
        switch (r) {
        // From the first column of a later page this reaches the last column of the page before:
        // with 12 rows and 36 a page, 36 goes to 24.
        case 0: next.SetPosition(abs - this->rows); break;
        case 1: next.SetPosition(abs + this->rows); break;
        case 2: next.cursor = static_cast<uint8_t>(cursor - 1); break;
        case 3: next.cursor = static_cast<uint8_t>(cursor + 1); break;
        case 4: next.SetPosition(abs + 1); break;
        case 5: next.SetPosition(abs - 1); break;
        case 6: next.SetPosition((page + 1) * size); break;
        case 7: next.SetPosition(abs + 1 >= total ? 0 : abs + 1); break;
        case 8: next.SetPosition(abs == 0 ? total - 1 : abs - 1); break;
        // Held to the last item, because SetPosition ignores a position past the end: with 50
        // items, 20 + 36 = 56 becomes 49.
        case 9: next.SetPosition(std::min(abs + size, total - 1)); break;
        default: next.SetPosition(abs - size); break;
        }
        *this = next;
        PlaySeIfEnabled(5);
        return true;
    }
    // Only the single steps 14 and 15 carry mark 2; the other refused commands stay silent.
    if (lastMark == 2) PlaySeIfEnabled(6);
    return false;
}

namespace MtA::Ency {

IndicesEntry::IndicesEntry(FlagCallback flag, const IndexListLayout* layout)
    : flag_(flag), layout_(layout != nullptr ? std::make_unique<IndexListLayout>(*layout) : nullptr) {}

// Defined here because the header only declares IndexListLayout, and unique_ptr needs the complete
// type to delete it.
IndicesEntry::~IndicesEntry() = default;

const IndicesEntry::Entry* IndicesEntry::GetEntry(int32_t i) const {
    return i >= 0 && i < kIndexPageCapacity ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

int32_t IndicesEntry::CountNamed() const {
    return static_cast<int32_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.name != nullptr; }));
}

void IndicesEntry::Clear() {
    entries_.fill(Entry{});
    for (std::string& key : keys_) key.clear();
}

bool IndicesEntry::FillPage(IdAccessor ids, NameAccessor names, int32_t page, int32_t perPage) {
    Clear();
    if (ids == nullptr || names == nullptr || page < 0 || perPage < 1 || perPage > kMostPerPage) return false;
    std::array<int32_t, kIndexPageCapacity> collected{};
    const int32_t n = CollectIndexIds(ids, page * perPage, perPage, collected);
    std::size_t filled = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = collected[static_cast<std::size_t>(i)];
        const char* name = names(id);
        // Later entries close the gap, so a page can show fewer than perPage names.
        if (name == nullptr) continue;
        entries_[filled++] = {id, name, static_cast<uint8_t>(flag_ != nullptr && flag_(id) ? 1 : 0)};
    }
    return entries_[0].name != nullptr;
}

bool IndicesEntry::FillCharacterPage(IdAccessor ids, int32_t page, int32_t perPage) {
    return FillCharacterPageByReading(ids, page, perPage);
}

bool IndicesEntry::FillCharacterPageByReading(IdAccessor ids, int32_t page, int32_t perPage) {
    Clear();
    if (page < 0 || perPage < 1 || perPage > kMostPerPage || !ProtagonistIdsLoaded()) return false;
    std::array<int32_t, kProtagonistIdCount> protagonists{};
    const int32_t taken = SeenProtagonists(protagonists);
    // The protagonists take up places on the first page, so later pages skip that many fewer ids:
    // page 1 at 36 with 2 seen skips 34.
    const int32_t skip = page > 0 ? page * perPage - taken : 0;
    if (skip < 0) return false;
    std::array<int32_t, kIndexPageCapacity> list{};
    // At most 36 + 2 ids come from here and 16 more from the protagonists, 54 in all, which stays
    // within the 84 slots.
    int32_t n = CollectIndexIds(ids, skip, perPage + kExtraCharacterIds, list);
    if (n == 0 && taken == 0) return false;
    if (page == 0) {
        for (int32_t p = 0; p < taken; ++p) {
            const int32_t id = protagonists[static_cast<std::size_t>(p)];
            // A protagonist already delivered by the accessor is not added twice.
            if (std::find(list.begin(), list.begin() + n, id) == list.begin() + n) list[static_cast<std::size_t>(n++)] = id;
        }
    }
    if (n == 0) return false;

    std::size_t filled = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = list[static_cast<std::size_t>(i)];
        const char* key = CharacterKey(id);
        if (key == nullptr) continue;
        // Copied because the next CharacterKey call may overwrite the buffer. The sort below moves
        // entries but not these strings, so the pointers into them stay valid.
        keys_[filled] = key;
        entries_[filled] = {id, keys_[filled].c_str(), static_cast<uint8_t>(flag_ != nullptr && flag_(id) ? 1 : 0)};
        ++filled;
    }
    if (filled == 0) return false;
    // strcmp on UTF-8 gives code point order, which is why the keys were folded to plain katakana
    // first.
    std::sort(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(filled),
              [](const Entry& a, const Entry& b) { return std::strcmp(a.name, b.name) < 0; });
    for (std::size_t i = 0; i < filled; ++i) {
        // Without a display name the entry goes on showing its sort key.
        if (const char* name = GetPilotDisplayName(entries_[i].id); name != nullptr) entries_[i].name = name;
    }
    if (page == 0) {
        // The stable form keeps the reading order within both groups. It covers all slots, so the
        // category tests are also asked about the -1 of empty entries.
        std::stable_partition(entries_.begin(), entries_.end(),
                              [](const Entry& e) { return IsInProtagonistCategory(e.id); });
    }
    return true;
}

}  // namespace MtA::Ency
