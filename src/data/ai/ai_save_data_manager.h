// The AI's access to the per-unit AI data kept in each unit's group record: the think counter, the gate-open and
// engaged bits of the first AI flag word, and the focus group of the unit's last decided attack.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

inline constexpr uint32_t kAiGateOpen = 1u << 0;
inline constexpr uint32_t kAiEngaged = 1u << 4;

class CAiSaveDataManager {
public:
    // Null while none exists.
    static CAiSaveDataManager* Instance();
    static void DestroyInstance();
    virtual ~CAiSaveDataManager() = default;

    // -1 without group record; the counter, one less for an exempt unit whose count is not 0.
    int32_t GetThinkCount(vela::mt::Coordinator* unit) const;
    // counter := n AND 15 (the whole byte); nothing for an exempt unit or one without group record.
    void SetThinkCount(vela::mt::Coordinator* unit, int32_t n) const;
    bool IsGateOpen(vela::mt::Coordinator* unit) const;
    void SetGateOpen(vela::mt::Coordinator* unit) const;
    bool IsEngaged(vela::mt::Coordinator* unit) const;
    void SetEngaged(vela::mt::Coordinator* unit) const;
    // -1 without group record.
    int32_t GetAiFlags1(vela::mt::Coordinator* unit) const;
};

// The singleton, created on first use.
CAiSaveDataManager* GetCAiSaveDataManager();
