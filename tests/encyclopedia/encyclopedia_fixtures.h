// Small fixtures the encyclopedia's tests share: a clean input state, an English works pack in a data folder, and
// a skin bound from source text with a probe program that notes what the layouts hand it.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/archive_writer.h"
#include "contentkit/skin_source.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "dialogue/windows/talk_window_layouts.h"
#include "data/providers/story_window_layouts.h"
#include "support/data_folder.h"
#include "support/skin_source_fixture.h"

namespace encytest {

// Input enabled, nothing held, triggered, repeated or consulted; the mouse reset.
inline void ClearInput() {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.held = input.triggered = input.repeated = input.consulted = 0;
    GetMouseState().Reset();
}

// English chosen and a works pack of one entry {1, 2, 3} written in the folder.
inline bool WriteEnglishWorksPack(const testsupport::DataFolder& folder, std::string& error) {
    GetSystemProgress().language = 1;
    contentkit::ArchiveWriter writer;
    writer.Add("a", {1, 2, 3});
    return writer.WriteFile(folder.Dir() / "CommonData/MtData/EN/MtZkn_Nm.cpk", error);
}

// The sound effect cues queued since the sound manager's last reset, in batch and slot order.
inline std::vector<int> QueuedSoundCues() {
    std::vector<int> cues;
    for (int b = 0; b < kSeBatchCount; ++b) {
        const SeBatch& batch = GetSoundManager().Batch(b);
        if (batch.state == SeBatch::kFree) continue;
        for (int s = 0; s < kSeBatchSlots; ++s) {
            if (batch.used[s] != 0) cues.push_back(batch.cue[s]);
        }
    }
    return cues;
}

// Binds the skin of a source text as the active skin; false with the parser's message on failure.
inline bool UseSkinSource(std::string_view source, std::string& error) { return testsupport::UseSkinSource(source, error); }

inline void DropSkin() {
    InitSkinManager();
    GetSkinManager()->Unload();
}

// The probe: program 35, whose program part's parameter says what its user data is. Each draw of it is noted with
// its draw position and a copy of the data.
inline constexpr int kProbeProgram = 35;
enum ProbeData : uint16_t {
    kProbeNothing = 0,
    kProbePair = 1,       // two int32
    kProbeQuad = 2,       // four int32
    kProbeWord = 3,       // the user-data word itself
    kProbeList = 10,      // EncyclopediaListDrawData
    kProbeRobot = 11,     // RobotPageDrawData
    kProbeCharacter = 12, // CharacterPageDrawData
    kProbeWindow = 13,    // CommentaryWindowDrawData
    kProbeTalk = 14,      // TalkWindowRecord: first, second, prompt A | prompt B << 8, line index
    kProbeKey = 15,       // the key item of the second user data: type, element offset, code, a
};

struct ProbeDraw {
    uint16_t parameter = 0;
    float x = 0, y = 0;
    const void* data = nullptr;
    std::array<int32_t, 4> values{};
    EncyclopediaListDrawData list;
    RobotPageDrawData robot;
    CharacterPageDrawData character;
    CommentaryWindowDrawData window;
};

inline std::vector<ProbeDraw>& ProbeDraws() {
    static std::vector<ProbeDraw> draws;
    return draws;
}

inline void ProbeProgram(KZT_Skin&, SkinRecord part, DrawParam* param) {
    ProbeDraw draw;
    draw.parameter = skinfmt::Read<uint16_t>(part, 10);
    draw.x = param->x;
    draw.y = param->y;
    draw.data = param->userData;
    const void* data = param->userData;
    if (data != nullptr) {
        switch (draw.parameter) {
        case kProbePair:
            std::copy_n(static_cast<const int32_t*>(data), 2, draw.values.begin());
            break;
        case kProbeQuad: std::copy_n(static_cast<const int32_t*>(data), 4, draw.values.begin()); break;
        case kProbeWord: draw.values[0] = skinprog::UserWord(param); break;
        case kProbeList: draw.list = *static_cast<const EncyclopediaListDrawData*>(data); break;
        case kProbeRobot: draw.robot = *static_cast<const RobotPageDrawData*>(data); break;
        case kProbeCharacter: draw.character = *static_cast<const CharacterPageDrawData*>(data); break;
        case kProbeWindow: draw.window = *static_cast<const CommentaryWindowDrawData*>(data); break;
        case kProbeTalk: {
            const auto& record = *static_cast<const TalkWindowRecord*>(data);
            draw.values = {record.firstValue, record.secondValue, record.promptFlagA | record.promptFlagB << 8,
                           record.lineIndex};
            break;
        }
        default: break;
        }
    }
    if (draw.parameter == kProbeKey && param->userData2 != nullptr) {
        const auto& key = *static_cast<const SkinKeyItem*>(param->userData2);
        draw.values = {key.type, key.elementOffset, key.code, key.a};
    }
    ProbeDraws().push_back(draw);
}

// The probe registered for the scope's lifetime, its notes cleared.
class ProbeScope {
public:
    ProbeScope() : saved_(GetSkinProgram(kProbeProgram)) {
        RegisterSkinProgram(kProbeProgram, &ProbeProgram);
        ProbeDraws().clear();
    }
    ~ProbeScope() {
        RegisterSkinProgram(kProbeProgram, saved_);
        ProbeDraws().clear();
    }
    ProbeScope(const ProbeScope&) = delete;
    ProbeScope& operator=(const ProbeScope&) = delete;

private:
    SkinProgram saved_;
};

// The notes of the probes with a parameter.
inline std::vector<ProbeDraw> ProbesOf(uint16_t parameter) {
    std::vector<ProbeDraw> out;
    for (const ProbeDraw& draw : ProbeDraws()) {
        if (draw.parameter == parameter) out.push_back(draw);
    }
    return out;
}

}  // namespace encytest
