#pragma once
#include <utility>
// Reference counting. An object starts with one reference owned by its creator;
// `autorelease` hands that reference to the pool, which gives it up at the end of the frame.

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: the action manager holds and lets go of every action around each of its steps.
    void retain() {
        if (_referenceCount == 0) retainOfReleased();
        ++_referenceCount;
    }
    // Deletes the object when the last reference goes.
    void release() {
        if (_referenceCount <= 1) {
            releaseLast();
            return;
        }
        if (--_referenceCount <= 2 && _watchesFewReferences) fewReferencesLeft();
    }
    // Queues one release for the next pool drain; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();
    // After a release that leaves at most two references: what the scheduler and the action manager
    // may be holding on to. An object they alone keep can let go of them here.
    // Called only while watched: most objects never use it, and a release is too frequent to pay
    // a virtual call for nothing.
    virtual void fewReferencesLeft() {}
    void watchFewReferences(bool on) { _watchesFewReferences = on; }

private:
    void retainOfReleased();
    void releaseLast();

    unsigned _referenceCount = 1;
    bool _watchesFewReferences = false;
};

// Two-phase construction with the caller's own initialiser: allocate, run `init(object)`, hand to
// the pool; null (and the object deleted) when `init` returns false.
template <typename T, typename Init>
T* createObjectWith(Init&& init) {
    T* object = new T();
    if (init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Two-phase construction: allocate, run `init(args...)`, hand to the pool; null when init fails.
template <typename T, typename... Args>
T* createObject(Args&&... args) {
    return createObjectWith<T>([&](T* object) { return object->init(std::forward<Args>(args)...); });
}

}  // namespace engine
