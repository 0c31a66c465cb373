#pragma once
// An owning handle to a reference-counted object: retains on copy, releases on destruction.
#include <utility>

namespace engine {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) { if (_object) _object->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o._object) {}
    RefPtr(RefPtr&& o) noexcept : _object(std::exchange(o._object, nullptr)) {}
    // Takes over the creator's reference of a new object (`RefPtr<T>::adopt(new T())`): no retain.
    static RefPtr adopt(T* object) {
        RefPtr handle;
        handle._object = object;
        return handle;
    }
    ~RefPtr() { if (_object) _object->release(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_object, o._object);
        return *this;
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const T* p) const { return _object == p; }
    bool operator!=(const T* p) const { return _object != p; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_object, o._object); }

private:
    T* _object = nullptr;
};

}  // namespace engine
