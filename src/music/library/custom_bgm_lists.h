// The custom BGM list set: the user-music library seen four ways, one record tree per view (all tracks in title
// order; tracks grouped by artist, by album and by the player's tag), built in one pass over the library records and
// kept until the music screens close. The music option dialog changes a record's tag through Retag, which regroups
// the tag view in place. Beside it the work tag list: the BGM group table's first row of each work, which names tag
// keys 4 and up and gives them their robot pictures.
//
// The trees refer to library records without owning them: a change of the library's storage (a reload) must be
// followed by a rebuild. Main thread only; nothing here allocates after a build except a new build.
#pragma once
#include "base/list_mng.h"
#include "base/resource_mng.h"
#include "music/library/user_music_library.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ProductNameRow;

// Tag keys 0 to 3 are built in; key 4 + k is work k of the work tag list.
inline constexpr int32_t kBuiltInMusicTagCount = 4;

// One node of a record tree. Group nodes stand for their group by their record (the first record of the group in
// library order); the root has no record.
struct MusicTreeNode {
    int32_t kind = 0;
    UserMusicRecord* record = nullptr;
    MusicTreeNode* parent = nullptr;
    KZT_ListMng_A children;
};

// A record tree: the root and a fixed pool of nodes, n link nodes each carrying one MusicTreeNode.
class MusicTree {
public:
    MusicTree() = default;
    MusicTree(const MusicTree&) = delete;
    MusicTree& operator=(const MusicTree&) = delete;
    ~MusicTree();

    // The link node that carries a node of this tree's pool; null for the root and foreign nodes.
    ListNode* LinkOf(const MusicTreeNode* node) const;
    int32_t FreeNodes() const { return pool.freeCount; }
    int32_t Capacity() const { return size; }

    MusicTreeNode root;
    KZT_ResourceMng pool;
    std::unique_ptr<ListNode[]> links;
    std::unique_ptr<MusicTreeNode[]> nodes;
    int32_t size = 0;
};

// The node's children in order: child n (null past the end) and their number.
MusicTreeNode* MusicTreeChild(const MusicTreeNode* node, int32_t n);
int32_t MusicTreeChildCount(const MusicTreeNode* node);

// Record order predicates. The Less forms: both records present and the first one's key below the second's (artist
// and album indices as signed 16-bit numbers, tag keys as unsigned 32-bit numbers).
using MusicRecordLess = bool (*)(const UserMusicRecord* a, const UserMusicRecord* b);
bool TitleRankLess(const UserMusicRecord* a, const UserMusicRecord* b);
bool ArtistKeyLess(const UserMusicRecord* a, const UserMusicRecord* b);
bool AlbumKeyLess(const UserMusicRecord* a, const UserMusicRecord* b);
bool TagKeyLess(const UserMusicRecord* a, const UserMusicRecord* b);
// 0 when both records are present and share their title rank; otherwise non-zero (1 when either is absent).
using MusicRecordCompare = int (*)(const UserMusicRecord* a, const UserMusicRecord* b);
int CompareTitleRank(const UserMusicRecord* a, const UserMusicRecord* b);

// Empties the tree and gives it a pool of n nodes; false (tree empty, no pool) when the storage cannot be had.
bool AllocateMusicTreePool(MusicTree& tree, int32_t n);
// Every node back to the pool, then the pool's storage freed.
void ClearMusicTree(MusicTree& tree);
// A new node for the record below the parent: appended without a predicate, else in front of the first child c for
// which lessThan(record, c's record) holds (appended when none does). Null when the pool is empty.
MusicTreeNode* InsertMusicTreeNode(MusicTreeNode* parent, MusicTree& tree, UserMusicRecord* record,
                                   MusicRecordLess lessThan);
// Depth first from the node (itself first unless skipSelf): the first node whose record matches, by the predicate
// giving 0 for (record, node's record) or, without one, by identity.
MusicTreeNode* FindMusicTreeNode(MusicTreeNode* node, const UserMusicRecord* record, MusicRecordCompare predicate,
                                 bool skipSelf);
// The target when it lies in the node's subtree (the node included); null otherwise.
MusicTreeNode* ContainsMusicTreeNode(MusicTreeNode* node, const MusicTreeNode* target);
// Releases target and its subtree when target lies below node; false when it does not.
bool RemoveMusicTreeNode(MusicTreeNode* node, MusicTree& tree, MusicTreeNode* target);
// Releases the subtrees of all the node's children, then the children themselves.
void ReleaseMusicSubtree(MusicTreeNode* node, MusicTree& tree);

inline constexpr int kAllTracksTree = 0;
inline constexpr int kArtistTree = 1;
inline constexpr int kAlbumTree = 2;
inline constexpr int kTagTree = 3;
inline constexpr int kMusicTreeCount = 4;

class CustomBgmListSet {
public:
    // Built flag 0; every tree emptied and its storage freed; the counts 0.
    void Clear();
    // Clears the set and, when the library holds records, gives tree 0 a pool of n nodes and trees 1 to 3 pools of
    // 2n (a group per record at most, whatever the saved artist and album counts and the tag keys in use say).
    void AllocatePools();
    // Enters every library record (see the .cpp). A node the pools cannot give leaves the set unbuilt (built 0).
    void Build();
    // Moves the record to the group of `key` in the tag tree and stores the key in the record; the group it leaves
    // loses it (the group goes with its last track). False (nothing changed) when the tree cannot take the change.
    bool Retag(int32_t key, UserMusicRecord* record);
    // The group node of a key among the root's children of tree 1, 2 or 3; null when there is none.
    MusicTreeNode* FindGroup(int tree, const UserMusicRecord* keyOf) const;
    // The group count of tree 1, 2 or 3 (0 for tree 0).
    int32_t GroupCount(int tree) const;

    MusicTree trees[kMusicTreeCount];
    int32_t recordCount = 0;
    int32_t artistGroupCount = 0;
    int32_t albumGroupCount = 0;
    int32_t tagGroupCount = 0;
    uint8_t built = 0;
};

// The set, created (empty, unbuilt) on first use.
CustomBgmListSet& GetCustomBgmLists();
// The set when it exists; null before its first use and after its destruction.
CustomBgmListSet* ExistingCustomBgmLists();
// AllocatePools and Build when the set exists; nothing otherwise.
void RefreshCustomBgmLists();
// The set exists, holds records and is built: the windows then offer the user list.
bool HasCustomBgmList();
// A reload of the user-music library runs (a rebuild of the lists itself ends within one call): the windows that
// open or rebuild the lists wait.
bool IsCustomBgmListBusy();

// The BGM group table's first row and then every row whose work number differs from the row before it.
struct WorkTagList {
    std::vector<const ProductNameRow*> rows;
    int32_t Count() const { return static_cast<int32_t>(rows.size()); }
};
// Built on first use (empty when the group table is empty or not loaded).
WorkTagList& GetWorkTagList();
// Key 0..3: line 0 of its built-in tag text; key 4 and up: the display name of work key - 4 (of work 0 past the
// list). Null for a negative key or an empty work list.
const char* GetMusicTagName(int32_t key);
// The robot code of work key - 4; null for keys below 4 or past the list.
const char* GetMusicTagRobotCode(int32_t key);
