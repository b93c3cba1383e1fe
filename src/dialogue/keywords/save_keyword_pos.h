// The store of the keywords drawn on the screen: every keyword the text engine draws is added with where it was
// drawn, its length and width and the command record it belongs to, so that the keyword executors can highlight
// it and find its keyword record. Entries live in 16 blocks of 16, each allocated when first needed. The current
// source record of the words being drawn comes from CGetKeywordSrcData (the back log sets it per entry).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "dialogue/source/ev_src_data_manager.h"
#include "dialogue/text/message_text_style.h"

namespace vela::mt {
struct KeywordRecord;
}

namespace MtA {

class CGetKeywordSrcData {
public:
    static CGetKeywordSrcData* Instance();
    static void DestroyInstance();

    void Set(const EvSrcRecord* record) { record_ = record; }
    const EvSrcRecord* Get() const { return record_; }
    void Clear() { record_ = nullptr; }

private:
    CGetKeywordSrcData() = default;
    const EvSrcRecord* record_ = nullptr;
};

struct SavedKeywordPos {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t length = 0;  // the word's characters times 2
    uint8_t used = 0;
    int8_t charSpacing = 0;
    int8_t linePitch = 0;
    const EvSrcRecord* source = nullptr;
    int32_t keywordIndex = 0;  // which keyword of the source record's list the word is
    int32_t width = 0;         // drawn width in pixels
};

class CSaveKeywordPos {
public:
    static constexpr int32_t kStored = 1;
    static constexpr int32_t kNoWord = 3;
    static constexpr int32_t kLocked = 4;
    static constexpr int32_t kFull = 10;
    static constexpr int32_t kBlockCount = 16;
    static constexpr int32_t kBlockSize = 16;
    static constexpr int32_t kCapacity = kBlockCount * kBlockSize;

    static CSaveKeywordPos* Instance();
    static void DestroyInstance();
    virtual ~CSaveKeywordPos() = default;

    // Stores a drawn word at the first free entry -> kStored, kNoWord, kLocked or kFull.
    int32_t Add(const char* word, const MessageTextStyle& style, int32_t x, int32_t y);
    // Every entry free (the blocks stay allocated).
    void Clear();
    // The used entries.
    int32_t Count() const;
    // Entry n; null outside 0..255, unused or in a block not allocated.
    const SavedKeywordPos* Get(int32_t n) const;
    // The keyword record of entry n's word, found through its source record's keyword list; null when the entry
    // is missing, carries no list, or the list position cannot be told.
    const vela::mt::KeywordRecord* GetKeywordRecord(int32_t n) const;
    // While locked nothing is added (Add answers kLocked): the script engine locks the store while the back log
    // draws.
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsLocked() const { return locked_; }

protected:
    CSaveKeywordPos() = default;

private:
    using Block = std::array<SavedKeywordPos, kBlockSize>;
    SavedKeywordPos* FreeEntry();

    bool locked_ = false;
    std::array<std::unique_ptr<Block>, kBlockCount> blocks_{};
};

}  // namespace MtA
