#pragma once
// A cell of a TableView: a node whose index the table sets; kept for reuse when it scrolls away.
#include <cstddef>

#include "engine/Node.h"

namespace engine::ui {

class TableViewCell : public Node {
public:
    static constexpr ptrdiff_t kInvalidIndex = -1;

    static TableViewCell* create() { return createObject<TableViewCell>(); }
    ptrdiff_t getIdx() const { return _idx; }
    void setIdx(ptrdiff_t idx) { _idx = idx; }
    // Called when the cell goes to the reuse queue.
    virtual void reset() { _idx = kInvalidIndex; }

private:
    ptrdiff_t _idx = kInvalidIndex;
};

}  // namespace engine::ui
