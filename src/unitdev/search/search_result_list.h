// The unit search's result list (task kind 28): a list window over the units that have the searched spirit command,
// skill group or ability, sorted by the sort rows of its definition (a row may hand the searched id to its key). In
// the intermission a chosen row is reported to the top menu through the chosen flag; on the map a row leads to the
// unit on the map, or for a spirit straight into its use. The spirit window's others list opens it over the casters
// of a command (list mode 2).
#pragma once
#include <cstdint>

#include "map/spirits/search_result_open.h"
#include "ui/providers/list_window.h"

class KZT_UIT_SearchResultList : public KZT_UIT_SF_ListWindow {
public:
    // Opens over the record's units with the definition of its layout; an others-list record also sets the kind,
    // the searched spirit, the key help, the receiving unit and the list mode.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // Empties the result list.
    void Close(int unused) override;
    // (1, 1): state flags cleared (a spirit grid refreshes its spirits first when a command may have been used);
    // (1, 2): the cursor on the unit; afterwards (0, 9) under a spirit window tells it to refresh (0, 26).
    int OnMessage(int message, int operation, void* value) override;

    // Stores the kind (0 spirit, 1 skill, 2 ability) with its key help, takes the remembered sort row when cursor
    // memory is on, sorts and puts the cursor on row 0.
    void SetKind(int32_t kind);
    // Sorts by the current sort row (the searched id as the key's argument on the rows that take it); the cursor
    // stays on its unit.
    void Resort();
    // The definitions' input handler.
    static int HandleInput(KZT_UIT_SF_ListWindow* window, void* parameter);

    // The searched item's id in the category's list; -1 when none.
    int32_t SearchedId() const;

    int32_t resultKind = 0;
    int32_t searchedItem = 0;
    int32_t resultMode = 0;  // 0 map, 1 intermission
    uint8_t chosen = 0;      // intermission: a row was chosen and not yet read
    uint8_t spiritsUsed = 0; // map: a spirit may have been used since the grid last read the spirit states
    vela::mt::Coordinator* targetUnit = nullptr;  // the others list's receiving unit

private:
    // The definition bound with the sort keys of the searched skill group.
    ListDefinition ownDefinition_{};
    int32_t sortArgument_ = 0;
};

// Finds the result list definition of a result layout; null for any other key.
const ListDefinition* FindSearchResultDefinition(const char* layoutKey);

// The result list whose map target selection is open (its panes draw the searched item); null when none.
KZT_UIT_SearchResultList* GetSearchTargetList();

// The map target selections a result row opens, one per category (null outside 0..2).
const struct MapTargetDefinition* GetSearchMapTargetDefinition(int32_t category);
