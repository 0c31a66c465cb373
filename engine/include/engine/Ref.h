#pragma once
#include <utility>
// Reference counting. An object starts with one reference owned by its creator;
// `autorelease` hands that reference to the pool, which gives it up at the end of the frame.

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Queues one release for the next pool drain; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();
    // After a release that leaves at most two references: what the scheduler and the action manager
    // may be holding on to. An object they alone keep can let go of them here.
    virtual void fewReferencesLeft() {}

private:
    unsigned _referenceCount = 1;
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
