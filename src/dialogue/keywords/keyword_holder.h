// The keywords of the message line shown in a scene: the line's command record with its keyword-id list, the
// keyword records those ids name, their titles and commentaries (none while a keyword is locked by its game flag;
// after the first clear the after-clear commentary, which may continue the before-clear one), and where each
// marked word stands in the line's text.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "dialogue/keywords/keyword_locator.h"
#include "dialogue/source/ev_src_data_manager.h"

namespace vela::mt {
struct KeywordRecord;
}

namespace MtA {

// The keyword ids a command record names; empty for a record without a list.
std::span<const int32_t> KeywordIdsOf(const EvSrcRecord* record);
// The keyword record of an id; null when the keyword data is not built or has no such id.
const vela::mt::KeywordRecord* FindKeywordRecord(int32_t id);
// Locked: the record's unlock flag is not -1 and that game flag is clear.
bool IsKeywordLocked(const vela::mt::KeywordRecord& keyword);

class KeywordHolderAtEvent {
public:
    static constexpr int32_t kSlotCount = 16;

    static KeywordHolderAtEvent* Instance();
    static void DestroyInstance();
    static bool Exists();

    // Forgets every record, then holds `record` in slot 0. True when it names at least one keyword.
    bool SetRecord(const EvSrcRecord* record);
    const EvSrcRecord* Record(int32_t slot) const;

    // Per slot (0..15; any other slot gives nothing) and keyword n of the slot's list.
    int32_t Count(int32_t slot) const;
    const char* GetTitle(int32_t slot, int32_t n) const;
    const char* GetCommentary(int32_t slot, int32_t n) const;
    bool Locate(int32_t slot, int32_t n, KeywordPosition& out);
    // The n-th marked word of the slot's text.
    const char* GetWord(int32_t slot, int32_t n);

    // None while locked; the title text otherwise.
    static const char* GetRecordTitle(const vela::mt::KeywordRecord* keyword);
    // None while locked; before the game's first clear the before-clear commentary, after it the after-clear one
    // with the before-clear tag resolved (a joined text is kept until the next request).
    static const char* GetRecordCommentary(const vela::mt::KeywordRecord* keyword);

private:
    KeywordHolderAtEvent() = default;
    const vela::mt::KeywordRecord* KeywordAt(int32_t slot, int32_t n) const;

    Keyword locator_;
    std::array<const EvSrcRecord*, kSlotCount> records_{};
};

}  // namespace MtA
