// What the intermission's runs on the demo content share: the campaign road's fixture with the intermission's own
// teardown, presses held for a number of frames, the top menu's cursor moved to an item, the way back to the menu,
// and the first stage cleared as its script clears it, up to the top scene.
#pragma once
#include "app/flow/main_sequence.h"
#include "campaign/campaign_fixture.h"

#include <cstdint>
#include <vector>

namespace campaign {

// The frames one step of a walk may take (a step that never ends fails there).
inline constexpr int64_t kImStepLimit = 3000;
// The frames a music start may keep a screen waiting (each frame pumps the file layer after a 1 ms sleep).
inline constexpr int64_t kImMusicStartLimit = 20000;
// The top menu's items that open its sub-menus.
inline constexpr int32_t kItemFactoryMenu = 3;
inline constexpr int32_t kItemSystemMenu = 11;

class IntermissionFixture : public CampaignFixture {
protected:
    void TearDown() override;

    // Frames until `done`, "Ok" pressed every fourth frame while a map dialogue waits; every main state met is
    // appended to `states` (when given). False after `limit` frames.
    template <typename Done>
    bool RunUntil(Done done, int64_t limit, std::vector<MainSeq>* states = nullptr) {
        if (states != nullptr && states->empty()) states->push_back(GetMainSequence());
        int n = 0;
        return FramesUntil(
            [&] {
                if (states != nullptr && GetMainSequence() != states->back()) states->push_back(GetMainSequence());
                if (done()) return true;
                if (n++ % 4 == 3 && IsMapScriptRunning()) TriggerOk();
                return false;
            },
            limit);
    }
    // The top menu's cursor moved to an item from wherever it stands (a few presses at most); false when it did
    // not get there.
    bool MoveMenuCursorTo(int32_t item);
    // The item chosen from the menu (its cursor moved there, Ok held for `frames` frames); the phase it reached.
    int32_t ChooseTopItem(int32_t item, int frames = 30);
    // Cancel pressed until the top menu and its window take the input again (at most ten times); false when they
    // did not. A screen refuses Cancel while its music's start is pending, and the save and load items while their
    // worker still reads the slots' descriptions (in real time, longer on a busy machine): the press waits for
    // both, as a player presses again.
    bool BackToMenu();
    static bool AtMenu();

    // A new game into the first stage's player phase (its opening dialogue read on).
    void ReachFirstPlayerPhase();
    // The first stage cleared the way its script clears it (3000 credits and 1000 chips won, the factory's first
    // product, part 61 for 800 chips, made available, the map clear, stage 003a next, the plain stage clear), up to
    // the top scene. With `withArmy`, the stage's own clear event runs, which forms the army first (the hero's unit
    // and the carrier with its pilot into squads G_01 and G_02); without, the same clear's lines alone leave the army
    // empty.
    void ClearFirstStageToTopScene(bool withArmy = false);
    // From the top scene's entry: frames until the backdrop is ready and no change is pending, then 60 more (the
    // menu's fade), and the menu takes the input.
    void SettleAtMenu();
    // With the save-and-load session's slot list taking input: "Down" to the second slot, "Ok" on it, "Ok" to the
    // question (a new save or an overwrite), frames until the save is written, "Ok" on its notice; false when a step
    // did not come.
    bool SaveInSecondListedSlot();
    // The soft reset to the title and its opening passed with any input, up to its menu; false when it did not come.
    bool SoftResetToTitleMenu();

private:
    static void TriggerOk();
};

}  // namespace campaign
