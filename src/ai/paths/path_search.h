// The AI's grid search engine: a best-first A* search over cells with four-way moves, a Manhattan heuristic, an
// open list kept in order of f (among equal f the newest first; a node reached more cheaply moves up to its new f's
// place), a closed list, and two callbacks the user installs before each search (the validity of a candidate cell and
// the cost of a step into it). It knows nothing of units
// or maps: the validity callback keeps the search inside the map.
//
// Nodes come from a pool the user sizes to the map's cells and that every search reuses, so searching allocates
// nothing once the pool exists. A table from a cell's key to its node finds a neighbour's node without walking the
// lists. The order in which a node's neighbours are tried alternates between the horizontal
// and the vertical first move toward a diagonal goal; the two values that steer it live across expansions and
// searches (routes to diagonal goals come out as staircases) and are reset with ResetPathSearchOrdering.
#pragma once
#include <cstdint>
#include <vector>

struct PathNode {
    int32_t f = 0;
    int32_t g = 0;
    int32_t h = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t childCount = 0;
    PathNode* children[8] = {};
    int32_t key = 0;
    PathNode* parent = nullptr;  // null for the start node
    PathNode* next = nullptr;    // the open list, the closed list
};

class PathSearch {
public:
    // (current node, candidate cell; only its x and y are meaningful, context) -> step cost / validity.
    using CostCallback = int32_t (*)(const PathNode& current, const PathNode& candidate, void* context);
    using ValidCallback = bool (*)(const PathNode& current, const PathNode& candidate, void* context);

    CostCallback cost = nullptr;    // none: every step costs 1
    ValidCallback valid = nullptr;  // none: every candidate is valid
    void* context = nullptr;
    int32_t rowLength = 0;          // forms the keys (y x rowLength + x): at least the map width

    // Makes room for that many nodes (the map's cells); the pool only grows.
    void ReserveNodes(int32_t count);
    // True when a route to the goal exists under the installed callbacks; the best node is then the goal node and
    // its parent links walk the route back to the start. False (best node null) when the open list runs dry, or when
    // the pool holds fewer nodes than the search visits.
    bool Search(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY);
    // Forgets every node of the last search.
    void Clear();
    PathNode* BestNode() const { return best_; }

private:
    PathNode* NewNode();
    void ExpandNode(PathNode& node);
    bool ExpandNeighbour(PathNode& node, const PathNode& cell);
    void PropagateImprovement(PathNode& node);
    int32_t StepCost(const PathNode& from, const PathNode& to);
    // The table from a cell's key to its node of this search, sized for the pool and the row length.
    void PrepareKeyTable();
    // The node of the key, open or closed (`closed` tells which); null when the search has none.
    PathNode* FindNode(int32_t key, bool& closed) const;
    // Enters a new open node in the table.
    void RememberNode(PathNode& node);
    // Moves a node taken from the open list to the head of the closed list.
    void Close(PathNode& node);
    // A cheaper way into the node, through `parent` at cost g.
    void Improve(PathNode& node, PathNode& parent, int32_t g);
    // Puts an open node in its place in the open list / takes it out.
    void InsertOpen(PathNode& node);
    void Unlink(PathNode& node);
    PathNode*& Previous(const PathNode& node);  // the node before it in the open list
    // The first open node of that f (null when none).
    PathNode* RunHead(int32_t f) const;
    void SetRunHead(int32_t f, PathNode* node);

    std::vector<PathNode> pool_;
    std::size_t used_ = 0;
    std::vector<PathNode*> stack_;  // the propagation stack, empty between calls
    int32_t goalX_ = 0;
    int32_t goalY_ = 0;
    int32_t goalKey_ = 0;
    PathNode* open_ = nullptr;
    PathNode* closed_ = nullptr;
    PathNode* best_ = nullptr;
    bool exhausted_ = false;
    // The key table: slot key - keyBase_ holds a node of this search when its stamp is the search's generation.
    std::vector<PathNode*> keyNodes_;
    std::vector<uint32_t> keyStamps_;
    // The open list's last node, the highest f it held in this search, and the first open node of each f (valid
    // when its stamp is the search's generation); runs this far above a new node's f are looked up before the list
    // is walked instead.
    static constexpr int32_t kRunLookups = 16;
    PathNode* openTail_ = nullptr;
    int32_t maxOpenF_ = -1;
    std::vector<PathNode*> runHeads_;
    std::vector<uint32_t> runStamps_;
    std::vector<PathNode*> previous_;   // by pool index: the open list's links backward
    std::vector<uint8_t> closedFlags_;  // by pool index: 1 once the node is on the closed list
    int32_t keyBase_ = 0;
    int64_t keyEnd_ = 0;
    uint32_t generation_ = 0;
};

// Forgets the previous expansion's goal direction and axis choice (the AI's reset).
void ResetPathSearchOrdering();
