#pragma once
#include "engine/Ref.h"

// An engine object kept for the popups' bookkeeping; nothing calls it yet.
class PopupsManager : public engine::Ref {
public:
    static PopupsManager* getInstance();
    // Tests: the next getInstance() makes a fresh one.
    static void resetInstance();

private:
    PopupsManager() = default;
};
