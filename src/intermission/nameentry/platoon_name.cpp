// The platoon-name entry that event scripts and settings windows open: the text input over the stored platoon name.
#include "intermission/nameentry/protagonist_entry.h"

#include "app/progress/game_progress.h"
#include "intermission/nameentry/entry_screens.h"
#include "intermission/nameentry/text_input.h"
#include "script/presentation_scenes.h"

#include <cstring>
#include <memory>

namespace NameEntry {
namespace {

constexpr const char* kPlatoonTitleKey = "\xE9\x83\xA8\xE9\x9A\x8A\xE5\x90\x8D";

std::unique_ptr<PlatoonName> g_platoon;

}  // namespace

using namespace screens;

void screens::ReleasePlatoonName() { ReplaceRegistered(g_platoon, {}); }

// ---- Platoon name ----

PlatoonName::PlatoonName() {
    pelk::tools::SceneC<PlatoonName> entry;
    entry.key = 1;
    entry.owner = this;
    entry.callbackA = &PlatoonName::DoNothing;
    entry.callbackB = &PlatoonName::ReturnOne;
    scenes.AddScene(entry, true);
    const char* stored = GetGameProgress().affiliationName;
    std::size_t size = strnlen(stored, sizeof(GameProgress::affiliationName));
    startText.assign(stored, size);
    initialText = startText;
}

int32_t PlatoonName::DoNothing() { return 0; }
int32_t PlatoonName::ReturnOne() { return 1; }

void OpenPlatoonName() {
    ReplaceRegistered(g_platoon, std::make_unique<PlatoonName>());
    g_platoon->OpenTextInput(DictionaryLine(kPlatoonTitleKey), g_platoon->startText.c_str(),
                             g_platoon->initialText.c_str(), kFieldPlatoonName);
}

int32_t PollPlatoonName() { return g_platoon != nullptr ? g_platoon->PollTextInput() : kInputClosed; }

int32_t FinishPlatoonName() {
    if (g_platoon == nullptr) {
        return kInputClosed;
    }
    CopyField(GetGameProgress().affiliationName, std::string(g_platoon->input.text.data()));
    const int32_t result = g_platoon->resultCode;
    ReplaceRegistered(g_platoon, {});
    return result;
}
}  // namespace NameEntry

// The event scripts' platoon set-up: the same entry, its end reported as 2 whichever way it ended (the name kept,
// cancelled or refused); taking the name gives -1 after a refusal.
void OpenPlatoonNameEntry() { NameEntry::OpenPlatoonName(); }

int32_t PollPlatoonNameEntry() {
    const int32_t state = NameEntry::PollPlatoonName();
    using namespace NameEntry;
    return state == kInputOpening || state == kInputOpen ? kInputOpen : kInputConfirmed;
}

int32_t TakePlatoonName() { return NameEntry::FinishPlatoonName(); }
