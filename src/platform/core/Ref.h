#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"

namespace ct {

// Thrown when a script uses an unset or destroyed reference. The guard
// around every script callback turns it into one error line.
class MissingReference : public std::runtime_error {
public:
    MissingReference(std::string owner, std::string field)
        : std::runtime_error(owner.empty() && field.empty() ? std::string("a reference is not set")
                                                            : owner + "." + field + " is not set"),
          owner_(std::move(owner)),
          field_(std::move(field)) {}
    const std::string& owner() const { return owner_; }
    const std::string& field() const { return field_; }

private:
    std::string owner_, field_;
};

// Where a handle lives, for the error message: the class and field that hold it.
struct RefLabel {
    const std::string* owner = nullptr;
    const std::string* field = nullptr;
    int index = -1;
};

[[noreturn]] void throwMissing(const RefLabel& label);

// A handle to a game object or component. It never owns its target and reads
// as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }

    void reset(T* target) {
        if (target)
            life_ = static_cast<const Object*>(target)->life();
        else
            life_.reset();
        ptr_ = target;
    }

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isSet() const { return life_ != nullptr; }

    T& require() const {
        if (T* p = get()) return *p;
        throwMissing(label_);
    }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

    void setLabel(const RefLabel& label) { label_ = label; }
    const RefLabel& label() const { return label_; }

private:
    std::shared_ptr<Life> life_;
    T* ptr_ = nullptr;
    RefLabel label_;
};

}  // namespace ct
