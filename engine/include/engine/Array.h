#pragma once
// An ordered list of reference-counted values, retained.
#include <cstddef>
#include <vector>

#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class Array : public Ref {
public:
    static Array* create();
    bool init() { return true; }

    // A null value is refused (logged).
    void addObject(Ref* value);
    // Null outside the list.
    Ref* getObjectAtIndex(size_t index) const;
    void removeAllObjects() { _items.clear(); }
    size_t count() const { return _items.size(); }

private:
    std::vector<RefPtr<Ref>> _items;
};

}  // namespace engine
