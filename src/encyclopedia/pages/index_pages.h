// The index pages of the encyclopedia: reading keys in plain katakana, the ids of one page collected from a
// dictionary's accessor, and the cursor over the whole index.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

// An id accessor: (index, out id) -> 1 id written, 2 no entry at this index, 3 past the end.
using IdAccessor = int32_t (*)(int32_t index, int32_t* id);
inline constexpr int32_t kIdFound = 1;
inline constexpr int32_t kIdNoEntry = 2;
inline constexpr int32_t kIdPastEnd = 3;
inline constexpr int32_t kIdTableMissing = 4;

inline constexpr int32_t kIndexPageCapacity = 84;

// The sort key of a name: hiragana become plain katakana (voiced and semi-voiced ones the plain katakana of their
// row, the small ya, yu, yo and tsu the large ones), everything else is kept; a name over 256 bytes gives the empty
// text. For a protagonist id a key that begins with a full-width letter or digit gets "ヶ" in front (it sorts after
// the kana) and one that begins with "ヴ" begins with "ウ" instead, cut to 252 bytes. Null for no name or an empty
// one. The text lives in a shared buffer (a protagonist's in its own slot) until the next call.
const char* NormalizeKanaKey(const char* name, int32_t id);

// One of the sixteen protagonist character ids (the copy is loaded on first use).
bool IsProtagonistCharacterId(int32_t id);
// The "$n" name of the protagonist record of the id's category; null for no protagonist id.
const char* GetProtagonistNameOfId(int32_t id);

// Writes up to `count` (1..84) ids into out (every slot -1 first) from the index after the first `skip` that answer
// 1: an index answering 2 is passed over, 3 or 4 (a missing table) ends the collection, and no more than 4096
// indexes are asked in all. 0 for no accessor, a negative skip or a count outside 1..84.
int32_t CollectIndexIds(IdAccessor accessor, int32_t skip, int32_t count,
                        std::array<int32_t, kIndexPageCapacity>& out);

struct IndexListLayout;

namespace MtA::Ency {

// The entries of the index page on screen: up to 84 {id, name, flag}, filled from a dictionary's accessors. The
// flag is the dictionary's seen test of the id.
class IndicesEntry {
public:
    struct Entry {
        int32_t id = -1;
        const char* name = nullptr;
        uint8_t flag = 0;
    };
    using FlagCallback = bool (*)(int32_t id);
    using NameAccessor = const char* (*)(int32_t id);

    // Keeps the flag callback and its own copy of the layout (none for null); every entry empty.
    IndicesEntry(FlagCallback flag, const IndexListLayout* layout);
    virtual ~IndicesEntry();
    IndicesEntry(const IndicesEntry&) = delete;
    IndicesEntry& operator=(const IndicesEntry&) = delete;

    // Entry i for 0 <= i <= 83, else null.
    const Entry* GetEntry(int32_t i) const;
    int32_t CountNamed() const;
    void Clear();
    const IndexListLayout* Layout() const { return layout_.get(); }

    // Page `page` of `perPage` (1..36) ids: each id with a name from `names`, in the accessor's order -> whether
    // the first entry has a name. A failed fill leaves the entries empty.
    bool FillPage(IdAccessor ids, NameAccessor names, int32_t page, int32_t perPage);
    // The character dictionary in reading order: the protagonists the player has seen come first on the first page
    // (each once, under the first of his or her ids seen), the other characters sorted by their reading (or their
    // name's kana key), then shown by their display names.
    bool FillCharacterPage(IdAccessor ids, int32_t page, int32_t perPage);
    bool FillCharacterPageByReading(IdAccessor ids, int32_t page, int32_t perPage);

private:
    FlagCallback flag_ = nullptr;
    std::unique_ptr<IndexListLayout> layout_;
    std::array<Entry, kIndexPageCapacity> entries_{};
    // The sort keys the character fill gives its entries as names (kept until the next fill).
    std::array<std::string, kIndexPageCapacity> keys_{};
};

}  // namespace MtA::Ency

// The cursor over an index of `total` items shown `columns` x `rows` to a page, filled column by column.
struct IndicesItem {
    uint8_t cursor = 0;
    uint8_t columns = 0;
    uint8_t rows = 0;
    uint16_t total = 0;
    uint16_t page = 0;
    uint16_t pageCount = 0;

    int32_t PageSize() const { return columns * rows; }
    int32_t AbsolutePosition() const { return page * PageSize() + cursor; }
    // Below the total: cursor p mod S and page p div S (a negative p gives 0, 0); else nothing.
    void SetPosition(int32_t p);
    // The position delta away, wrapping past either end; false for an empty index.
    bool PositionAfter(int32_t delta, int32_t& cursorOut, int32_t& pageOut) const;
    void SetTotal(uint16_t items, uint16_t onPage);
    // Applies a cursor command (1, 2 within a column; 3, 4 by a column; 14, 15 through all items; 49, 50 with
    // wrap-around; 61, 62 by a page) -> whether it moved; a move plays sound effect 5, a refused step through the
    // items effect 6.
    bool Move(int32_t command);
};
