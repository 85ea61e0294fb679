// A bounded, seeded fuzz run over the population and islands loaders: damaged copies of
// real files (bits flipped, bytes changed, cut, spliced, numbers swapped for extreme ones)
// must each be refused with one line or, when taken, load again as what was taken. Under
// the sanitizer build this is where a crash, a leak or undefined behaviour would show.
// Every single bit flip of a file with a checksum must be refused, and every other damage
// to it but whitespace after its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine_state.h"
#include "formats/islandfile.h"
#include "formats/populationfile.h"

namespace {

// Each case runs as a test of its own, so a parallel test run spreads them over processors.
constexpr int flipsperbatch = 250;
constexpr int damagesperbatch = 20;

const char* const extremes[] = {"1e400", "-1e400", "-1",   "2147483648", "4294967296", "9223372036854775808",
                                "-0",    "1.5",    "null", "\"0\"",      "[]",         "{}",
                                "true",  "0"};

class FormatsFuzz : public EngineTest {
protected:
    // A file worth damaging: bred a little, so records, history and fit marks all differ.
    std::string populationfile(std::uint32_t seed)
    {
        restart(r, seed);
        randgeneration(r);
        for (int n = 0; n < 3; ++n)
            nextgeneration(r);
        return populationtext(r, seed);
    }
};

std::string withoutchecksum(const std::string& text)
{
    const std::size_t end = text.find("\",");
    return "{" + text.substr(end + 2);
}

std::string flipbit(std::string text, std::mt19937& random)
{
    const std::size_t at = random() % text.size();
    text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
    return text;
}

// One of the kinds of damage a disk, a transfer or a hand makes.
std::string damage(const std::string& text, std::mt19937& random)
{
    std::string mutant = text;
    const std::size_t at = random() % text.size();
    switch (random() % 6) {
        case 0: mutant[at] = static_cast<char>(random() % 256); break;
        case 1: mutant.resize(at); break;
        case 2: mutant.insert(at, std::string(1 + random() % 8, static_cast<char>(random() % 256))); break;
        case 3: mutant.erase(at, 1 + random() % 64); break;
        case 4: mutant.insert(at, text.substr(random() % text.size(), 1 + random() % 200)); break;
        default: {
            // A number, or the value after a key, swapped for an extreme one.
            const std::size_t colon = text.find(':', at);
            if (colon == std::string::npos)
                return mutant.substr(0, at);
            const std::size_t end = text.find_first_of(",}]", colon + 1);
            const char* extreme = extremes[random() % (sizeof extremes / sizeof *extremes)];
            mutant.replace(colon + 1, (end == std::string::npos ? text.size() : end) - colon - 1, extreme);
        }
    }
    return mutant;
}

// The text up to its last brace: what a checksum covers, or a file ends with.
std::string content(const std::string& text)
{
    return text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
}

void expectoneline(const std::string& why)
{
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

// A taken population text loads again, written out, as the same run.
void expectreloads(const savedrun& taken, run& r)
{
    applypopulation(taken, r);
    savedrun again;
    std::string why;
    ASSERT_TRUE(parsepopulation(populationtext(r, taken.seed), again, why)) << why;
    EXPECT_EQ(again.iterations, taken.iterations);
    EXPECT_EQ(again.gindex, taken.gindex);
    EXPECT_EQ(again.randomstate, taken.randomstate);
}

// Batches of single bit flips of a file with a checksum: each one refused.
class BitFlips : public FormatsFuzz, public ::testing::WithParamInterface<int> {};

TEST_P(BitFlips, EveryOneIsRefused)
{
    const std::string good = populationfile(static_cast<std::uint32_t>(GetParam()));
    std::mt19937 random(static_cast<std::uint32_t>(1000 + GetParam()));
    for (int k = 0; k < flipsperbatch; ++k) {
        const std::string mutant = flipbit(good, random);
        savedrun run;
        std::string why;
        ASSERT_FALSE(parsepopulation(mutant, run, why)) << "flip " << k << " was taken";
        expectoneline(why);
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, BitFlips, ::testing::Range(0, 8));

// Damage of every kind to a file with a checksum, one without (as written by hand, where
// the parser and the checks see everything), and an islands file.
class Damage : public FormatsFuzz, public ::testing::WithParamInterface<int> {};

TEST_P(Damage, IsRefusedWithOneLineOrLoadsAgain)
{
    const std::string summed = populationfile(static_cast<std::uint32_t>(GetParam()));
    const std::string plain = withoutchecksum(summed);
    std::mt19937 random(static_cast<std::uint32_t>(2000 + GetParam()));
    for (int k = 0; k < damagesperbatch; ++k) {
        SCOPED_TRACE("mutant " + std::to_string(k));
        for (const std::string* base : {&summed, &plain}) {
            const std::string mutant = damage(*base, random);
            savedrun run;
            std::string why;
            if (parsepopulation(mutant, run, why)) {
                EXPECT_TRUE(base == &plain || content(mutant) == content(*base)) << "damage under a checksum was taken";
                expectreloads(run, r);
            } else {
                expectoneline(why);
            }
        }
    }
}

TEST_P(Damage, ToAnIslandsFileIsRefusedWithOneLineOrSplitsIntoLoadableIslands)
{
    const std::vector<std::string> texts = {populationfile(1), withoutchecksum(populationfile(2))};
    const std::string good = islandstext(texts);
    std::mt19937 random(static_cast<std::uint32_t>(3000 + GetParam()));
    for (int k = 0; k < damagesperbatch / 2; ++k) {
        SCOPED_TRACE("mutant " + std::to_string(k));
        const std::string mutant = k % 2 ? flipbit(good, random) : damage(good, random);
        std::vector<std::string> islands;
        std::string why;
        if (!splitislands(mutant, 2, islands, why)) {
            expectoneline(why);
            continue;
        }
        EXPECT_EQ(content(mutant), content(good)) << "damage under the islands file's checksum was taken";
        for (const std::string& island : islands) {
            savedrun run;
            if (parsepopulation(island, run, why))
                expectreloads(run, r);
            else
                expectoneline(why);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, Damage, ::testing::Range(0, 4));

}  // namespace
