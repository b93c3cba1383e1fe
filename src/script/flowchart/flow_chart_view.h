// The scenario flow chart's view of the node table: which nodes have been played, where each is shown, the lines
// between them on a cell grid, and the chart object that moves a cursor over the played nodes, scrolls, and opens a
// node's synopsis (with the start prompt of a playable special scenario). All positions are pixels of the 1920x1080
// virtual screen.
#pragma once
#include <array>
#include <cstdint>

#include "script/flowchart/flow_chart_nodes.h"

// Node width and height of a column and a row; the cursor band.
inline constexpr float kFlowColumnWidth = 96.0f;
inline constexpr float kFlowRowHeight = 128.0f;
inline constexpr float kFlowBandMinX = 32.0f;
inline constexpr float kFlowBandMaxX = 1824.0f;
inline constexpr float kFlowBandMinY = 0.0f;
inline constexpr float kFlowBandMaxY = 984.0f;
inline constexpr float kFlowScrollStartX = -96.0f;
inline constexpr float kFlowScrollStartY = -448.0f;
// The game flags of the seven special nodes, and the route flag that picks the first node.
inline constexpr int kFlowSpecialFlagFirst = 59;
inline constexpr int kFlowSpecialFlagLast = 65;
inline constexpr int kFlowRouteFlag = 67;

using FlowNodeFilter = bool (*)(int node);

// Every node counts as reached when set (the page's show-all byte; 0 in the game).
inline constexpr bool kFlowShowAll = false;
// Reached: the scenario record is valid and its cleared bit is set; for a record whose order value is not a multiple
// of ten, every part of its group of ten must be cleared.
bool IsNodeReached(int node);
// Reached, or its unlock flag is set.
bool IsNodeOpen(int node);
bool IsNodeClosed(int node);
// The node has an unlock flag that is not set.
bool IsNodeFlagLocked(int node);
bool IsNodeFlagUnlocked(int node);
// The column plus the number of earlier nodes with a set unlock flag at the same or a smaller column.
int GetNodeColumn(int node);
// The table's first node when the route flag is set, else the opening node ("002a") of the second route.
int GetFirstFlowNode();
// The flags 59 to 65 from the cleared bits of their special nodes (each flag set when a node carrying it is cleared).
void SyncSpecialNodeFlags();

// The connection mask's line piece (sprite entry 12 to 26), -1 for a mask without one.
int LinePieceOfMask(uint8_t mask);

// The lines of the chart on a grid of 32x32-pixel cells: three cells a column, four a row.
class FlowLinkGrid {
public:
    static constexpr int kCellsAcross = kFlowColumnLast * 3 + 1;
    static constexpr int kCellsDown = (kFlowRowLast - kFlowRowFirst) * 4 + 1;
    // Connection mask bits.
    static constexpr uint8_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kArrowUp = 16, kArrowDown = 32;

    void Clear();
    // The nodes the node filter accepts (none refused without one) and whose unlock flag, if any, is set, with their
    // links to the nodes the link filter accepts.
    void Build(FlowNodeFilter nodeFilter, FlowNodeFilter linkFilter);
    void AddLink(int a, int b);
    void AddSpecialLink(int a, int b, bool continueLine);
    uint8_t Mask(int cx, int cy) const;
    int32_t Sprite(int cx, int cy) const;
    bool IsShown(int node) const;
    bool HasNodes() const { return hasNodes_ != 0; }
    // The node itself when shown here, with its own box and not flag-locked; else its first incoming link shown here;
    // else the first reached node shown here; else the first node of the route (its shown bit then set).
    int ChooseStartNode(int node);

private:
    void Or(int cx, int cy, uint8_t bits);
    void Put(int cx, int cy, uint8_t mask);
    // The vertical run from the gap cell at (cx, cy) to `rows` rows lower (positive) or higher.
    void Turn(int cx, int cy, int rows);
    void SetShown(int node);

    std::array<uint8_t, kCellsAcross * kCellsDown> masks_{};
    std::array<int32_t, kCellsAcross * kCellsDown> sprites_{};
    std::array<uint8_t, kFlowNodeCapacity / 8 * 8 + 8> shown_{};
    uint8_t hasNodes_ = 0;
};

// What the chart reads of the player in one frame.
struct FlowChartInput {
    bool ok = false;
    bool cancel = false;
    bool left = false;   // triggered, for the prompt
    bool right = false;
    bool repeatUp = false;  // the input manager's repeat set, for the cursor
    bool repeatDown = false;
    bool repeatLeft = false;
    bool repeatRight = false;
    bool turbo = false;  // Cursor_turbo held
    bool mouseEnabled = false;
    bool mouseMoved = false;
    bool mouseClick = false;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    int wheel = 0;
};

inline constexpr int kFlowInputStay = 1;
inline constexpr int kFlowInputLeave = -1;
inline constexpr int kFlowInputStart = -2;

class FlowChart {
public:
    enum Direction { kNone, kUpward, kDownward, kLeftward, kRightward };

    // The cursor band and scroll reset, the grids built (the closed one only once the game has been cleared), the
    // cursor on the current scenario's node or the nearest open one. `mode` 1: opened from the intermission.
    void Create(int mode);
    // 1 stay, -1 leave, -2 leave and start the cursor node's special scenario.
    int HandleInput(const FlowChartInput& input);
    void Navigate(const FlowChartInput& input);
    // The open node nearest the cursor inside the direction's window (cost |rows| + |columns|, ten times off the
    // preferred column), -1 when none costs below 1000.
    int FindNearestNode(Direction direction, int preferredColumn) const;
    void MoveCursorTo(int node, bool fast);
    void StepMove();
    void ScrollToCursor();
    void SetCursor(int node);
    void SetView(int view);
    // The wheel's scroll: n steps of a column, kept between the rightmost open node's column and column 0 at x 96.
    void ScrollByWheel(int steps);
    void Draw();

    int mode = 0;
    FlowLinkGrid open;
    FlowLinkGrid closed;
    int cursor = -1;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    int target = -1;
    bool moving = false;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool mouseUsed = false;  // the mouse moved or clicked in the last frame: the next cursor move takes one frame
    float scrollX = kFlowScrollStartX;
    float scrollY = kFlowScrollStartY;
    float band[4] = {kFlowBandMinX, kFlowBandMaxX, kFlowBandMinY, kFlowBandMaxY};
    int view = 0;  // 0 chart, 1 synopsis
    uint8_t benefit = 0;
    uint8_t startable = 0;
    uint8_t extra = 0;
    uint8_t choice = 1;  // 1 Yes
    int blinkPhase = 0;
    uint8_t blinkAlpha = 0;  // lights the prompt's chosen answer
    int pulse = 0;

private:
    bool IsCandidate(int node) const;
    int NodeUnderPointer(float x, float y) const;
};

// The chart of the open flow chart screen (null outside its states 4 and 6).
FlowChart* GetOpenFlowChart();
