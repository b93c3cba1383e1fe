/*
 * Turns a dictionary entry's raw data into the texts of a page's description block. A request
 * gives the shared RawData loader the entry and this object's callbacks; Poll steps that loader,
 * and the completions fill the block named by the request and pass its comment to the comment
 * drawer. Request has to come before the picture and voice requests, which reuse its block. Poll
 * must be called until it returns false, because that is where busy is cleared. The entry index is
 * read again at completion, so it must not change while a load runs.
 */
#include "encyclopedia/entries/desc_data.h"

#include "data/heap_singleton.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/pages/page_data.h"

namespace MtA::Ency {

// The third callback also goes to SecondDelegate, so a finished voice runs the same
// SecondCompletion as a finished picture. The callbacks carry this object's address, so the object
// must stay where it was built.
DescData::DescData()
    : first_{this, &DescData::FirstDelegate}, second_{this, &DescData::SecondDelegate}, third_{this, &DescData::SecondDelegate} {}

// The loader is asked last in the condition, so a busy object or an index of -1 never reaches it.
// The block and the name function are stored only after it accepts: a refused request leaves the
// previous block and its ready mark as they were.
bool DescData::Request(DescriptionBlock* block, WorkNameFunction workName) {
    if (busy != 0 || entryIndex == -1 || !Start(entryIndex)) return false;
    if (block != nullptr) block->ready = 0;
    output_ = block;
    workName_ = workName;
    busy = 1;
    return true;
}

bool DescData::RequestPicture() {
    if (busy != 0 || entryIndex == -1 || !SecondRequest()) return false;
    busy = 1;
    return true;
}

bool DescData::RequestExtra() {
    if (busy != 0 || entryIndex == -1 || !ThirdRequest()) return false;
    busy = 1;
    return true;
}

bool DescData::Poll() {
    const bool loading = Loading();
    if (!loading) busy = 0;
    return loading;
}

// Callers clear the texts before this call, since a later clear would wipe the text 0 written
// here.
void DescData::FillCommon(const char* comment, int16_t commentLines) {
    if (output_ == nullptr) return;
    output_->texts[0] = workName_ != nullptr ? workName_(entryIndex) : nullptr;
    output_->comment = comment;
    output_->commentLines = commentLines;
    CommentDrawer::Instance()->SetText(comment);
}

// ---- keywords -----------------------------------------------------------------------------------------------------

DescDataKeyword* DescDataKeyword::Instance() { return HeapSingleton<DescDataKeyword>::Get(); }
void DescDataKeyword::DestroyInstance() { HeapSingleton<DescDataKeyword>::Destroy(); }

bool DescDataKeyword::Start(int32_t index) { return RawData::Instance()->RequestKeyword(index, first_); }

// Keywords pass the loader one callback only, so ready stays 0 for them. The index is narrowed to
// 16 bits and must stay below 32768.
void DescDataKeyword::FirstCompletion() {
    if (output_ == nullptr) return;
    const KeywordEntryText& keyword = RawData::Instance()->keyword;
    output_->texts = {};
    output_->texts[7] = keyword.name;
    FillCommon(keyword.description, 11);
    output_->entryIndex = static_cast<int16_t>(entryIndex);
    output_->ready = 0;
}

// ---- characters ---------------------------------------------------------------------------------------------------

DescDataPilot* DescDataPilot::Instance() { return HeapSingleton<DescDataPilot>::Get(); }
void DescDataPilot::DestroyInstance() { HeapSingleton<DescDataPilot>::Destroy(); }

bool DescDataPilot::Start(int32_t index) { return RawData::Instance()->RequestCharacter(index, first_, second_); }
bool DescDataPilot::SecondRequest() { return RawData::Instance()->NextLook(second_); }
bool DescDataPilot::ThirdRequest() { return RawData::Instance()->PlayNextVoice(third_); }

// Leaves ready as Request set it, 0, until SecondCompletion raises it.
void DescDataPilot::FirstCompletion() {
    if (output_ == nullptr) return;
    const CharacterEntry& entry = RawData::Instance()->character;
    output_->texts = {};
    output_->texts[1] = entry.fullName.c_str();
    output_->texts[5] = entry.nickname.c_str();
    output_->texts[6] = entry.actor.c_str();
    FillCommon(entry.description.c_str(), 4);
    output_->entryIndex = -1;
}

void DescDataPilot::SecondCompletion() {
    if (output_ != nullptr) output_->ready = 1;
}

// ---- works --------------------------------------------------------------------------------------------------------

DescDataProductName* DescDataProductName::Instance() { return HeapSingleton<DescDataProductName>::Get(); }
void DescDataProductName::DestroyInstance() { HeapSingleton<DescDataProductName>::Destroy(); }

bool DescDataProductName::Start(int32_t index) { return RawData::Instance()->RequestWork(index, first_); }

void DescDataProductName::FirstCompletion() {
    if (output_ == nullptr) return;
    output_->texts = {};
    FillCommon(RawData::Instance()->work.description.c_str(), 12);
    output_->entryIndex = -1;
    output_->ready = 0;
}

// ---- robots -------------------------------------------------------------------------------------------------------

DescDataRobot* DescDataRobot::Instance() { return HeapSingleton<DescDataRobot>::Get(); }
void DescDataRobot::DestroyInstance() { HeapSingleton<DescDataRobot>::Destroy(); }

bool DescDataRobot::Start(int32_t index) { return RawData::Instance()->RequestRobot(index, first_, second_); }

// Sets ready to 0, so it has to run before SecondCompletion, which sets it to 1.
void DescDataRobot::FirstCompletion() {
    if (output_ == nullptr) return;
    const RobotEntry& entry = RawData::Instance()->robot;
    output_->texts = {};
    output_->texts[1] = entry.robotName.c_str();
    output_->texts[2] = entry.secondName.c_str();
    output_->texts[3] = entry.height.c_str();
    output_->texts[4] = entry.weight.c_str();
    FillCommon(entry.description.c_str(), 4);
    output_->entryIndex = -1;
    output_->ready = 0;
}

void DescDataRobot::SecondCompletion() {
    if (output_ != nullptr) output_->ready = 1;
}

}  // namespace MtA::Ency
