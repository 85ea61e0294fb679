// A JSON document in which every double is written as the 16 hexadecimal digits of its
// IEEE 754 bit pattern, most significant first: exact for every value, NaN and infinities
// included, and read in Python with bytes.fromhex and struct or NumPy. A reader also takes
// a plain JSON number wherever a double goes (parsejson reads it correctly rounded), so a
// file written by any JSON writer from doubles reads back exactly.
#include "formats/populationfile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "engine/fitness.h"
#include "formats/islandfile.h"
#include "formats/jsondocument.h"
#include "formats/settingfields.h"
#include "formwright/version.h"
#include "geometry/settings.h"
#include "storage/readfile.h"
#include "storage/wholefile.h"

using nlohmann::json;

namespace {

// Turns a run into checksummed JSON text and back. Saving gathers the run, its series and the
// user's kept keys into one document and writes it whole. Loading checks the bytes, parses them,
// tests the format, takes the checksum out and fills a local savedrun, which reaches the caller
// only once all of it has been read; applypopulation then copies it into a run. The reading
// helpers throw badfile at the first bad value, and parsepopulation turns that into the caller's
// reason.
const char* const formatname = populationformat;
constexpr int hexdigits = 16;
constexpr int genenumbers = vertex_count * 3;

std::string hexof(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    static const char digits[] = "0123456789abcdef";
    std::string text(hexdigits, '0');
    // Fills from the right, taking the low four bits each time, so the text does not depend on the
    // machine's byte order: 1.0 gives 3ff0000000000000.
    for (int k = hexdigits - 1; k >= 0; --k, bits >>= 4)
        text[k] = digits[bits & 0xFu];
    return text;
}

json hexes(const double* values, int count)
{
    json list = json::array();
    for (int k = 0; k < count; ++k)
        list.push_back(hexof(values[k]));
    return list;
}

json settingsdocument(const settingvalues& values)
{
    json doc = json::object();
    // The table supplies each setting's name and member, and readsettings walks the same table, so
    // the two sides cannot disagree on a name.
    for (const settingfield& field : settingfields)
        std::visit(
            [&](auto member) {
                const auto& value = values.*member;
                // Only doubles need the bit pattern; whole numbers and flags are exact as plain
                // JSON.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>)
                    doc[field.name] = hexof(value);
                else
                    doc[field.name] = value;
            },
            field.member);
    return doc;
}

// Writes the records as parallel lists, one entry a record, with the genes of all records in one
// flat list of x, y, z triples. readrecords depends on this order to find a gene by its index.
json recordsdocument(const run& r)
{
    json generation = json::array(), anglefit = json::array(), lengthfit = json::array(), fitness = json::array();
    json genes = json::array();
    for (const chrome& c : allchromes(r)) {
        generation.push_back(c.generation);
        anglefit.push_back(hexof(c.anglefit));
        lengthfit.push_back(hexof(c.lengthfit));
        fitness.push_back(hexof(c.fitness));
        for (const vertex& g : c.genes)
            for (double v : {g.x, g.y, g.z})
                genes.push_back(hexof(v));
    }
    return {{"count", population},  {"genes_per_record", vertex_count}, {"generation", generation},
            {"anglefit", anglefit}, {"lengthfit", lengthfit},           {"fitness", fitness},
            {"genes", genes}};
}

json fitcachedocument(const fitcachestate& state)
{
    json fresh = json::array();
    for (bool f : state.fresh)
        fresh.push_back(f);
    return {{"fresh", fresh},
            {"length", hexof(state.key.length)},
            {"factor_angle", hexof(state.key.factor_angle)},
            {"factor_length", hexof(state.key.factor_length)},
            {"evaluated", state.evaluated},
            {"pending", state.pending}};
}

// Checks on the parsed document; each failure throws the one line the user reads.
struct badfile {
    std::string what;
};

// Being noreturn tells the compiler that no path goes on after a refusal, which realof relies on
// for digit and field for found.
[[noreturn]] void refuse(const std::string& what)
{
    throw badfile{what};
}

// Gives bounds a short form for messages: 0.5 prints as 0.5, where std::to_string would print
// 0.500000.
std::string numbertext(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The reference points into object, so the document must outlive it. A value that is not an object
// is refused by its own message, rather than being reported as a missing key.
const json& field(const json& object, const char* name)
{
    if (!object.is_object())
        refuse("expected an object holding '" + std::string(name) + "'");
    const auto found = object.find(name);
    if (found == object.end())
        refuse("'" + std::string(name) + "' is missing");
    return *found;
}

void onlykeys(const json& object, std::initializer_list<const char*> names, const char* where)
{
    // items() also walks an array, with its indices as keys, so a list given in place of the
    // object is refused here for holding '0'. Null or an empty list passes and is refused by the
    // caller's first field lookup.
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* name : names)
            known = known || item.key() == name;
        if (!known)
            refuse("unexpected '" + item.key() + "' in " + where);
    }
}

// Takes either form of a double and lets NaN and infinities through, since a bit pattern can hold
// them. A caller that needs a finite value has to test for it, as boundedrealof does.
double realof(const json& value, const std::string& name)
{
    if (value.is_number())
        return value.get<double>();
    // Exactly 16 digits fill the 64 bits; fewer would leave the value shifted down and more would
    // push the first digits out.
    if (!value.is_string() || value.get_ref<const std::string&>().size() != hexdigits)
        refuse("'" + name + "' is not a number or 16 hexadecimal digits");
    std::uint64_t bits = 0;
    for (char c : value.get_ref<const std::string&>()) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            refuse("'" + name + "' is not a number or 16 hexadecimal digits");
        // Earlier digits move up four bits for each new one, so the first digit read ends as the
        // most significant, undoing hexof. Upper-case digits have been refused by now.
        bits = bits << 4 | static_cast<std::uint64_t>(digit);
    }
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

long long wholeof(const json& value, const std::string& name, long long low, long long high)
{
    // The parser types a number by how it is written, so 5 passes while 5.0 is refused, as is a
    // whole number too large for 64 bits, which it holds as a double.
    if (!value.is_number_integer())
        refuse("'" + name + "' is not a whole number");
    // A value above LLONG_MAX would come out negative as a long long, so high + 1 takes its place
    // and fails the range test below. high must therefore be less than LLONG_MAX.
    const long long result =
        value.is_number_unsigned() && value.get<unsigned long long>() > LLONG_MAX ? high + 1 : value.get<long long>();
    if (result < low || result > high)
        refuse("'" + name + "' is outside " + std::to_string(low) + " to " + std::to_string(high));
    return result;
}

bool flagof(const json& value, const std::string& name)
{
    if (!value.is_boolean())
        refuse("'" + name + "' is not true or false");
    return value.get<bool>();
}

// A setting's real number within the row's bounds: finite, or from low to high.
double boundedrealof(const json& value, const settingfield& row)
{
    // NaN compares false with both bounds and would pass them, hence its own test.
    const double result = realof(value, row.name);
    if (std::isnan(result) || result < row.low || result > row.high)
        refuse("'" + std::string(row.name) + "' is " +
               (row.high == anyfinite ? std::string("not a finite number")
                                      : "outside " + numbertext(row.low) + " to " + numbertext(row.high)));
    return result;
}

// Callers index the list without further checks, so its exact length is settled here.
const json& listof(const json& object, const char* name, std::size_t count)
{
    const json& list = field(object, name);
    if (!list.is_array() || list.size() != count)
        refuse("'" + std::string(name) + "' does not hold " + std::to_string(count) + " values");
    return list;
}

void readsettings(const json& s, savedrun& run)
{
    if (!s.is_object())
        refuse("'settings' is not an object");
    // Unknown names are refused before the values are read; otherwise a misspelt optional setting
    // would quietly take its start value.
    for (const auto& item : s.items())
        if (std::none_of(std::begin(settingfields), std::end(settingfields),
                         [&](const settingfield& f) { return item.key() == f.name; }))
            refuse("unexpected '" + item.key() + "' in settings");
    for (const settingfield& f : settingfields) {
        // A file may lack an optional setting, which then gets its value from startvalues instead
        // of whatever run.settings held. Any other missing setting is refused by field.
        if (f.optional && s.find(f.name) == s.end()) {
            std::visit([&](auto member) { run.settings.*member = startvalues.*member; }, f.member);
            continue;
        }
        const json& value = field(s, f.name);
        std::visit(
            [&](auto member) {
                auto& into = run.settings.*member;
                using type = std::decay_t<decltype(into)>;
                // The member's type picks the reader. The row's bounds are doubles, so they are
                // cast for a whole number, and a flag uses none.
                if constexpr (std::is_same_v<type, double>)
                    into = boundedrealof(value, f);
                else if constexpr (std::is_same_v<type, int>)
                    into = static_cast<int>(
                        wholeof(value, f.name, static_cast<long long>(f.low), static_cast<long long>(f.high)));
                else
                    into = flagof(value, f.name);
            },
            f.member);
    }
}

void readrecords(const json& r, savedrun& run)
{
    onlykeys(r, {"count", "genes_per_record", "generation", "anglefit", "lengthfit", "fitness", "genes"}, "records");
    // With low and high equal, only that one number is accepted. The result is not needed: the
    // call serves as a check that the file's shape matches this program's.
    wholeof(field(r, "count"), "count", population, population);
    wholeof(field(r, "genes_per_record"), "genes_per_record", vertex_count, vertex_count);
    const json& generation = listof(r, "generation", population);
    const json& anglefit = listof(r, "anglefit", population);
    const json& lengthfit = listof(r, "lengthfit", population);
    const json& fitness = listof(r, "fitness", population);
    const json& genes = listof(r, "genes", static_cast<std::size_t>(population) * genenumbers);
    run.records.assign(population, chrome{});
    for (int i = 0; i < population; ++i) {
        chrome& c = run.records[i];
        // INT32_MIN to INT32_MAX is the field's own range, so the cast cannot change the value; a
        // negative generation is accepted.
        c.generation = static_cast<std::int32_t>(wholeof(generation[i], "generation", INT32_MIN, INT32_MAX));
        c.anglefit = realof(anglefit[i], "anglefit");
        c.lengthfit = realof(lengthfit[i], "lengthfit");
        c.fitness = realof(fitness[i], "fitness");
        for (int k = 0; k < vertex_count; ++k) {
            // Each earlier record takes genenumbers entries and each earlier vertex three: record
            // 2, vertex 5 starts at 2 * genenumbers + 15. The multiplication is done in
            // std::size_t.
            const std::size_t at = static_cast<std::size_t>(i) * genenumbers + 3 * k;
            c.genes[k] =
                vertex{realof(genes[at], "genes"), realof(genes[at + 1], "genes"), realof(genes[at + 2], "genes")};
        }
    }
}

void readfitcache(const json& f, fitcachestate& state)
{
    onlykeys(f, {"fresh", "length", "factor_angle", "factor_length", "evaluated", "pending"}, "fit_cache");
    const json& fresh = listof(f, "fresh", population);
    // Flag k belongs to the k-th entry of the cache, the order in which fitcachedocument wrote
    // them.
    for (int k = 0; k < population; ++k)
        state.fresh[k] = flagof(fresh[k], "fresh");
    state.key.length = realof(field(f, "length"), "length");
    state.key.factor_angle = realof(field(f, "factor_angle"), "factor_angle");
    state.key.factor_length = realof(field(f, "factor_length"), "factor_length");
    state.evaluated = static_cast<int>(wholeof(field(f, "evaluated"), "evaluated", 0, INT_MAX));
    state.pending = static_cast<int>(wholeof(field(f, "pending"), "pending", 0, INT_MAX));
}

// An islands file holds a population per island; one of them is a population file.
void refuseislands(const json& doc)
{
    // The document is const, where operator[] requires the key to exist, so find has to come
    // first. Anything that is not an islands file returns and is left to the caller's own format
    // test.
    if (!doc.is_object() || doc.find("format") == doc.end() || doc["format"] != islandsformat)
        return;
    const auto islands = doc.find("islands");
    // The count only feeds the message, so a damaged list still gets the advice, with "several"
    // for the number.
    const std::string count = islands != doc.end() && islands->is_array() ? std::to_string(islands->size()) : "several";
    refuse("an islands file, holding " + count +
           " islands' populations (formwright-evolve --islands loads it on as many ranks); to load one, take it "
           "out, as jq '.islands[0]' does");
}

// A user's own keys: "notes" (an object), and any key starting "x-".
bool userkey(const std::string& key)
{
    // rfind from position 0 can match only at the start, so "ax-b" is not a user's key.
    return key == "notes" || key.rfind("x-", 0) == 0;
}

json rowof(const historyrow& row)
{
    json values = json::array();
    // Values go out in table order without names. In each table entry one of the two pointers is
    // null, and testing whole is enough to choose.
    for (const historycolumn& column : historycolumns) {
        if (column.whole)
            values.push_back(row.*column.whole);
        else
            values.push_back(hexof(row.*column.real));
    }
    return values;
}

json seriesdocument(const historyseries& series)
{
    json columns = json::array(), rows = json::array();
    // The names are stored beside the rows so that readseries can refuse a file whose columns
    // differ, rather than read values into the wrong fields.
    for (const historycolumn& column : historycolumns)
        columns.push_back(column.name);
    for (const historyrow& row : series.rows)
        rows.push_back(rowof(row));
    json doc = {{"columns", columns},
                {"capacity", series.capacity},
                {"stride", series.stride},
                {"rows", rows},
                {"last", rowof(series.last)}};
    // A start of -1 means not known: both keys stay out, and the reader keeps the defaults of
    // historyseries.
    if (series.start >= 0) {
        doc["start"] = series.start;
        doc["randomized"] = series.randomized;
    }
    return doc;
}

historyrow readrow(const json& values)
{
    if (!values.is_array() || values.size() != static_cast<std::size_t>(historycolumncount))
        refuse("a row of 'history_series' does not hold " + std::to_string(historycolumncount) + " values");
    historyrow row;
    // The inverse of rowof: position alone decides the field, so the column names must have been
    // checked before any row is read.
    for (int k = 0; k < historycolumncount; ++k) {
        const historycolumn& column = historycolumns[k];
        if (column.whole)
            row.*column.whole = static_cast<int>(wholeof(values[k], column.name, INT_MIN, INT_MAX));
        else
            row.*column.real = realof(values[k], column.name);
    }
    return row;
}

// The series as the run kept it: its columns those of today's history, evenly spaced rows
// from the first, no more than its capacity, and the last row at or after them; from
// version 4, where it is known, where the run began (both keys or neither).
void readseries(const json& s, int version, savedrun& run)
{
    // The key list depends on the version, so a file of version 3 that holds start or randomized
    // is refused.
    if (version >= 4)
        onlykeys(s, {"columns", "capacity", "stride", "rows", "last", "start", "randomized"}, "history_series");
    else
        onlykeys(s, {"columns", "capacity", "stride", "rows", "last"}, "history_series");
    const json& columns = listof(s, "columns", historycolumncount);
    for (int k = 0; k < historycolumncount; ++k)
        if (columns[k] != historycolumns[k].name)
            refuse("'history_series' column " + std::to_string(k + 1) + " is not " + historycolumns[k].name);
    // The limit of 65536 comes before makehistoryseries, which reserves that many rows at once, so
    // a file cannot ask for more memory than that.
    const int capacity = static_cast<int>(wholeof(field(s, "capacity"), "capacity", 2, 1 << 16));
    // halve keeps every other row, and an even count puts the next generation on the doubled
    // stride.
    if (capacity % 2 != 0)
        refuse("'capacity' is not even");
    historyseries series = makehistoryseries(capacity);
    series.stride = static_cast<int>(wholeof(field(s, "stride"), "stride", 1, INT_MAX));
    const json& rows = field(s, "rows");
    // At least one row is needed, because the code below and addtoseries take the first row as the
    // origin of the spacing.
    if (!rows.is_array() || rows.empty() || rows.size() > static_cast<std::size_t>(capacity))
        refuse("'rows' does not hold 1 to " + std::to_string(capacity) + " rows");
    for (const json& values : rows) {
        const historyrow row = readrow(values);
        // Each row must come later than the one before and lie a multiple of the stride from the
        // first: with first row 1 and stride 4, generations 5 and 9 pass and 6 is refused. readrow
        // accepts any int, so the difference is taken in long long, where it cannot overflow.
        const bool spaced =
            series.rows.empty() ||
            (row.generation > series.rows.back().generation &&
             (static_cast<long long>(row.generation) - series.rows.front().generation) % series.stride == 0);
        if (!spaced)
            refuse("the rows of 'history_series' are not evenly spaced by its stride");
        series.rows.push_back(row);
    }
    series.last = readrow(field(s, "last"));
    if (series.last.generation < series.rows.back().generation)
        refuse("the last row of 'history_series' is before its rows");
    // Either key alone leads here, and field then refuses the one that is missing. The start may
    // not be later than the first kept row.
    if (s.contains("start") || s.contains("randomized")) {
        series.start = static_cast<int>(wholeof(field(s, "start"), "start", 0, series.rows.front().generation));
        series.randomized = flagof(field(s, "randomized"), "randomized");
    }
    // Without this, addtoseries would take its next row with no stride test, and eachrow would
    // leave out the last one.
    series.any = true;
    run.series = std::move(series);
    run.hasseries = true;
}

// Versions before 3 have no series, notes or program_version; each version refuses the
// keys it does not know.
void checkkeys(const json& doc, int version, savedrun& run)
{
    static const char* const known[] = {"format",       "version",         "program",       "seed",    "iterations",
                                        "random_state", "settings",        "records",       "history", "gindex",
                                        "fit_cache",    "program_version", "history_series"};
    // program_version and history_series must stay at the end of the list: a file before version 3
    // is checked against the first 11 of the 13 names.
    const std::size_t count = version >= 3 ? std::size(known) : std::size(known) - 2;
    json kept = json::object();
    for (const auto& item : doc.items()) {
        // In a file before version 3 a user's key falls through to the test below and is refused.
        if (version >= 3 && userkey(item.key())) {
            kept[item.key()] = item.value();
            continue;
        }
        if (std::none_of(known, known + count, [&](const char* name) { return item.key() == name; }))
            refuse("unexpected '" + item.key() + "' in the file");
    }
    if (kept.contains("notes") && !kept["notes"].is_object())
        refuse("'notes' is not an object");
    // Kept as JSON text, so that savedrun needs no JSON type; it stays empty when the file has no
    // such keys.
    if (!kept.empty())
        run.kept = kept.dump();
}

void readdocument(const json& doc, savedrun& run)
{
    // The version is read first because it decides which keys are allowed and which are required.
    // A version newer than populationfileversion is refused here.
    const int version = static_cast<int>(wholeof(field(doc, "version"), "version", 1, populationfileversion));
    checkkeys(doc, version, run);
    if (!field(doc, "program").is_string())
        refuse("'program' is not a text");
    if (version >= 3 && !field(doc, "program_version").is_string())
        refuse("'program_version' is not a text");
    // The series is optional: without it, hasseries keeps its default.
    if (doc.contains("history_series"))
        readseries(doc["history_series"], version, run);
    run.seed = static_cast<std::uint32_t>(wholeof(field(doc, "seed"), "seed", 0, UINT32_MAX));
    run.iterations = static_cast<int>(wholeof(field(doc, "iterations"), "iterations", 0, INT_MAX));
    run.randomstate = static_cast<std::uint32_t>(wholeof(field(doc, "random_state"), "random_state", 0, UINT32_MAX));
    readsettings(field(doc, "settings"), run);
    readrecords(field(doc, "records"), run);
    const json& history = listof(doc, "history", glength * 3);
    // The list is the ring's rows end to end, as hexes wrote them from graph[0][0]: row 2, figure
    // 1 is entry 7.
    for (int k = 0; k < glength; ++k)
        for (int f = 0; f < 3; ++f)
            run.graph[k][f] = realof(history[3 * k + f], "history");
    // gindex is used as a position in the ring of glength rows, so a value outside it must not get
    // through.
    run.gindex = static_cast<int>(wholeof(field(doc, "gindex"), "gindex", 0, glength - 1));
    readfitcache(field(doc, "fit_cache"), run.fitcache);
}

}  // namespace

std::string populationtext(const run& r, std::uint32_t seed, const filerecord& record)
{
    json doc = {{"format", formatname},
                {"version", populationfileversion},
                {"program", "formwright"},
                {"program_version", formwrightversion},
                {"seed", seed},
                {"iterations", r.iterations},
                {"random_state", r.random},
                {"settings", settingsdocument(r.settings)},
                {"records", recordsdocument(r)},
                {"history", hexes(&r.graph[0][0], glength * 3)},
                {"gindex", r.gindex},
                {"fit_cache", fitcachedocument(r.fitcache)}};
    // A series without rows is left out, as readseries would refuse an empty list.
    if (record.series && record.series->any)
        doc["history_series"] = seriesdocument(*record.series);
    if (!record.kept.empty()) {
        // record.kept must be the text of a JSON object, such as checkkeys makes; other text would
        // make this parse throw.
        const json kept = json::parse(record.kept);
        // These are assigned after the document's own keys and would replace one of the same name.
        // checkkeys keeps only "notes" and "x-" names, which match none of them.
        for (const auto& item : kept.items())
            doc[item.key()] = item.value();
    }
    // dump() gives the compact text with sorted keys that withchecksum expects. The line break is
    // added afterwards and is not part of the sum, as checktextsum skips trailing whitespace.
    return withchecksum(doc.dump()) + "\n";
}

bool savepopulation(const run& r, const std::string& path, std::uint32_t seed, std::string& why, std::string& notice,
                    const filerecord& record)
{
    return writewhole(path, populationtext(r, seed, record), filemode::binary, why, notice);
}

// The same save for a caller that has no use for the notice, which is dropped.
bool savepopulation(const run& r, const std::string& path, std::uint32_t seed, std::string& why,
                    const filerecord& record)
{
    std::string notice;
    return savepopulation(r, path, seed, why, notice, record);
}

// The checksum is checked on the bytes, before they are parsed.
bool parsepopulation(const std::string& text, savedrun& into, std::string& why)
{
    bool summed = false;
    if (!checktextsum(text, summed, why))
        return false;
    json doc;
    if (!parsejson(text, populationfilevalues, doc, why)) {
        why = "not a population file (" + why + ")";
        return false;
    }
    // The format is judged before the checksum field is, so some other JSON file with a "checksum"
    // of its own is reported as no population file.
    try {
        refuseislands(doc);
        if (!doc.is_object() || doc.find("format") == doc.end() || doc["format"] != formatname)
            refuse("not a population file");
    } catch (const badfile& bad) {
        why = bad.what;
        return false;
    }
    if (!takechecksum(doc, summed, why))
        return false;
    savedrun run;
    try {
        readdocument(doc, run);
    } catch (const badfile& bad) {
        why = bad.what;
        return false;
    } catch (const std::exception& error) {
        // badfile does not derive from std::exception and has its own handler above; this one
        // takes what the JSON library or an allocation throws.
        why = std::string("a value cannot be read (") + error.what() + ")";
        return false;
    }
    into = std::move(run);
    return true;
}

bool readpopulation(const std::string& path, savedrun& into, std::string& why)
{
    std::string text;
    if (!readbounded(path, populationfilebound, text, why))
        return false;
    if (!parsepopulation(text, into, why)) {
        // The path is put before reasons that come from the content; a reason from readbounded is
        // passed on as it is.
        why = "'" + path + "': " + why;
        return false;
    }
    return true;
}

// The records go in through placerecords like any other; the fit cache saved with them
// then says which of them still hold good values.
void applypopulation(const savedrun& saved, run& r)
{
    // The seed, the series and the user's keys are not applied and stay in saved.
    r.settings = saved.settings;
    r.iterations = saved.iterations;
    // The pointer carries no length, so saved.records must hold population entries, as it does
    // after a successful parse.
    placerecords(r, 0, population, saved.records.data());
    std::memcpy(r.graph, saved.graph, sizeof r.graph);
    r.gindex = saved.gindex;
    r.random = saved.randomstate;
    // Assigned after the records are placed, so the saved state stands whatever placing them did
    // to the cache.
    r.fitcache = saved.fitcache;
}
