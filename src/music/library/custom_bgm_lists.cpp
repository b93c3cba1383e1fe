/*
 * Sorts the user-music records into four trees and names the tag keys. A refresh sizes the node
 * pools from the library count and then enters the records one by one; a later tag change moves a
 * single record within the tag tree. A group is recognised by the key of the record it holds, so a
 * record's key and its place have to change in a fixed order. The list set and the work tag list
 * are created on first use and freed by separate destroy functions.
 */
#include "music/library/custom_bgm_lists.h"

#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/runtime_tables.h"
#include "ui/providers/music_lists.h"
#include "music/library/user_music_reload.h"
#include "data/providers/sys_text.h"

#include <array>
#include <new>

namespace {

// The position is the tag key, so the order of the texts must stay.
constexpr std::array<const char*, kBuiltInMusicTagCount> kBuiltInTagTexts = {
    "BTKW_EDITBGM_TAG_NONE", "BTKW_EDITBGM_TAG_USER_1", "BTKW_EDITBGM_TAG_USER_2", "BTKW_EDITBGM_TAG_USER_3"};

CustomBgmListSet* g_lists = nullptr;
WorkTagList* g_workTags = nullptr;

// Passes null through, so a failed acquire from a pool reaches the callers as a null node.
MusicTreeNode* NodeOf(const ListNode* link) {
    return link != nullptr ? static_cast<MusicTreeNode*>(GetNodeData(link)) : nullptr;
}

// The key a grouped tree sorts and groups by.
bool SameGroupKey(int tree, const UserMusicRecord& a, const UserMusicRecord& b) {
    switch (tree) {
    case kArtistTree:
        return UserMusicArtistIndex(a) == UserMusicArtistIndex(b);
    case kAlbumTree:
        return UserMusicAlbumIndex(a) == UserMusicAlbumIndex(b);
    default:
        return UserMusicTagKey(a) == UserMusicTagKey(b);
    }
}

MusicRecordLess GroupOrder(int tree) {
    switch (tree) {
    case kArtistTree:
        return ArtistKeyLess;
    case kAlbumTree:
        return AlbumKeyLess;
    default:
        return TagKeyLess;
    }
}

// A new group for the record below the root with the record's track as its first child; null when the pool ran out.
MusicTreeNode* AddGroupWithTrack(MusicTree& tree, int treeIndex, UserMusicRecord* record) {
    MusicTreeNode* group = InsertMusicTreeNode(&tree.root, tree, record, GroupOrder(treeIndex));
    if (group == nullptr) return nullptr;
    // The group already stands below the root here, so a failed track insert takes it out again
    // and leaves no group without tracks.
    if (InsertMusicTreeNode(group, tree, record, TitleRankLess) == nullptr) {
        RemoveMusicTreeNode(&tree.root, tree, group);
        return nullptr;
    }
    return group;
}

MusicTreeNode* FindTagGroup(const MusicTree& tree, int32_t key) {
    for (int32_t i = 0; i < MusicTreeChildCount(&tree.root); ++i) {
        MusicTreeNode* group = MusicTreeChild(&tree.root, i);
        if (group->record != nullptr && UserMusicTagKey(*group->record) == key) return group;
    }
    return nullptr;
}

}  // namespace

MusicTree::~MusicTree() { ClearMusicTree(*this); }

ListNode* MusicTree::LinkOf(const MusicTreeNode* node) const {
    // The root is a member of the tree and not an element of the array, so it has no link and
    // RemoveMusicTreeNode cannot release it.
    if (node == nullptr || nodes == nullptr || node < nodes.get() || node >= nodes.get() + size) return nullptr;
    // Link i carries node i, so the node's index in its array also finds its link.
    return &links[static_cast<std::size_t>(node - nodes.get())];
}

MusicTreeNode* MusicTreeChild(const MusicTreeNode* node, int32_t n) {
    return node != nullptr ? NodeOf(node->children.GetNodeAt(n)) : nullptr;
}

int32_t MusicTreeChildCount(const MusicTreeNode* node) { return node != nullptr ? node->children.GetCount() : 0; }

bool TitleRankLess(const UserMusicRecord* a, const UserMusicRecord* b) {
    return a != nullptr && b != nullptr && UserMusicTitleRank(*a) < UserMusicTitleRank(*b);
}
bool ArtistKeyLess(const UserMusicRecord* a, const UserMusicRecord* b) {
    return a != nullptr && b != nullptr && UserMusicArtistIndex(*a) < UserMusicArtistIndex(*b);
}
bool AlbumKeyLess(const UserMusicRecord* a, const UserMusicRecord* b) {
    return a != nullptr && b != nullptr && UserMusicAlbumIndex(*a) < UserMusicAlbumIndex(*b);
}
bool TagKeyLess(const UserMusicRecord* a, const UserMusicRecord* b) {
    // The unsigned comparison puts negative keys last: -1 counts as 4294967295 and sorts behind
    // key 4.
    return a != nullptr && b != nullptr &&
           static_cast<uint32_t>(UserMusicTagKey(*a)) < static_cast<uint32_t>(UserMusicTagKey(*b));
}
int CompareTitleRank(const UserMusicRecord* a, const UserMusicRecord* b) {
    if (a == nullptr || b == nullptr) return 1;
    return UserMusicTitleRank(*a) == UserMusicTitleRank(*b) ? 0 : 1;
}

bool AllocateMusicTreePool(MusicTree& tree, int32_t n) {
    ClearMusicTree(tree);
    if (n <= 0) return false;
    const auto count = static_cast<std::size_t>(n);
    std::unique_ptr<ListNode[]> links(new (std::nothrow) ListNode[count]);
    std::unique_ptr<MusicTreeNode[]> nodes(new (std::nothrow) MusicTreeNode[count]);
    if (links == nullptr || nodes == nullptr) return false;
    tree.links = std::move(links);
    tree.nodes = std::move(nodes);
    tree.size = n;
    tree.pool.Init(tree.links.get(), tree.nodes.get(), static_cast<int32_t>(sizeof(MusicTreeNode)), n, nullptr);
    return true;
}

void ClearMusicTree(MusicTree& tree) {
    // The nodes go back while the pool still has its storage; the arrays are freed after the
    // root's list and the pool have let go of them.
    ReleaseMusicSubtree(&tree.root, tree);
    tree.root.children.Reset();
    tree.pool.Init(nullptr, nullptr, 0, 0, nullptr);
    tree.nodes.reset();
    tree.links.reset();
    tree.size = 0;
}

MusicTreeNode* InsertMusicTreeNode(MusicTreeNode* parent, MusicTree& tree, UserMusicRecord* record,
                                   MusicRecordLess lessThan) {
    if (parent == nullptr || tree.size == 0) return nullptr;
    ListNode* before = nullptr;
    if (lessThan != nullptr) {
        for (ListNode* link = parent->children.First(); link != nullptr && link != &parent->children.tail;
             link = link->next) {
            // The test is strict, so equal keys keep the order of insertion. With ranks 2, 5, 5
            // below the parent, a new 5 is appended behind both and a new 3 goes in front of the
            // first 5.
            if (lessThan(record, NodeOf(link)->record)) {
                before = link;
                break;
            }
        }
    }
    ListNode* link = before != nullptr ? tree.pool.AcquireBefore(before) : tree.pool.AcquireInto(parent->children);
    MusicTreeNode* node = NodeOf(link);
    if (node == nullptr) return nullptr;
    // A pooled node may have been used before, so its fields are all set again.
    node->kind = 0;
    node->record = record;
    node->parent = parent;
    node->children.Reset();
    return node;
}

MusicTreeNode* FindMusicTreeNode(MusicTreeNode* node, const UserMusicRecord* record, MusicRecordCompare predicate,
                                 bool skipSelf) {
    if (node == nullptr) return nullptr;
    // Group nodes hold the record of one of their tracks, so a search that starts at a group needs
    // skipSelf to reach the track instead of the group itself.
    if (!skipSelf) {
        const bool match = predicate != nullptr ? predicate(record, node->record) == 0 : node->record == record;
        if (match) return node;
    }
    for (int32_t i = 0; i < MusicTreeChildCount(node); ++i) {
        if (MusicTreeNode* found = FindMusicTreeNode(MusicTreeChild(node, i), record, predicate, false)) return found;
    }
    return nullptr;
}

MusicTreeNode* ContainsMusicTreeNode(MusicTreeNode* node, const MusicTreeNode* target) {
    if (node == nullptr || target == nullptr) return nullptr;
    if (node == target) return node;
    for (int32_t i = 0; i < MusicTreeChildCount(node); ++i) {
        if (MusicTreeNode* found = ContainsMusicTreeNode(MusicTreeChild(node, i), target)) return found;
    }
    return nullptr;
}

bool RemoveMusicTreeNode(MusicTreeNode* node, MusicTree& tree, MusicTreeNode* target) {
    if (node == nullptr || target == nullptr || node == target) return false;
    if (ContainsMusicTreeNode(node, target) == nullptr) return false;
    ListNode* link = tree.LinkOf(target);
    if (link == nullptr) return false;
    // The children go first, because they hang on the target's own list and could not be reached
    // through the tree once the target is gone. The library record is not touched.
    ReleaseMusicSubtree(target, tree);
    target->record = nullptr;
    target->parent = nullptr;
    tree.pool.Release(link);
    return true;
}

void ReleaseMusicSubtree(MusicTreeNode* node, MusicTree& tree) {
    if (node == nullptr) return;
    // The recursion empties the children's lists and leaves this list intact, so the walk stays
    // valid until ReleaseAll takes the children together.
    for (ListNode* link = node->children.First(); link != nullptr && link != &node->children.tail; link = link->next) {
        ReleaseMusicSubtree(NodeOf(link), tree);
    }
    if (tree.size > 0) tree.pool.ReleaseAll(node->children);
}

void CustomBgmListSet::Clear() {
    built = 0;
    for (MusicTree& tree : trees) ClearMusicTree(tree);
    recordCount = 0;
    artistGroupCount = 0;
    albumGroupCount = 0;
    tagGroupCount = 0;
}

void CustomBgmListSet::AllocatePools() {
    Clear();
    const int32_t n = GetUserMusicCount();
    if (n <= 0) return;
    AllocateMusicTreePool(trees[kAllTracksTree], n);
    for (int tree = kArtistTree; tree <= kTagTree; ++tree) AllocateMusicTreePool(trees[tree], 2 * n);
}

// Expects trees freshly emptied by AllocatePools: it resets the counts but not the trees, so a
// second run alone would enter the records again beside the old nodes. For an empty library it
// ends with built 1 and recordCount 0.
void CustomBgmListSet::Build() {
    const int32_t n = GetUserMusicCount();
    built = 0;
    recordCount = 0;
    artistGroupCount = 0;
    albumGroupCount = 0;
    tagGroupCount = 0;
    int32_t* groupCounts[kMusicTreeCount] = {nullptr, &artistGroupCount, &albumGroupCount, &tagGroupCount};
    for (int32_t i = 0; i < n; ++i) {
        UserMusicRecord* record = GetUserMusicRecord(i);
        if (record == nullptr) continue;
        if (InsertMusicTreeNode(&trees[kAllTracksTree].root, trees[kAllTracksTree], record, TitleRankLess) == nullptr) {
            return;
        }
        ++recordCount;
        for (int tree = kArtistTree; tree <= kTagTree; ++tree) {
            if (MusicTreeNode* group = FindGroup(tree, record)) {
                if (InsertMusicTreeNode(group, trees[tree], record, TitleRankLess) == nullptr) return;
                continue;
            }
            if (AddGroupWithTrack(trees[tree], tree, record) == nullptr) return;
            ++*groupCounts[tree];
        }
    }
    built = 1;
}

MusicTreeNode* CustomBgmListSet::FindGroup(int tree, const UserMusicRecord* keyOf) const {
    if (tree < kArtistTree || tree > kTagTree || keyOf == nullptr) return nullptr;
    const MusicTreeNode& root = trees[tree].root;
    for (int32_t i = 0; i < MusicTreeChildCount(&root); ++i) {
        MusicTreeNode* group = MusicTreeChild(&root, i);
        // Reads the key through the group's record, so that record must keep the key of its group.
        if (group->record != nullptr && SameGroupKey(tree, *group->record, *keyOf)) return group;
    }
    return nullptr;
}

int32_t CustomBgmListSet::GroupCount(int tree) const {
    switch (tree) {
    case kArtistTree:
        return artistGroupCount;
    case kAlbumTree:
        return albumGroupCount;
    case kTagTree:
        return tagGroupCount;
    default:
        return 0;
    }
}

// The order is fixed: the old group is found through the record's present key, so the new key is
// stored after the track has left and before it is entered again.
bool CustomBgmListSet::Retag(int32_t key, UserMusicRecord* record) {
    if (record == nullptr) return false;
    MusicTree& tree = trees[kTagTree];
    if (built == 0 || tree.size == 0) {
        // No tag view to keep in step: the record alone carries the tag.
        SetUserMusicTagKey(*record, key);
        return true;
    }
    MusicTreeNode* old = FindGroup(kTagTree, record);
    MusicTreeNode* track = old != nullptr ? FindMusicTreeNode(old, record, nullptr, true) : nullptr;
    const bool lastOfGroup = old != nullptr && old->record == record && MusicTreeChildCount(old) < 2;
    // The nodes the move needs (a track, and a group when the key has none yet) against those it frees.
    MusicTreeNode* target = FindTagGroup(tree, key);
    const int32_t needed = target != nullptr && target != old ? 1 : 2;
    const int32_t freed = lastOfGroup ? 2 : (track != nullptr ? 1 : 0);
    // Runs before anything is changed, so a refusal leaves tree and record as they were. A record
    // alone in its group that moves to a key without a group needs 2 nodes and frees 2, which
    // passes even with no node free.
    if (tree.FreeNodes() + freed < needed) return false;
    if (lastOfGroup) {
        RemoveMusicTreeNode(old->parent, tree, old);
        --tagGroupCount;
    } else if (old != nullptr) {
        // The record that leaves must not go on standing for the group: once its key changes, the
        // group would be found under the new key. Another child takes over, the first in title
        // order.
        if (old->record == record) {
            for (int32_t i = 0; i < MusicTreeChildCount(old); ++i) {
                MusicTreeNode* child = MusicTreeChild(old, i);
                if (child->record != record) {
                    old->record = child->record;
                    break;
                }
            }
        }
        RemoveMusicTreeNode(old, tree, track);
    }
    SetUserMusicTagKey(*record, key);
    // Looked up again, because the group found above may have been the old one and be gone by now.
    if (MusicTreeNode* group = FindTagGroup(tree, key)) {
        InsertMusicTreeNode(group, tree, record, TitleRankLess);
        return true;
    }
    if (AddGroupWithTrack(tree, kTagTree, record) != nullptr) ++tagGroupCount;
    return true;
}

CustomBgmListSet& GetCustomBgmLists() {
    if (g_lists == nullptr) {
        g_lists = new CustomBgmListSet();
        g_lists->Clear();
    }
    return *g_lists;
}

CustomBgmListSet* ExistingCustomBgmLists() { return g_lists; }

// Replaces the node storage, so node pointers taken earlier are not valid afterwards.
void RefreshCustomBgmLists() {
    if (g_lists == nullptr) return;
    g_lists->AllocatePools();
    g_lists->Build();
}

// Both tests are needed: an empty library gives built 1 without records, and a build that broke
// off can leave records counted with built 0.
bool HasCustomBgmList() { return g_lists != nullptr && g_lists->recordCount > 0 && g_lists->built == 1; }

bool IsCustomBgmListBusy() { return GetUserMusicReloadState() == kUserMusicReloadRunning; }

void DestroyCustomMusicList() {
    if (g_lists == nullptr) return;
    g_lists->Clear();
    delete g_lists;
    g_lists = nullptr;
}

WorkTagList& GetWorkTagList() {
    // An empty list is kept as well, so a table that fills later shows up after
    // DestroyMusicSelectionList and a new call.
    if (g_workTags != nullptr) return *g_workTags;
    g_workTags = new WorkTagList();
    const int32_t count = GetRuntimeTableCount32();
    const ProductNameRow* first = GetRuntimeTableFirst32();
    if (count > 0 && first != nullptr) {
        g_workTags->rows.reserve(static_cast<std::size_t>(count));
        g_workTags->rows.push_back(&first[0]);
        for (int32_t i = 1; i < count; ++i) {
            // Compares neighbours, so the rows of a work must stand together to give one entry:
            // works 5, 5, 7, 5 give rows 0, 2 and 3. The list points into the table and copies
            // nothing.
            if (first[i].work != first[i - 1].work) g_workTags->rows.push_back(&first[i]);
        }
    }
    return *g_workTags;
}

void DestroyMusicSelectionList() {
    delete g_workTags;
    g_workTags = nullptr;
}

const char* GetMusicTagName(int32_t key) {
    if (key < 0) return nullptr;
    if (key < kBuiltInMusicTagCount) return GetSysTextLine(kBuiltInTagTexts[static_cast<std::size_t>(key)], 0);
    const WorkTagList& works = GetWorkTagList();
    if (works.Count() == 0) return nullptr;
    // With 10 works, key 13 is entry 9, while key 14 lies past the list and falls back to entry 0.
    const int32_t entry = key - kBuiltInMusicTagCount < works.Count() ? key - kBuiltInMusicTagCount : 0;
    return MasterText(works.rows[static_cast<std::size_t>(entry)]->texts[2]);
}

const char* GetMusicTagRobotCode(int32_t key) {
    if (key < kBuiltInMusicTagCount) return nullptr;
    const WorkTagList& works = GetWorkTagList();
    // There is no fallback to work 0 here, unlike for the name; an empty list also ends here,
    // since the key is at least 4.
    if (key - kBuiltInMusicTagCount >= works.Count()) return nullptr;
    return MasterText(works.rows[static_cast<std::size_t>(key - kBuiltInMusicTagCount)]->texts[1]);
}
