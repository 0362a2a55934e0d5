// Weak references to scene objects and components.
//
// Anything that lives in a scene derives from Lifetime. A Ref<T> taken from it
// reads as null once its target is destroyed, so no component ever holds a
// dangling pointer to another.
#pragma once

#include <memory>

namespace eng {

class Lifetime {
  public:
    Lifetime() = default;
    // A copy is a new thing with a life of its own.
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<char> token() const { return token_; }

  protected:
    // Ends the life early: every Ref to this reads null from now on.
    void expire() { token_.reset(); }

  private:
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->token();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace eng
