// Lists and counters shared between the main thread and other threads (the
// sound callback, the key-sampling task).
//
// AtomicListTemplate<L>: an intrusive doubly linked list of links L, each of
// which begins with an AtomicLink (L derives from AtomicLink, or is a
// standard-layout record whose first member is one). Every change enters the
// list's critical region. A read enters it only when it is made off the
// thread that built the list; the building thread reads without locking,
// even while another thread changes the list. That is safe because every link
// pointer, both ends, the count and the link being changed ("pending") are
// atomics, and readers never return the pending link: the building thread
// sees the list either with or without the link under change.
//
// No list can keep a removed link alive for a reader that still holds it:
// freeing a link that another thread may be walking is the remover's concern.
// A thread that walks a list built elsewhere can hold the list's region for
// its whole walk (RegionLock on Region()), so that nothing is removed under it.
//
// AtomicItemListTemplate<T>: the same list holding items of type T, one
// allocated link per item; the list owns its links.
//
// The atomic operations work on bytes, 16- and 32-bit values and pointers in
// the caller's memory, which must be aligned to the value's size.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/MacTypes.h"
#include "platform/Memory.h"

// A critical region that the thread holding it may enter again.
class CriticalRegion {
public:
    CriticalRegion() = default;
    CriticalRegion(const CriticalRegion&) = delete;
    CriticalRegion& operator=(const CriticalRegion&) = delete;

    void Enter() { mutex.lock(); }  // waits without limit
    void Exit() { mutex.unlock(); }

private:
    std::recursive_mutex mutex;
};

// Holds a region for the lifetime of the object.
class RegionLock {
public:
    explicit RegionLock(CriticalRegion& r) : region(r) { region.Enter(); }
    ~RegionLock() { region.Exit(); }
    RegionLock(const RegionLock&) = delete;
    RegionLock& operator=(const RegionLock&) = delete;

private:
    CriticalRegion& region;
};

// The head of every link. A link is in at most one list at a time; a removed
// link keeps the pointers it had.
struct AtomicLink {
    std::atomic<AtomicLink*> prev{nullptr};
    std::atomic<AtomicLink*> next{nullptr};

    AtomicLink() = default;
    // A copy of a record is a new record and in no list; assigning one
    // record's contents to another leaves the target's place in its list alone.
    AtomicLink(const AtomicLink&) {}
    AtomicLink& operator=(const AtomicLink&) { return *this; }
};
static_assert(std::is_standard_layout_v<AtomicLink>);

// A link holding one item, which sits right after the two link pointers.
template <typename T>
struct AtomicItemLinkTemplate {
    AtomicLink link;
    T item{};

    // Links are made by the item lists; a failed allocation gives null, which
    // the lists report as a result of 0.
    static void* operator new(std::size_t size) noexcept { return mac::NewPtrClear(mac::Size(size)); }
    static void operator delete(void* p) { ::operator delete(p); }
};

namespace atomicdetail {

template <typename L>
inline AtomicLink* ToBase(const L* l)
{
    if constexpr (std::is_base_of_v<AtomicLink, L>) {
        return const_cast<AtomicLink*>(static_cast<const AtomicLink*>(l));
    } else {
        static_assert(std::is_standard_layout_v<L>, "a link must derive from AtomicLink or begin with one");
        return reinterpret_cast<AtomicLink*>(const_cast<L*>(l));
    }
}

template <typename L>
inline L* FromBase(AtomicLink* a)
{
    if constexpr (std::is_base_of_v<AtomicLink, L>)
        return static_cast<L*>(a);
    else
        return reinterpret_cast<L*>(a);
}

}  // namespace atomicdetail

template <typename L>
class AtomicListTemplate {
public:
    using SearchProc = unsigned char (*)(const L* candidate, const L* key, void* refcon);

    // An empty list; the calling thread becomes its owner.
    explicit AtomicListTemplate(SearchProc proc = nullptr, void* refcon = nullptr)
        : searchProc(proc), searchRefcon(refcon), owner(std::this_thread::get_id())
    {
    }
    AtomicListTemplate(const AtomicListTemplate&) = delete;
    AtomicListTemplate& operator=(const AtomicListTemplate&) = delete;
    // The links belong to the caller and are left as they are.
    ~AtomicListTemplate() = default;

    // --- Writers: each holds the region while it changes the list.

    void AddFirst(L* l)
    {
        if (!l) return;
        RegionLock hold(region);
        AtomicLink* a = Base(l);
        pending = a;
        AtomicLink* f = first.load();
        a->prev = nullptr;
        a->next = f;
        if (f)
            f->prev = a;
        else
            last = a;
        first = a;
        ++count;
        pending = nullptr;
    }

    void AddLast(L* l)
    {
        if (!l) return;
        RegionLock hold(region);
        AtomicLink* a = Base(l);
        pending = a;
        AtomicLink* z = last.load();
        a->next = nullptr;
        a->prev = z;
        if (z)
            z->next = a;
        else
            first = a;
        last = a;
        ++count;
        pending = nullptr;
    }

    // The link removed, or null for an empty list.
    L* RemoveFirst()
    {
        RegionLock hold(region);
        AtomicLink* f = first.load();
        if (!f) return nullptr;
        pending = f;
        AtomicLink* second = f->next.load();
        if (second) {
            second->prev = nullptr;
            first = second;
        } else {
            first = nullptr;
            last = nullptr;
        }
        --count;
        pending = nullptr;
        return Link(f);
    }

    L* RemoveLast()
    {
        RegionLock hold(region);
        AtomicLink* z = last.load();
        if (!z) return nullptr;
        pending = z;
        AtomicLink* before = z->prev.load();
        if (before) {
            before->next = nullptr;
            last = before;
        } else {
            first = nullptr;
            last = nullptr;
        }
        --count;
        pending = nullptr;
        return Link(z);
    }

    // Removes l and returns it. A link that is plainly not in the list (an
    // inner link whose neighbours do not point back at it, as after an
    // earlier removal) is refused with null, leaving the list intact.
    L* Remove(L* l)
    {
        if (!l) return nullptr;
        RegionLock hold(region);
        AtomicLink* a = Base(l);
        if (a == first.load()) return RemoveFirst();
        if (a == last.load()) return RemoveLast();
        AtomicLink* before = a->prev.load();
        AtomicLink* after = a->next.load();
        if (!before || !after || before->next.load() != a || after->prev.load() != a) return nullptr;
        pending = a;
        before->next = after;
        after->prev = before;
        --count;
        pending = nullptr;
        return l;
    }

    void SetSearchProc(SearchProc proc, void* refcon)
    {
        RegionLock hold(region);
        searchProc = proc;
        searchRefcon = refcon;
    }

    // --- Readers: locked only off the owner thread; they skip the pending link.

    L* First() const
    {
        ReadGuard guard(*this);
        return Link(FirstLink());
    }
    L* Last() const
    {
        ReadGuard guard(*this);
        return Link(LastLink());
    }
    L* Next(const L* l) const
    {
        if (!l) return nullptr;
        ReadGuard guard(*this);
        return Link(NextLink(Base(l)));
    }
    L* Prev(const L* l) const
    {
        if (!l) return nullptr;
        ReadGuard guard(*this);
        return Link(PrevLink(Base(l)));
    }
    // What Next and Prev return past the ends.
    L* End() const { return nullptr; }

    SInt32 Size() const { return count.load(); }

    SearchProc GetSearchProc(void** refcon) const
    {
        ReadGuard guard(*this);
        if (refcon) *refcon = searchRefcon.load();
        return searchProc.load();
    }

    // The first link the search procedure accepts against key; without a
    // procedure, key itself when it is in the list. Null when none.
    L* Find(const L* key) const
    {
        ReadGuard guard(*this);
        SearchProc proc = searchProc.load();
        void* refcon = searchRefcon.load();
        for (AtomicLink* a = FirstLink(); a; a = NextLink(a)) {
            L* l = Link(a);
            if (proc ? proc(l, key, refcon) != 0 : l == key) return l;
        }
        return nullptr;
    }

    // Whether this very link is in the list.
    bool Holds(const L* l) const
    {
        if (!l) return false;
        ReadGuard guard(*this);
        const AtomicLink* target = Base(l);
        for (AtomicLink* a = FirstLink(); a; a = NextLink(a))
            if (a == target) return true;
        return false;
    }

    // The region every change holds. A thread other than the owner may hold it
    // across a whole walk; the reads inside enter it again.
    CriticalRegion& Region() const { return region; }
    bool OnOwnerThread() const { return std::this_thread::get_id() == owner; }

protected:
    // Enters the region for a read made off the owner thread.
    class ReadGuard {
    public:
        explicit ReadGuard(const AtomicListTemplate& list) : region(list.OnOwnerThread() ? nullptr : &list.region)
        {
            if (region) region->Enter();
        }
        ~ReadGuard()
        {
            if (region) region->Exit();
        }
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;

    private:
        CriticalRegion* region;
    };

private:
    static AtomicLink* Base(const L* l) { return atomicdetail::ToBase(l); }
    static L* Link(AtomicLink* a) { return a ? atomicdetail::FromBase<L>(a) : nullptr; }

    AtomicLink* FirstLink() const
    {
        AtomicLink* f = first.load();
        if (f && f == pending.load()) f = f->next.load();
        return f;
    }
    AtomicLink* LastLink() const
    {
        AtomicLink* z = last.load();
        if (z && z == pending.load()) z = z->prev.load();
        return z;
    }
    AtomicLink* NextLink(const AtomicLink* a) const
    {
        AtomicLink* n = a->next.load();
        if (n && n == pending.load()) n = n->next.load();
        return n;
    }
    AtomicLink* PrevLink(const AtomicLink* a) const
    {
        AtomicLink* p = a->prev.load();
        if (p && p == pending.load()) p = p->prev.load();
        return p;
    }

    std::atomic<AtomicLink*> first{nullptr};
    std::atomic<AtomicLink*> last{nullptr};
    std::atomic<AtomicLink*> pending{nullptr};
    std::atomic<SInt32> count{0};
    std::atomic<SearchProc> searchProc;
    std::atomic<void*> searchRefcon;
    std::thread::id owner;
    mutable CriticalRegion region;
};

template <typename T>
class AtomicItemListTemplate : public AtomicListTemplate<AtomicItemLinkTemplate<T>> {
public:
    using Link = AtomicItemLinkTemplate<T>;
    using Base = AtomicListTemplate<Link>;
    using ItemProc = unsigned char (*)(T a, T b, void* refcon);

    explicit AtomicItemListTemplate(ItemProc proc = nullptr, void* refcon = nullptr) { SetSearchItemProc(proc, refcon); }
    // The list owns its links: those still in it are freed.
    ~AtomicItemListTemplate()
    {
        while (Link* l = Base::RemoveFirst()) delete l;
    }

    // Items match through proc (with its refcon), or by equality without one.
    void SetSearchItemProc(ItemProc proc, void* refcon)
    {
        itemProc = proc;
        itemRefcon = refcon;
        Base::SetSearchProc(SearchItemProc, this);
    }

    static unsigned char SearchItemProc(const Link* a, const Link* b, void* list)
    {
        const AtomicItemListTemplate* self = static_cast<const AtomicItemListTemplate*>(list);
        ItemProc proc = self->itemProc.load();
        if (proc) return proc(a->item, b->item, self->itemRefcon.load());
        return a->item == b->item;
    }

    // 1 when the item was added, 0 when no link could be made.
    unsigned char AddFirstItem(T item)
    {
        Link* l = NewLink(item);
        if (!l) return 0;
        Base::AddFirst(l);
        return 1;
    }
    unsigned char AddLastItem(T item)
    {
        Link* l = NewLink(item);
        if (!l) return 0;
        Base::AddLast(l);
        return 1;
    }
    unsigned char AddItem(T item) { return AddLastItem(item); }

    // Removes and frees the first link whose item matches; 1, or 0 when none does.
    // The search and the removal happen under one hold of the region, so two
    // threads removing the same item cannot both take its link.
    unsigned char RemoveItem(T item)
    {
        Link key;
        key.item = item;
        Link* found = nullptr;
        {
            RegionLock hold(Base::Region());
            found = Base::Find(&key);
            if (found) Base::Remove(found);
        }
        if (!found) return 0;
        delete found;
        return 1;
    }

    // The matching item stored in the list, or T{} (0).
    T FindItem(T item) const
    {
        typename Base::ReadGuard guard(*this);
        const Link* l = FindLink(item);
        return l ? l->item : T{};
    }
    T FirstItem() const
    {
        typename Base::ReadGuard guard(*this);
        const Link* l = Base::First();
        return l ? l->item : T{};
    }
    T LastItem() const
    {
        typename Base::ReadGuard guard(*this);
        const Link* l = Base::Last();
        return l ? l->item : T{};
    }
    // The item after (before) item, or T{} at the end or when item is not in the list.
    T NextItem(T item) const
    {
        typename Base::ReadGuard guard(*this);
        const Link* l = FindLink(item);
        const Link* n = l ? Base::Next(l) : nullptr;
        return n ? n->item : T{};
    }
    T PrevItem(T item) const
    {
        typename Base::ReadGuard guard(*this);
        const Link* l = FindLink(item);
        const Link* p = l ? Base::Prev(l) : nullptr;
        return p ? p->item : T{};
    }

    // The link whose item field is at `item`.
    static Link* ItemToLink(T* item)
    {
        static_assert(std::is_standard_layout_v<Link>, "items must be standard-layout values");
        return reinterpret_cast<Link*>(reinterpret_cast<char*>(item) - offsetof(Link, item));
    }
    static Link* ToLink(void* item) { return ItemToLink(static_cast<T*>(item)); }
    static T* ToItem(void* link) { return &static_cast<Link*>(link)->item; }

private:
    static Link* NewLink(T item)
    {
        Link* l = new Link;
        if (l) l->item = item;
        return l;
    }
    const Link* FindLink(T item) const
    {
        Link key;
        key.item = item;
        return Base::Find(&key);
    }

    std::atomic<ItemProc> itemProc{nullptr};
    std::atomic<void*> itemRefcon{nullptr};
};

// --- Atomic operations. Bit n counts from the lowest bit of the byte (0 to 7;
// higher numbers name no bit of it: nothing changes and the result is 0).

unsigned char AtomicSetBit(void* byte, UInt32 n);    // the bit's previous value
unsigned char AtomicClearBit(void* byte, UInt32 n);  // the bit's previous value
unsigned char AtomicTestBit(void* byte, UInt32 n);

// Add delta and return the new value (the 16- and 8-bit values sign-extended).
SInt32 AtomicAdd32(SInt32 delta, void* p);
SInt32 AtomicAdd16(SInt32 delta, void* p);
SInt32 AtomicAdd8(SInt32 delta, void* p);

// Store newValue when the value equals oldValue (cut to the value's width);
// 1 when stored, else 0.
unsigned char AtomicCompareAndSwap32(UInt32 oldValue, UInt32 newValue, void* p);
unsigned char AtomicCompareAndSwap16(UInt32 oldValue, UInt32 newValue, void* p);
unsigned char AtomicCompareAndSwap8(UInt32 oldValue, UInt32 newValue, void* p);
unsigned char AtomicCompareAndSwapPtr(void* oldValue, void* newValue, void** p);

// A lock byte: held while bit 0 is set. 1 when the lock was free and is now
// held, 0 when it was already held.
unsigned char AtomicAcquireLock(void* lock);
void AtomicClearLock(void* lock);

// Whether the operations use the system's atomic instructions. The answer is
// always yes, and asking sets gHasOT again. With gHasOT cleared
// (UseOTAtomicity(0)) they read the value, compute, and store it back with the
// compare-and-store routines below, retrying until no other thread changed
// the value in between.
extern std::atomic<unsigned char> gHasOT;
unsigned char IsOpenTransportAvailable();
void UseOTAtomicity(unsigned char flag);

// Compare-and-store routines of that path: each stores newValue when the
// value still equals oldValue and answers 1, else 0.
unsigned char MyAtomicStore(UInt32 oldValue, UInt32 newValue, void* p);
unsigned char MyAtomicStore2(SInt32 oldValue, SInt32 newValue, void* p);
unsigned char MyAtomicStorePtr(void* oldValue, void* newValue, void** p);
unsigned char MyAtomicStoreShort(UInt16 oldValue, UInt16 newValue, void* p);
unsigned char MyAtomicStoreChar(UInt8 oldValue, UInt8 newValue, void* p);

// The pending atomic error: the first report wins until it is collected.
void ReportAtomicError(SInt32 code, const unsigned char* file, SInt32 line);
// When an error is pending: hands it out (any output may be null), clears it
// and returns 1; else 0.
unsigned char AtomicError(SInt32* code, unsigned char* file, SInt32* line);
