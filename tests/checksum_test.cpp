// The files' checksum: the standard CRC-32C, the same whether summed at once or in parts.
#include <gtest/gtest.h>

#include <string>

#include "formats/checksum.h"

namespace {

TEST(Checksum, IsTheStandardCrc32cInOnePartOrMany)
{
    EXPECT_EQ(checksumof("123456789"), "crc32c:e3069283");
    EXPECT_EQ(checksumof(""), "crc32c:00000000");
    EXPECT_EQ(crc32c(std::string(32, '\0')), 0x8a9136aau);
    EXPECT_EQ(crc32c(std::string(32, '\xff')), 0x62a8ab43u);
    std::string text;
    for (int k = 0; k < 1000; ++k)
        text += static_cast<char>(k * 7 + k / 13);
    for (std::size_t cut : {0u, 1u, 7u, 8u, 9u, 500u, 999u, 1000u})
        EXPECT_EQ(crc32cmore(crc32cmore(0, text.data(), cut), text.data() + cut, text.size() - cut), crc32c(text))
            << cut;
}

}  // namespace
