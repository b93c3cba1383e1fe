/*
 * Hands out one text object per slot and draws texts through String. The factory looks a slot up
 * in a table of style getters and builds its object once; the object then keeps its own body style
 * and a running line count. DrawAt derives the body, keyword and name styles for one text from
 * these, passes them to String for layout, and adds the text's lines so that the next text starts
 * below, until ResetLines.
 */
#include "dialogue/text/abs_text.h"

#include "data/heap_singleton.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/text/message_layout.h"


namespace MtA {
namespace {

// The styles a slot's text object is made from (no name style: none).
struct TextSlotStyles {
    // The entries are getters, so a slot's styles are fetched when its text object is made, not
    // when the table is built.
    const MessageTextStyle* (*body)();
    const MessageTextStyle* (*name)();
};
const MessageTextStyle* NameStyleA() { return GetSpeakerNameStyle(0); }
const MessageTextStyle* NameStyleB() { return GetSpeakerNameStyle(1); }
const MessageTextStyle* NameStyleMap() { return GetSpeakerNameStyle(2); }
const MessageTextStyle* NameStyleADim() { return GetSpeakerNameStyle(3); }
const MessageTextStyle* NameStyleBDim() { return GetSpeakerNameStyle(4); }
const MessageTextStyle* NameStyleMapDim() { return GetSpeakerNameStyle(5); }

constexpr std::array<TextSlotStyles, AbsTextFactory::kSlotCount> kTextSlots = {{
    {&GetBackLogTextStyle, nullptr},           // 0 back log
    {&GetCommentaryTextStyle, nullptr},        // 1
    {&GetSpareTextStyle1, nullptr},            // 2
    {&GetSpareTextStyle2, nullptr},            // 3
    {&GetDemoBodyStyleA, &NameStyleA},         // 4 story-demo window A, first text part
    {&GetDemoBodyStyleB, &NameStyleB},         // 5 story-demo window B, first text part
    {&GetMapBodyStyleAlt, nullptr},            // 6
    {&GetMapBodyStyle, &NameStyleMap},         // 7 map-event window, first text part
    {&GetDemoBodyStyleADim, &NameStyleADim},   // 8 story-demo window A, second text part
    {&GetDemoBodyStyleBDim, &NameStyleBDim},   // 9 story-demo window B, second text part
    {&GetMapBodyStyleAlt, nullptr},            // 10
    {&GetMapBodyStyle, &NameStyleMapDim},      // 11 map-event window, second text part
}};

}  // namespace

// The body style is copied, but the name style stays a pointer, so it must outlive this object.
CAbsText::CAbsText(const MessageTextStyle& body, const MessageTextStyle* name) : body_(body), name_(name) {}

void CAbsText::ResetLines() { lines_ = 0; }

int32_t CAbsText::Draw(const char* text) { return DrawAt(text, nullptr, nullptr); }

int32_t CAbsText::DrawAt(const char* text, float* x, float* y) {
    const int32_t windowOffset = rask::mt::GetSDemoWindowOffset();
    MessageTextStyle working = body_;
    // With y 800, pitch 50, two lines drawn and a window offset of 0, the text starts at 900.
    working.y = StylePixel(working.y + working.Pitch1() * lines_ + windowOffset);
    MessageTextStyle keyword = working;
    keyword.paletteIndex = kKeywordPaletteIndex;
    // A body colour with its low 24 bits at zero, such as 0xFF000000, gives opaque white keywords.
    if ((keyword.colour & 0x00FFFFFFu) == 0) keyword.colour = 0xFFFFFFFFu;
    // The name is not moved by lines_, so it keeps its place however many lines are drawn.
    MessageTextStyle name = name_ != nullptr ? *name_ : body_;
    name.y = StylePixel(name.y + windowOffset);
    // x and y below come from working, so a shift the hook makes in the copy does not show in
    // them.
    MessageTextStyle copy = working;
    if (body_.drawHook != nullptr) body_.drawHook(working, copy, text);
    String::Instance()->DrawText(text, copy, keyword, brightness_, name);
    const int32_t lines = CountTextLines(text);
    lines_ = static_cast<int16_t>(lines_ + lines);
    if (x != nullptr) *x = static_cast<float>(working.x);
    if (y != nullptr) *y = static_cast<float>(working.y);
    return lines;
}

AbsTextFactory* AbsTextFactory::Instance() { return HeapSingleton<AbsTextFactory>::Get(); }

void AbsTextFactory::DestroyInstance() { HeapSingleton<AbsTextFactory>::Destroy(); }

CAbsText* AbsTextFactory::GetText(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    std::unique_ptr<CAbsText>& text = texts_[static_cast<std::size_t>(slot)];
    if (text == nullptr) {
        const TextSlotStyles& styles = kTextSlots[static_cast<std::size_t>(slot)];
        text = std::make_unique<CAbsText>(*styles.body(), styles.name != nullptr ? styles.name() : nullptr);
    }
    return text.get();
}

}  // namespace MtA
