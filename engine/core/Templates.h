// The engine's two container templates.
//
// Array<T>: a named block of `count` elements whose count changes only through
// Init, ManualInit, Resize and RemoveEntries, each of which reallocates and
// copies. New elements start as zero bytes (the allocator clears every block).
// No index is checked; running out of memory ends the program.
//
// Stack<T>: a fixed-capacity stack (1 to 9999 elements, else 10). A push on a
// full stack or a pop from an empty one returns false and changes nothing;
// each owner reports that in its own words.
#pragma once

#include <cstring>
#include <type_traits>

#include "engine/core/Alerts.h"
#include "platform/MacTypes.h"

namespace arraydetail {

void ReportArrayMemory(const unsigned char* name);
void ReportBadRemoval(UInt32 n, const unsigned char* name, UInt32 count);
void ReportStackMemory();
void NameArray(unsigned char* dst, const unsigned char* name, short index);

// Elements are copied by value: bytes for plain records (and for the
// fixed-size string elements, which are arrays), assignment otherwise.
// (g++ 12 misjudges the block sizes here once Resize is inlined into a caller
// that knows the old count: a false -Warray-bounds.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
template <typename T>
inline void CopyElements(T* dst, const T* src, UInt32 n)
{
    if constexpr (std::is_trivially_copyable_v<T>) {
        if (n) std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), std::size_t(n) * sizeof(T));
    } else {
        for (UInt32 i = 0; i < n; ++i) dst[i] = src[i];
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

template <typename T>
inline bool EqualElements(const T& a, const T& b)
{
    if constexpr (requires { a == b; })
        return a == b;
    else
        return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace arraydetail

template <typename T>
class Array {
public:
    Array(UInt32 count = 0, const unsigned char* name = nullptr)
    {
        SetName(name, -1);
        Init(count);
    }
    Array(const Array<T>& other) : count(0), data(nullptr)
    {
        name[0] = 0;
        *this = other;
    }
    ~Array() { Dispose(); }

    Array<T>& operator=(const Array<T>& other)
    {
        if (this == &other) return *this;
        ManualInit(other.Size());
        arraydetail::CopyElements(data, other.data, count);
        return *this;
    }

    // Allocates `n` cleared elements; an earlier block is not freed (ManualInit
    // re-creates an array).
    void Init(UInt32 n)
    {
        count = n;
        data = nullptr;
        if (n) data = Allocate(n);
    }
    void ManualInit(UInt32 n)
    {
        Dispose();
        Init(n);
    }
    void Dispose()
    {
        if (count) {
            delete[] data;
            data = nullptr;
            count = 0;
        }
    }

    // The name, with "[index]" appended when index is 0 or more.
    void SetName(const unsigned char* newName, short index) { arraydetail::NameArray(name, newName, index); }
    const unsigned char* Name() const { return name; }

    UInt32 Size() const { return count; }
    T& operator[](UInt32 i) { return data[i]; }
    const T& operator[](UInt32 i) const { return data[i]; }
    T* Data() { return data; }

    // Grows or shrinks to newCount elements, keeping the first ones (or with
    // keepEnd the last ones); new elements are zero.
    void Resize(UInt32 newCount, unsigned char keepEnd)
    {
        if (newCount == count) return;
        UInt32 oldCount = count;
        T* old = data;
        count = newCount;
        if (newCount == 0) {
            if (oldCount) delete[] old;
            data = nullptr;
            return;
        }
        data = Allocate(newCount);
        if (oldCount <= newCount)
            arraydetail::CopyElements(data + (keepEnd ? newCount - oldCount : 0), old, oldCount);
        else
            arraydetail::CopyElements(data, old + (keepEnd ? oldCount - newCount : 0), newCount);
        if (oldCount) delete[] old;
    }

    // Removes n elements from index first on; a run outside the array ends
    // the program (so does n = 0 at index 0: first + n - 1 wraps).
    void RemoveEntries(UInt32 first, UInt32 n)
    {
        if (UInt32(first + n - 1) >= count) arraydetail::ReportBadRemoval(n, name, count);
        UInt32 oldCount = count;
        T* old = data;
        count -= n;
        data = nullptr;
        if (count) {
            data = Allocate(count);
            arraydetail::CopyElements(data, old, first);
            arraydetail::CopyElements(data + first, old + first + n, oldCount - first - n);
        }
        if (oldCount) delete[] old;
    }

private:
    T* Allocate(UInt32 n)
    {
        T* block = new T[n];
        if (!block) arraydetail::ReportArrayMemory(name);
        return block;
    }

    UInt32 count;
    T* data;
    Str255 name;
};

template <typename T>
class Stack {
public:
    explicit Stack(short n = 10) { DumbInit(n); }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;
    ~Stack() { Dispose(); }

    void DumbInit(short n)
    {
        capacity = (n >= 1 && n <= 9999) ? n : 10;
        top = -1;
        data = new T[capacity];
        if (!data) arraydetail::ReportStackMemory();
    }

    bool IsEmpty() const { return top == -1; }
    bool IsFull() const { return top == capacity - 1; }
    short Size() const { return short(top + 1); }
    short Capacity() const { return capacity; }

    bool Push(const T& item)
    {
        if (IsFull()) return false;
        ++top;
        arraydetail::CopyElements(&data[top], &item, 1);
        return true;
    }
    bool Pop(T* out)
    {
        if (IsEmpty()) return false;
        if (out) arraydetail::CopyElements(out, &data[top], 1);
        --top;
        return true;
    }
    bool Top(T* out) const
    {
        if (IsEmpty()) return false;
        if (out) arraydetail::CopyElements(out, &data[top], 1);
        return true;
    }
    bool Contains(const T& item) const
    {
        for (short i = top; i >= 0; --i)
            if (arraydetail::EqualElements(data[i], item)) return true;
        return false;
    }
    // The element at index i from the bottom (0 .. Size() - 1).
    T& operator[](short i) { return data[i]; }

    void Dispose()
    {
        if (capacity) {
            capacity = 0;
            top = -1;
            delete[] data;
            data = nullptr;
        }
    }

private:
    SInt16 capacity;
    SInt16 top;
    T* data;
};
