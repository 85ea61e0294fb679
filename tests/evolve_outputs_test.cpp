// Runs formwright-evolve and checks its files against the engine driven directly in this
// process through the same order of work: seed, settings, randomize, generations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/dump.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"

#ifndef EVOLVE_PROGRAM
#error "EVOLVE_PROGRAM must name the formwright-evolve binary"
#endif

namespace fs = std::filesystem;

namespace {

// The settings of one run. They reach the tool as command-line options through runtool and the
// engine as plain fields through runengine, so a new setting has to be added in both places.
struct runcase {
    const char* name;
    unsigned seed;
    int generations;
    bool randomize;
    double offset;
    int mutation;
    double anglefactor;
    bool cross;    // true "swap"
    bool mutants;  // true "simple"
    int threads;
    bool objall;
};

void PrintTo(const runcase& c, std::ostream* out)
{
    *out << c.name;
}

// More than 256 generations, so the history outlives the engine's ring.
const runcase cases[] = {
    {"StartSettings", 7, 300, true, 0.1, 40, 0.5, false, true, 3, true},
    {"SwapDepth", 12345, 300, true, 0.12, 55, 0.3, true, false, 1, true},
    {"UnrandomizedDepthBestOnly", 99, 40, false, 0.08, 100, 0.7, false, false, 2, false},
};

// One generation as the engine recorded it: the rank-251 entry of graph, the best record,
// the mean, standard deviation and lowest of the population's fitness, and the mean
// distance of the records' genes from their centroid.
struct recorded {
    // The three arrays are in the order of the history file's columns: ranked matches fields 1 to
    // 3, best 4 to 6 and spread 7 to 9. expecthistory depends on that order.
    double ranked[3];
    double best[3];
    double spread[3];
    double diversity;
};

// Each record's genes are taken as one point with vertex_count * 3 coordinates. The first pass
// finds the mean point, the second averages the straight-line distances to it. Equal records give
// 0.
double diversity(const run& r)
{
    double centroid[vertex_count * 3] = {};
    for (const chrome& c : allchromes(r))
        for (int k = 0; k < vertex_count * 3; ++k)
            centroid[k] += (&c.genes[0].x)[k] / population;
    double distances = 0.0;
    for (const chrome& c : allchromes(r)) {
        double squares = 0.0;
        for (int k = 0; k < vertex_count * 3; ++k)
            squares += std::pow((&c.genes[0].x)[k] - centroid[k], 2);
        distances += std::sqrt(squares);
    }
    return distances / population;
}

recorded record(const run& r)
{
    // gindex is the slot to be written next, so the newest entry lies one before it. Adding
    // glength - 1 instead of subtracting 1 keeps the index from going negative: gindex 12 gives
    // entry 11, and gindex 0 gives the last slot of the ring.
    const double* entry = r.graph[(r.gindex + glength - 1) % glength];
    // Expecthistory compares the mean and deviation exactly, and floating-point sums depend on
    // their order, so adding the records in another order could change the last bits and fail the
    // test.
    double sum = 0.0, squares = 0.0, lowest = rankedrecord(r, 0).fitness;
    for (const chrome& c : allchromes(r))
        sum += c.fitness;
    const double mean = sum / population;
    for (const chrome& c : allchromes(r)) {
        squares += (c.fitness - mean) * (c.fitness - mean);
        lowest = c.fitness < lowest ? c.fitness : lowest;
    }
    // The deviation divides by population and not by one less, since the records are the whole
    // population and not a sample.
    return {{entry[0], entry[1], entry[2]},
            {rankedrecord(r, 0).fitness, rankedrecord(r, 0).anglefit, rankedrecord(r, 0).lengthfit},
            {mean, std::sqrt(squares / population), lowest},
            diversity(r)};
}

// 17 significant digits are enough for any double to read back as the same value. So 0.1 goes out
// as 0.10000000000000001, and the tool works with the very offset that runengine sets.
std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Single quotes make the shell take spaces and special characters in a path as they are. The word
// itself must not contain a single quote.
std::string quoted(const std::string& word)
{
    return "'" + word + "'";
}

std::string readfile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double real(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything left after the number is
    // reported.
    EXPECT_EQ(*end, '\0') << "not a number: " << text;
    return value;
}

// A separator at the end adds no empty field, so "a,b," gives two fields, and an empty line gives
// none at all.
std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    return fields;
}

// Exact equality: every number is written with 17 significant digits and must read back.
void expectsame(const vertex& actual, const vertex& expected, const std::string& where)
{
    EXPECT_EQ(actual.x, expected.x) << where;
    EXPECT_EQ(actual.y, expected.y) << where;
    EXPECT_EQ(actual.z, expected.z) << where;
}

class EvolveOutputs : public ::testing::TestWithParam<runcase> {
protected:
    void SetUp() override
    {
        // The case name and the process id keep runs that go on at the same time out of each
        // other's files.
        dir = fs::path(::testing::TempDir()) /
              ("formwright_evolve_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool through the shell and returns the status from std::system, which is 0 when the
    // tool succeeded. All its files go into the case's directory, where the checks look for them.
    int runtool() const
    {
        const runcase& c = GetParam();
        std::string command = quoted(EVOLVE_PROGRAM);
        command += " --seed " + std::to_string(c.seed) + " --generations " + std::to_string(c.generations);
        if (c.randomize)
            command += " --randomize";
        command += " --offset " + number(c.offset) + " --mutation " + std::to_string(c.mutation);
        command += " --angle-factor " + number(c.anglefactor);
        command += std::string(" --cross ") + (c.cross ? "swap" : "blend");
        command += std::string(" --mutate ") + (c.mutants ? "simple" : "depth");
        command += " --threads " + std::to_string(c.threads);
        command += " --dump " + quoted((dir / "dump.txt").string());
        command += " --history " + quoted((dir / "history.csv").string());
        command += " --obj " + quoted((dir / "best.obj").string());
        if (c.objall)
            command += " --obj-all";
        // The tool's standard output goes to a file so that it does not mix with the test's own
        // report.
        command += " > " + quoted((dir / "summary.txt").string());
        return std::system(command.c_str());
    }

    // The engine alone, in this process, with the case's settings set directly.
    std::vector<recorded> runengine()
    {
        // The case's thread count is not used here. The files must therefore come out the same
        // whatever number of threads the tool ran on.
        const runcase& c = GetParam();
        restart(r, c.seed);
        r.settings.length = c.offset;
        r.settings.mutation = c.mutation;
        r.settings.factor_angle = c.anglefactor;
        // The tool is told only the angle factor, so it has to derive the length factor in the
        // same way: 0.3 for angles leaves 0.7 for lengths.
        r.settings.factor_length = 1.0 - c.anglefactor;
        r.settings.cross = c.cross;
        r.settings.mutants = c.mutants;
        if (c.randomize)
            randgeneration(r);
        // The state before the first generation is recorded too, so entry n is the state after n
        // generations, and 300 generations give 301 entries.
        std::vector<recorded> history{record(r)};
        for (int n = 0; n < c.generations; ++n) {
            nextgeneration(r);
            history.push_back(record(r));
        }
        return history;
    }

    fs::path dir;
    // runengine leaves its final population here, and the dump and OBJ checks read it afterwards.
    run r;
};

// The expected text comes from the engine's own dump of r, so r must already have been through all
// the case's generations.
void expectdump(const fs::path& dir, run& r)
{
    ASSERT_TRUE(dumpdatato(r, (dir / "expected.txt").string().c_str()));
    EXPECT_EQ(readfile(dir / "dump.txt"), readfile(dir / "expected.txt"));
}

void expecthistory(const fs::path& dir, const std::vector<recorded>& history, bool randomized)
{
    std::ifstream in(dir / "history.csv");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line,
              "generation,rank251_fitness,rank251_anglefit,rank251_lengthfit,best_fitness,best_anglefit,"
              "best_lengthfit,mean_fitness,sd_fitness,worst_fitness,evaluations,diversity");
    std::size_t rows = 0;
    while (std::getline(in, line)) {
        // This stops a file with too many rows before history is indexed past its end. A file with
        // too few is caught by the count after the loop.
        ASSERT_LT(rows, history.size()) << "more rows than generations and the start";
        const std::vector<std::string> fields = split(line, ',');
        ASSERT_EQ(fields.size(), 12u) << line;
        EXPECT_EQ(fields[0], std::to_string(rows));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(real(fields[1 + k]), history[rows].ranked[k]) << "row " << rows << " field " << 1 + k;
            EXPECT_EQ(real(fields[4 + k]), history[rows].best[k]) << "row " << rows << " field " << 4 + k;
            EXPECT_EQ(real(fields[7 + k]), history[rows].spread[k]) << "row " << rows << " field " << 7 + k;
        }
        // Nothing is evaluated before the first generation, every record in it, and from
        // then on the children bred in the generation before.
        const int evaluated = rows == 0 ? 0 : rows == 1 ? population : population / 2;
        EXPECT_EQ(fields[10], std::to_string(evaluated)) << "row " << rows;
        const double expected = history[rows].diversity;
        // The tolerance is 1e-12 near zero and grows with the value, so a diversity of 3 may
        // differ by 4e-12. The long sums of squares may round differently, unlike the fields
        // above, which must match exactly.
        EXPECT_NEAR(real(fields[11]), expected, 1e-12 * (1.0 + expected)) << "row " << rows;
        if (!randomized && rows == 0) {
            EXPECT_EQ(fields[11], "0") << "the zeroed start population has no diversity";
        }
        ++rows;
    }
    EXPECT_EQ(rows, history.size());
}

// One object of the OBJ file as read back: its vertices, normals and faces with the
// file's 1-based indices.
struct objobject {
    std::string name;
    std::vector<vertex> vertices, normals;
    struct face {
        int v[3], n[3];
    };
    std::vector<face> faces;
    // The file numbers of this object's first vertex and first normal. Subtracting firstvertex
    // from a face's index gives the place in vertices, counted from 0.
    int firstvertex = 1, firstnormal = 1;
};

std::vector<objobject> readobj(const fs::path& path)
{
    std::vector<objobject> objects;
    // OBJ indices run on through the whole file and do not start again at each object, so these
    // totals are never reset.
    int vertexcount = 0, normalcount = 0;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> words = split(line, ' ');
        // The test for an empty line has to come first, as words[0] would not exist.
        if (words.empty() || words[0] == "#")
            continue;
        if (words[0] == "o") {
            EXPECT_EQ(words.size(), 2u) << line;
            // The new object starts one after everything read so far: following an object of 58
            // vertices, its first vertex is number 59.
            objects.push_back({words.at(1), {}, {}, {}, vertexcount + 1, normalcount + 1});
            continue;
        }
        // The ASSERT macros need a function that returns void, so the failure is reported here and
        // the return below keeps back() from being called on an empty list.
        EXPECT_FALSE(objects.empty()) << "before any 'o' line: " << line;
        if (objects.empty())
            return objects;
        objobject& object = objects.back();
        if (words[0] == "v" || words[0] == "vn") {
            EXPECT_EQ(words.size(), 4u) << line;
            // On a line with too few words at() throws, which ends the test as failed instead of
            // reading past the end.
            const vertex v{real(words.at(1)), real(words.at(2)), real(words.at(3))};
            (words[0] == "v" ? object.vertices : object.normals).push_back(v);
            (words[0] == "v" ? vertexcount : normalcount) += 1;
        } else if (words[0] == "f") {
            EXPECT_EQ(words.size(), 4u) << line;
            objobject::face face{};
            // A corner is written as vertex//normal, with no texture index between the slashes,
            // and both numbers must be read.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(std::sscanf(words.at(1 + k).c_str(), "%d//%d", &face.v[k], &face.n[k]), 2) << line;
            object.faces.push_back(face);
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    return objects;
}

// Faces index only their own object's vertices and normals, corners in the table's order,
// and each normal is the right-hand-rule normal of the corners: the program's reversed.
void expectfaces(const objobject& object, const indexface* table, int facecount, const vertex* programnormals)
{
    // The loop below indexes both lists by face number, so a wrong size has to end the check here.
    ASSERT_EQ(object.faces.size(), static_cast<std::size_t>(facecount)) << object.name;
    ASSERT_EQ(object.normals.size(), static_cast<std::size_t>(facecount)) << object.name;
    const int count = static_cast<int>(object.vertices.size());
    for (int f = 0; f < facecount; ++f) {
        const objobject::face& face = object.faces[f];
        const int expected[3] = {table[f].a, table[f].b, table[f].c};
        for (int k = 0; k < 3; ++k) {
            const int local = face.v[k] - object.firstvertex;
            ASSERT_GE(local, 0) << object.name << " face " << f;
            ASSERT_LT(local, count) << object.name << " face " << f;
            EXPECT_EQ(local, expected[k]) << object.name << " face " << f;
            // There is one normal to a face, so its three corners all name the same one.
            EXPECT_EQ(face.n[k], object.firstnormal + f) << object.name << " face " << f;
        }
        const vertex& n = programnormals[f];
        // Negating a zero component gives -0.0, and adding 0.0 turns that into a plain 0.
        expectsame(object.normals[f], vertex{-n.x + 0.0, -n.y + 0.0, -n.z + 0.0},
                   object.name + " normal " + std::to_string(f));
    }
}

void expectobj(const fs::path& dir, bool objall, run& r)
{
    const std::vector<objobject> objects = readobj(dir / "best.obj");
    ASSERT_EQ(objects.size(), objall ? 3u : 1u);

    const objobject& best = objects[0];
    EXPECT_EQ(best.name, "best");
    ASSERT_EQ(best.vertices.size(), static_cast<std::size_t>(vertex_count));
    vertex moved[vertex_count];
    for (int k = 0; k < vertex_count; ++k) {
        // The genes are offsets: the best record's gene k moves the source shape's vertex k to its
        // evolved place.
        vertex_translate(vertices[k], rankedrecord(r, 0).genes[k], moved[k]);
        expectsame(best.vertices[k], moved[k], "best vertex " + std::to_string(k));
    }
    // The moved shape has turned faces, so its normals are worked out again from the moved corners
    // in the face table's order.
    vertex bestnormals[index_count];
    for (int f = 0; f < index_count; ++f)
        vector_normal(moved[indices[f].a], moved[indices[f].b], moved[indices[f].c], bestnormals[f]);
    expectfaces(best, indices, index_count, bestnormals);
    if (!objall)
        return;

    const objobject& source = objects[1];
    EXPECT_EQ(source.name, "source");
    ASSERT_EQ(source.vertices.size(), static_cast<std::size_t>(vertex_count));
    for (int k = 0; k < vertex_count; ++k)
        expectsame(source.vertices[k], vertices[k], "source vertex " + std::to_string(k));
    expectfaces(source, indices, index_count, normals);

    // The target: every face its own three corners, moved by its reference normal at the offset.
    const objobject& target = objects[2];
    EXPECT_EQ(target.name, "target");
    ASSERT_EQ(target.vertices.size(), static_cast<std::size_t>(3 * index_count));
    // Neighbouring faces move along their own normals, so a corner they share can end up in
    // several places and cannot stay one vertex. The faces therefore just count up: face 2 has the
    // vertices 6, 7 and 8.
    indexface soup[index_count];
    for (int f = 0; f < index_count; ++f) {
        vertex offset, corner;
        // The normal is brought to the length of the offset setting, which gives the shift for all
        // three corners of the face.
        vector_rescale(normals[f], r.settings.length, offset);
        const int table[3] = {indices[f].a, indices[f].b, indices[f].c};
        for (int k = 0; k < 3; ++k) {
            vertex_translate(vertices[table[k]], offset, corner);
            expectsame(target.vertices[3 * f + k], corner, "target face " + std::to_string(f));
        }
        soup[f] = indexface{3 * f, 3 * f + 1, 3 * f + 2};
    }
    expectfaces(target, soup, index_count, normals);
}

// One run of the tool per case, its three files each checked against the engine's run.
TEST_P(EvolveOutputs, FilesAreWhatTheEngineMade)
{
    // Without a successful run there are no files to check, so the test ends here.
    ASSERT_EQ(runtool(), 0);
    // This has to come before the three checks, since it fills both the history and the final
    // state of r that they compare with.
    const std::vector<recorded> history = runengine();
    {
        SCOPED_TRACE("dump");
        expectdump(dir, r);
    }
    {
        SCOPED_TRACE("history");
        expecthistory(dir, history, GetParam().randomize);
    }
    {
        SCOPED_TRACE("obj");
        expectobj(dir, GetParam().objall, r);
    }
}

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Runs, EvolveOutputs, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<runcase>& info) { return std::string(info.param.name); });

}  // namespace
