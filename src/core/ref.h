#pragma once
// Weak references to scene objects, components and other engine-owned things. A reference to
// something destroyed reads as empty, so game code can test a designer reference with `if (ref)`.
#include <memory>

namespace nh {

// Shared between an owner and every reference to it; the owner clears it when destroyed.
struct LifeToken {
    bool alive = true;
};

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<LifeToken>()) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { token_->alive = false; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }
    bool alive() const { return token_->alive; }
    void end() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p, std::shared_ptr<LifeToken> token) : ptr_(p), token_(std::move(token)) {}
    // A pointer to an engine-owned thing that carries its own lifetime.
    Ref(T* p) : ptr_(p), token_(p ? lifeOf(p) : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.raw()), token_(other.token()) {}

    T* get() const { return valid() ? ptr_ : nullptr; }
    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }
    bool valid() const { return ptr_ && token_ && token_->alive; }
    explicit operator bool() const { return valid(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.valid(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U> static std::shared_ptr<LifeToken> lifeOf(U* p) { return p->lifetime().token(); }
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

template <class T, class U> Ref<T> ref_cast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.raw()), r.token());
}

} // namespace nh
