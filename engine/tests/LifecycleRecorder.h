/*
 * Each override calls the base hook before it writes, so an entry in the log means the base work
 * for that hook is done. Recorders given the same vector write into one sequence, which lets a
 * test compare order across nodes.
 */
#pragma once
// A node (or scene) that notes each lifecycle hook it gets, as "<name>.<hook>", into a shared log.
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine::testing {

template <typename Base>
class LifecycleRecorder : public Base {
public:
    // The log is borrowed: it must outlive the node, since even a late exit or cleanup writes to
    // it.
    static LifecycleRecorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* recorder = createObject<LifecycleRecorder>();
        recorder->_log = log;
        recorder->setName(name);
        return recorder;
    }
    void onEnter() override { Base::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Base::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { Base::onExitTransitionDidStart(); note("exitStart"); }
    void onExit() override { Base::onExit(); note("exit"); }
    void cleanup() override { Base::cleanup(); note("cleanup"); }

private:
    void note(const char* hook) { _log->push_back(this->getName() + "." + hook); }
    std::vector<std::string>* _log = nullptr;
};

}  // namespace engine::testing
