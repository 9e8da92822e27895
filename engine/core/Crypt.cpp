#include "engine/core/Crypt.h"

#include <cstring>

#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "platform/Memory.h"

namespace {

// The engine constant mixed into every key that CryptData derives. Every
// scrambled record this program stores (built-in rooms and piece sets, hero
// files, demo information, level options, scrambled text buffers) can only be
// read back with this exact value: never change it.
const unsigned char* const kScramblerConstant = "Gloamhold3/HV-scrambler#7fQz9!w"_p;
constexpr int kScramblerConstantLength = 31;

// The rolling code of the older scrambler, advanced word by word.
UInt32 oldCryptCODE = 0;

}  // namespace

void Crypt(char* data, SInt32 len, const unsigned char* key)
{
    if (!data || !key || key[0] == 0 || len <= 0) return;
    const int keyLength = key[0];
    UInt8 s[256];
    for (int i = 0; i < 256; ++i) s[i] = UInt8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[1 + i % keyLength]) & 0xFF;
        UInt8 t = s[i];
        s[i] = s[j];
        s[j] = t;
    }
    UInt8* b = reinterpret_cast<UInt8*>(data);
    for (SInt32 n = 0, i = 0, j = 0; n < len; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        UInt8 t = s[i];
        s[i] = s[j];
        s[j] = t;
        b[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

void CryptData(char* data, SInt32 len, const unsigned char* key)
{
    if (!key || key[0] == 0) return;
    if (key[0] > kScramblerConstantLength) {
        // Deriving the key would read past the constant: refuse rather than
        // scramble with a key no later build could reproduce.
        ErrorDialog("The scrambling key is longer than 31 characters."_p, "CryptData()"_p, 0, 0);
        return;
    }
    Str31 derived;
    derived[0] = key[0];
    for (int n = 1; n <= key[0]; ++n) derived[n] = UInt8(key[n] ^ kScramblerConstant[n]);
    Crypt(data, len, derived);
}

namespace {

UInt32 LoadWord(const char* p)
{
    UInt32 w;
    std::memcpy(&w, p, 4);
    return w;
}

void StoreWord(char* p, UInt32 w) { std::memcpy(p, &w, 4); }

}  // namespace

Ptr EncryptData_Old(char* inData, SInt32 outSize, UInt32 code)
{
    if (!inData) {
        ErrorDialog("inData is not initialized."_p, "EncryptData_Old()"_p, 0, 1);
        return nullptr;
    }
    const SInt32 dataSize = mac::GetPtrSize(inData);
    const SInt64 n = SInt64(dataSize) + 4;  // the length, then the data
    const SInt64 table = 4 * n;              // one 32-bit position per byte
    if (n + table > outSize) {
        ErrorDialog("outSize is too small."_p, "EncryptData_Old()"_p, 0, 1);
        return nullptr;
    }
    if (outSize % 4 != 0) {
        ErrorDialog("outSize must be a multiple of 4."_p, "EncryptData_Old()"_p, 0, 1);
        return nullptr;
    }
    Ptr out = mac::NewPtrClear(outSize);
    if (!out) {
        ErrorDialog(kMemoryErrorMessage, "EncryptData_Old()"_p, 0, 1);
        return nullptr;
    }
    const SInt32 t = SInt32(table);
    for (SInt32 i = t; i < outSize; ++i) out[i] = char(SubRandom());

    UInt8 lengthBytes[4];
    std::memcpy(lengthBytes, &dataSize, 4);
    for (SInt32 k = 0; k < SInt32(n); ++k) {
        SInt32 pos = outSize == t ? t : t + SInt32(UInt32(SubRandom()) % UInt32(outSize - t));
        for (SInt32 earlier = 0; earlier < k;) {
            if (SInt32(LoadWord(out + 4 * earlier)) == pos) {
                if (++pos == outSize) pos = t;
                earlier = 0;
            } else {
                ++earlier;
            }
        }
        StoreWord(out + 4 * k, UInt32(pos));
        out[pos] = k < 4 ? char(lengthBytes[k]) : inData[k - 4];
    }

    oldCryptCODE = code;
    for (SInt32 w = 0; w < outSize / 4; ++w) {
        StoreWord(out + 4 * w, LoadWord(out + 4 * w) + oldCryptCODE);
        SubRandom_Seed(&oldCryptCODE);
    }
    return out;
}

Ptr DecryptData_Old(char* inData, UInt32 code)
{
    if (!inData) {
        ErrorDialog("inData is not initialized."_p, "DecryptData()"_p, 0, 1);
        return nullptr;
    }
    const SInt32 size = mac::GetPtrSize(inData);
    const SInt32 words = size / 4;
    UInt32 rolling = code;
    for (SInt32 w = 0; w < words; ++w) {
        StoreWord(inData + 4 * w, LoadWord(inData + 4 * w) - rolling);
        SubRandom_Seed(&rolling);
    }

    // The positions come from the block itself: every one is checked, and the
    // stored length must leave room for its table, before anything is read.
    auto byteAt = [&](SInt32 k, UInt8& value) {
        if (k >= words) return false;
        UInt32 pos = LoadWord(inData + 4 * k);
        if (pos >= UInt32(size)) return false;
        value = UInt8(inData[pos]);
        return true;
    };
    UInt8 lengthBytes[4];
    for (int k = 0; k < 4; ++k)
        if (!byteAt(k, lengthBytes[k])) return nullptr;
    SInt32 length;
    std::memcpy(&length, lengthBytes, 4);
    if (length < 0 || length > words - 4) return nullptr;

    Ptr out = mac::NewPtrClear(length);
    if (!out) {
        ErrorDialog(kMemoryErrorMessage, "DecryptData()"_p, 0, 1);
        return nullptr;
    }
    for (SInt32 i = 0; i < length; ++i) {
        UInt8 b;
        if (!byteAt(4 + i, b)) {
            mac::DisposePtr(out);
            return nullptr;
        }
        out[i] = char(b);
    }
    return out;
}

SInt32 CalcChecksum(const char* data, SInt32 len)
{
    if (!data) return -1;
    if (len < 0) len = 0;
    // Whole 4-byte groups are added as big-endian words, so the sum is the same
    // on every machine; the remaining bytes are added as signed bytes.
    const UInt8* b = reinterpret_cast<const UInt8*>(data);
    UInt32 sum = 0;
    SInt32 groups = len / 4;
    for (SInt32 g = 0; g < groups; ++g, b += 4)
        sum += (UInt32(b[0]) << 24) | (UInt32(b[1]) << 16) | (UInt32(b[2]) << 8) | UInt32(b[3]);
    for (SInt32 i = groups * 4; i < len; ++i, ++b) sum += UInt32(SInt32(SInt8(*b)));
    return SInt32(sum);
}
