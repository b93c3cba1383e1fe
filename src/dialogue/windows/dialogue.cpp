/*
 * Joins one message window with its text parts and passes calls on to them, allowing for each
 * being null. Present drives a frame: the window is updated first, and the first part's text
 * follows only when no slide is running. IsAnimating and IsBusy divide a shown window's time the
 * same way, so they are never both true.
 */
#include "dialogue/windows/dialogue.h"

namespace MtA {

Dialogue::Dialogue(DialogueWindow* window, DialogueText* first, DialogueText* second)
    : window_(window), first_(first), second_(second) {}

CAbsText* Dialogue::MarkTextDimmed() { return first_ != nullptr ? first_->MarkTextDimmed() : nullptr; }

CAbsText* Dialogue::MarkTextNormal() { return first_ != nullptr ? first_->MarkTextNormal() : nullptr; }

void Dialogue::SetText(const char* text) {
    if (first_ != nullptr) first_->SetText(text);
    if (second_ != nullptr) second_->SetText(text);
}

void Dialogue::Show() {
    if (window_ != nullptr) window_->SetShown(true);
    if (first_ != nullptr) first_->SetShown(true);
    if (second_ != nullptr) second_->SetShown(true);
}

void Dialogue::Hide() {
    if (window_ != nullptr) window_->SetShown(false);
    if (first_ != nullptr) first_->SetShown(false);
    if (second_ != nullptr) second_->SetShown(false);
}

bool Dialogue::Open(int32_t variant) { return window_ != nullptr && window_->Open(variant); }

bool Dialogue::IsAnimating() const { return window_ != nullptr && window_->IsShown() && window_->IsAnimating(); }

bool Dialogue::IsBusy() const {
    // Only the text object is tested, not the line, so an empty line still counts as busy.
    return window_ != nullptr && window_->IsShown() && !window_->IsAnimating() && first_ != nullptr &&
           first_->IsShown() && first_->Text() != nullptr;
}

bool Dialogue::Present(const MessageCommandView& view, bool present, int32_t side) {
    if (!present || window_ == nullptr) return false;
    // Updated before the animation test, so a slide that ends in this call lets the text appear in
    // the same frame.
    const bool shown = window_->Update(view);
    if (window_->IsAnimating()) return false;
    // The text part is drawn before the window's answer is returned, so it draws even when that
    // answer is false.
    if (first_ == nullptr || !first_->Draw(view, side)) return false;
    return shown;
}

bool Dialogue::RunHook2(const MessageCommandView& view) { return window_ != nullptr && window_->RunHook2(view); }

bool Dialogue::RunHook3(const MessageCommandView& view) { return window_ != nullptr && window_->RunHook3(view); }

}  // namespace MtA
