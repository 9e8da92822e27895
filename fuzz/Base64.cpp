// Drives the Base64 decoder (and the encoder as its check) with arbitrary
// bytes. The decoder must never write past its limit, must stop at the first
// character outside the alphabet, and what it decodes must encode back to the
// text it consumed; the encoder's text must decode back to its bytes. A broken
// check traps. Output buffers sit between guard bytes so that an overflow shows
// up even without AddressSanitizer.
//
// Input layout: byte 0 picks the decoder's limit (255: none, else 0..254
// bytes); the rest is the text (or, for the encoder, the bytes).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/TextCodecs.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

constexpr std::size_t kGuard = 16;
constexpr unsigned char kGuardByte = 0xA5;

struct Guarded {
    explicit Guarded(std::size_t n) : bytes(n + 2 * kGuard, kGuardByte), size(n) {}
    unsigned char* data() { return bytes.data() + kGuard; }
    void CheckGuards(std::size_t used) const
    {
        for (std::size_t i = 0; i < kGuard; ++i) Check(bytes[i] == kGuardByte);
        for (std::size_t i = kGuard + used; i < bytes.size(); ++i) Check(bytes[i] == kGuardByte);
    }
    std::vector<unsigned char> bytes;
    std::size_t size;
};

// The number of characters the decoder reads from text: up to n, an '=' or
// a character outside the alphabet.
std::size_t Consumed(const char* text, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && text[i] != '=' && is_base64(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20)) return 0;
    int max = data[0] == 255 ? -1 : data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    std::size_t n = size - 1;

    // Decoding with a limit: never more than the limit (an unlimited decode
    // gets exactly the size the helper names).
    std::size_t room = max < 0 ? base64_decodeSizeNeeded(UInt32(n)) : std::size_t(max);
    Guarded out(room);
    int written = base64_decode(text, out.data(), int(n), max);
    out.CheckGuards(room);
    std::size_t used = Consumed(text, n);
    std::size_t whole = used / 4 * 3 + (used % 4 >= 2 ? used % 4 - 1 : 0);
    if (written < 0) {
        Check(max >= 0 && whole > std::size_t(max));
        return 0;
    }
    Check(std::size_t(written) == whole);

    // What was decoded encodes back to the consumed text, up to the bits a
    // short final group leaves over.
    std::size_t textRoom = base64_encodeSizeNeeded(UInt32(written));
    Guarded again(textRoom + 1);  // the encoder writes its terminator after max characters
    int length = base64_encode(out.data(), reinterpret_cast<char*>(again.data()), written, int(textRoom));
    again.CheckGuards(textRoom + 1);
    Check(length == (written + 2) / 3 * 4);
    Check(std::strlen(reinterpret_cast<const char*>(again.data())) == std::size_t(length));
    std::size_t exact = used / 4 * 4;
    Check(std::memcmp(again.data(), text, exact) == 0);

    // The input's bytes encode and decode back unchanged.
    std::size_t encRoom = base64_encodeSizeNeeded(UInt32(n));
    Guarded encoded(encRoom + 1);
    int encodedLength = base64_encode(data + 1, reinterpret_cast<char*>(encoded.data()), int(n), int(encRoom));
    encoded.CheckGuards(encRoom + 1);
    Check(encodedLength == int((n + 2) / 3 * 4));
    Guarded decoded(n);
    int back = base64_decode(reinterpret_cast<const char*>(encoded.data()), decoded.data(), encodedLength, int(n));
    decoded.CheckGuards(n);
    Check(back == int(n));
    Check(n == 0 || std::memcmp(decoded.data(), data + 1, n) == 0);
    return 0;
}
