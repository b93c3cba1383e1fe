// The encyclopedia's two executors: the control of the message window's links and the character-name links.
#pragma once
#include <cstdint>

#include "encyclopedia/base_encyclopedic_exe.h"

class ControlEncyclopedicExe {
public:
    // Created on first use.
    static ControlEncyclopedicExe* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~ControlEncyclopedicExe() = default;

    // Set and cleared by the message layer's broadcasts (events 1 to 4 and 11).
    uint8_t firstByte = 0;
    uint8_t secondByte = 0;
    uint8_t requested = 0;
};

// The character names of the message on screen as links to the character dictionary: with one name the key opens
// it at once, with several it enters a selection; a click opens the clicked name. Its step table has five used rows.
class PilotEncyclopedicExe final : public rask::mt::BaseEncyclopedicExe {
public:
    // Created on first use.
    static PilotEncyclopedicExe* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();

    bool IsBusy() override { return row_ != 0; }
    bool IsPreviewing() override { return false; }
    bool PollPageShown() override { return IsPageShown(); }
    bool IsCharacterExecutor() override { return true; }
    // The name's vertical screen position.
    bool GetLinkSortKey(int32_t index, float& key) override;
    int32_t GetLinkCount() override;
    bool DrawLinkHighlight(int32_t index, void* message) override;
    bool GetLinkRect(int32_t index, void* message, float& left, float& top, float& right, float& bottom) override;
    int Run(void* message) override;
    void OnReset() override;

    // The broadcasts: the page ended (11); the page stepped to the next (12) or previous (13) entry, which the
    // selection follows, wrapping.
    static void OnEvent11();
    static void OnEvent12();
    static void OnEvent13();

    int32_t Row() const { return row_; }
    uint8_t stepResult = 0;
    uint8_t closeRequested = 0;

    // A row of the step table: an action, two conditions and their next rows.
    struct StepRow {
        void (*action)(PilotEncyclopedicExe&) = nullptr;
        bool (*first)(PilotEncyclopedicExe&) = nullptr;
        bool (*second)(PilotEncyclopedicExe&) = nullptr;
        int32_t firstNext = -1;
        int32_t secondNext = -1;
    };

private:
    PilotEncyclopedicExe() = default;
    // Moves the selection by delta, wrapping within the linked names.
    void MoveSelection(int32_t delta);
    friend struct PilotSteps;
    int32_t row_ = 0;
};
