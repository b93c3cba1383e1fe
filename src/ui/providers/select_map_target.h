// The map target selection windows: a command that needs a target on the map opens task kind 12 to pick a unit or
// kind 13 to pick a squad. The free cursor keeps moving the map cursor underneath; the window follows it, steps
// through the command's candidates on "Next" and "Previous", shows the info window of what the cursor points at and
// runs the command's callbacks on "Ok", "Cancel", "Special1", "Special2" and "Start". A command is a
// MapTargetDefinition: its type says where the candidates come from, its callbacks do the work. The attack
// definition (the weapon selection opens kind 12 with it) ends the targeting either in the battle preparation
// window or, for a map weapon, in the map attack itself.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include <array>
#include <cstdint>

class KZT_UITask;
class KZT_UIT_SelectMapTarget;

inline constexpr int kSelectMapTargetTask = 12;
inline constexpr int kSelectMapTagTask = 13;

// Where the candidates come from (the command types of the target windows).
enum MapTargetType : uint32_t {
    kMapTargetRepair = 0,
    kMapTargetSupply = 1,
    kMapTargetAttack = 2,
    kMapTargetCollect = 3,
    kMapTargetTactics = 4,
    kMapTargetPersuasion = 5,
    kMapTargetSpirit = 8,
    kMapTargetSpiritOthers = 9,
    kMapTargetSearchMember = 10,
    kMapTargetSearchLast = 12,
    kMapTargetParts = 13,
    kMapTargetDCommand = 14,
    kMapTargetDCommandB = 15,
    kMapTargetDCommandC = 16,
    kMapTargetDCommandKind0 = 17,
    kMapTargetDCommandKind3 = 20,
    kMapTargetSortie = 24,
};

// A command callback: (window, the opener's parameter block, cursor x, cursor y, attack-check value); the window's
// update result (0 keep running, 1 end, 2 close all, 3 close back to the focus window).
using MapTargetCallback = int (*)(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y,
                                  int32_t attackCheck);

// One command's record; null callbacks do nothing (null Cancel: the default cancel).
struct MapTargetDefinition {
    uint32_t type = 0;
    const char* windowSkin = nullptr;  // drawn with the window slide while the window runs
    SkinCallbacks windowParts = nullptr;
    const char* keyHelpKey = nullptr;  // a skin, or the option key "__KZKW_OPT1" (target info windows)
    SkinCallbacks keyHelpParts = nullptr;
    const char* frameSkin = nullptr;  // drawn with the info windows
    SkinCallbacks frameParts = nullptr;
    MapTargetCallback onOk = nullptr;
    MapTargetCallback onCancel = nullptr;
    MapTargetCallback onSpecial2 = nullptr;
    MapTargetCallback onSpecial1 = nullptr;
    MapTargetCallback onStart = nullptr;
    void (*openHook)(KZT_UIT_SelectMapTarget* window, uint32_t value) = nullptr;
    uint32_t hookValue = 0;
};

// The parameter block of the attack targeting: the definition first, then what its callbacks read.
struct MapTargetAttackParams {
    const MapTargetDefinition* definition = nullptr;
    int32_t weaponSlot = -1;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

// The attack targeting's definition (type 2, key help "__KZKW_OPT1", Ok: ConfirmAttackTarget).
const MapTargetDefinition& AttackTargetDefinition();
// The attack definition's Ok: nothing while the attack check is set or nothing is selected; a map weapon starts
// its attack (map sequence state 11, result 2); any other weapon opens the battle preparation window over this
// window (result 0).
int ConfirmAttackTarget(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);

// The definition type of a target window (2: choosing a squad to attack); 0 for any other task.
int32_t GetSelectMapTargetMode(const KZT_UITask* window);

// Window states.
enum MapTargetState : int32_t {
    kMapTargetFirstFrame = 0,
    kMapTargetWaitCamera = 1,
    kMapTargetSelecting = 2,
    kMapTargetCommandRunning = 3,
    kMapTargetCommandRunningEnd17 = 4,
    kMapTargetFinished = 5,
    kMapTargetFinishedEnd17 = 6,
};

// Open options.
inline constexpr uint32_t kMapTargetIgnorePreselected = 1;
inline constexpr uint32_t kMapTargetInfoFromFirstFrame = 2;

// Kind 12: picks a unit. Its candidates are units; the selection is a unit's squad and slot.
class KZT_UIT_SelectMapTarget : public KZT_UITask_Wnd {
public:
    KZT_UIT_SelectMapTarget() = default;
    ~KZT_UIT_SelectMapTarget() override = default;

    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;
    // (0, 0) answers 1; (0, 9) shows the preselected unit aboard a carrier when it is the sender's; (0, 30) takes
    // the selection from the link given; (0, 31) also confirms the supply at the cursor cell; (0, 32) on kind 13
    // the parts' target.
    int OnMessage(int message, int operation, void* value) override;
    // Suspending (bits 0 or 1) remembers the cursor cell; resuming shows the range and marks again after a redraw
    // delay of two frames (kind 12 also moves the camera back to the remembered cell).
    void AddStateFlags(uint16_t flags) override;
    void RemoveStateFlags(uint16_t flags) override;

    // The range or area of the command on the map, then the candidates' marks.
    virtual void ShowRange();
    // Mark 0x20 on exactly the candidate squads, selectable marks refreshed.
    virtual void MarkCandidates();
    // Whether a candidate's squad stands on the cursor cell (on the map).
    virtual bool PickAtCursor();
    virtual void SetCandidates(CoordinatorListMng* units, bool owned);
    virtual bool IsCandidate(vela::mt::Coordinator* unit);
    virtual void DrawTargetInfo();
    virtual void SetCandidateSquads(TagListMng* squads, bool owned);
    // The mode bits (map-state word bits 8 and 9) of the candidate on the cursor cell; 0 when none.
    virtual int32_t FindCandidateAtCursor();

    // Start cell and remembered cell := (x, y); the camera moves there.
    void MoveCursorTo(int32_t x, int32_t y, int32_t exact, int32_t stepMode);
    // The units copied into the window's own list, which becomes the candidates.
    void CopyCandidates(CoordinatorListMng* units, bool owned);
    // The window's squad list := the squads of the units.
    void CollectCandidateSquads(CoordinatorListMng* units);
    CoordinatorListMng* GetCandidateUnits() { return candidates; }

    // The candidate at the stored index of the window's candidate list; null for no window or list, or an index
    // out of range.
    static vela::mt::Coordinator* GetSelectedCandidate(const KZT_UITask* task);
    // The squads the window has chosen on the map (never null).
    static TagListMng* GetSelectedTags(KZT_UITask* task);

    // The window's command goes on with the chosen unit, or with its chosen squads (the command's Ok runs on
    // them); false when nothing went on.
    virtual bool ContinueWithUnit(vela::mt::Coordinator* unit);
    virtual bool ContinueWithTags(TagListMng* tags);

    // What is selected: squad and slot (no squad: nothing).
    void Select(rask::mt::TagDun* tag, int32_t slot);
    void SelectUnit(vela::mt::Coordinator* unit);
    vela::mt::Coordinator* SelectedUnit() const;
    bool IsSquadWindow() const { return kind == kSelectMapTagTask; }
    uint32_t Type() const;
    // The default cancel: cue 7, highlights cleared, camera back to the start cell, the parent resumed; 1.
    int DefaultCancel();

    CoordinatorListMng* candidates = nullptr;
    int32_t candidateIndex = -1;  // the candidate iteration's position; -1 off the list
    TagListMng selectedTags;      // the selected squad

    const MapTargetDefinition* definition = nullptr;
    void* parameters = nullptr;
    int32_t state = kMapTargetFirstFrame;
    bool ownsCandidates = false;
    CoordinatorListMng ownUnits;
    TagListMng ownSquads;            // kind 12: the squads of the candidates; kind 13: its own candidate squads
    TagListMng* squadList = nullptr;  // kind 13: the candidate squads (own or borrowed)
    bool ownsSquads = false;
    KZT_TagCoordSet lastCandidate;  // the last selected candidate
    KZT_TagCoordSet selection;
    int16_t startX = 0, startY = 0;
    int16_t rememberedX = -1, rememberedY = -1;
    int16_t savedX = 0, savedY = 0;
    bool cursorMoved = false;
    vela::mt::Coordinator* preselected = nullptr;
    uint32_t openOptions = 0;
    uint32_t disabledActions = 0;  // bit n disables input action n
    int32_t infoSide = 0;
    int32_t redrawDelay = 0;
    SlideState windowSlide;
    SlideState keyHelpSlide;
    SlideState infoSlide;
    std::array<int32_t, 4> forecast{-1, -1, -1, -1};
    rask::mt::TagDun* forecastTarget = nullptr;
    int32_t areaChosen = 0;
    int16_t areaX = 0, areaY = 0;

protected:
    // The candidates as (squad, slot) links, in list order.
    virtual int32_t CandidateCount() const;
    virtual KZT_TagCoordSet CandidateAt(int32_t index) const;
    bool HasCandidates() const;
    // What the window takes when the cursor lands on a cell (a non-candidate included).
    virtual void SelectPlacedAt(int32_t x, int32_t y);
    virtual void FillCandidatesByType();

private:
    int32_t IndexOfLink(const KZT_TagCoordSet& link) const;
    bool IsCandidateLink(const KZT_TagCoordSet& link) const;
    void TakeFirstSelection();
    int StepSelecting();
    int RunInput(int32_t x, int32_t y, int32_t attackCheck);
    int RunCallback(MapTargetCallback callback, int32_t x, int32_t y, int32_t attackCheck);
    // The command's Ok at the map cursor's cell; whether the window went on (a result other than keep running, or
    // its state or state flags changed).
    bool RunOkAtCursor();
    void StepCandidate(bool forward);
    void AfterSelectionChange(const KZT_TagCoordSet& previous);
    void KeepActingUnitShown();
    void UpdateForecast();
    void DrawSkin(const char* key, SkinCallbacks parts, SlideState& slide);
};

// Kind 13: picks a squad; its candidates are squads.
class KZT_UIT_SelectMapTag : public KZT_UIT_SelectMapTarget {
public:
    int OnMessage(int message, int operation, void* value) override;
    void ShowRange() override;
    bool PickAtCursor() override;
    void SetCandidates(CoordinatorListMng* units, bool owned) override;
    bool IsCandidate(vela::mt::Coordinator* unit) override;
    void SetCandidateSquads(TagListMng* squads, bool owned) override;
    int32_t FindCandidateAtCursor() override;
    // Whether the squad is in the candidate squad list.
    bool IsCandidateSquad(const rask::mt::TagDun* tag) const;

protected:
    int32_t CandidateCount() const override;
    KZT_TagCoordSet CandidateAt(int32_t index) const override;
    void SelectPlacedAt(int32_t x, int32_t y) override;
    void FillCandidatesByType() override;
};
