// The key table on a real GL context: every case presses keys from the start-up state and
// then states everything the keys can reach, settings and GL switches alike, so a case
// also fails when a key changes more than it should.
#include <GLFW/glfw3.h>

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "engine/dump.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "geometry/settings.h"
#include "tests/viewer_gl.h"
#include "viewer/keyhelp.h"
#include "viewer/keys.h"
#include "viewer/platform.h"
#include "viewer/platform_glfw.h"

namespace {

// The settings, with their names, and what else a key can reach.
struct keystate : settingvalues {
    // These four are read back from GL, not from the settings, so a key that changes a setting
    // without its GL switch, or the switch without the setting, makes the comparison fail.
    bool glblend, gllighting, light0, light1;
    // GL_POLYGON_MODE hands back two values, front then back, so glGetIntegerv needs room for
    // both.
    GLint polygonmode[2];
    int iterations;
    bool bred;        // a generation has written children into the worse half
    bool randomized;  // the best record's genes are no longer all zero
    bool dumped;
    bool quit;
    int quitcode;
};

// Doubles are compared exactly, so an expectation has to repeat the arithmetic of the key, step by
// step where rounding builds up. The fields are listed by hand: one added to settingvalues or
// keystate takes no part in the comparison until it is added here, and stays out of the failure
// message until operator<< prints it.
bool operator==(const keystate& a, const keystate& b)
{
    return a.length == b.length && a.mutation == b.mutation && a.factor_angle == b.factor_angle &&
           a.factor_length == b.factor_length && a.cross == b.cross && a.mutants == b.mutants &&
           a.animation == b.animation && a.zoomfactor == b.zoomfactor && a.rotx == b.rotx && a.roty == b.roty &&
           a.rotz == b.rotz && a.rotation == b.rotation && a.rendermode == b.rendermode && a.srcshape == b.srcshape &&
           a.trgshape == b.trgshape && a.evoshape == b.evoshape && a.hints == b.hints && a.diagram == b.diagram &&
           a.instruct == b.instruct && a.normalz == b.normalz && a.cleanup == b.cleanup && a.lighting == b.lighting &&
           a.glblend == b.glblend && a.gllighting == b.gllighting && a.light0 == b.light0 && a.light1 == b.light1 &&
           a.polygonmode[0] == b.polygonmode[0] && a.polygonmode[1] == b.polygonmode[1] &&
           a.iterations == b.iterations && a.bred == b.bred && a.randomized == b.randomized && a.dumped == b.dumped &&
           a.quit == b.quit && a.quitcode == b.quitcode;
}

std::ostream& operator<<(std::ostream& out, const keystate& s)
{
    char text[1024];
    // %.17g tells any two different doubles apart, so a mismatch in the last bit still shows.
    // Arguments match the format by position alone; the seven digits after "layers" are srcshape,
    // trgshape, evoshape, hints, diagram, instruct and normalz. A bool is promoted to int when
    // passed, which is why %d fits.
    std::snprintf(
        text, sizeof text,
        "length %.17g mutation %d angle %.17g length-factor %.17g cross %d mutants %d animation %d "
        "zoom %.17g rot %.17g %.17g %.17g rotation %d rendermode %d lighting %d layers %d%d%d%d%d%d%d "
        "cleanup %d gl blend %d lighting %d lights %d%d polygon 0x%x 0x%x iterations %d bred %d randomized %d "
        "dumped %d quit %d/%d",
        s.length, s.mutation, s.factor_angle, s.factor_length, s.cross, s.mutants, s.animation, s.zoomfactor, s.rotx,
        s.roty, s.rotz, s.rotation, s.rendermode, s.lighting, s.srcshape, s.trgshape, s.evoshape, s.hints, s.diagram,
        s.instruct, s.normalz, s.cleanup, s.glblend, s.gllighting, s.light0, s.light1,
        static_cast<unsigned>(s.polygonmode[0]), static_cast<unsigned>(s.polygonmode[1]), s.iterations, s.bred,
        s.randomized, s.dumped, s.quit, s.quitcode);
    return out << text;
}

// Tries to open the file for reading, so one that exists but cannot be read counts as missing.
bool fileexists(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// Gathers the state from five places: the run's settings, GL's own switches, two sample records of
// the population, the dump file on disk and the message queue. The GL context must be current. The
// tests call it before and after the messages and compare the two results.
keystate capture(const run& r)
{
    keystate s{};
    // The cast assigns the base part alone; the fields keystate adds keep the zeros of the
    // initialiser until they are filled below.
    static_cast<settingvalues&>(s) = r.settings;
    s.glblend = glIsEnabled(GL_BLEND);
    s.gllighting = glIsEnabled(GL_LIGHTING);
    s.light0 = glIsEnabled(GL_LIGHT0);
    s.light1 = glIsEnabled(GL_LIGHT1);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonmode);
    s.iterations = r.iterations;
    // One record stands for the whole worse half: a generation other than 0 at rank 500 is taken
    // as the sign of breeding.
    s.bred = rankedrecord(r, 500).generation != 0;
    // The first gene of the best record is the only one looked at, and a single coordinate off
    // zero is enough.
    const vertex& gene = rankedrecord(r, 0).genes[0];
    s.randomized = gene.x != 0.0 || gene.y != 0.0 || gene.z != 0.0;
    s.dumped = fileexists(dumppath);
    windowmessage message;
    // Looks at one message, so a quit counts if it is the one peekmessage yields. A quitcode of 0
    // stands both for no quit and for a quit with code 0; the quit flag tells them apart.
    if (peekmessage(message) && message.kind == messagekind::quit) {
        s.quit = true;
        s.quitcode = message.code;
    }
    return s;
}

// Makes one message per character, in order, with the character's own value as the code. That
// suits digits, capitals and Escape; codes above 0x7F go through presscodes, since they could turn
// negative in a signed char.
std::vector<windowmessage> press(const std::string& keys, messagekind kind = messagekind::keydown)
{
    std::vector<windowmessage> messages;
    for (char key : keys)
        messages.push_back({kind, key});
    return messages;
}

std::vector<windowmessage> presscodes(std::initializer_list<int> codes, messagekind kind = messagekind::keydown)
{
    std::vector<windowmessage> messages;
    for (int code : codes)
        messages.push_back({kind, code});
    return messages;
}

// The parentheses matter: with braces the string would be built from a list of two characters
// instead of a count and a character.
std::string repeat(char key, int times)
{
    return std::string(static_cast<std::size_t>(times), key);
}

// 35 codes: ten digits, the 24 letters other than E and M, and Escape. The escape sequence stands
// last because a hex escape swallows any hex digit that follows it.
const std::string listedkeys = "0123456789ABCDFGHIJKLNOPQRSTUVWXYZ\x1b";

// A case is a list of messages and an edit of the start-up state. Whatever expect leaves alone is
// thereby claimed to stay unchanged, so an empty expect says that the messages have no lasting
// effect. It is a plain function pointer, so its lambda cannot capture anything.
struct keycase {
    const char* name;
    std::vector<windowmessage> messages;
    void (*expect)(keystate&);
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const keycase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<keycase>& keycases()
{
    // The literals also pin the start values: 15 for rotx, 40 for mutation. So 200 presses of Q
    // give 15 + 200 * 2 = 415, 12 of Y give 40 + 12 * 5 = 100, and 8 of U give 40 - 8 * 5 = 0. A
    // key that switches something off needs it on first, hence 8 before 9 and before L: blending
    // is off at the start.
    static const std::vector<keycase> cases = {
        {"Q", press("Q"), [](keystate& s) { s.rotx = 15.0 + 2.0; }},
        {"W", press("W"), [](keystate& s) { s.rotx = 15.0 - 2.0; }},
        {"A", press("A"), [](keystate& s) { s.roty = 2.0; }},
        {"S", press("S"), [](keystate& s) { s.roty = -2.0; }},
        {"Z", press("Z"), [](keystate& s) { s.rotz = 2.0; }},
        {"X", press("X"), [](keystate& s) { s.rotz = -2.0; }},
        {"Q 200 times, no wrap at 360", press(repeat('Q', 200)), [](keystate& s) { s.rotx = 415.0; }},
        {"C", press("C"), [](keystate& s) { s.zoomfactor = 15.0 + 0.05; }},
        {"V", press("V"), [](keystate& s) { s.zoomfactor = 15.0 - 0.05; }},
        {"B", press("B"), [](keystate& s) { s.length = 0.1 + 0.005; }},
        {"N", press("N"), [](keystate& s) { s.length = 0.1 - 0.005; }},
        {"N 21 times goes below zero", press(repeat('N', 21)),
         [](keystate& s) {
             // Subtracts 21 times as the presses do, ending near -0.005. The single expression 0.1
             // - 21 * 0.005 rounds differently along the way and could miss the exact comparison.
             double value = 0.1;
             for (int i = 0; i < 21; ++i)
                 value -= 0.005;
             s.length = value;
         }},
        {"Y", press("Y"), [](keystate& s) { s.mutation = 45; }},
        {"U", press("U"), [](keystate& s) { s.mutation = 35; }},
        {"Y 12 times reaches 100", press(repeat('Y', 12)), [](keystate& s) { s.mutation = 100; }},
        {"Y 13 times stays at 100", press(repeat('Y', 13)), [](keystate& s) { s.mutation = 100; }},
        {"U 8 times reaches 0", press(repeat('U', 8)), [](keystate& s) { s.mutation = 0; }},
        {"U 9 times stays at 0", press(repeat('U', 9)), [](keystate& s) { s.mutation = 0; }},
        {"H 50 times gives exactly 0 and 1", press(repeat('H', 50)),
         [](keystate& s) {
             // From 0.5 each, fifty steps of 0.01 reach the ends. Since 0.01 has no exact binary
             // form, plain repeated subtraction would drift; the case demands the exact 0 and 1.
             s.factor_angle = 0.0;
             s.factor_length = 1.0;
         }},
        {"H 51 times stays at 0 and 1", press(repeat('H', 51)),
         [](keystate& s) {
             // The press past the end moves neither factor, so the two still add up to 1.
             s.factor_angle = 0.0;
             s.factor_length = 1.0;
         }},
        {"J after 50 H", press(repeat('H', 50) + "J"),
         [](keystate& s) {
             // One step back from the end must give the very doubles written here, so no rounding
             // error may be left over from the fifty presses before it.
             s.factor_angle = 0.01;
             s.factor_length = 0.99;
         }},
        {"J 50 times gives exactly 1 and 0", press(repeat('J', 50)),
         [](keystate& s) {
             s.factor_angle = 1.0;
             s.factor_length = 0.0;
         }},
        {"I gives points", press("I"),
         [](keystate& s) {
             // Both faces change together. The mode repeats after three presses while rendermode
             // keeps counting: 2 is points, 3 fill, 4 lines and 5 points again.
             s.rendermode = 2;
             s.polygonmode[0] = s.polygonmode[1] = GL_POINT;
         }},
        {"I twice gives fill", press("II"),
         [](keystate& s) {
             s.rendermode = 3;
             s.polygonmode[0] = s.polygonmode[1] = GL_FILL;
         }},
        {"I three times gives lines", press("III"),
         [](keystate& s) {
             s.rendermode = 4;
             s.polygonmode[0] = s.polygonmode[1] = GL_LINE;
         }},
        {"I four times gives points again", press("IIII"),
         [](keystate& s) {
             s.rendermode = 5;
             s.polygonmode[0] = s.polygonmode[1] = GL_POINT;
         }},
        {"8 switches blending on", press("8"), [](keystate& s) { s.glblend = true; }},
        {"9 after 8 switches it off", press("89"), [](keystate&) {}},
        {"L switches blending, lighting and both lights off", press("8L"),
         [](keystate& s) { s.lighting = s.gllighting = s.light0 = s.light1 = false; }},
        {"K after L switches all four on", press("LK"), [](keystate& s) { s.glblend = true; }},
        {"0", press("0"), [](keystate& s) { s.cleanup = false; }},
        {"1", press("1"), [](keystate& s) { s.srcshape = false; }},
        {"2", press("2"), [](keystate& s) { s.trgshape = false; }},
        {"3", press("3"), [](keystate& s) { s.evoshape = false; }},
        {"4", press("4"), [](keystate& s) { s.hints = false; }},
        {"5", press("5"), [](keystate& s) { s.diagram = false; }},
        {"6", press("6"), [](keystate& s) { s.instruct = true; }},
        {"7", press("7"), [](keystate& s) { s.normalz = true; }},
        {"F", press("F"), [](keystate& s) { s.mutants = false; }},
        {"G", press("G"), [](keystate& s) { s.cross = true; }},
        {"O", press("O"), [](keystate& s) { s.animation = true; }},
        {"P", press("P"), [](keystate& s) { s.rotation = false; }},
        {"every toggle twice restores it", press("00112233445566778899FFGGOOPP"), [](keystate&) {}},
        {"T runs one generation", press("T"),
         [](keystate& s) {
             // randomized is left false: after one generation the first gene of the best record is
             // still expected to be zero.
             s.iterations = 1;
             s.bred = true;
         }},
        {"R randomizes and leaves the count", press("R"), [](keystate& s) { s.randomized = true; }},
        {"D writes the dump", press("D"), [](keystate& s) { s.dumped = true; }},
        {"Escape posts quit with code 0", presscodes({vk_escape}), [](keystate& s) { s.quit = true; }},
        {"a close request posts quit with code 0", {{messagekind::close, 0}}, [](keystate& s) { s.quit = true; }},
        {"every listed key with Alt held does nothing", press(listedkeys, messagekind::syskeydown), [](keystate&) {}},
        {"unlisted keys do nothing",
         presscodes({'E', 'M', vk_none, vk_shift, vk_control, vk_menu, vk_left, vk_up, vk_right, vk_down, vk_f1,
                     vk_f1 + 3, vk_f1 + 11, vk_numpad0, vk_numpad0 + 1, vk_numpad0 + 5, vk_numpad0 + 9, 0x7F, 0xFF}),
         [](keystate&) {}},
    };
    return cases;
}

// Adds the parameter through WithParamInterface because ViewerGL already brings the GoogleTest
// fixture; TestWithParam would bring a second one. The class serves TEST_P and TEST_F alike, and a
// TEST_F must not call GetParam, as it has no parameter.
class KeyTable : public ViewerGL, public ::testing::WithParamInterface<keycase> {
protected:
    void SetUp() override
    {
        ViewerGL::SetUp();
        // A dump left by an earlier case or run would read as dumped from the start and hide what
        // D does. Having no file to remove is fine, so the result is ignored.
        std::remove(dumppath);
    }
};

TEST_P(KeyTable, ChangesExactlyWhatTheTableSays)
{
    // The state after the first frame, which leaves blending off.
    glDisable(GL_BLEND);
    // Taken before any message is sent, then edited by the case into what should hold afterwards.
    keystate expected = capture(r);
    GetParam().expect(expected);
    for (const windowmessage& message : GetParam().messages)
        EXPECT_EQ(WndProc(r, message), 0);
    // The state is compared once, after the last message, so a case says nothing about the steps
    // in between.
    EXPECT_EQ(capture(r), expected);
}

// The keys --help lists are the test's listed keys, and every other code does nothing, so
// a key added to the table without its line in the list fails here.
TEST_F(KeyTable, EveryKeyOutsideTheHelpDoesNothing)
{
    std::string described;
    for (const keyhelp& key : keyhelps)
        described += static_cast<char>(key.code);
    // The characters of listedkeys are all different, so equal sizes plus each one being found
    // below make the two sets the same; a key described twice would leave another one missing.
    EXPECT_EQ(described.size(), listedkeys.size());
    for (char key : listedkeys)
        EXPECT_NE(described.find(key), std::string::npos) << "key " << key << " has no line in --help";
    glDisable(GL_BLEND);
    // One start state serves all the codes, with no reset between them. Once a code changes
    // something, the codes after it are likely to fail too, so the first failure is the one to
    // read.
    const keystate start = capture(r);
    for (int code = 0; code < 0x100; ++code) {
        // Both sides go through the same cast to char, so codes from 0x80 up compare consistently.
        // Code 0 is searched for like any other, since find takes a character here and not a
        // terminated string.
        if (described.find(static_cast<char>(code)) != std::string::npos)
            continue;
        EXPECT_EQ(WndProc(r, {messagekind::keydown, code}), 0);
        EXPECT_EQ(capture(r), start) << "code " << code << " does something --help does not list";
    }
}

// GoogleTest accepts only letters, digits and underscores here, and the names must be unique. The
// index ensures the latter: the seventh case becomes 6_Q_200_times__no_wrap_at_360. Inserting a
// case renumbers those behind it, which matters to anyone filtering by name.
std::string casename(const ::testing::TestParamInfo<keycase>& info)
{
    std::string name = std::to_string(info.index) + "_";
    // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(keycases()), casename);

struct glfwkeycase {
    int key, mods;
    windowmessage message;
};

// Shift and Caps Lock leave the code alone; Alt turns a key into a system key.
TEST(KeyMessage, MapsGlfwKeysToVirtualKeys)
{
    // Control does not make a system key, and Alt does so with Shift held too. Ranges are checked
    // at their ends: keypad 9 is vk_numpad0 + 9 and F12 is vk_f1 + 11. GLFW_KEY_UNKNOWN is -1, so
    // keymessage has to cope with a negative key.
    const glfwkeycase cases[] = {
        {GLFW_KEY_A, 0, {messagekind::keydown, 'A'}},
        {GLFW_KEY_A, GLFW_MOD_SHIFT, {messagekind::keydown, 'A'}},
        {GLFW_KEY_A, GLFW_MOD_CAPS_LOCK, {messagekind::keydown, 'A'}},
        {GLFW_KEY_Z, GLFW_MOD_CONTROL, {messagekind::keydown, 'Z'}},
        {GLFW_KEY_T, GLFW_MOD_ALT, {messagekind::syskeydown, 'T'}},
        {GLFW_KEY_T, GLFW_MOD_ALT | GLFW_MOD_SHIFT, {messagekind::syskeydown, 'T'}},
        {GLFW_KEY_0, 0, {messagekind::keydown, '0'}},
        {GLFW_KEY_9, GLFW_MOD_SHIFT, {messagekind::keydown, '9'}},
        {GLFW_KEY_ESCAPE, 0, {messagekind::keydown, vk_escape}},
        {GLFW_KEY_KP_0, 0, {messagekind::keydown, vk_numpad0}},
        {GLFW_KEY_KP_9, GLFW_MOD_NUM_LOCK, {messagekind::keydown, vk_numpad0 + 9}},
        {GLFW_KEY_F1, 0, {messagekind::keydown, vk_f1}},
        {GLFW_KEY_F12, 0, {messagekind::keydown, vk_f1 + 11}},
        {GLFW_KEY_UP, 0, {messagekind::keydown, vk_up}},
        {GLFW_KEY_LEFT_ALT, 0, {messagekind::keydown, vk_menu}},
        {GLFW_KEY_RIGHT_SHIFT, GLFW_MOD_SHIFT, {messagekind::keydown, vk_shift}},
        {GLFW_KEY_WORLD_1, 0, {messagekind::keydown, vk_none}},
        {GLFW_KEY_UNKNOWN, 0, {messagekind::keydown, vk_none}},
    };
    for (const glfwkeycase& c : cases) {
        const windowmessage message = keymessage(c.key, c.mods);
        EXPECT_EQ(message.kind, c.message.kind) << "key " << c.key << " mods " << c.mods;
        EXPECT_EQ(message.code, c.message.code) << "key " << c.key << " mods " << c.mods;
    }
}

struct layoutcase {
    const char* layout;
    // GLFW names keys by their position on a US keyboard, so GLFW_KEY_Y is the key that types z on
    // a German one.
    int key;
    const char* name;  // what the key types in that layout
    int code;
};

// Letters follow the layout as virtual keys do; the digit row and keys that type another
// script keep their position; a letter position typing a symbol is no letter.
TEST(KeyMessage, FollowsTheLetterTheKeyTypesInTheLayout)
{
    // The names are UTF-8, so a letter outside ASCII takes two bytes. Compare the fallbacks: the
    // position of Z typing a Cyrillic letter stays 'Z', the position of M typing a comma becomes
    // vk_none, and the position of 2 typing an accented letter stays '2'. A null name leaves the
    // position to decide.
    const layoutcase cases[] = {
        {"us", GLFW_KEY_Z, "z", 'Z'},
        {"de", GLFW_KEY_Y, "z", 'Z'},
        {"de", GLFW_KEY_Z, "y", 'Y'},
        {"de", GLFW_KEY_SEMICOLON, "\xc3\xb6", vk_none},
        {"fr", GLFW_KEY_W, "z", 'Z'},
        {"fr", GLFW_KEY_Q, "a", 'A'},
        {"fr", GLFW_KEY_SEMICOLON, "m", 'M'},
        {"fr", GLFW_KEY_M, ",", vk_none},
        {"fr", GLFW_KEY_1, "&", '1'},
        {"fr", GLFW_KEY_2, "\xc3\xa9", '2'},
        {"fr", GLFW_KEY_KP_5, "5", vk_numpad0 + 5},
        {"ru", GLFW_KEY_Z, "\xd1\x8f", 'Z'},
        {"any", GLFW_KEY_ESCAPE, nullptr, vk_escape},
        {"unknown", GLFW_KEY_Q, nullptr, 'Q'},
    };
    for (const layoutcase& c : cases) {
        // The code is checked without modifiers and the kind with Alt, so a layout name must not
        // keep Alt from making a system key.
        EXPECT_EQ(keymessage(c.key, 0, c.name).code, c.code) << c.layout << " key " << c.key;
        EXPECT_EQ(keymessage(c.key, GLFW_MOD_ALT, c.name).kind, messagekind::syskeydown) << c.layout;
    }
}

}  // namespace
