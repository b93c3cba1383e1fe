// The entry points: the table of the eleven modes, searched in order, that maps a caller's (kind, type) to a page
// kind and the way it is opened; the works title's glyph override in English; the event-18 subscription held while
// the screen is open; and the release of everything at the close.
#include "encyclopedia/screen/encyclopedia_screen.h"

#include <array>
#include <cstdint>

#include "app/progress/game_progress.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/providers/broadcaster.h"
#include "dialogue/text/message_text_style.h"
#include "draw2d/text/glyph_atlas.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "data/providers/indices_list.h"

namespace {

using MtA::Ency::Director;

constexpr int kEnglish = 1;
// In English the works page draws the full-width opening parenthesis with the third atlas's glyph of '('.
constexpr int32_t kWorksTitleAtlas = 2;
constexpr uint32_t kFullWidthParenthesis = 0xFF08;
constexpr uint32_t kParenthesisGlyph = 40;
constexpr int kEmptyHandlerEvent = 18;
constexpr int kScreenEndedEvent = 11;

int g_openKind = 0;

// The current language of the system progress record.
bool IsEnglish() { return GetSystemProgress().language == kEnglish; }

bool OpenModeIndex(int32_t pageKind, int32_t) { return Director::Instance()->OpenIndexPage(pageKind); }

bool OpenModeWithArgument(int32_t pageKind, int32_t argument) {
    return Director::Instance()->OpenPageWithArgument(pageKind, argument);
}

bool OpenModeRuntimeIndex(int32_t pageKind, int32_t argument) {
    if (!MtA::Ency::IndicesListOfRuntimeMake::Instance()->Rebuild()) return false;
    return OpenModeIndex(pageKind, argument);
}

struct EncyclopediaModeEntry {
    int kind;
    int type;
    int32_t pageKind;
    bool (*open)(int32_t pageKind, int32_t argument);
};

constexpr std::array<EncyclopediaModeEntry, 11> kModes = {{
    {1, 1, 0, OpenModeIndex},
    {1, 2, 1, OpenModeIndex},
    {1, 3, 2, OpenModeIndex},
    {3, 1, 0, OpenModeIndex},
    {3, 2, 1, OpenModeIndex},
    {3, 3, 2, OpenModeIndex},
    {2, 1, 3, OpenModeWithArgument},
    {2, 2, 4, OpenModeWithArgument},
    {2, 3, 5, OpenModeWithArgument},
    {4, 1, 6, OpenModeRuntimeIndex},
    {1, 4, 7, OpenModeIndex},
}};

}  // namespace

bool StartEncyclopedia(int kind, int type, int argument) {
    if (type == 4 && IsEnglish()) {
        GetFontManager().atlases[kWorksTitleAtlas].SetRemap(kFullWidthParenthesis, kParenthesisGlyph);
    }
    if (kind == 2 && argument == -1) return false;
    if (kind == 4 && type != 1) return false;
    rask::mt::BroadCaster::Instance()->Subscribe(kEmptyHandlerEvent, EncyclopediaEmptyHandler);
    g_openKind = 0;
    InitTextStyles();
    for (const EncyclopediaModeEntry& mode : kModes) {
        if (mode.kind != kind || mode.type != type) continue;
        const bool opened = mode.open(mode.pageKind, argument);
        if (opened) g_openKind = kind;
        return opened;
    }
    return false;
}

bool StepEncyclopedia() {
    if (Director::Instance()->Step()) return false;
    rask::mt::BroadCaster::Instance()->Broadcast(kScreenEndedEvent);
    return true;
}

void CloseEncyclopedia() {
    if (IsEnglish()) GetFontManager().atlases[kWorksTitleAtlas].EraseRemap(kFullWidthParenthesis);
    Director::Instance()->Clear();
    MtA::Ency::ReleaseEncyclopediaSingletons();
    if (g_openKind == 1 || g_openKind == 3) vela::mt::KeywordDataBuilder::DestroyInstance();
    rask::mt::BroadCaster::Instance()->Unsubscribe(kEmptyHandlerEvent, EncyclopediaEmptyHandler);
}

void AbortEncyclopedia() {
    Director::Instance()->Clear();
    MtA::Ency::ReleaseEncyclopediaSingletons();
    g_openKind = 0;
}

int GetEncyclopediaOpenKind() { return g_openKind; }
