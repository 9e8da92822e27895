#include "engine/core/HashTable.h"

namespace {

constexpr UInt32 kLargestPrime32 = 4294967291u;

}  // namespace

unsigned char IsPrime(UInt32 n)
{
    if (n < 3) return n == 2;
    if ((n & 1) == 0) return 0;
    // Odd divisors up to the integer part of sqrt(n) + 1.
    for (UInt64 d = 3; (d - 1) * (d - 1) <= n; d += 2)
        if (n % d == 0) return 0;
    return 1;
}

UInt32 FindPrime(UInt32 n)
{
    if (n < 3) return 2;
    if (n > kLargestPrime32) return kLargestPrime32;
    if ((n & 1) == 0) ++n;
    while (!IsPrime(n)) n += 2;
    return n;
}

namespace hashdetail {

void ReportBucketMemory() { ErrorDialog(kMemoryErrorMessage, "HashTableTemplate::Initialize()"_p, 0, 1); }

}  // namespace hashdetail
