/*
 * Keeps a dialogue line in a fixed buffer and draws it through a borrowed text object. Build must
 * come first, and since it leaves the part hidden, SetShown(true) has to follow before Draw does
 * anything. SetText prepares the line once, and Draw reuses it each frame.
 */
#include "dialogue/windows/dialogue_text.h"

#include "data/scenario/sdemo_window_position.h"
#include "dialogue/name_replace.h"

#include <cstring>

namespace MtA {

DialogueText::~DialogueText() {
    AbsTextFactory::DestroyInstance();
    CNameReplace::DestroyInstance();
}

void DialogueText::Build(CAbsText* text, const MessageTextStyle* style) {
    text_ = text;
    SetShown(false);
    line_.fill('\0');
    // The style is written into the text object itself, so any other user of that object sees it
    // too.
    if (text_ != nullptr && style != nullptr) text_->BodyStyle() = *style;
}

void DialogueText::SetText(const char* text) {
    if (text == nullptr) {
        line_[0] = '\0';
        return;
    }
    if (const CNameReplace* names = CNameReplace::Instance(); names != nullptr) {
        names->Apply(line_.data(), line_.size(), text);
        return;
    }
    const std::size_t length = std::strlen(text);
    // The terminator needs a byte: 7,715 bytes fit, 7,716 are refused whole.
    if (length >= line_.size()) return;
    std::memcpy(line_.data(), text, length + 1);
}

bool DialogueText::Draw(const MessageCommandView& view, int32_t side) {
    if (!IsShown() || text_ == nullptr) return false;
    if (!view.Has(MessageCommandView::kNoDraw)) {
        rask::mt::SDemoWindowPositionInfo* position = rask::mt::SDemoWindowPositionInfo::Instance();
        position->MarkDrawing();
        if (side == kSecondWindowSide) {
            position->BeginSecondWindow();
            text_->Draw(line_.data());
            position->EndSecondWindow();
        } else {
            text_->Draw(line_.data());
        }
    }
    // Runs for an undrawn frame too, so the line counter starts afresh at the next draw.
    text_->ResetLines();
    return true;
}

CAbsText* DialogueText::MarkText(int16_t brightness) {
    if (text_ != nullptr) text_->SetBrightness(brightness);
    return text_;
}

CAbsText* DialogueText::MarkTextDimmed() { return MarkText(CAbsText::kBrightnessDimmed); }

CAbsText* DialogueText::MarkTextNormal() { return MarkText(CAbsText::kBrightnessNormal); }

}  // namespace MtA
