// Units whose own form is made current again.
//
// Squads and lists can hold a unit whose robot is one of several forms while another form of that robot is the
// current one (the shape-change state holder's key). Normalising makes each such unit's own form current again
// through the form-change operation, which keeps the holder, the pilot relations and the squads consistent.
#pragma once

class CoordinatorListMng;

// Each unit of the list whose robot is not in its current form, and has a related form that is (searched in the
// row, form, pair-set-1, reversed pair-set-1 and pair-set-2 relations in turn), is changed back into its own form.
// True when a unit was changed or its change was refused; false when no unit needed a change. A refused change
// leaves the unit as it was, except that a change through an intermediate form may stop at that form.
bool NormaliseUnitRobots(CoordinatorListMng& units);
