#include "data/lists/list_snapshot.h"

#include "data/lists/coordinator_finder.h"

#include <algorithm>

namespace vela::mt {

namespace {

CopyListCoordElementFactory* g_snapshotFactory = nullptr;

bool PairLess(const UnitIdPair& a, const UnitIdPair& b) {
    return a.robotId != b.robotId ? a.robotId < b.robotId : a.pilotId < b.pilotId;
}

}  // namespace

bool CopyListCoordElement::Capture(const CoordinatorListMng& list) {
    if (list.IsEmpty()) return false;
    pairs_.clear();
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        pairs_.push_back({Coordinator::GetRobotId(unit), Coordinator::GetPilotId(unit)});
    }
    return !pairs_.empty();
}

bool CopyListCoordElement::Resolve(CoordinatorListMng& list, CoordinatorListMng& out) const {
    if (pairs_.empty() || list.IsEmpty() || &list == &out) return false;
    out.Clear();
    const CoordinatorFinder finder(&list);
    for (const UnitIdPair& pair : pairs_) {
        if (Coordinator* unit = finder.FindByRobotAndPilotId(pair.robotId, pair.pilotId)) out.Append(unit);
    }
    return !out.IsEmpty();
}

bool CopyListCoordElement::ResolveAdded(const CopyListCoordElement& later, CoordinatorListMng& list,
                                        CoordinatorListMng& out) {
    if (&later == this || list.IsEmpty() || (pairs_.empty() && later.pairs_.empty()) || &list == &out) {
        return false;
    }
    out.Clear();
    if (pairs_.empty()) return later.Resolve(list, out);
    if (later.pairs_.empty()) return Resolve(list, out);
    std::sort(pairs_.begin(), pairs_.end(), PairLess);
    const CoordinatorFinder finder(&list);
    for (const UnitIdPair& pair : later.pairs_) {
        const auto found = std::lower_bound(pairs_.begin(), pairs_.end(), pair, PairLess);
        if (found != pairs_.end() && !PairLess(pair, *found)) continue;
        if (Coordinator* unit = finder.FindByRobotAndPilotId(pair.robotId, pair.pilotId)) out.Append(unit);
    }
    return !out.IsEmpty();
}

CopyListCoordElementFactory* CopyListCoordElementFactory::Instance() {
    if (g_snapshotFactory == nullptr) g_snapshotFactory = new CopyListCoordElementFactory();
    return g_snapshotFactory;
}

CopyListCoordElementFactory::~CopyListCoordElementFactory() {
    for (CopyListCoordElement*& slot : slots_) {
        delete slot;
        slot = nullptr;
    }
}

CopyListCoordElement* CopyListCoordElementFactory::Slot(int i) {
    if (slots_[i] == nullptr) slots_[i] = new CopyListCoordElement();
    return slots_[i];
}

void DestroyCopyListCoordElementFactory() {
    delete g_snapshotFactory;
    g_snapshotFactory = nullptr;
}

}  // namespace vela::mt
