#include "data/windows/pilot_display.h"

#include "app/flow/game_language.h"
#include "rules/tables/ability_texts.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

std::string SceneText(const char* key) {
    std::array<char, kAbilityTextSize> text{};
    GetSceneText(key, text);
    text.back() = '\0';
    return text.data();
}

bool IsNamePart(const char* part) { return part != nullptr && part[0] != '\0' && std::strcmp(part, "-") != 0; }

const PilotData* DisplayPilotData(const PilotObject* pilot) { return pilot != nullptr ? pilot->data : nullptr; }

// A field of the pilot's runtime record, or 0.
template <class Read>
int32_t PilotValueOrZero(const PilotObject* pilot, Read read) {
    const PilotData* data = DisplayPilotData(pilot);
    return data != nullptr ? static_cast<int32_t>(read(*data)) : 0;
}

}  // namespace

void ComposeNameParts(int32_t flag, const char* a, const char* b, std::string& out) {
    const int language = GetLanguageIndex();
    const bool bullet = language == 0 || language == 3 || language == 4;
    const char* first = flag == 1 ? a : b;
    const char* second = flag == 1 ? b : a;
    std::string separator;
    if (!bullet) separator = SceneText("Com_Blank");
    else if (flag != 1) separator = SceneText("Com_NameBullet");
    if (IsNamePart(first)) {
        out = first;
        if (IsNamePart(second)) out.append(separator).append(second);
    } else if (IsNamePart(second)) {
        out = second;
    } else {
        out = SceneText("Com_Blank");
    }
}

void ComposeNameToBuffer(int32_t flag, const char* a, const char* b, char* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) return;
    std::string text;
    ComposeNameParts(flag, a, b, text);
    const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void ComposePilotDisplayName(const PilotObject* pilot, std::string& out) {
    const PilotData* data = DisplayPilotData(pilot);
    if (data == nullptr || pilot->definition == nullptr || data->nameRecord == nullptr) {
        ComposeNameParts(0, nullptr, nullptr, out);
        return;
    }
    const PilotNameRecord& name = *data->nameRecord;
    int32_t flag = name.nameOrderFlag;
    if (GetLanguageIndex() == 1 && (pilot->definition->flags & kPilotNameEditable) == 0) flag = 0;
    ComposeNameParts(flag, name.texts[1], name.texts[2], out);
}

int32_t GetPilotMaxSpOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.maxSp; }); }
int32_t GetPilotExpOrZero(const PilotObject* pilot) {
    return PilotValueOrZero(pilot, [](const PilotData& d) { return d.experience; });
}
int32_t GetPilotLevelOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.level; }); }
int32_t GetPilotSpOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.sp; }); }
int32_t GetPilotWillOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.will; }); }
int32_t GetPilotExpToNextOrZero(const PilotObject* pilot) {
    return PilotValueOrZero(pilot, [](const PilotData& d) { return d.level >= 99 ? 0 : 500 - d.experience % 500; });
}
bool IsPilotWillAtLeast(const PilotObject* pilot, int32_t value) { return GetPilotWillOrZero(pilot) >= value; }

int32_t GetHeroRankBonus(const PilotObject* pilot) {
    const PilotData* data = DisplayPilotData(pilot);
    if (data == nullptr || data->killRank == 0 || pilot->definition == nullptr) return 0;
    const auto family = static_cast<uint32_t>(pilot->definition->pilotId) >> 16;
    return family == 0x99D0 || family == 0x9B10 ? 50 : 0;
}
