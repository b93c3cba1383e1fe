// The encyclopedia's two executors: the control of the message window's links and the character-name links.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "dialogue/keywords/base_encyclopedic_exe.h"

template <class T>
class HeapSingleton;

// The link navigator of the message window and of the back log. It drives the character-name executor and the
// message layer's current keyword executor: a click or the "Backlog" action opens a link at once, or (with both kinds
// of link present) the action enters a selection over one ordered list of links, walked with next and previous, in
// which the selected link's executor runs until its page closes. A table of 27 rows (eight used), each an action and
// up to seven (condition, next row) pairs; a step runs the current row's action, then the first condition that holds
// names the next row. Executor families are told by exact dynamic type, never by derivation: the character family is
// the character executor's type, the keyword family the types of the two keyword executors.
class ControlEncyclopedicExe {
public:
    using Exe = rask::mt::BaseEncyclopedicExe;
    static constexpr int32_t kRowCount = 27;
    static constexpr int32_t kConditionCount = 7;
    static constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);
    // How the selected link opens.
    static constexpr int32_t kOpenCharacterOne = 1;
    static constexpr int32_t kOpenCharacterSeveral = 2;
    static constexpr int32_t kOpenKeywordOne = 3;
    static constexpr int32_t kOpenKeywordSeveral = 4;
    static constexpr int32_t kOpenNone = 5;

    // Created on first use, idle (row 0), with no link and open mode none.
    static ControlEncyclopedicExe* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~ControlEncyclopedicExe() = default;

    // Drops the link list and returns to the idle row when the control exists; creates nothing.
    static void DropLinksIfAny();

    // Other executors in place of the message layer's keyword executors of the message window and of the back log
    // (none: the message layer's singleton, read at each use); the message window's becomes the current one.
    void SetKeywordExecutors(Exe* message, Exe* backLog);
    // Another executor in place of the character-name executor (none: the character-name executor again).
    void SetCharacterExecutor(Exe* character) { record_.characterExecutor = character; }

    // One step; true while the control is away from its idle row afterwards.
    bool Step(void* message);
    bool IsBusy() const { return record_.currentRow != 0; }
    bool IsDisabled() const { return enabled == 0; }
    // The back log's or the message window's keyword executor becomes current; the selection position and the
    // stored message are dropped.
    void UseBackLogExecutor();
    void UseMessageExecutor();
    // Reset of the message window's keyword executor, then of the back log's.
    void ResetKeywordExecutors();
    // The cursor node's executor while that node is in the link list; else none.
    Exe* GetCursorExecutor() const;
    // The first back-log keyword executor of the link list.
    Exe* FindBackLogExecutor() const;
    Exe* CharacterExecutor() const;
    // The current keyword executor: the back log's or the message window's.
    Exe* KeywordExecutor() const;

    // The operations of the rows. Nodes are positions in the link list; kNoNode is the list end.
    // i wrapped over the total link count of both executors: past the end to 0, below 0 to the last.
    int32_t WrapLinkIndex(int32_t i) const;
    std::size_t GetNodeAt(int32_t i) const;
    // The node's place among the nodes of its family (from 0); -1 for none.
    int32_t GetOrdinalInExecutor(std::size_t node) const;
    // The list position of the executor's selected own node; kNoNode for none.
    std::size_t FindListPositionOfSelection(Exe* executor) const;
    void HighlightCurrentLink(void* message);
    // Highlights every link of either executor under the mouse pointer.
    void HoverHighlight(void* message);
    bool BuildLinkList(void* message, bool characterOnly, bool keywordOnly);
    // The links with a sort key, keyword links before character links, appended in ascending key order.
    bool GatherSortedLinks(bool characterOnly, bool keywordOnly);
    void ResetControl();
    // The distinct executors of the link list, each once.
    bool CollectExecutors(std::vector<Exe*>& out) const;
    // Every executor of the list runs one step with drawing and/or highlight suppressed; false without a message.
    bool DryRunExecutors(bool noDraw, bool noHighlight);
    static bool RunExecutorQuietly(Exe* executor, void* message, bool noDraw, bool noHighlight);
    bool EnterLinkRun();
    bool SyncIndexFromExecutor();
    bool ReturnFromPage();
    bool IsCharacterRunOver() const;
    bool IsKeywordRunOver() const;

    // The broadcasts: link handling on (1) and off (2), input open (3) and closed (4), the page ended (11).
    static void OnEnable() { Instance()->enabled = 1; }
    static void OnDisable() { Instance()->enabled = 0; }
    static void OnInputOpen() { Instance()->inputOpen = 1; }
    static void OnInputClosed() { Instance()->inputOpen = 0; }
    static void OnPageEnded() { Instance()->pageEnded = 1; }

    int32_t Row() const { return record_.currentRow; }
    uint64_t LinkIndex() const { return record_.linkIndex; }
    int32_t OpenMode() const { return record_.openMode; }
    std::span<Exe* const> LinkList() const { return record_.linkList; }
    std::size_t Cursor() const { return record_.cursor; }

    uint8_t enabled = 0;
    uint8_t inputOpen = 0;
    uint8_t pageEnded = 0;

    struct ControlStepRow {
        void (*action)(ControlEncyclopedicExe&) = nullptr;
        struct Branch {
            bool (*condition)(ControlEncyclopedicExe&) = nullptr;
            int32_t next = -1;
        };
        std::array<Branch, kConditionCount> branches{};
    };

private:
    friend class HeapSingleton<ControlEncyclopedicExe>;
    ControlEncyclopedicExe();
    friend struct ControlSteps;

    enum class Family : uint8_t { kNone, kCharacter, kKeyword };
    Family FamilyOf(const Exe* executor) const;
    bool IsBackLogExecutor(const Exe* executor) const;
    Exe* MessageKeywordExecutor() const;
    Exe* BackLogKeywordExecutor() const;
    int32_t TotalLinks() const;
    // The first link of the executor under the pointer (-1 for none); with drawAll every link under it is
    // highlighted instead.
    int32_t HitTest(Exe& executor, void* message, bool drawAll);
    bool OpenDirectly(bool character);
    bool Navigate();
    void RunCursorExecutor();
    void IdleBroadcast(void* message) const;

    // Which of the message layer's keyword executors is current.
    enum class KeywordSide : uint8_t { kMessage, kBackLog };
    // The control's record. characterExecutor is another executor in place of the character-name executor (none:
    // that one, read at each use); keywordExecutor names the current keyword executor, read at each use;
    // currentRow is the index of the row the next step runs.
    struct ControlRecord {
        Exe* characterExecutor = nullptr;
        KeywordSide keywordExecutor = KeywordSide::kMessage;
        uint64_t linkIndex = 0;
        void* message = nullptr;
        int32_t currentRow = 0;
        std::vector<Exe*> linkList;
        std::size_t cursor = kNoNode;
        int32_t openMode = kOpenNone;
    };
    ControlRecord record_;
    Exe* messageKeyword_ = nullptr;
    Exe* backLogKeyword_ = nullptr;
    std::vector<std::pair<float, Exe*>> sortScratch_;
    std::vector<Exe*> collectScratch_;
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
    struct PilotExecRow {
        void (*action)(PilotEncyclopedicExe&) = nullptr;
        bool (*first)(PilotEncyclopedicExe&) = nullptr;
        bool (*second)(PilotEncyclopedicExe&) = nullptr;
        int32_t firstNext = -1;
        int32_t secondNext = -1;
    };

private:
    friend class HeapSingleton<PilotEncyclopedicExe>;
    PilotEncyclopedicExe() = default;
    // Moves the selection by delta, wrapping within the linked names.
    void MoveSelection(int32_t delta);
    friend struct PilotSteps;
    int32_t row_ = 0;
};
