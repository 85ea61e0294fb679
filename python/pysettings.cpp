// A Python value is turned into the text the option would have been given (an int's
// digits, a float's shortest repr, a word), and that text goes through the option's own
// check, so both refuse the same values with the same words.
#include "python/pysettings.h"

#include <climits>
#include <cstring>
#include <string>

#include "commandline/values.h"
#include "formats/settingfields.h"
#include "tools/evolve/options.h"

namespace py = pybind11;

namespace pysettings {
namespace {

// Gives the type's bare name for the error texts, so a refused 2.5 reads "must be an int, not
// float".
std::string typenameof(py::handle value)
{
    return py::str(py::type::handle_of(value).attr("__name__"));
}

// The whole number's digits, for any int Python has, however large.
std::string wholetext(const char* name, py::handle value)
{
    // In Python bool is a subclass of int, so True would pass as 1 unless refused first.
    // PyIndex_Check then admits whatever has __index__, such as NumPy's integers, and refuses
    // floats, so 5.0 is an error and is not cut down to 5.
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(std::string(name) + " must be an int, not " + typenameof(value));
    // PyNumber_Index hands over a new reference, which reinterpret_steal takes without counting it
    // again; borrowing it here would leak one object a call.
    return py::str(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())));
}

// The shortest text that reads back as the same double, as Python writes it.
std::string realtext(const char* name, py::handle value)
{
    // PyFloat_AsDouble would read True as 1.0, so bools are turned away before it is asked.
    if (PyBool_Check(value.ptr()) || py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value))
        throw py::type_error(std::string(name) + " must be a number, not " + typenameof(value));
    const double number = PyFloat_AsDouble(value.ptr());
    // -1.0 is both a proper value and PyFloat_AsDouble's failure mark, so only a pending Python
    // error tells them apart. That error is cleared before the throw, because the C++ exception
    // takes its place.
    if (number == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::type_error(std::string(name) + " must be a number, not " + typenameof(value));
    }
    // A float 0.1 becomes "0.1" and an int 3 becomes "3.0", so a complaint from the check shows
    // the number in Python's own spelling.
    return py::repr(py::float_(number));
}

std::string wordtext(const char* name, py::handle value)
{
    // Only a str will do for a switch: True or 1 raises TypeError and is not read as the first
    // word.
    if (!py::isinstance<py::str>(value))
        throw py::type_error(std::string(name) + " must be a str, not " + typenameof(value));
    return value.cast<std::string>();
}

// The check's complaint, "101 is outside 0 to 100", after the setting's name.
std::string checked(const char* name, const CLI::Validator& check, std::string text)
{
    // An empty answer from the validator means the text passed. It is given this function's own
    // copy, so the caller's string stays as it was.
    const std::string why = check(text);
    if (!why.empty())
        throw py::value_error(std::string(name) + ": " + why);
    return text;
}

double real(const char* name, py::handle value, double low, double high)
{
    // Evaluated from the inside out: realtext settles the type (TypeError), checked the range
    // (ValueError), and only text that passed both is parsed.
    return realof(checked(name, realnumber(low, high), realtext(name, value)));
}

// The words of a switch, true first, from the table every file and report reads.
const settingfield& switchnamed(const char* name)
{
    // Entries without a reportname are skipped, since strcmp must not be given a null pointer.
    for (const settingfield& field : settingfields)
        if (field.reportname && std::strcmp(field.reportname, name) == 0)
            return field;
    // Reached only through a name written wrongly in this code, never through a Python value,
    // hence logic_error and not value_error.
    throw std::logic_error(std::string("no setting reported as ") + name);
}

bool word(const char* name, py::handle value)
{
    const settingfield& field = switchnamed(name);
    // The check leaves just the two words of the field, so a text that differs from yes can be
    // taken as no.
    return checked(name, oneword({field.yes, field.no}), wordtext(name, value)) == field.yes;
}

// The inverse of word, from the same table entry, so what a getter returns its setter accepts.
py::object wordof(const char* name, bool on)
{
    const settingfield& field = switchnamed(name);
    return py::str(on ? field.yes : field.no);
}

// 0 for "auto", as the tool's --threads.
int threadcount(py::handle value)
{
    // A str goes on as it stands, so "4" and 4 end alike, while an int must pass wholetext. The
    // number 0 is below the range's 1, which leaves "auto" as the one way to get 0.
    const std::string text = py::isinstance<py::str>(value) ? value.cast<std::string>() : wholetext("threads", value);
    checked("threads", wholenumberorword(1, maxthreads, "auto"), text);
    return text == "auto" ? 0 : static_cast<int>(wholeof(text));
}

settingvalues& settingsof(pyrun& p)
{
    return p.run.state.settings;
}

const settingvalues& settingsof(const pyrun& p)
{
    return p.run.state.settings;
}

}  // namespace

// Digits too many for a long long are still only text when the range check sees them, so wholeof
// parses nothing that was not checked first.
long long wholeargument(const char* name, py::handle value, long long low, long long high)
{
    return wholeof(checked(name, wholenumber(low, high), wholetext(name, value)));
}

py::object offset(const pyrun& p)
{
    return py::float_(settingsof(p).length);
}

py::object mutation(const pyrun& p)
{
    return py::int_(settingsof(p).mutation);
}

py::object anglefactor(const pyrun& p)
{
    return py::float_(settingsof(p).factor_angle);
}

py::object lengthfactor(const pyrun& p)
{
    return py::float_(settingsof(p).factor_length);
}

py::object cross(const pyrun& p)
{
    return wordof("cross", settingsof(p).cross);
}

py::object mutate(const pyrun& p)
{
    return wordof("mutate", settingsof(p).mutants);
}

py::object threads(const pyrun& p)
{
    // The stored 0 goes out as "auto", the form threadcount takes back.
    if (p.options.threads == 0)
        return py::str("auto");
    return py::int_(p.options.threads);
}

void setoffset(pyrun& p, py::handle value)
{
    settingsof(p).length = real("offset", value, offsetlow, offsethigh);
}

void setmutation(pyrun& p, py::handle value)
{
    settingsof(p).mutation = static_cast<int>(wholeargument("mutation", value, mutationlow, mutationhigh));
}

void setanglefactor(pyrun& p, py::handle value)
{
    settingvalues& s = settingsof(p);
    // real throws before anything is assigned, so a refused value leaves both weights as they
    // were. Otherwise the other weight is made up to a sum of 1: 0.25 here sets factor_length to
    // 0.75.
    s.factor_angle = real("angle_factor", value, factorlow, factorhigh);
    s.factor_length = 1.0 - s.factor_angle;
}

void setlengthfactor(pyrun& p, py::handle value)
{
    settingvalues& s = settingsof(p);
    s.factor_length = real("length_factor", value, factorlow, factorhigh);
    s.factor_angle = 1.0 - s.factor_length;
}

void setcross(pyrun& p, py::handle value)
{
    settingsof(p).cross = word("cross", value);
}

void setmutate(pyrun& p, py::handle value)
{
    settingsof(p).mutants = word("mutate", value);
}

void setthreads(pyrun& p, py::handle value)
{
    // The count is stored first because startpyteam reads it from the options. A value threadcount
    // refuses throws before that, with the old count and team untouched.
    p.options.threads = threadcount(value);
    if (!startpyteam(p))
        throw std::runtime_error("threads: cannot start " + std::to_string(p.options.threads) + " threads");
}

void checkinto(const given& values, evolveoptions& options)
{
    // The fields are checked and written one after another, so when a later value is refused the
    // earlier ones already stand in options.
    if (!values.seed.is_none())
        options.seed = static_cast<std::uint32_t>(wholeargument("seed", values.seed, 0, UINT32_MAX));
    if (!values.offset.is_none())
        options.offset = real("offset", values.offset, offsetlow, offsethigh);
    if (!values.mutation.is_none())
        options.mutation = static_cast<int>(wholeargument("mutation", values.mutation, mutationlow, mutationhigh));
    // Each weight is stored just as given; unlike setanglefactor, nothing here derives the other
    // one.
    if (!values.anglefactor.is_none())
        options.anglefactor = real("angle_factor", values.anglefactor, factorlow, factorhigh);
    if (!values.lengthfactor.is_none())
        options.lengthfactor = real("length_factor", values.lengthfactor, factorlow, factorhigh);
    if (!values.cross.is_none())
        options.cross = word("cross", values.cross);
    if (!values.mutate.is_none())
        options.mutants = word("mutate", values.mutate);
    // None is not skipped here as it is above: threadcount would refuse it with a TypeError, so
    // the caller passes "auto" for the default.
    options.threads = threadcount(values.threads);
}

}  // namespace pysettings
