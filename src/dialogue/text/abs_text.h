// The message text objects: each is bound to a body style and, for the talk windows, a speaker-name style, and
// draws a text below the lines it has drawn since its last reset. Twelve of them live in the text factory, one per
// slot, made on first request.
#pragma once
#include "dialogue/text/message_text_style.h"

#include <array>
#include <cstdint>
#include <memory>

template <class T>
class HeapSingleton;

namespace MtA {

class CAbsText {
public:
    static constexpr int16_t kBrightnessNormal = -1;
    static constexpr int16_t kBrightnessDimmed = 127;
    // The palette entry keywords are drawn with.
    static constexpr uint8_t kKeywordPaletteIndex = 11;

    CAbsText(const MessageTextStyle& body, const MessageTextStyle* name);
    virtual ~CAbsText() = default;
    // Line counter := 0.
    virtual void ResetLines();

    // Draws the text below the lines drawn since the last reset and returns its line count (0 for none).
    int32_t Draw(const char* text);
    // The same; the start position of the text goes to x and y (either may be null).
    int32_t DrawAt(const char* text, float* x, float* y);

    // The dialogue windows copy their own style in.
    MessageTextStyle& BodyStyle() { return body_; }
    const MessageTextStyle* NameStyle() const { return name_; }
    int16_t LineCount() const { return lines_; }
    void SetBrightness(int16_t value) { brightness_ = value; }
    int16_t Brightness() const { return brightness_; }

private:
    int16_t lines_ = 0;
    MessageTextStyle body_;
    const MessageTextStyle* name_ = nullptr;
    int16_t brightness_ = kBrightnessNormal;
};

class AbsTextFactory {
public:
    static constexpr int32_t kSlotCount = 12;

    // Created on first use.
    static AbsTextFactory* Instance();
    // Deletes every text object made and the factory.
    static void DestroyInstance();
    virtual ~AbsTextFactory() = default;

    // The text object of slot 0..11, made from the slot's styles on first request; null outside.
    CAbsText* GetText(int32_t slot);

private:
    friend class HeapSingleton<AbsTextFactory>;
    AbsTextFactory() = default;
    std::array<std::unique_ptr<CAbsText>, kSlotCount> texts_;
};

}  // namespace MtA
