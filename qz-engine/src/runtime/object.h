// The runtime's shared objects: the reference-counted base of every payload
// that a value points at, the borrow flags that guard containers against
// being changed while they are read, and Ref, an owning pointer to an object
// that is not itself a value. Counts are not atomic: values belong to one
// computation on one thread.
#pragma once

#include <cstdint>
#include <utility>

namespace qz::rt {

// Base of every shared payload. `strong` counts Value references; `weak`
// counts non-owning references (only RecursiveSlot makes them). When the last
// strong reference goes, dispose() releases what the object holds; the memory
// goes when no weak reference remains either.
struct Object {
    uint32_t strong = 0;
    uint32_t weak = 0;
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    virtual void dispose() {}
};

inline void obj_incref(Object* o) { ++o->strong; }
void obj_release_slow(Object* o);
inline void obj_decref(Object* o) {
    if (--o->strong == 0) obj_release_slow(o);
}

// A borrow flag: n > 0 readers, -1 one writer. A conflict is a Defect.
struct BorrowFlag {
    int32_t state = 0;
};
class ReadBorrow {
public:
    explicit ReadBorrow(BorrowFlag& f);
    ~ReadBorrow() { --f_.state; }
    ReadBorrow(const ReadBorrow&) = delete;
    ReadBorrow& operator=(const ReadBorrow&) = delete;

private:
    BorrowFlag& f_;
};
class WriteBorrow {
public:
    explicit WriteBorrow(BorrowFlag& f);
    ~WriteBorrow() { f_.state = 0; }
    WriteBorrow(const WriteBorrow&) = delete;
    WriteBorrow& operator=(const WriteBorrow&) = delete;

private:
    BorrowFlag& f_;
};

// An owning intrusive pointer to an Object that is not itself a Value.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {
        if (p_) obj_incref(p_);
    }
    Ref(const Ref& o) : p_(o.p_) {
        if (p_) obj_incref(p_);
    }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ref() {
        if (p_) obj_decref(p_);
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace qz::rt
