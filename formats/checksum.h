// The checksum the population and islands files carry: CRC-32C (the Castagnoli
// polynomial, as iSCSI and ext4 use it) of the file's canonical text, which any single
// changed bit or burst of up to 32 bits changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::uint32_t crc32c(const std::string& bytes);
// The CRC of the bytes already summed into crc followed by these (crc32cmore(0, ...) starts).
std::uint32_t crc32cmore(std::uint32_t crc, const char* bytes, std::size_t size);

// The field's value: "crc32c:" and the eight lower-case hexadecimal digits of the CRC.
std::string checksumtext(std::uint32_t crc);
std::string checksumof(const std::string& text);
