// The population file: saved and loaded bit for bit (NaN, infinities and -0 included),
// and every kind of damaged file refused whole, with nothing taken from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/population.h"
#include "engine_state.h"
#include "formats/populationfile.h"

namespace {

class PopulationFile : public EngineTest {};

// A state worth keeping: bred a little, then odd values where a text format would lose them.
void breedoddstate(run& r)
{
    // The odd values below are set after the last generation, so breeding never computes with them
    // or replaces them.
    seedrandom(r.random = 77);
    randgeneration(r);
    for (int n = 0; n < 5; ++n)
        nextgeneration(r);
    r.chromes[3].fitness = std::numeric_limits<double>::quiet_NaN();
    r.chromes[4].anglefit = -std::numeric_limits<double>::infinity();
    r.chromes[5].genes[7].y = -0.0;
    r.chromes[6].genes[57].z = std::numeric_limits<double>::denorm_min();
    r.chromes[999].generation = -7;
    r.graph[9][1] = std::numeric_limits<double>::infinity();
    // The sum rounds to the double just above 0.1, because 1e-17 is more than half the spacing of
    // doubles there (about 1.4e-17). Too few digits in the file would turn it back into 0.1.
    r.settings.length = 0.1 + 1e-17;
    r.settings.factor_angle = 0.3;
    // Likewise the double next above 0.7.
    r.settings.factor_length = 0.70000000000000007;
    r.settings.mutation = 55;
    r.settings.cross = true;
    r.settings.rotz = -123.456;
    r.settings.rendermode = 7;
}

// A flat copy of the run's state, so that two moments of the same `r` can be compared after it has
// been reset and loaded again.
struct snapshot {
    chrome records[population];
    double history[glength][3];
    int gindex, iterations, mutation, rendermode;
    std::uint32_t random;
    double length, factor_angle, factor_length, rotz;
    bool cross;
};

void take(snapshot& s, run& r)
{
    // Records are copied in ranked order, so two snapshots match only if the ranking matches as
    // well.
    std::memcpy(s.records, rankedrecords(r), sizeof s.records);
    std::memcpy(s.history, r.graph, sizeof r.graph);
    s.gindex = r.gindex;
    s.iterations = r.iterations;
    s.mutation = r.settings.mutation;
    s.rendermode = r.settings.rendermode;
    s.random = r.random;
    s.length = r.settings.length;
    s.factor_angle = r.settings.factor_angle;
    s.factor_length = r.settings.factor_length;
    s.rotz = r.settings.rotz;
    s.cross = r.settings.cross;
}

// Unlike ==, this finds a NaN equal to itself and tells -0.0 from 0.0.
bool samebits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(PopulationFile, RoundTripIsBitForBit)
{
    breedoddstate(r);
    // Each snapshot holds 1000 records of 174 doubles, well over a megabyte, so they are static to
    // keep them off the stack.
    static snapshot before, after;
    take(before, r);
    const std::string text = populationtext(r, 4242);

    // Puts another state into `r` before loading, so values that match afterwards must have come
    // from the text.
    restart(r, 1);
    savedrun run;
    std::string why;
    ASSERT_TRUE(parsepopulation(text, run, why)) << why;
    EXPECT_EQ(run.seed, 4242u);
    // Loading has two steps: parsing fills `run` without touching `r`, and only this call changes
    // the engine's state.
    applypopulation(run, r);
    take(after, r);

    EXPECT_EQ(std::memcmp(before.records, after.records, sizeof before.records), 0);
    EXPECT_EQ(std::memcmp(before.history, after.history, sizeof before.history), 0);
    EXPECT_EQ(after.gindex, before.gindex);
    EXPECT_EQ(after.iterations, 5);
    EXPECT_EQ(after.random, before.random);
    EXPECT_EQ(after.mutation, 55);
    EXPECT_EQ(after.rendermode, 7);
    EXPECT_TRUE(after.cross);
    EXPECT_TRUE(samebits(after.length, before.length));
    EXPECT_TRUE(samebits(after.factor_angle, before.factor_angle));
    EXPECT_TRUE(samebits(after.factor_length, before.factor_length));
    EXPECT_TRUE(samebits(after.rotz, before.rotz));
    // Equal snapshots alone would not show that the odd values were there to begin with, so two of
    // them are looked at directly.
    EXPECT_TRUE(std::isnan(rankedrecord(r, 3).fitness));
    EXPECT_TRUE(std::signbit(rankedrecord(r, 5).genes[7].y));
    // Saving the loaded state again gives the same text. The seed is passed in by the caller, so
    // it has to be repeated here.
    EXPECT_EQ(populationtext(r, 4242), text);
}

// Goes 20 generations, saves, and goes on for 30 more; then loads the saved text and runs the same
// 30 again. The results can only agree if the file also brings back the position in the random
// stream, as nothing here seeds the generator after the load.
TEST_F(PopulationFile, LoadedRunGoesOnAsTheUnbrokenOne)
{
    seedrandom(r.random = 5);
    randgeneration(r);
    for (int n = 0; n < 20; ++n)
        nextgeneration(r);
    const std::string text = populationtext(r, 5);
    for (int n = 0; n < 30; ++n)
        nextgeneration(r);
    static snapshot unbroken, resumed;
    take(unbroken, r);

    // Clears what the unbroken run left behind, so the second run starts from the file's contents.
    resetengine(r);
    savedrun run;
    std::string why;
    ASSERT_TRUE(parsepopulation(text, run, why)) << why;
    applypopulation(run, r);
    for (int n = 0; n < 30; ++n)
        nextgeneration(r);
    take(resumed, r);
    EXPECT_EQ(std::memcmp(unbroken.records, resumed.records, sizeof unbroken.records), 0);
    EXPECT_EQ(std::memcmp(unbroken.history, resumed.history, sizeof unbroken.history), 0);
    EXPECT_EQ(resumed.iterations, 50);
}

// Changes the first occurrence only. If `from` is absent the test is marked as failed, but the
// text comes back unchanged and the test goes on.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text without its checksum, as a file written or edited by hand: damage made to it
// meets the check it is meant for, not the checksum's.
std::string unchecked(const std::string& text)
{
    // The first 20 characters, up to the colon after crc32c, are compared; the eight digits vary
    // with the content and are not. The length of the whole field is what gets cut off, and the
    // opening brace is put back.
    const std::string field = "{\"checksum\":\"crc32c:12345678\",";
    EXPECT_EQ(text.compare(0, 20, field, 0, 20), 0) << "the checksum comes first";
    return "{" + text.substr(field.size());
}

// Plain JSON numbers read as exactly the double their shortest digits name, hex or not.
TEST_F(PopulationFile, PlainNumbersReadExactlyAndNotesAreKept)
{
    breedoddstate(r);
    const std::string text = unchecked(populationtext(r, 9));
    const std::string firstgene = "\"genes\":[\"";
    // Among these are the smallest and the largest positive double, a capital E, a whole number
    // without a point, and an integer with more digits than a double holds, which must become the
    // nearest double.
    const struct {
        const char* written;
        double value;
    } numbers[] = {{"0.1", 0.1},
                   {"-0.30000000000000004", -0.30000000000000004},
                   {"5e-324", 5e-324},
                   {"1.7976931348623157e308", 1.7976931348623157e308},
                   {"2.2250738585072014E-308", 2.2250738585072014e-308},
                   {"3", 3.0},
                   {"-0.0", -0.0},
                   {"123456789012345678901234567890", 1.2345678901234568e29}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.written);
        // The search text ends with the quote that opens the first gene, and `at` is the position
        // of that quote. The 18 characters replaced are 16 hexadecimal digits and their two
        // quotes, so the number stands bare in the list.
        const std::size_t at = text.find(firstgene) + firstgene.size() - 1;
        std::string plain = text;
        plain.replace(at, 18, n.written);
        savedrun run;
        std::string why;
        ASSERT_TRUE(parsepopulation(plain, run, why)) << why;
        EXPECT_TRUE(samebits(run.records[0].genes[0].x, n.value)) << run.records[0].genes[0].x;
    }

    const std::string noted =
        replaced(text, "\"gindex\":", "\"notes\":{\"by\":\"numpy\",\"tries\":[1,2]},\"x-lab\":\"run 7\",\"gindex\":");
    savedrun run;
    std::string why;
    ASSERT_TRUE(parsepopulation(noted, run, why)) << why;
    // Both extra entries are gathered into one object in file order. Other unknown keys are not
    // kept but refused, as 'extra' is in the test of damaged files.
    EXPECT_EQ(run.kept, "{\"notes\":{\"by\":\"numpy\",\"tries\":[1,2]},\"x-lab\":\"run 7\"}");
    applypopulation(run, r);
    filerecord record;
    // The notes are not part of the engine's state, so a caller that wants them in the next file
    // has to hand them on from the load to the save.
    record.kept = run.kept;
    const std::string written = populationtext(r, 9, record);
    EXPECT_NE(written.find("\"notes\":{\"by\":\"numpy\",\"tries\":[1,2]}"), std::string::npos);
    EXPECT_NE(written.find("\"x-lab\":\"run 7\""), std::string::npos);
    savedrun again;
    ASSERT_TRUE(parsepopulation(written, again, why)) << why;
    EXPECT_EQ(again.kept, run.kept);
    // The state was loaded from the annotated text, so this also shows that the notes changed
    // nothing else. A plain comparison inside EXPECT_TRUE keeps a failure from printing both long
    // texts.
    EXPECT_TRUE(unchecked(populationtext(r, 9)) == text) << "without the notes, the file as before";
}

TEST_F(PopulationFile, TheHistorySeriesComesBackWhole)
{
    // At stride 4, 11 generations leave 1, 5 and 9, which fits the capacity of 4; stride 2 would
    // need six rows.
    historyseries series = makehistoryseries(4);
    for (int g = 1; g <= 11; ++g) {
        historyrow row;
        row.generation = g;
        row.best = g / 7.0;
        // NaN must survive the file too. It is checked with isnan below, since == on it is false.
        row.diversity = std::nan("");
        row.evaluations = 500;
        addtoseries(series, row);
    }
    series.start = 0;
    series.randomized = true;
    filerecord record;
    // The record only points to the series, so the change to `series.start` further down shows in
    // the next text written from the same record.
    record.series = &series;
    savedrun run;
    std::string why;
    const std::string text = unchecked(populationtext(r, 1, record));
    ASSERT_TRUE(parsepopulation(text, run, why)) << why;
    ASSERT_TRUE(run.hasseries);
    EXPECT_EQ(run.series.start, 0);
    EXPECT_TRUE(run.series.randomized);
    EXPECT_EQ(run.series.capacity, 4);
    EXPECT_EQ(run.series.stride, 4);
    ASSERT_EQ(run.series.rows.size(), series.rows.size());
    for (std::size_t k = 0; k < series.rows.size(); ++k) {
        EXPECT_EQ(run.series.rows[k].generation, series.rows[k].generation);
        EXPECT_TRUE(samebits(run.series.rows[k].best, series.rows[k].best));
        EXPECT_TRUE(std::isnan(run.series.rows[k].diversity));
    }
    EXPECT_EQ(run.series.last.generation, 11);
    // The capacity must be reserved again on loading, not just enough room for the rows that were
    // read.
    EXPECT_EQ(run.series.rows.capacity(), 4u) << "the series keeps its bound after a load";
    savedrun plain;
    ASSERT_TRUE(parsepopulation(populationtext(r, 1), plain, why)) << why;
    EXPECT_FALSE(plain.hasseries);
    // Version 3 did not say where the run began, nor does a series that does not know it.
    const std::string unknown = replaced(replaced(text, ",\"randomized\":true", ""), ",\"start\":0", "");
    // The version decides which keys are allowed: the same series is accepted as version 4 but not
    // as version 3.
    EXPECT_FALSE(parsepopulation(replaced(text, "\"version\":4", "\"version\":3"), run, why));
    EXPECT_EQ(why, "unexpected 'randomized' in history_series");
    for (const std::string& file : {unknown, replaced(unknown, "\"version\":4", "\"version\":3")}) {
        ASSERT_TRUE(parsepopulation(file, run, why)) << why;
        // A start of -1 means that the file gives none.
        EXPECT_EQ(run.series.start, -1);
        EXPECT_FALSE(run.series.randomized);
    }
    // Without its start, a series that still has 'randomized' is refused; above, with both keys
    // gone, it was accepted.
    EXPECT_FALSE(parsepopulation(replaced(text, ",\"start\":0", ""), run, why));
    EXPECT_EQ(why, "'start' is missing");
    series.start = -1;
    // `series.randomized` is still true here, yet the text has neither key, so an unknown start
    // keeps both out.
    EXPECT_EQ(unchecked(populationtext(r, 1, record)), unknown) << "an unknown start is not written";
}

// The list after key with its first value taken out.
std::string withoutfirst(std::string text, const std::string& key)
{
    const std::size_t open = text.find("\"" + key + "\":[");
    EXPECT_NE(open, std::string::npos) << key;
    // Four characters surround the key: two quotes, a colon and the bracket. For "generation" the
    // first value starts 14 characters after `open`.
    const std::size_t first = open + key.size() + 4;
    // The comma goes with the value, so the list stays valid JSON and is merely one entry short.
    // The list needs at least two values for this.
    return text.erase(first, text.find(',', first) + 1 - first);
}

TEST_F(PopulationFile, DamagedFilesAreRefusedWhole)
{
    breedoddstate(r);
    const std::string good = unchecked(populationtext(r, 9));
    const std::string firstgene = "\"genes\":[\"";
    // Each case makes one kind of damage, and `reason` is a part of the message that names it.
    // Matching the reason shows that the intended check refused the text, not an earlier one.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "not JSON, or cut short, at byte"},
        {"cut after a few bytes", good.substr(0, 10), "not JSON, or cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "not JSON, or cut short"},
        {"cut before the last brace", good.substr(0, good.size() - 2), "not JSON, or cut short"},
        {"trailing garbage", good + "x", "not JSON, or cut short"},
        {"a foreign document", "{\"name\":\"something else\"}", "not a population file"},
        {"a newer version", replaced(good, "\"version\":4", "\"version\":5"), "'version' is outside 1 to 4"},
        {"version 2 with a history series",
         replaced(replaced(good, "\"version\":4", "\"version\":2"), "\"gindex\":", "\"history_series\":{},\"gindex\":"),
         "unexpected 'history_series'"},
        {"notes that are not an object", replaced(good, "\"gindex\":", "\"notes\":[1],\"gindex\":"),
         "'notes' is not an object"},
        {"a number as text", std::string(good).replace(good.find(firstgene) + firstgene.size(), 16, "0.5"),
         "'genes' is not a number or 16"},
        {"wrong record count", replaced(good, "\"count\":1000", "\"count\":999"), "'count' is outside"},
        {"a missing record", withoutfirst(good, "generation"), "'generation' does not hold 1000"},
        {"a bad number", replaced(good, firstgene, firstgene + "zz"),
         "'genes' is not a number or 16 hexadecimal digits"},
        {"a short number", replaced(good, firstgene, firstgene.substr(0, firstgene.size() - 1) + "\"1\",\""),
         "'genes' does not hold 174000"},
        {"mutation out of range", replaced(good, "\"mutation\":55", "\"mutation\":101"),
         "'mutation' is outside 0 to 100"},
        {"a missing setting", replaced(good, "\"cross\":true,", ""), "'cross' is missing"},
        {"a fit mark too many", replaced(good, "\"fresh\":[", "\"fresh\":[true,"), "'fresh' does not hold 1000"},
        {"a key it does not know", replaced(good, "\"gindex\":", "\"extra\":1,\"gindex\":"), "unexpected 'extra'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        savedrun run;
        // A mark that no valid file could leave, since a negative iteration count is refused. If
        // it is still there after the failure, the parser did not write to `run`.
        run.iterations = -1;
        std::string why;
        EXPECT_FALSE(parsepopulation(c.text, run, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // A reason has to fit on one line of output, even when the text it describes is long.
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_EQ(run.iterations, -1) << "nothing is taken from a bad file";
        EXPECT_TRUE(run.records.empty());
    }
}

// The text with the whole number after key set to value.
std::string withwhole(const std::string& text, const std::string& key, long long value)
{
    // The quotes and colon make sure that a longer key ending in the same letters is not matched.
    const std::string name = "\"" + key + "\":";
    const std::size_t at = text.find(name);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    const std::size_t first = at + name.size();
    // The old number ends at the first character that is neither a digit nor a minus sign, so its
    // length does not matter: with "mutation":40 the two digits are replaced, whatever follows
    // them.
    const std::size_t end = text.find_first_not_of("-0123456789", first);
    return text.substr(0, first) + std::to_string(value) + text.substr(end);
}

// Each bound a whole number is held to, on both sides of it: the last value in is taken
// and the first one out is refused.
TEST_F(PopulationFile, WholeNumbersAreHeldToTheirBoundsExactly)
{
    const std::string good = unchecked(populationtext(r, 3));
    // The seed's limit is 4294967295, the largest 32-bit unsigned value; `gindex` has to be a
    // valid index into a history of `glength` rows, so its last accepted value is `glength - 1`.
    const struct {
        const char* key;
        long long value;
        bool taken;
    } cases[] = {
        {"rendermode", 1, true},
        {"rendermode", 0, false},
        {"version", 4, true},
        {"version", 5, false},
        {"version", 0, false},
        {"gindex", 0, true},
        {"gindex", glength - 1, true},
        {"gindex", glength, false},
        {"gindex", -1, false},
        {"mutation", 0, true},
        {"mutation", 100, true},
        {"mutation", 101, false},
        {"mutation", -1, false},
        {"iterations", 0, true},
        {"iterations", -1, false},
        {"seed", 4294967295LL, true},
        {"seed", 4294967296LL, false},
        {"random_state", -1, false},
        {"count", population - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        savedrun run;
        std::string why;
        const bool taken = parsepopulation(withwhole(good, c.key, c.value), run, why);
        EXPECT_EQ(taken, c.taken) << why;
        if (taken && std::string(c.key) == "gindex") {
            EXPECT_EQ(run.gindex, c.value);
        }
        if (!taken) {
            // The message must name the key that was changed, so a refusal for another cause does
            // not pass.
            EXPECT_NE(why.find(c.key), std::string::npos) << why;
        }
    }
}

// Gives a double as the file writes it: its 64 bits as 16 hexadecimal digits with leading zeros.
// 1.0 becomes 3ff0000000000000. The buffer has one more place for the terminator.
std::string hexof(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// The text with the setting key (a real number) set to value.
std::string withsetting(const std::string& text, const std::string& key, double value)
{
    // The search for the key starts inside the settings, so a field of the same name earlier in
    // the file is not changed by mistake.
    const std::size_t settings = text.find("\"settings\":{");
    const std::size_t at = text.find("\"" + key + "\":\"", settings);
    EXPECT_NE(at, std::string::npos) << key;
    if (settings == std::string::npos || at == std::string::npos)
        return text;
    std::string changed = text;
    // Key length plus 4 skips the three quotes and the colon and lands on the first digit: for
    // "rotz" that is 8 characters on. The closing quote stays in place because the new value also
    // has 16 digits.
    return changed.replace(at + key.size() + 4, 16, hexof(value));
}

// Settings a file holds are held to the command line's rules: weights from 0 to 1, the
// other real numbers finite, none NaN.
TEST_F(PopulationFile, SettingsAreHeldToTheCommandLinesRules)
{
    const std::string good = unchecked(populationtext(r, 3));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // 1.0000000000000002 is the next double above 1, so the upper limit is tested without any
    // tolerance. Writing values as bits lets NaN and infinity reach the range check, which plain
    // JSON numbers cannot express.
    const struct {
        const char* key;
        double value;
        bool taken;
    } cases[] = {
        {"factor_angle", 1.0, true},  {"factor_angle", 2.0, false}, {"factor_angle", -1.0, false},
        {"factor_angle", nan, false}, {"factor_length", 0.0, true}, {"factor_length", 1.0000000000000002, false},
        {"length", -1e300, true},     {"length", inf, false},       {"length", nan, false},
        {"zoomfactor", 0.0, true},    {"zoomfactor", -inf, false},  {"rotz", -1e6, true},
        {"rotx", nan, false},
    };
    for (const auto& c : cases) {
        // `to_string` prints six decimals, so the case just above 1 appears as 1.000000 in a
        // failure message.
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        savedrun run;
        std::string why;
        EXPECT_EQ(parsepopulation(withsetting(good, c.key, c.value), run, why), c.taken) << why;
        if (!c.taken) {
            // Position 0 means that the message begins with the setting's name.
            EXPECT_EQ(why.find("'" + std::string(c.key) + "' is "), 0u) << why;
        }
    }
}

// Builds a JSON list such as [0,0,0] for a count of 3. The count must be at least 1, because the
// last character, normally a comma, is turned into the closing bracket.
std::string manyzeros(int count)
{
    std::string text = "[";
    for (int k = 0; k < count; ++k)
        text += "0,";
    text.back() = ']';
    return text;
}

// What a hostile file may hold to make a loader crash, hang or take what it should not:
// each is refused with one line, before any value of it is taken.
TEST_F(PopulationFile, HostileTextsAreRefusedWithOneLine)
{
    // `good` keeps its checksum for the cases about the checksum itself; `plain` has none, so a
    // change to it reaches the later checks.
    const std::string good = populationtext(r, 3), plain = unchecked(good);
    // Seven characters on from the start of "crc32c:" is the first digit of the sum.
    const std::size_t checksum = good.find("crc32c:") + 7;
    std::string flipped = good;
    // Turns 40 into 10. That is still an allowed mutation, so only the checksum can tell that the
    // value was changed.
    flipped[good.find("\"mutation\":40") + 11] = '1';
    std::string wrongsum = good;
    // Picks a digit that is sure to differ from the one there.
    wrongsum[checksum] = wrongsum[checksum] == '0' ? '1' : '0';
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a number no double holds", replaced(plain, "\"seed\":3", "\"seed\":1e400"), "too large for a double"},
        {"a number alone, too large", "1e400", "too large for a double"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nests deeper than 8 levels"},
        {"a key twice", replaced(plain, "\"gindex\":", "\"gindex\":0,\"gindex\":"), "the key 'gindex' twice"},
        {"a setting twice", replaced(plain, "\"cross\":", "\"cross\":true,\"cross\":"), "the key 'cross' twice"},
        {"a changed value under a checksum", flipped, "checksum does not match"},
        {"a changed checksum", wrongsum, "checksum does not match"},
        {"a checksum of another kind", replaced(good, "crc32c:", "sha256:"), "of no kind this version knows"},
        {"a checksum not first", replaced(plain, "\"version\"", "\"checksum\":\"crc32c:00000000\",\"version\""),
         "'checksum' is not first"},
        {"a checksum not a text", replaced(plain, "{", "{\"checksum\":1,"), "'checksum' is not first"},
        {"a checksum cut short", good.substr(0, 25), "not followed by the content"},
        {"too many values", manyzeros(1100000), "holds more than 1000000 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        savedrun run;
        std::string why;
        EXPECT_FALSE(parsepopulation(c.text, run, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_TRUE(run.records.empty());
    }
    savedrun run;
    std::string why;
    // The unchanged texts must load, or the refusals above would prove nothing about the changes
    // made.
    EXPECT_TRUE(parsepopulation(good, run, why)) << why;
    EXPECT_TRUE(parsepopulation(plain, run, why)) << "a file without a checksum loads: " << why;
    // An older file: without what version 3 added.
    std::string older = plain;
    const std::size_t from = older.find("\"program_version\":\"");
    ASSERT_NE(from, std::string::npos);
    // The name, its quotes, the colon and the opening quote take 19 characters, so the search for
    // the end starts inside the value. The 2 takes the closing quote and the comma as well, which
    // leaves valid JSON.
    older.erase(from, older.find("\",", from + 19) + 2 - from);
    EXPECT_TRUE(parsepopulation(replaced(older, "\"version\":4", "\"version\":1"), run, why)) << why;
    EXPECT_TRUE(parsepopulation(replaced(older, "\"version\":4", "\"version\":2"), run, why)) << why;
}

}  // namespace
