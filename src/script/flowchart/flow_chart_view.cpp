/*
 * Turns the node table and the player's progress into a chart that can be browsed. The free
 * functions decide whether a node is open and which column it takes; FlowLinkGrid ORs the links
 * into cell masks, then maps the masks to line sprites. FlowChart::Create has to run before input
 * is handled, because the cursor search and the pointer test read the open grid's shown bits. Each
 * HandleInput call first advances a running cursor move and the scroll, then gives the input to
 * the chart or the synopsis view. The old cursor node stays current until a move ends in
 * SetCursor.
 */
#include "script/flowchart/flow_chart_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "data/services/story_services.h"
#include "script/addons/content_checks.h"
#include "script/flow/story_bonus.h"
#include "ui/dialogs/dialog_input.h"

namespace {

// Connection mask to line piece, searched in this order.
struct MaskPiece {
    uint8_t mask;
    int8_t piece;
};
// The masks are sums of the grid's connection bits: 12 is left 4 + right 8, a straight line, and
// 15 is a crossing. Up or down alone has no entry, nor has an arrow bit mixed with line bits.
constexpr std::array<MaskPiece, 15> kMaskPieces{{{4, 12},  {8, 13},  {12, 14}, {3, 15},  {11, 16},
                                                 {7, 17},  {13, 18}, {14, 19}, {10, 20}, {6, 21},
                                                 {9, 22},  {5, 23},  {15, 24}, {16, 25}, {32, 26}}};

// A candidate must cost less than this to be chosen at all.
constexpr int kNoCost = 1000;
constexpr int kOffColumnFactor = 10;
// Stands for an open side of the search window, whose bounds are exclusive.
constexpr int kWindowFar = 127;
constexpr int kMoveFrames = 8;
constexpr float kNodeHitWidth = 76.8f;
constexpr float kNodeHitHeight = 97.2f;
constexpr float kChartScreenWidth = 1920.0f;

int NodeCount() { return static_cast<int>(GetFlowChartNodes().size()); }
bool IsNodeIndex(int node) { return node >= 0 && node < NodeCount(); }
const FlowChartNode& Node(int node) { return GetFlowChartNodes()[static_cast<std::size_t>(node)]; }

// The node index doubles as the scenario record index. An invalid record gives 0, which
// IsNodeReached treats as not reached.
int OrderValue(int node) {
    const ScenarioRecord* record = GetScenarioRecord(node);
    return IsScenarioRecordValid(record) ? record->orderKey : 0;
}

// A column is three cells wide: the node's own cell, then two cells of the gap in which links run
// and turn.
int CellColumn(int node) { return GetNodeColumn(node) * 3; }
int CellRowOf(int row) { return (row - kFlowRowFirst) * 4; }

float NodeX(int node) { return static_cast<float>(GetNodeColumn(node)) * kFlowColumnWidth; }
float NodeY(int node) { return static_cast<float>(Node(node).row) * kFlowRowHeight; }

}  // namespace

bool IsNodeReached(int node) {
    if (!IsNodeIndex(node)) return false;
    if (kFlowShowAll) return true;
    const int order = OrderValue(node);
    if (order <= 0) return false;
    // Order 120 asks only for its own bit. Order 121 goes on to the loop, where each node with an
    // order from 120 to 129 must have its bit set, since all of them divide to 12.
    if (order % 10 == 0) return TestProgressBit320(node) != 0;
    for (int n = 0; n < NodeCount(); ++n) {
        const int other = OrderValue(n);
        if (other > 0 && other / 10 == order / 10 && TestProgressBit320(n) == 0) return false;
    }
    return true;
}

// Not the opposite of IsNodeFlagLocked: both are false for a node without an unlock flag and for
// an index outside the table.
bool IsNodeFlagUnlocked(int node) {
    return IsNodeIndex(node) && Node(node).unlockFlag >= 0 && GameFlagGet(Node(node).unlockFlag) != 0;
}

bool IsNodeFlagLocked(int node) {
    return IsNodeIndex(node) && Node(node).unlockFlag >= 0 && GameFlagGet(Node(node).unlockFlag) == 0;
}

bool IsNodeOpen(int node) { return IsNodeReached(node) || IsNodeFlagUnlocked(node); }
bool IsNodeClosed(int node) { return IsNodeIndex(node) && !IsNodeOpen(node); }

int GetNodeColumn(int node) {
    if (!IsNodeIndex(node)) return 0;
    int column = Node(node).column;
    // Compares the table's columns, not the shifted ones. A node at column 5 with unlocked earlier
    // nodes at columns 3 and 5 lands in column 7. Setting an unlock flag can therefore move later
    // nodes, so positions are worked out afresh on each call.
    for (int n = 0; n < node; ++n) {
        if (Node(n).column <= Node(node).column && IsNodeFlagUnlocked(n)) ++column;
    }
    return column;
}

int GetFirstFlowNode() {
    if (GameFlagGet(kFlowRouteFlag) != 0) return NodeCount() > 0 ? 0 : -1;
    const int second = FindFlowNode("002a");
    return second >= 0 ? second : (NodeCount() > 0 ? 0 : -1);
}

void SyncSpecialNodeFlags() {
    for (int n = 0; n < NodeCount(); ++n) {
        const int flag = Node(n).unlockFlag;
        // Flags are only set here, never cleared, so repeated calls do no harm.
        if (flag >= kFlowSpecialFlagFirst && flag <= kFlowSpecialFlagLast && TestProgressBit320(n) != 0) {
            GameFlagSet(flag);
        }
    }
}

int LinePieceOfMask(uint8_t mask) {
    for (const MaskPiece& pair : kMaskPieces) {
        if (pair.mask == mask) return pair.piece;
    }
    return -1;
}

// ---- link grid ----

void FlowLinkGrid::Clear() {
    masks_.fill(0);
    sprites_.fill(-1);
    shown_.fill(0);
    hasNodes_ = 0;
}

// Cells outside the grid are dropped silently, so the link code can run past an edge without its
// own checks. ORing lets links share cells: a horizontal 12 and a vertical 3 merge into the
// crossing 15.
void FlowLinkGrid::Or(int cx, int cy, uint8_t bits) {
    if (cx < 0 || cx >= kCellsAcross || cy < 0 || cy >= kCellsDown) return;
    masks_[static_cast<std::size_t>(cy * kCellsAcross + cx)] |= bits;
}

// Replaces the mask instead of merging, because an arrow has a sprite only when its bit stands
// alone.
void FlowLinkGrid::Put(int cx, int cy, uint8_t mask) {
    if (cx < 0 || cx >= kCellsAcross || cy < 0 || cy >= kCellsDown) return;
    masks_[static_cast<std::size_t>(cy * kCellsAcross + cx)] = mask;
}

uint8_t FlowLinkGrid::Mask(int cx, int cy) const {
    if (cx < 0 || cx >= kCellsAcross || cy < 0 || cy >= kCellsDown) return 0;
    return masks_[static_cast<std::size_t>(cy * kCellsAcross + cx)];
}

int32_t FlowLinkGrid::Sprite(int cx, int cy) const {
    if (cx < 0 || cx >= kCellsAcross || cy < 0 || cy >= kCellsDown) return -1;
    return sprites_[static_cast<std::size_t>(cy * kCellsAcross + cx)];
}

bool FlowLinkGrid::IsShown(int node) const {
    return node >= 0 && node < kFlowNodeCapacity && (shown_[static_cast<std::size_t>(node / 8)] >> (node % 8) & 1) != 0;
}

void FlowLinkGrid::SetShown(int node) {
    if (node < 0 || node >= kFlowNodeCapacity) return;
    shown_[static_cast<std::size_t>(node / 8)] |= static_cast<uint8_t>(1u << (node % 8));
}

void FlowLinkGrid::Turn(int cx, int cy, int rows) {
    if (rows == 0) {
        Or(cx, cy, kLeft | kRight);
        return;
    }
    const int step = rows > 0 ? 1 : -1;
    Or(cx, cy, static_cast<uint8_t>(kLeft | (rows > 0 ? kDown : kUp)));
    // Rows are four cells apart, so one row down gives a corner at cy, three vertical cells and a
    // second corner at cy + 4; two rows up gives seven vertical cells and ends at cy - 8.
    const int run = 4 * std::abs(rows) - 1;
    for (int i = 1; i <= run; ++i) Or(cx, cy + step * i, kUp | kDown);
    Or(cx, cy + step * (run + 1), static_cast<uint8_t>(kRight | (rows > 0 ? kUp : kDown)));
}

// From column 1 to column 2 the line leaves cell 3, crosses cell 4, turns in cell 5 and enters
// cell 6. Adding the same link twice changes nothing, so Build may meet it from both ends.
void FlowLinkGrid::AddLink(int a, int b) {
    if (!IsNodeIndex(a) || !IsNodeIndex(b)) return;
    if (Node(a).column == Node(b).column && Node(a).row == Node(b).row) return;
    const int cx = CellColumn(a);
    const int cy = CellRowOf(Node(a).row);
    Or(cx, cy, kRight);
    Or(cx + 1, cy, kLeft | kRight);
    Turn(cx + 2, cy, Node(b).row - Node(a).row);
    Or(CellColumn(b), CellRowOf(Node(b).row), kLeft);
}

void FlowLinkGrid::AddSpecialLink(int a, int b, bool continueLine) {
    if (!IsNodeIndex(a) || !IsNodeIndex(b)) return;
    if (Node(a).column == Node(b).column && Node(a).row == Node(b).row) return;
    // Special links run along row 0. A source with an unlock flag is taken to be on that line
    // already; another source gets a turn from its own row to row 0.
    const int sourceRow = Node(a).unlockFlag >= 0 ? 0 : Node(a).row;
    const int cx = CellColumn(a);
    const int cy = CellRowOf(sourceRow);
    Or(cx, cy, kRight);
    Or(cx + 1, cy, kLeft | kRight);
    Turn(cx + 2, cy, -sourceRow);
    const int bx = CellColumn(b);
    const int by = CellRowOf(0);
    Or(bx, by, kLeft | kRight);
    Or(bx + 1, by, kLeft);
    // The line passes row 0 at b's column, then branches in the next cell with an arrow towards
    // b's real row. With continueLine as well, a downward branch cell becomes 4 + 2 + 8 = 14.
    if (Node(b).row > 0) {
        Or(bx + 1, by, kLeft | kDown);
        Put(bx + 1, by + 1, kArrowDown);
    } else if (Node(b).row < 0) {
        Or(bx + 1, by, kLeft | kUp);
        Put(bx + 1, by - 1, kArrowUp);
    }
    if (continueLine) {
        Or(bx + 1, by, kRight);
        Or(bx + 2, by, kLeft | kRight);
    }
}

void FlowLinkGrid::Build(FlowNodeFilter nodeFilter, FlowNodeFilter linkFilter) {
    Clear();
    // Declared outside the loop because a node whose shown is 0 does not reset it: its special
    // links use the value left by the last node that did.
    bool continueLine = false;
    const auto accepts = [&](int node) { return node >= 0 && (linkFilter == nullptr || linkFilter(node)); };
    for (int b = 0; b < NodeCount() && b < kFlowNodeCapacity; ++b) {
        if ((nodeFilter != nullptr && !nodeFilter(b)) || IsNodeFlagLocked(b)) continue;
        SetShown(b);
        hasNodes_ = 1;
        const FlowChartNode& node = Node(b);
        if (node.shown != 0) {
            // Links are taken from both lists because the other end may be refused by the node
            // filter and then never be visited as b itself.
            for (const char* id : node.incoming) {
                const int i = FindFlowNode(id);
                if (accepts(i)) AddLink(i, b);
            }
            continueLine = false;
            for (const char* id : node.outgoing) {
                const int i = FindFlowNode(id);
                if (!accepts(i)) continue;
                AddLink(b, i);
                continueLine = true;
            }
        }
        // Consecutive table entries with a special link form one run, and each unlocked target in
        // it is linked from b. An empty specialLink on b ends the loop at once.
        for (int k = b; k < NodeCount() && Node(k).specialLink[0] != '\0'; ++k) {
            const int i = FindFlowNode(Node(k).specialLink);
            if (IsNodeFlagUnlocked(i) && accepts(i)) AddSpecialLink(b, i, continueLine);
        }
    }
    // Sprites are picked last, since a mask is final only when all links are in. A link added
    // after Build changes the mask but not the sprite.
    for (std::size_t c = 0; c < masks_.size(); ++c) sprites_[c] = LinePieceOfMask(masks_[c]);
}

int FlowLinkGrid::ChooseStartNode(int node) {
    if (IsNodeIndex(node) && IsShown(node) && Node(node).shown != 0 && !IsNodeFlagLocked(node)) return node;
    if (IsNodeIndex(node)) {
        for (const char* id : Node(node).incoming) {
            const int i = FindFlowNode(id);
            if (i >= 0 && IsShown(i)) return i;
        }
    }
    for (int n = 0; n < NodeCount(); ++n) {
        if (IsShown(n) && IsNodeReached(n)) return n;
    }
    const int first = GetFirstFlowNode();
    // The shown bit makes this node a candidate for the cursor search and the pointer even if the
    // filters refused it, provided it has its own box. An empty table gives -1, which SetShown
    // ignores.
    SetShown(first);
    return first;
}

// ---- chart ----

void FlowChart::Create(int openingMode) {
    mode = openingMode;
    band[0] = kFlowBandMinX;
    band[1] = kFlowBandMaxX;
    band[2] = kFlowBandMinY;
    band[3] = kFlowBandMaxY;
    scrollX = kFlowScrollStartX;
    scrollY = kFlowScrollStartY;
    cursor = GetFirstFlowNode();
    open.Build(&IsNodeOpen, &IsNodeOpen);
    if (GetClearCount() >= 1) {
        // Without a link filter, closed nodes are also joined to their open neighbours.
        closed.Build(&IsNodeClosed, nullptr);
    } else {
        closed.Clear();
    }
    SetView(0);
    // The ninth byte stays zero and ends a code that fills all eight characters.
    char current[9] = {};
    std::copy_n(GetGameProgress().currentScenario, 8, current);
    SetCursor(open.ChooseStartNode(FindFlowNode(current)));
}

// Places the cursor at once and ends any move. SetView is called with the unchanged view because
// its fields depend on the cursor node.
void FlowChart::SetCursor(int node) {
    cursor = node;
    SetView(view);
    cursorX = IsNodeIndex(node) ? NodeX(node) : 0.0f;
    cursorY = IsNodeIndex(node) ? NodeY(node) : 0.0f;
    band[0] = kFlowBandMinX;
    band[1] = kFlowBandMaxX;
    band[2] = kFlowBandMinY;
    band[3] = kFlowBandMaxY;
    moving = false;
}

// Also resets the prompt to Yes. It reads the cursor, so the cursor must be set first.
void FlowChart::SetView(int newView) {
    view = newView;
    benefit = startable = extra = 0;
    choice = 1;
    const int kind = IsNodeIndex(cursor) ? GetScenarioKindByIndex(cursor) : -1;
    if (kind == 1) {
        benefit = 1;
        if (mode == 1 && IsBonusScenarioPlayable(Node(cursor).id)) startable = 1;
    } else if (kind == 2) {
        extra = 1;
    }
}

bool FlowChart::IsCandidate(int node) const {
    return IsNodeIndex(node) && (open.IsShown(node) || IsNodeFlagUnlocked(node)) && Node(node).shown != 0;
}

int FlowChart::FindNearestNode(Direction direction, int preferredColumn) const {
    if (!IsNodeIndex(cursor)) return -1;
    const int c = GetNodeColumn(cursor);
    const int r = Node(cursor).row;
    int columnLow = -kWindowFar, columnHigh = kWindowFar, rowLow = -kWindowFar, rowHigh = kWindowFar;
    switch (direction) {
    // The bounds are exclusive: up and down accept columns c - 2 to c + 2, while left and right
    // accept rows at any practical distance.
    case kUpward: columnLow = c - 3; columnHigh = c + 3; rowHigh = r; break;
    case kDownward: columnLow = c - 3; columnHigh = c + 3; rowLow = r; break;
    case kLeftward: columnHigh = c; break;
    case kRightward: columnLow = c; break;
    case kNone: return -1;
    }
    int best = -1;
    int bestCost = kNoCost;
    for (int n = 0; n < NodeCount(); ++n) {
        if (n == cursor || !IsCandidate(n)) continue;
        const int column = GetNodeColumn(n);
        const int row = Node(n).row;
        if (column <= columnLow || column >= columnHigh || row <= rowLow || row >= rowHigh) continue;
        int cost = std::abs(row - r) + std::abs(column - c);
        // Going left from column 5 with 4 preferred, a node at column 4 two rows away costs 1 + 2
        // = 3, but one at column 3 on the same row costs 2 * 10 = 20. On a tie the earlier table
        // entry wins.
        if (column != preferredColumn) cost *= kOffColumnFactor;
        if (cost < bestCost) {
            bestCost = cost;
            best = n;
        }
    }
    return best;
}

int FlowChart::NodeUnderPointer(float x, float y) const {
    for (int n = 0; n < NodeCount(); ++n) {
        if (!IsCandidate(n)) continue;
        const float left = NodeX(n) - scrollX;
        const float top = NodeY(n) - scrollY;
        // Tests the node's left edge only, so a node cut off by the left side of the screen cannot
        // be hit.
        if (left < 0.0f || left >= kChartScreenWidth) continue;
        if (x > left && x < left + kNodeHitWidth && y > top && y < top + kNodeHitHeight) return n;
    }
    return -1;
}

void FlowChart::Navigate(const FlowChartInput& input) {
    if (!IsNodeIndex(cursor)) return;
    const int c = GetNodeColumn(cursor);
    Direction direction = kNone;
    int preferred = c;
    if (input.repeatUp) {
        direction = kUpward;
    } else if (input.repeatDown) {
        direction = kDownward;
    } else if (input.repeatLeft) {
        direction = kLeftward;
        preferred = c - 1;
    } else if (input.repeatRight) {
        direction = kRightward;
        preferred = c + 1;
    } else if (input.wheel != 0) {
        direction = input.wheel > 0 ? kLeftward : kRightward;
        // A positive wheel goes left: two steps from column 5 prefer column 3.
        preferred = c - input.wheel;
    }
    // Saved before mouseUsed is overwritten, as the move below needs the value from the previous
    // call.
    const bool mouseLastFrame = mouseUsed;
    mouseUsed = input.mouseEnabled && (input.mouseMoved || input.mouseClick);
    if (direction != kNone) {
        const int found = FindNearestNode(direction, preferred);
        if (found >= 0) {
            dialoginput::PlayCue(dialoginput::kCueCursor);
            MoveCursorTo(found, input.turbo || mouseLastFrame);
        }
        return;
    }
    if (!input.mouseEnabled || (!input.mouseMoved && !input.mouseClick)) return;
    const int hovered = NodeUnderPointer(input.mouseX, input.mouseY);
    if (hovered >= 0 && hovered != cursor) {
        dialoginput::PlayCue(dialoginput::kCueCursor);
        MoveCursorTo(hovered, true);
    }
}

void FlowChart::MoveCursorTo(int node, bool fast) {
    if (!IsNodeIndex(node)) return;
    // Moving from column 2 to column 5 takes 8 + 3 = 11 frames. The cursor itself is left alone
    // because StepMove interpolates from it.
    duration = IsNodeIndex(cursor)
                   ? static_cast<float>(kMoveFrames + std::abs(GetNodeColumn(cursor) - GetNodeColumn(node)))
                   : static_cast<float>(kMoveFrames);
    if (fast) duration = 1.0f;
    elapsed = 0.0f;
    target = node;
    moving = true;
}

void FlowChart::StepMove() {
    if (!moving) return;
    elapsed += 1.0f;
    // The last step goes through SetCursor, which lands exactly on the target whatever the
    // rounding on the way.
    if (elapsed >= duration) {
        SetCursor(target);
        return;
    }
    const float t = elapsed / duration;
    const float fromX = IsNodeIndex(cursor) ? NodeX(cursor) : 0.0f;
    const float fromY = IsNodeIndex(cursor) ? NodeY(cursor) : 0.0f;
    cursorX = fromX + (NodeX(target) - fromX) * t;
    cursorY = fromY + (NodeY(target) - fromY) * t;
}

void FlowChart::ScrollToCursor() {
    // Scrolls just enough to bring the cursor back to the band's edge: with scrollX 0, a cursor at
    // 2000 gives 2000 - 1824 = 176.
    if (cursorX < band[0] + scrollX) scrollX = cursorX - band[0];
    if (cursorX > band[1] + scrollX) scrollX = cursorX - band[1];
    if (cursorY < band[2] + scrollY) scrollY = cursorY - band[2];
    if (cursorY > band[3] + scrollY) scrollY = cursorY - band[3];
}

void FlowChart::ScrollByWheel(int steps) {
    scrollX -= static_cast<float>(steps) * kFlowColumnWidth;
    int rightmost = 0;
    for (int n = 0; n < NodeCount(); ++n) {
        if (!open.IsShown(n) || Node(n).shown == 0 || IsNodeFlagLocked(n)) continue;
        rightmost = std::max(rightmost, GetNodeColumn(n));
    }
    // With the last node in column 30 the limit is 30 * 96 - 1824 = 1056. In column 10 it would be
    // -864, so the lower bound is applied second and wins with -96. ScrollToCursor then keeps the
    // cursor inside the band.
    scrollX = std::min(scrollX, static_cast<float>(rightmost) * kFlowColumnWidth - kFlowBandMaxX);
    scrollX = std::max(scrollX, kFlowScrollStartX);
    ScrollToCursor();
}

int FlowChart::HandleInput(const FlowChartInput& input) {
    StepMove();
    ScrollToCursor();
    // Input is dropped while a move runs.
    if (moving) return kFlowInputStay;
    if (view == 0) {
        Navigate(input);
        bool selected = false;
        if (input.ok) {
            selected = true;
        } else if (input.cancel) {
            dialoginput::PlayCue(dialoginput::kCueCancel);
            return kFlowInputLeave;
        } else if (input.mouseEnabled && input.mouseClick) {
            // A click on another node only starts a move in Navigate; the cursor is still the old
            // node here, so selecting needs a further click after the move.
            selected = IsNodeIndex(cursor) && NodeUnderPointer(input.mouseX, input.mouseY) == cursor;
        } else if (input.wheel != 0) {
            ScrollByWheel(input.wheel);
        }
        if (selected) {
            // The cursor can stand on a node that is not open, since ChooseStartNode falls back to
            // the route's first node without testing it.
            if (IsNodeOpen(cursor)) {
                dialoginput::PlayCue(dialoginput::kCueDecide);
                SetView(1);
            } else {
                dialoginput::PlayCue(dialoginput::kCueRefuse);
            }
        }
        return kFlowInputStay;
    }
    if (startable != 0) {
        if (input.left || input.right) {
            dialoginput::PlayCue(dialoginput::kCueCursor);
            choice = choice != 0 ? 0 : 1;
        } else if (input.cancel || (input.ok && choice == 0)) {
            dialoginput::PlayCue(dialoginput::kCueCancel);
            SetView(0);
        } else if (input.ok) {
            dialoginput::PlayCue(dialoginput::kCueDecide);
            // If the selection fails, the prompt stays open.
            if (SelectBonusScenario(Node(cursor).id)) return kFlowInputStart;
        }
        return kFlowInputStay;
    }
    if (input.ok || input.cancel) {
        dialoginput::PlayCue(dialoginput::kCueCancel);
        SetView(0);
    }
    return kFlowInputStay;
}
