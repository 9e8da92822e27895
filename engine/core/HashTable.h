// HashTableTemplate<L>: a hash table of intrusive links (each L begins with an
// AtomicLink, so a link is in one table, one bucket, at a time) spread over a
// prime number of bucket lists. The caller supplies the hash and the
// comparison procedures with their reference constants. The table owns its
// bucket lists, never the links.
//
// A link's bucket is (hash x 16777259 + 10000019) mod the bucket count, in
// unsigned 32-bit arithmetic. Iteration (First, Next) runs bucket by bucket;
// within a bucket the newest link comes first.
//
// The buckets are atomic lists and lock as those do; the table's own fields
// are not guarded, so adding and removing links stays on one thread.
#pragma once

#include <atomic>
#include <new>

#include "engine/core/AtomicLists.h"
#include "engine/core/Alerts.h"
#include "platform/MacTypes.h"
#include "platform/Memory.h"

// Whether n is prime: below 3 only 2 is; even numbers are not; otherwise no
// odd divisor from 3 up to sqrt(n) + 1 divides it.
unsigned char IsPrime(UInt32 n);
// The smallest prime not below n (2 for n below 3). Above the largest prime
// of 32 bits, 4294967291, there is none: that prime is the answer.
UInt32 FindPrime(UInt32 n);

namespace hashdetail {
void ReportBucketMemory();
}

template <typename L>
class HashTableTemplate {
public:
    using HashProc = UInt32 (*)(const L* link, void* refcon);
    using Bucket = AtomicListTemplate<L>;
    using CompProc = typename Bucket::SearchProc;

    HashTableTemplate(HashProc hash, void* hashRef, CompProc comp, void* compRef, SInt32 size,
                      unsigned char duplicates, const unsigned char* tableName)
    {
        Initialize(size);
        SetHashProc(hash, hashRef);
        SetCompProc(comp, compRef);
        allowDuplicates = duplicates;
        SetName(tableName);
    }
    HashTableTemplate(const HashTableTemplate&) = delete;
    HashTableTemplate& operator=(const HashTableTemplate&) = delete;
    // Releases the bucket lists; the links are left as they are.
    ~HashTableTemplate() { ReleaseBuckets(); }

    // Makes FindPrime(size) empty buckets (one for size 1), keeping the
    // comparison procedure. Links in the table before are forgotten. Returns
    // 1, or 0 when so many buckets could not be made and the table has 2.
    unsigned char Initialize(SInt32 size)
    {
        CompProc comp = nullptr;
        void* compRef = nullptr;
        if (buckets) {
            comp = buckets[0].GetSearchProc(&compRef);
            ReleaseBuckets();
        }
        itemCount = 0;
        unsigned char result = 1;
        if (!MakeBuckets(size == 1 ? 1 : FindPrime(UInt32(size)))) {
            result = 0;
            if (!MakeBuckets(2)) {
                hashdetail::ReportBucketMemory();
                return 0;
            }
        }
        for (UInt32 i = 0; i < bucketCount; ++i) buckets[i].SetSearchProc(comp, compRef);
        return result;
    }

    void SetHashProc(HashProc proc, void* refcon)
    {
        hashProc = proc;
        hashRefcon = refcon;
    }
    void SetCompProc(CompProc proc, void* refcon)
    {
        for (UInt32 i = 0; i < bucketCount; ++i) buckets[i].SetSearchProc(proc, refcon);
    }

    // Puts link at the front of its bucket: 1, or 0 when duplicates are not
    // allowed and an equal link is present.
    unsigned char Add(L* link)
    {
        Bucket* bucket = BucketOf(link);
        if (!bucket) return 0;
        if (!allowDuplicates && Contains(link)) return 0;
        bucket->AddFirst(link);
        ++itemCount;
        return 1;
    }

    // The first link of key's bucket that the comparison accepts against key
    // (without a comparison: key itself, when it is in the table), or null.
    L* Find(const L* key) const
    {
        const Bucket* bucket = BucketOf(key);
        return bucket ? bucket->Find(key) : nullptr;
    }
    unsigned char Contains(const L* key) const { return Find(key) != nullptr; }

    // Unlinks link: 1 when it was in the table, else 0. Only the link itself
    // counts; an equal link elsewhere is not removed in its place.
    unsigned char Remove(L* link)
    {
        Bucket* bucket = BucketOf(link);
        if (!bucket || !Contains(link) || !bucket->Holds(link)) return 0;
        bucket->Remove(link);
        --itemCount;
        return 1;
    }

    L* First() const { return FirstFrom(0); }
    // The link after link in its bucket, else the first of the next
    // non-empty bucket; null at the end.
    L* Next(const L* link) const
    {
        if (!link || !bucketCount) return nullptr;
        UInt32 i = BucketIndex(link);
        if (L* next = buckets[i].Next(link)) return next;
        return FirstFrom(i + 1);
    }

    UInt32 Length() const { return bucketCount; }   // buckets, not links
    SInt32 Count() const { return itemCount.load(); }  // links
    const unsigned char* Name() const { return name; }

private:
    void SetName(const unsigned char* tableName)
    {
        UInt8 n = tableName ? tableName[0] : 0;
        if (n > 31) n = 31;
        name[0] = n;
        for (UInt8 i = 1; i <= n; ++i) name[i] = tableName[i];
    }

    UInt32 BucketIndex(const L* link) const
    {
        UInt32 hash = hashProc ? hashProc(link, hashRefcon) : 0;
        return (hash * 16777259u + 10000019u) % bucketCount;
    }
    Bucket* BucketOf(const L* link) const
    {
        if (!link || !bucketCount) return nullptr;
        return &buckets[BucketIndex(link)];
    }
    L* FirstFrom(UInt32 i) const
    {
        for (; i < bucketCount; ++i)
            if (L* first = buckets[i].First()) return first;
        return nullptr;
    }

    // The bucket lists live in one cleared block; a block too large for the
    // memory manager is refused rather than fatal, so that Initialize can
    // fall back to 2 buckets.
    bool MakeBuckets(UInt32 n)
    {
        UInt64 bytes = UInt64(n) * sizeof(Bucket);
        if (bytes > 0x7FFFFFFF) return false;
        Ptr block = mac::NewPtrClear(mac::Size(bytes));
        if (!block) return false;
        buckets = reinterpret_cast<Bucket*>(block);
        for (UInt32 i = 0; i < n; ++i) new (&buckets[i]) Bucket();
        bucketCount = n;
        return true;
    }
    void ReleaseBuckets()
    {
        if (!buckets) return;
        for (UInt32 i = bucketCount; i > 0; --i) buckets[i - 1].~Bucket();
        mac::DisposePtr(reinterpret_cast<Ptr>(buckets));
        buckets = nullptr;
        bucketCount = 0;
    }

    Str31 name = {0};
    Bucket* buckets = nullptr;
    UInt32 bucketCount = 0;
    std::atomic<SInt32> itemCount{0};
    HashProc hashProc = nullptr;
    void* hashRefcon = nullptr;
    unsigned char allowDuplicates = 0;
};
