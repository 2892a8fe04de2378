// Reference counting for engine objects.
//
// Every node, action and listener derives from Ref. Ownership is explicit through Ptr<T>,
// an intrusive counted handle: a parent holds Ptr handles to its children, the action
// manager holds its running actions, a scene is held by the director. `T::create(...)`
// returns a Ptr<T> (empty when initialisation failed); a raw pointer never owns.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) : refs_(0) {}  // a copy is a new object with its own count
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref() = default;

    void retain() const { ++refs_; }
    /// Drops one reference; the object is deleted when the last one goes.
    void release() const {
        assert(refs_ > 0 && "release() of an object with no references");
        if (--refs_ == 0) delete this;
    }
    int referenceCount() const { return refs_; }

  private:
    mutable int refs_ = 0;
};

/// An owning, counted handle to a Ref-derived object.
template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    /// Upcasts are implicit: a Ptr<Derived> becomes a Ptr<Base>.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    /// Downcasts must be written out and are checked: the wrong type gives an empty handle.
    template <class U>
    requires(!std::is_convertible_v<U*, T*> &&
             std::is_base_of_v<U, T>) explicit Ptr(const Ptr<U>& o)
        : Ptr(dynamic_cast<T*>(o.get())) {}
    ~Ptr() {
        if (p_) p_->release();
    }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

  private:
    T* p_ = nullptr;
};

/// Builds a new T and returns it counted; `T::create` functions use it.
template <class T, class... Args>
Ptr<T> makeRef(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

/// The common `create()` shape: construct, run init(args...), hand back nothing on failure.
template <class T, class... Args>
Ptr<T> createWithInit(Args&&... args) {
    Ptr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

}  // namespace engine
