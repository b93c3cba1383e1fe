#include "ai/paths/path_search.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Direction flags of the goal seen from an expanded node.
constexpr int32_t kGoalLeft = 1;
constexpr int32_t kGoalRight = 2;
constexpr int32_t kGoalUp = 4;
constexpr int32_t kGoalDown = 8;

struct Step {
    int8_t dx;
    int8_t dy;
};
using NeighbourOrder = Step[4];

constexpr NeighbourOrder kSameCell = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
constexpr NeighbourOrder kLeftOnly = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};
constexpr NeighbourOrder kRightOnly = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
constexpr NeighbourOrder kUpOnly = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
constexpr NeighbourOrder kDownOnly = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
// The diagonal cases by axis choice c (0 horizontal first, 1 vertical first).
constexpr NeighbourOrder kRightUp[2] = {{{1, 0}, {0, -1}, {0, 1}, {-1, 0}}, {{0, -1}, {1, 0}, {-1, 0}, {0, 1}}};
constexpr NeighbourOrder kLeftDown[2] = {{{-1, 0}, {0, 1}, {0, -1}, {1, 0}}, {{0, 1}, {-1, 0}, {1, 0}, {0, -1}}};
constexpr NeighbourOrder kRightDown[2] = {{{1, 0}, {0, 1}, {0, -1}, {-1, 0}}, {{0, 1}, {1, 0}, {-1, 0}, {0, -1}}};
constexpr NeighbourOrder kLeftUp[2] = {{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}, {{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

// The previous expansion's flags (-1 none) and axis choice (-1 matches neither 0 nor 1).
int32_t g_previousFlags = -1;
int32_t g_previousAxis = -1;

void AddChild(PathNode& node, PathNode* child) {
    if (node.childCount < static_cast<int32_t>(std::size(node.children))) node.children[node.childCount++] = child;
}

PathNode* FindByKey(PathNode* head, int32_t key) {
    for (PathNode* node = head; node != nullptr; node = node->next) {
        if (node->key == key) return node;
    }
    return nullptr;
}

// Keys from one row above the first to one row below the last cell of a map of `cells` cells (a start one line beyond
// the map) have a slot in the table; the first slot is key -(row length + 1).
int32_t KeyTableBase(int32_t rowLength) { return -(std::abs(rowLength) + 1); }
std::size_t KeyTableSize(std::size_t cells, int32_t rowLength) {
    return cells + 2 * static_cast<std::size_t>(std::abs(rowLength)) + 3;
}

}  // namespace

void ResetPathSearchOrdering() {
    g_previousFlags = -1;
    g_previousAxis = -1;
}

void PathSearch::ReserveNodes(int32_t count) {
    if (count <= 0 || static_cast<std::size_t>(count) <= pool_.size()) return;
    Clear();
    pool_.resize(static_cast<std::size_t>(count));
    stack_.reserve(pool_.size());
    closedFlags_.assign(pool_.size(), 0);
    previous_.assign(pool_.size(), nullptr);
    // Room for the f of routes whose steps cost up to 4 (the AI's dearest), so that searching allocates nothing.
    runHeads_.resize(pool_.size() * 4 + 64);
    runStamps_.resize(runHeads_.size(), 0u);
}

void PathSearch::Clear() {
    used_ = 0;
    open_ = openTail_ = closed_ = best_ = nullptr;
    maxOpenF_ = -1;
    stack_.clear();
    // A new generation empties the table; only when the counter wraps are its stamps written.
    if (++generation_ == 0) {
        std::fill(keyStamps_.begin(), keyStamps_.end(), 0u);
        std::fill(runStamps_.begin(), runStamps_.end(), 0u);
        generation_ = 1;
    }
}

void PathSearch::PrepareKeyTable() {
    keyBase_ = KeyTableBase(rowLength);
    const std::size_t size = KeyTableSize(pool_.size(), rowLength);
    if (keyNodes_.size() < size) {
        keyNodes_.resize(size);
        keyStamps_.resize(size, 0u);
    }
    keyEnd_ = keyBase_ + static_cast<int64_t>(size);
}

PathNode* PathSearch::FindNode(int32_t key, bool& closed) const {
    if (key >= keyBase_ && key < keyEnd_) {
        const auto slot = static_cast<std::size_t>(key - keyBase_);
        if (keyStamps_[slot] != generation_) return nullptr;
        PathNode* node = keyNodes_[slot];
        closed = closedFlags_[static_cast<std::size_t>(node - pool_.data())] != 0;
        return node;
    }
    // A cell far off the map (no validity callback keeps the search on it): the lists are walked as they stand.
    if (PathNode* open = FindByKey(open_, key)) {
        closed = false;
        return open;
    }
    closed = true;
    return FindByKey(closed_, key);
}

void PathSearch::RememberNode(PathNode& node) {
    closedFlags_[static_cast<std::size_t>(&node - pool_.data())] = 0;
    if (node.key < keyBase_ || node.key >= keyEnd_) return;
    const auto slot = static_cast<std::size_t>(node.key - keyBase_);
    keyStamps_[slot] = generation_;
    keyNodes_[slot] = &node;
}

void PathSearch::Close(PathNode& node) {
    closedFlags_[static_cast<std::size_t>(&node - pool_.data())] = 1;
    node.next = closed_;
    closed_ = &node;
}

PathNode* PathSearch::NewNode() {
    if (used_ >= pool_.size()) {
        exhausted_ = true;
        return nullptr;
    }
    PathNode* node = &pool_[used_++];
    *node = PathNode{};
    return node;
}

int32_t PathSearch::StepCost(const PathNode& from, const PathNode& to) {
    return cost != nullptr ? cost(from, to, context) : 1;
}

bool PathSearch::Search(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
    Clear();
    exhausted_ = false;
    goalX_ = goalX;
    goalY_ = goalY;
    goalKey_ = goalY * rowLength + goalX;
    PrepareKeyTable();
    PathNode* start = NewNode();
    if (start == nullptr) return false;
    start->x = startX;
    start->y = startY;
    start->h = std::abs(goalX - startX) + std::abs(goalY - startY);
    start->f = start->h;
    start->key = startY * rowLength + startX;
    RememberNode(*start);
    InsertOpen(*start);
    while (open_ != nullptr) {
        PathNode* node = open_;
        Unlink(*node);
        Close(*node);
        best_ = node;
        if (node->key == goalKey_) return true;
        ExpandNode(*node);
        if (exhausted_) break;
    }
    best_ = nullptr;
    return false;
}

void PathSearch::ExpandNode(PathNode& node) {
    int32_t flags = 0;
    if (node.x > goalX_) flags |= kGoalLeft;
    if (node.x < goalX_) flags |= kGoalRight;
    if (node.y > goalY_) flags |= kGoalUp;
    if (node.y < goalY_) flags |= kGoalDown;

    const NeighbourOrder* order = &kSameCell;
    const bool horizontal = (flags & (kGoalLeft | kGoalRight)) != 0;
    const bool vertical = (flags & (kGoalUp | kGoalDown)) != 0;
    if (horizontal && vertical) {
        int32_t axis = std::abs(node.x - goalX_) <= std::abs(node.y - goalY_) ? 1 : 0;
        if (flags == g_previousFlags && axis == g_previousAxis) axis ^= 1;
        g_previousAxis = axis;
        const bool right = (flags & kGoalRight) != 0;
        const bool up = (flags & kGoalUp) != 0;
        order = right ? (up ? &kRightUp[axis] : &kRightDown[axis]) : (up ? &kLeftUp[axis] : &kLeftDown[axis]);
    } else if (flags == kGoalLeft) {
        order = &kLeftOnly;
    } else if (flags == kGoalRight) {
        order = &kRightOnly;
    } else if (flags == kGoalUp) {
        order = &kUpOnly;
    } else if (flags == kGoalDown) {
        order = &kDownOnly;
    }

    for (const Step& step : *order) {
        PathNode cell;
        cell.x = node.x + step.dx;
        cell.y = node.y + step.dy;
        if (valid != nullptr && !valid(node, cell, context)) continue;
        if (!ExpandNeighbour(node, cell)) break;
    }
    g_previousFlags = flags;
}

bool PathSearch::ExpandNeighbour(PathNode& node, const PathNode& cell) {
    const int32_t g = node.g + StepCost(node, cell);
    const int32_t key = cell.y * rowLength + cell.x;
    bool closed = false;
    if (PathNode* known = FindNode(key, closed)) {
        AddChild(node, known);
        if (g < known->g) {
            Improve(*known, node, g);
            if (closed) PropagateImprovement(*known);
        }
        return true;
    }
    PathNode* created = NewNode();
    if (created == nullptr) return false;
    created->x = cell.x;
    created->y = cell.y;
    created->parent = &node;
    created->g = g;
    created->h = std::abs(goalX_ - cell.x) + std::abs(goalY_ - cell.y);
    created->f = g + created->h;
    created->key = key;
    RememberNode(*created);
    InsertOpen(*created);
    AddChild(node, created);
    return true;
}

void PathSearch::Improve(PathNode& node, PathNode& parent, int32_t g) {
    // An open node moves up to its new f's place, as a new node with that f would be placed.
    const bool open = closedFlags_[static_cast<std::size_t>(&node - pool_.data())] == 0;
    if (open) Unlink(node);
    node.parent = &parent;
    node.g = g;
    node.f = g + node.h;
    if (open) InsertOpen(node);
}

PathNode*& PathSearch::Previous(const PathNode& node) {
    return previous_[static_cast<std::size_t>(&node - pool_.data())];
}

void PathSearch::InsertOpen(PathNode& node) {
    // Before the first node whose f is not smaller: among equal f the newest comes first. The open list is in order
    // of f, so that node heads the run of the lowest f not below the node's; the runs' heads are looked up by f, and
    // the list is walked only when the next run lies far above (unusual step costs).
    PathNode* after = nullptr;
    bool found = false;
    if (node.f >= 0 && node.f <= maxOpenF_) {
        const int32_t last = std::min(maxOpenF_, node.f + kRunLookups);
        for (int32_t f = node.f; f <= last && !found; ++f) {
            after = RunHead(f);
            found = after != nullptr;
        }
        found = found || last == maxOpenF_;
    } else if (node.f > maxOpenF_) {
        found = true;  // after every node
    }
    if (!found) {
        after = open_;
        while (after != nullptr && after->f < node.f) after = after->next;
    }
    PathNode* before = after != nullptr ? Previous(*after) : openTail_;
    node.next = after;
    Previous(node) = before;
    (after != nullptr ? Previous(*after) : openTail_) = &node;
    (before != nullptr ? before->next : open_) = &node;
    SetRunHead(node.f, &node);
    maxOpenF_ = std::max(maxOpenF_, node.f);
}

PathNode* PathSearch::RunHead(int32_t f) const {
    if (f < 0 || static_cast<std::size_t>(f) >= runHeads_.size()) return nullptr;
    return runStamps_[static_cast<std::size_t>(f)] == generation_ ? runHeads_[static_cast<std::size_t>(f)] : nullptr;
}

void PathSearch::SetRunHead(int32_t f, PathNode* node) {
    if (f < 0) return;
    const auto slot = static_cast<std::size_t>(f);
    if (slot >= runHeads_.size()) {
        runHeads_.resize(slot + 1 + slot / 2);
        runStamps_.resize(runHeads_.size(), 0u);
    }
    runHeads_[slot] = node;
    runStamps_[slot] = generation_;
}

void PathSearch::Unlink(PathNode& node) {
    PathNode* before = Previous(node);
    PathNode* after = node.next;
    (before != nullptr ? before->next : open_) = after;
    (after != nullptr ? Previous(*after) : openTail_) = before;
    if (RunHead(node.f) == &node) SetRunHead(node.f, after != nullptr && after->f == node.f ? after : nullptr);
    node.next = nullptr;
}

void PathSearch::PropagateImprovement(PathNode& node) {
    for (int32_t i = 0; i < node.childCount; ++i) {
        PathNode* child = node.children[i];
        const int32_t g = node.g + StepCost(node, *child);
        if (g < child->g) {
            Improve(*child, node, g);
            stack_.push_back(child);
        }
    }
    // Each improvement lowers a g; the bound only guards against negative step costs, which could go round for ever.
    std::size_t pops = 0;
    const std::size_t popLimit = pool_.size() * 8;
    while (!stack_.empty() && pops++ < popLimit) {
        PathNode* top = stack_.back();
        stack_.pop_back();
        for (int32_t i = 0; i < top->childCount; ++i) {
            PathNode* child = top->children[i];
            const int32_t g = top->g + StepCost(*top, *child);
            if (g < child->g) {
                Improve(*child, *top, g);
                stack_.push_back(child);
            }
        }
    }
    stack_.clear();
}
