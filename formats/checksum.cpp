// Bitwise over a table of 256 remainders, reflected, starting from and ending with all
// ones, as the standard check value crc32c("123456789") = e3069283 defines it.
#include "formats/checksum.h"

#include <array>

namespace {

constexpr std::uint32_t polynomial = 0x82F63B78u;  // 0x1EDC6F41 reflected

constexpr std::array<std::uint32_t, 256> remainders()
{
    std::array<std::uint32_t, 256> table = {};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t r = byte;
        for (int bit = 0; bit < 8; ++bit)
            r = (r >> 1) ^ (r & 1u ? polynomial : 0u);
        table[byte] = r;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> table = remainders();

}  // namespace

std::uint32_t crc32c(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes)
        crc = (crc >> 8) ^ table[(crc ^ c) & 0xFFu];
    return crc ^ 0xFFFFFFFFu;
}

std::string checksumof(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::uint32_t crc = crc32c(text);
    std::string hex(8, '0');
    for (int k = 7; k >= 0; --k, crc >>= 4)
        hex[k] = digits[crc & 0xFu];
    return "crc32c:" + hex;
}
