// The checksum the population and islands files carry: CRC-32C (the Castagnoli
// polynomial, as iSCSI and ext4 use it) of the file's canonical text, which any single
// changed bit or burst of up to 32 bits changes.
#pragma once

#include <cstdint>
#include <string>

std::uint32_t crc32c(const std::string& bytes);

// The field's value: "crc32c:" and the eight lower-case hexadecimal digits of crc32c(text).
std::string checksumof(const std::string& text);
