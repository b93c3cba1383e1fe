/*
 * Runs a page frame by frame: Step advances the fade and the pending description, turns input into
 * at most one action, passes it to the data, the bindings and both drawers, and then draws the
 * drawers that are not hidden. openCount and closing together decide how long the page lives.
 * Opening the index, opening an entry, going back and closing count 1, 2, 1, 0, and closing then
 * holds the page until EndClose runs.
 */
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/entries/raw_data.h"

#include "dialogue/sound/message_sound.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_drawers.h"
#include "encyclopedia/pages/page_fading.h"

namespace MtA::Ency {

namespace {

constexpr int32_t kOpenSound = 18;
constexpr int32_t kBackSound = 7;
constexpr int32_t kRuntimeCharacterPage = 6;
// An action number; kBackSound has the same value only as a sound number.
constexpr int32_t kOpenFromOtherPage = 7;

bool OpensEntry(int32_t action) {
    return action == kPageOpenEntry || action == kOpenFromOtherPage || action == kPageRuntimeStart;
}

}  // namespace

int32_t UserIF::Poll() const {
    if (bindings_ == nullptr) return 0;
    // The list ends at its first null entry, and a binding without a predicate is passed over.
    for (int32_t i = 0; i < kMostBindings && bindings_[i] != nullptr; ++i) {
        const InputBinding& binding = *bindings_[i];
        if (binding.predicate != nullptr && binding.predicate()) return binding.action;
    }
    return 0;
}

void UserIF::OnAction(int32_t action) {
    if (OpensEntry(action)) {
        bindings_ = GetEntryBindingsFromIndex(kind_);
        PlaySeIfEnabled(kOpenSound);
    } else if (action == kPageBack) {
        bindings_ = GetIndexBindings(kind_);
        PlaySeIfEnabled(kBackSound);
    } else if (action == kPageClose || action == kPageRuntimeLeave) {
        // With the empty list Poll returns 0, so no second close can come in while the screen
        // fades.
        bindings_ = GetNoBindings();
        PlaySeIfEnabled(kBackSound);
    }
}

void UserIF::ResetBindings() { bindings_ = GetIndexBindings(kind_); }

Object::Object(std::unique_ptr<Data> data, std::unique_ptr<UserIF> userIF, std::unique_ptr<Drawer> indexDrawer,
               std::unique_ptr<Drawer> descDrawer)
    : data_(std::move(data)),
      userIF_(std::move(userIF)),
      indexDrawer_(std::move(indexDrawer)),
      descDrawer_(std::move(descDrawer)) {}

// Defined here because the unique_ptr members need the complete Data and Drawer types to destroy
// them.
Object::~Object() = default;

bool Object::OpenDescription(int32_t entryId) {
    if (descDrawer_ != nullptr) descDrawer_->hidden = 0;
    ++openCount;
    closing = 0;
    return data_ != nullptr && data_->ShowDescription(entryId);
}

// Fading holds the raw page pointer until it has made this call, so the page must live that long.
void Object::ResetBindingsOf(void* object) {
    auto* page = static_cast<Object*>(object);
    if (page->userIF_ != nullptr) page->userIF_->ResetBindings();
}

void Object::EndClose(void* object) {
    auto* page = static_cast<Object*>(object);
    // Hidden between the two fades, so the index is gone before the picture comes back.
    if (page->indexDrawer_ != nullptr) page->indexDrawer_->hidden = 1;
    page->closing = 0;
}

bool Object::OpenIndex(int32_t pageKind) {
    ++openCount;
    closing = 0;
    if (data_ == nullptr || !data_->ResetDescription()) return false;
    if (pageKind == kRuntimeCharacterPage) {
        ResetBindingsOf(this);
    } else {
        Fading::Instance()->StartSwitch(this, &Object::ResetBindingsOf);
    }
    return true;
}

bool Object::Step() {
    if (closing == 0 && openCount <= 0) return false;
    Fading::Instance()->Step();
    if (data_ != nullptr) data_->PollDescription();
    // Input waits while a description is pending, but the drawing below goes on.
    if (data_ == nullptr || data_->descriptionPending == 0) {
        int32_t action = userIF_ != nullptr ? userIF_->Poll() : 0;
        if (action != 0) {
            if (action == kPageRuntimeLeave) {
                StopVoiceIfPlaying(kVoiceChannel);
                // Takes off the index and the entry layer together: 2 becomes 0, and with closing
                // at 0 this Step returns false.
                openCount = static_cast<int16_t>(openCount - 2);
            } else if (action == kPageClose) {
                --openCount;
                Fading::Instance()->StartClose(this, &Object::EndClose);
                closing = 1;
            } else if (action == kPageBack) {
                StopVoiceIfPlaying(kVoiceChannel);
                --openCount;
            } else if (OpensEntry(action)) {
                ++openCount;
            }
            const bool accepted = data_ != nullptr && data_->DispatchAction(action);
            // A click counts as a new layer only if the data accepted it; the changed action then
            // makes the bindings and drawers treat it as an opened entry.
            if (action == kPageClick && accepted) {
                ++openCount;
                action = kPageOpenEntry;
            }
            if (userIF_ != nullptr) userIF_->OnAction(action);
            if (indexDrawer_ != nullptr) indexDrawer_->OnAction(action);
            if (descDrawer_ != nullptr) descDrawer_->OnAction(action);
        }
    }
    if (data_ != nullptr) {
        if (indexDrawer_ != nullptr && indexDrawer_->hidden == 0) indexDrawer_->DrawIndex(*data_);
        if (descDrawer_ != nullptr && descDrawer_->hidden == 0) descDrawer_->DrawDescription(data_->block);
    }
    return closing == 1 || openCount > 0;
}

}  // namespace MtA::Ency
