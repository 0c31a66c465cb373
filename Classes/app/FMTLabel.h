#pragma once
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

// A node holding one bitmap-font label, made on the first SetText. The label is kept, not shown:
// it is not added as a child.
class FMTLabel : public engine::Node {
public:
    static FMTLabel* create();

    void SetText(const std::string& text);
    engine::Label* GetLabel() const { return _label.get(); }

private:
    engine::RefPtr<engine::Label> _label;
};
