// The AI's proxy over a unit's variable record (its group record): a small value object holding a pointer to one
// record, through which the AI reads a unit's map cell.
#pragma once
#include <cstdint>

struct RobotGroupRecord;
namespace vela::mt {
class Coordinator;
}

namespace mt {

template <typename Record>
class ProxyBaseForVariableData {
public:
    explicit ProxyBaseForVariableData(Record* record) : record_(record) {}
    virtual ~ProxyBaseForVariableData() = default;
    virtual const Record* Get() const { return record_; }
    virtual Record* Get() { return record_; }
    virtual void Set(Record* record) { record_ = record; }

private:
    Record* record_;
};

class ProxyCoordinatorVariable : public ProxyBaseForVariableData<RobotGroupRecord> {
public:
    // Over the unit's record (none for a null unit).
    explicit ProxyCoordinatorVariable(vela::mt::Coordinator* unit);
    // The record's map cell; false without record.
    bool GetCell(int32_t& x, int32_t& y) const;
};

}  // namespace mt
