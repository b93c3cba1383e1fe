// An encyclopedia page in operation: its page data, its input bindings and its two drawers, run once a frame. The
// page counts its open layers (index, entry); it ends when none is left and no closing fade runs.
#pragma once
#include <cstdint>
#include <memory>

#include "encyclopedia/pages/page_bindings.h"

namespace MtA::Ency {

class Data;
class Drawer;

// The input of a page: one binding list at a time, the action of the first binding whose predicate holds.
class UserIF {
public:
    static constexpr int32_t kMostBindings = 255;

    explicit UserIF(int32_t kind) : UserIF(kind, GetNoBindings()) {}
    UserIF(int32_t kind, BindingList bindings) : kind_(kind), bindings_(bindings) {}
    virtual ~UserIF() = default;

    // The action of the first of at most 255 bindings whose predicate holds; 0 for none.
    int32_t Poll() const;
    // Opening an entry takes the entry bindings, going back the index bindings, leaving the empty list.
    void OnAction(int32_t action);
    void ResetBindings();

    int32_t Kind() const { return kind_; }
    BindingList Bindings() const { return bindings_; }

private:
    int32_t kind_ = 0;
    BindingList bindings_ = nullptr;
};

class Object {
public:
    // Takes the parts; any may be missing.
    Object(std::unique_ptr<Data> data, std::unique_ptr<UserIF> userIF, std::unique_ptr<Drawer> indexDrawer,
           std::unique_ptr<Drawer> descDrawer);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shows the description drawer and asks for the entry.
    bool OpenDescription(int32_t entryId);
    // Rebuilds the first page of the index; its bindings come at once for the runtime list, else after the switch fade.
    bool OpenIndex(int32_t pageKind);
    // One frame -> false once the page has ended.
    bool Step();

    int16_t openCount = 0;
    uint8_t closing = 0;

    Data* PageData() const { return data_.get(); }
    UserIF* Input() const { return userIF_.get(); }
    Drawer* IndexDrawer() const { return indexDrawer_.get(); }
    Drawer* DescDrawer() const { return descDrawer_.get(); }

private:
    static void ResetBindingsOf(void* object);
    static void EndClose(void* object);

    std::unique_ptr<Data> data_;
    std::unique_ptr<UserIF> userIF_;
    std::unique_ptr<Drawer> indexDrawer_;
    std::unique_ptr<Drawer> descDrawer_;
};

}  // namespace MtA::Ency
