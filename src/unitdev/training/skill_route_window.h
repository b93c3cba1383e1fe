// The skill-route window: the 38 skill programs as a route of three pages (0 the skill tree, a grid of 8 rows and 5
// columns; 1 the parameter programs; 2 the special programs) behind a top page that chooses among them. Ok on a
// shown program opens the skill-program develop dialog over the window and blocks the input until it ends; Special1
// reports the program to the intermission. There is at most one window, made on first use.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "map/windows/intermission_panes.h"
#include "ui/core/paged_list_cursor.h"
#include "ui/ui_task.h"
#include "app/progress/skill_programs.h"

inline constexpr int32_t kSkillRouteResultSpecial1 = 25;
inline constexpr int32_t kSkillRouteResultSpecial2 = 26;
inline constexpr int32_t kSkillTreeRows = 8;
inline constexpr int32_t kSkillTreeColumns = 5;
inline constexpr int32_t kSkillRoutePages = 3;

// One cell of the skill tree: kind 38 is an empty cell; a hidden cell is never reached or pointed at.
struct SkillTreeCell {
    int8_t kind;
    uint8_t hidden;
};

class KZT_SkillRouteWindowMng : public KZT_UITask_Wnd {
public:
    // Top page, page 0, cursors 0, the list cursors set, no develop countdown.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 1 when the window finished (Cancel on the top page), else 0.
    int Update(int unused) override;
    void Close(int) override {}

    // What the route panes read (the panes' value): route, top flag, the program under the cursor.
    SkillRouteView view;
    int32_t page = 0;
    uint8_t top = 1;
    std::array<int32_t, kSkillRoutePages> cursor{};
    PagedListCursor parameterList{};
    PagedListCursor specialList{};
    int32_t resultCode = -1;
    int32_t developCountdown = 0;
    int32_t outProgram = kSkillProgramNoKind;
    SkillProgramInfo programInfo{};

private:
    int TopHandler();
    void PageHandler();
    void PointerOnPrograms();
    void DevelopProgramUnderCursor();
    // The program under the cursor of a page (page 0 through the grid).
    int32_t ProgramUnderCursor() const;
    void Draw();
};

// The kinds of a page in display order, without the closing 38.
std::span<const int32_t> GetSkillRoutePageKinds(int32_t page);
const SkillTreeCell& GetSkillTreeCell(int32_t row, int32_t column);
// A grid move from cell (row x 5 + column): 0 Up, 1 Down, 2 Left, 3 Right. The new cell, the old one when none.
int32_t MoveSkillTreeCursor(int32_t cell, int32_t direction);
// Shown: a kind 0..37 listed from the start or available.
bool IsSkillRouteProgramShown(int32_t kind);

// The window, made (and entered in the allocation registry) and opened on first use; null when it cannot be made.
KZT_SkillRouteWindowMng* GetSkillRouteWindow();
KZT_SkillRouteWindowMng* GetSkillRouteWindowForward();
// One Update: -2 when the window finished or does not exist; 0 after Special1; else -1. `program` gets the program
// under the cursor (on the top page: 0 with page 1 current, else 18).
int32_t StepSkillRouteWindow(int32_t& program);
// Close, delete and unregister; nothing without a window.
void CloseSkillRouteWindow();
