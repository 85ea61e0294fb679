// Table-driven, eight bytes a step ("slicing by 8"), reflected, starting from and ending
// with all ones, as the standard check value crc32c("123456789") = e3069283 defines it.
#include "formats/checksum.h"

#include <array>

namespace {

constexpr std::uint32_t polynomial = 0x82F63B78u;  // 0x1EDC6F41 reflected

using tables = std::array<std::array<std::uint32_t, 256>, 8>;

// tables[0] holds the remainder of each byte; tables[k] that of a byte followed by k zero bytes.
constexpr tables remainders()
{
    tables t = {};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t r = byte;
        for (int bit = 0; bit < 8; ++bit)
            r = (r >> 1) ^ (r & 1u ? polynomial : 0u);
        t[0][byte] = r;
    }
    for (int k = 1; k < 8; ++k)
        for (std::uint32_t byte = 0; byte < 256; ++byte)
            t[k][byte] = (t[k - 1][byte] >> 8) ^ t[0][t[k - 1][byte] & 0xFFu];
    return t;
}

constexpr tables table = remainders();

std::uint32_t byteof(std::uint64_t word, int k)
{
    return static_cast<std::uint32_t>(word >> (8 * k)) & 0xFFu;
}

}  // namespace

std::uint32_t crc32cmore(std::uint32_t crc, const char* bytes, std::size_t size)
{
    crc = ~crc;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (; size >= 8; size -= 8, p += 8) {
        // Little-endian order of the eight bytes, whatever the machine's.
        std::uint64_t word = 0;
        for (int k = 7; k >= 0; --k)
            word = word << 8 | p[k];
        word ^= crc;
        crc = table[7][byteof(word, 0)] ^ table[6][byteof(word, 1)] ^ table[5][byteof(word, 2)] ^
              table[4][byteof(word, 3)] ^ table[3][byteof(word, 4)] ^ table[2][byteof(word, 5)] ^
              table[1][byteof(word, 6)] ^ table[0][byteof(word, 7)];
    }
    for (; size > 0; --size, ++p)
        crc = (crc >> 8) ^ table[0][(crc ^ *p) & 0xFFu];
    return ~crc;
}

std::uint32_t crc32c(const std::string& bytes)
{
    return crc32cmore(0, bytes.data(), bytes.size());
}

std::string checksumtext(std::uint32_t crc)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex(8, '0');
    for (int k = 7; k >= 0; --k, crc >>= 4)
        hex[k] = digits[crc & 0xFu];
    return "crc32c:" + hex;
}

std::string checksumof(const std::string& text)
{
    return checksumtext(crc32c(text));
}
