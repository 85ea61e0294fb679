// The islands file: several islands' population files in one document with a checksum of
// its own, split back into texts the population file's reader takes; every kind of damage
// refused with one line that names what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_state.h"
#include "formats/islandfile.h"
#include "formats/populationfile.h"

namespace {

class IslandFile : public EngineTest {};

TEST_F(IslandFile, IslandsComeBackAsTheirOwnPopulationFiles)
{
    std::vector<std::string> texts;
    // The seeds are 1 and 2 so that island i can be recognised below by its seed, i + 1, which
    // also proves that the order is kept.
    for (std::uint32_t seed : {1u, 2u}) {
        restart(r, seed);
        randgeneration(r);
        nextgeneration(r);
        texts.push_back(populationtext(r, seed));
    }
    const std::string file = islandstext(texts);
    std::vector<std::string> islands;
    std::string why;
    ASSERT_TRUE(splitislands(file, 2, islands, why)) << why;
    ASSERT_EQ(islands.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // The population text ends with a newline, which the split leaves off. Adding it back must
        // give the original exactly, as any other change would upset the text.
        EXPECT_EQ(islands[i] + "\n", texts[i]) << "island " << i << " is the text it was written from";
        savedrun run;
        EXPECT_TRUE(parsepopulation(islands[i], run, why)) << why;
        EXPECT_EQ(run.seed, static_cast<std::uint32_t>(i + 1));
    }
    EXPECT_TRUE(splitislands(texts[0], 1, islands, why)) << "a population file is one island: " << why;
    // A single island is written as a plain population file, without the surrounding islands
    // document, so both forms have to be readable by splitislands.
    EXPECT_EQ(islandstext({texts[0]}), texts[0]);

    std::string changed = file;
    // The search starts inside the islands list, so the digit changed belongs to the first island
    // and not to the outer document.
    const std::size_t digit = changed.find("\"iterations\":1", changed.find("\"islands\":["));
    ASSERT_NE(digit, std::string::npos);
    // The searched text has 13 characters before its digit. Swapping one digit for another leaves
    // valid JSON of the same length, so only a checksum can tell.
    changed[digit + 13] = '2';
    EXPECT_FALSE(splitislands(changed, 2, islands, why));
    EXPECT_NE(why.find("checksum does not match"), std::string::npos) << why;
    // The vector still held the island from the successful split above, so a refusal has to empty
    // it.
    EXPECT_TRUE(islands.empty());
}

TEST_F(IslandFile, DamagedDocumentsSayWhatIsWrong)
{
    // Left open, so that each case can append its own keys and the closing brace. It is 31
    // characters long, so the cut at 40 falls right after the "islands" key, before its colon.
    const std::string head = "{\"format\":\"formwright-islands\",";
    // These objects are not populations. The split only asks that each island is an object, and
    // its contents are left to parsepopulation.
    const std::string two = "\"islands\":[{\"a\":1},{\"b\":2}]";
    const struct {
        const char* name;
        std::string text;
        int count;
        const char* reason;
    } cases[] = {
        {"cut short", (head + two).substr(0, 40), 2, "not an islands or population file (not JSON, or cut short"},
        {"not JSON at all", "islands", 2, "not an islands or population file (not JSON"},
        {"a foreign document", "{\"format\":\"something\"}", 2, "not an islands or population file"},
        {"a number too large", head + "\"version\":1e400," + two + "}", 2, "too large for a double"},
        {"deep nesting", std::string(50000, '[') + std::string(50000, ']'), 2, "nests deeper than 8 levels"},
        {"a newer version", head + "\"version\":2," + two + "}", 2,
         "its 'version' is 2, and this program reads version 1"},
        {"no version", head + two + "}", 2, "its 'version' is missing"},
        {"a key it does not know", head + "\"version\":1,\"extra\":0," + two + "}", 2, "unexpected 'extra'"},
        {"a key twice", head + "\"version\":1,\"version\":1," + two + "}", 2, "the key 'version' twice"},
        {"islands not a list", head + "\"version\":1,\"islands\":{}}", 2, "its 'islands' is not a list"},
        {"an island not an object", head + "\"version\":1,\"islands\":[{},7]}", 2, "island 1 is not a population file"},
        {"too few islands", head + "\"version\":1," + two + "}", 3, "it holds 2 islands, the run has 3"},
        {"a checksum that does not match",
         "{\"checksum\":\"crc32c:00000000\"," + head.substr(1) + "\"version\":1," + two + "}", 2,
         "checksum does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> islands;
        std::string why;
        EXPECT_FALSE(splitislands(c.text, c.count, islands, why));
        // The reason may be part of a longer message, but the message must stay on one line and no
        // islands may be handed out.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_TRUE(islands.empty());
    }
    std::vector<std::string> islands;
    std::string why;
    // The checksum is optional, but one that is present has to match, as the last case above
    // shows.
    EXPECT_TRUE(splitislands(head + "\"version\":1," + two + "}", 2, islands, why))
        << "a document without a checksum, as written by hand, is split: " << why;
}

}  // namespace
