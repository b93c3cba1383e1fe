// The store of the keyword positions drawn in the current message, as the message text fills it: every keyword the
// text engine draws is added with its word, style and position.
#pragma once
#include "dialogue/text/message_text_style.h"

#include <cstdint>

namespace MtA {

class CSaveKeywordPos {
public:
    static constexpr int32_t kStored = 1;
    static constexpr int32_t kNoWord = 3;
    static constexpr int32_t kLocked = 4;
    static constexpr int32_t kFull = 10;

    static CSaveKeywordPos* Instance();
    static void DestroyInstance();
    virtual ~CSaveKeywordPos() = default;

    int32_t Add(const char* word, const MessageTextStyle& style, int32_t x, int32_t y);
    // Every entry free.
    void Clear();
    // While locked nothing is added (Add answers kLocked): the script engine locks the store while the back log
    // draws.
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsLocked() const { return locked_; }

protected:
    CSaveKeywordPos() = default;

private:
    bool locked_ = false;
};

}  // namespace MtA
