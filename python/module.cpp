// The compiled part of the Python package formwright: Run, load and the base shape. A step
// runs without the interpreter's lock, so runs on several Python threads evolve at once.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <string>

#include "engine/dump.h"
#include "formats/populationfile.h"
#include "formwright/version.h"
#include "geometry/shapes.h"
#include "python/pyrun.h"
#include "python/pysettings.h"
#include "python/pyviews.h"
#include "python/sigint.h"
#include "tools/evolve/outputfile.h"

namespace py = pybind11;

namespace {

// Any path Python accepts (str, bytes, os.PathLike), as the bytes the system sees.
std::string pathof(py::handle path)
{
    // os.fsencode turns a str into bytes with the file system's encoding and its error handler, so
    // a name that is not valid UTF-8 keeps its bytes; textof decodes by the same rule on the way
    // back. An object that is no path raises TypeError here, before a file is touched.
    return py::bytes(py::module_::import("os").attr("fsencode")(path));
}

// Accessors refuse a run whose generation another thread is in the middle of.
const pyrun& ready(const pyrun& p)
{
    // Only generating is refused. During a callback step sets the state to calling, so the
    // callback may read, save or copy its own run through these same accessors.
    if (p.activity.load() == runactivity::generating)
        throw std::runtime_error("the run is stepping on another thread");
    return p;
}

// Overload for the bindings that need a run they can change; the check itself stays in the const
// version, so the two cannot drift apart.
pyrun& ready(pyrun& p)
{
    ready(static_cast<const pyrun&>(p));
    return p;
}

// Marks the run as stepping for as long as step runs, however it ends.
struct stepping {
    pyrun& p;
    explicit stepping(pyrun& run) : p(run)
    {
        // Anything but idle is refused, which is stricter than ready: a callback (state calling)
        // may look at the run but not step it. The test and the store below are separate
        // operations, and the interpreter's lock, held here, keeps a second Python thread from
        // coming between them.
        if (p.activity.load() != runactivity::idle)
            throw std::runtime_error(
                "the run is already stepping (step called from its own callback, or on "
                "two threads at once)");
        p.activity.store(runactivity::generating);
    }
    // Also runs when a callback or a signal handler raises, whether the state was generating or
    // calling at that moment; otherwise the run would refuse every later step.
    ~stepping() { p.activity.store(runactivity::idle); }
};

// Pairs startwatch with endwatch, so the watch ends on each way out of step, including an
// exception from the callback or from a pending signal.
struct watching {
    sigintwatch watch;
    explicit watching(bool mainthread) { startwatch(watch, mainthread); }
    ~watching() { endwatch(watch); }
};

// Set once when the module is initialised, from threading.main_thread() and not from the importing
// thread, as the first import may happen on another one.
unsigned long mainthreadident = 0;

// Python runs signal handlers on its main thread only, and PyErr_CheckSignals does nothing
// elsewhere, so the watch has to be told which kind of thread is stepping.
bool onmainthread()
{
    return PyThread_get_thread_ident() == mainthreadident;
}

// Generations until the next multiple of every (1 to every).
long long untilmultiple(int iterations, long long every)
{
    // At 7 generations with every = 5 this gives 5 - 2 = 3, which ends the chunk at 10. At 10 it
    // gives 5, not 0, so a chunk that starts on a multiple still moves forward.
    return every - static_cast<long long>(iterations) % every;
}

// Takes self as a Python object for two reasons: the callback receives the very object the user
// called step on, and the reference held keeps the run alive while the interpreter's lock is
// released.
void step(py::object self, py::handle count, py::handle callback, py::handle every)
{
    pyrun& p = self.cast<pyrun&>();
    // The arguments are checked before the run is claimed, so a bad one raises with the run's
    // state untouched. n = 0 is allowed and runs nothing, while every starts at 1 because it is
    // used as a divisor.
    const long long n = pysettings::wholeargument("n", count, 0, INT_MAX);
    const long long period = pysettings::wholeargument("every", every, 1, INT_MAX);
    const bool calls = !callback.is_none();
    if (calls && !PyCallable_Check(callback.ptr()))
        throw py::type_error("callback must be callable or None");
    // Claimed before the watch starts. Destruction goes the other way round, so the watch has
    // ended by the time the run is marked idle.
    stepping claim(p);
    watching sigint(onmainthread());
    for (long long done = 0; done < n;) {
        // With a callback, a chunk stops at the next multiple of every or at the end of the step.
        // From 7 generations with n = 10 and every = 5 the chunks are 3, 5 and 2: the callback
        // sees 10 and 15, and the last chunk ends at 17 without a call. Without a callback the
        // whole remainder is one chunk, and the lock is released once for all of it unless a
        // signal arrives.
        const long long chunk = calls ? std::min(n - done, untilmultiple(p.run.state.iterations, period)) : n - done;
        long long ran = 0;
        {
            // Nothing inside this block may touch a Python object. The lock is taken again at the
            // closing brace, also when an exception leaves the block, before the signal check and
            // the callback need it.
            py::gil_scoped_release unlocked;
            // The watch is looked at between generations only, so an interrupt never leaves one
            // half done; ran may then be less than chunk.
            while (ran < chunk && !interrupted(sigint.watch)) {
                steppyrun(p);
                ++ran;
            }
        }
        // Counts what really ran, not the chunk that was planned, so that a step which goes on
        // after a signal still runs n generations in total.
        done += ran;
        if (interrupted(sigint.watch)) {
            // The interpreter's handler has been called already; this runs what it queued
            // (KeyboardInterrupt, unless a handler of the user's says otherwise).
            if (PyErr_CheckSignals() != 0)
                throw py::error_already_set();
            // Reached when the user's handler raised nothing. The signal is marked as dealt with
            // and the loop carries on with the generations still owed.
            takeup(sigint.watch);
        }
        // ran > 0 prevents a second call for the same generation: if a signal arrives during the
        // callback at generation 10, the next chunk may run nothing and the count is still 10. The
        // remainder is tested again because an interrupted chunk, or the last one, can end between
        // two multiples.
        if (calls && ran > 0 && p.run.state.iterations % period == 0) {
            // While the state is calling, ready lets the callback use the run and stepping still
            // refuses a nested step. If the callback raises, the line that restores generating is
            // skipped and claim sets the run to idle.
            p.activity.store(runactivity::calling);
            callback(self);
            p.activity.store(runactivity::generating);
        }
    }
}

// A message that names a path holds the path's bytes, which need not be UTF-8: they
// are decoded as the system's file names are.
py::object textof(const std::string& message)
{
    // The call returns a new reference, so it is stolen rather than borrowed; borrowing would leak
    // one string for each message. A null result means Python has already set an error, which is
    // passed on below.
    const py::object text = py::reinterpret_steal<py::object>(
        PyUnicode_DecodeFSDefaultAndSize(message.data(), static_cast<Py_ssize_t>(message.size())));
    if (!text)
        throw py::error_already_set();
    return text;
}

// PyErr_SetObject takes its own reference to the text, so the temporary may go at the end of the
// statement. The C++ exception then carries the error just set back through pybind11.
[[noreturn]] void raisewith(PyObject* type, const std::string& why)
{
    PyErr_SetObject(type, textof(why).ptr());
    throw py::error_already_set();
}

// A file not written raises OSError; the writer's notice of one written (its other hard
// links keep the old content, say) is a warning.
void written(bool done, const std::string& why, const std::string& notice)
{
    if (!done)
        raisewith(PyExc_OSError, why);
    // By now the file is on disk. If the user's warning filter turns warnings into errors, this
    // call raises although the writing succeeded.
    if (!notice.empty())
        py::module_::import("warnings").attr("warn")(textof(notice), py::handle(PyExc_UserWarning), 2);
}

// write is handed to writeoutputfile and receives the open FILE*, so dump and write_obj supply
// only the content and share one way of reporting errors and notices.
template <typename Write>
void writetext(const std::string& path, Write write)
{
    std::string why, notice;
    const bool done = writeoutputfile(path, write, why, notice);
    written(done, why, notice);
}

pixelsize picturesize(py::handle size)
{
    // This only wraps the pointer and converts nothing. The isinstance test on the next line comes
    // before py::len, so an object that is no sequence gets the TypeError about a pair and not one
    // about its length.
    py::sequence sides = py::reinterpret_borrow<py::sequence>(size);
    if (!py::isinstance<py::sequence>(size) || py::len(sides) != 2)
        throw py::type_error("size must be a pair (width, height)");
    const long long width = pysettings::wholeargument("size", sides[0], minpixelside, maxpixelside);
    const long long height = pysettings::wholeargument("size", sides[1], minpixelside, maxpixelside);
    return pixelsize{static_cast<int>(width), static_cast<int>(height)};
}

// The order matters: the options are checked first, so a bad value raises before any thread is
// started, and the team stands before startpyrun begins the run. The unique_ptr frees the run if
// any step throws.
std::unique_ptr<pyrun> makerun(const pysettings::given& values, bool randomize, bool history)
{
    auto p = std::make_unique<pyrun>();
    p->history = history;
    pysettings::checkinto(values, p->options);
    p->options.randomize = randomize;
    if (!startpyteam(*p))
        throw std::runtime_error("threads: cannot start " + std::to_string(p->options.threads) + " threads");
    // The null pointer asks for a fresh run; loadrun passes the state it read from a file instead.
    startpyrun(*p, nullptr);
    return p;
}

// Why path cannot be opened for reading, as an errno value, or 0. Without blocking, as on
// a FIFO no process writes.
int openerror(const std::string& path)
{
    // Opening a directory for reading succeeds on POSIX systems, which is why success alone is not
    // enough and the folder test below supplies EISDIR.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat status;
    // Decided before the descriptor is closed. If fstat fails, the path counts as no folder and
    // the result is 0.
    const bool folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    ::close(fd);
    return folder ? EISDIR : 0;
}

// A file that cannot be opened raises the system's error (FileNotFoundError and the
// like); one that is not a population file raises ValueError with the loader's reason.
std::unique_ptr<pyrun> loadrun(py::handle pathname, py::handle threads, bool history)
{
    const std::string path = pathof(pathname);
    if (const int error = openerror(path)) {
        // PyErr_SetFromErrnoWithFilenameObject reads errno, so the saved value is put back right
        // before it. Python picks the subclass from the number (ENOENT gives FileNotFoundError),
        // and the exception's filename is the object the caller passed, not the encoded bytes.
        errno = error;
        PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, pathname.ptr());
        throw py::error_already_set();
    }
    savedrun saved;
    std::string why;
    // The file is read and checked whole before a run is made, so a bad file costs no thread team.
    if (!readpopulation(path, saved, why))
        raisewith(PyExc_ValueError, why);
    auto p = std::make_unique<pyrun>();
    p->history = history;
    // Only threads, the last member, comes from the caller. The seed and the algorithm's settings
    // are in saved, which startpyrun receives below.
    pysettings::given values{py::none(), py::none(), py::none(), py::none(),
                             py::none(), py::none(), py::none(), threads};
    pysettings::checkinto(values, p->options);
    p->options.load = path;
    if (!startpyteam(*p))
        throw std::runtime_error("threads: cannot start " + std::to_string(p->options.threads) + " threads");
    startpyrun(*p, &saved);
    return p;
}

// ready is applied here, so the three bindings that copy need no check of their own. A callback
// may copy its run, but a copy taken while another thread is in a generation is refused.
std::unique_ptr<pyrun> copyrun(const pyrun& from)
{
    auto p = std::make_unique<pyrun>();
    if (!copypyrun(ready(from), *p))
        throw std::runtime_error("threads: cannot start " + std::to_string(from.options.threads) + " threads");
    return p;
}

std::string describe(const pyrun& p)
{
    const ::run& r = p.run.state;
    // snprintf cuts the text at the buffer's size, so an unusually long number shortens the line
    // and cannot overrun it. Rank 0 is the best record.
    char text[160];
    std::snprintf(text, sizeof text, "<formwright.Run seed=%u iterations=%d best fitness %.6f>", p.run.seed,
                  r.iterations, rankedrecord(r, 0).fitness);
    return text;
}

const char* const moduledoc = R"(The compiled part of formwright; import formwright instead.)";

// The signature and defaults in this text are written by hand, and again in the constructor's
// py::arg list and its docstring. A changed default has to be changed in all three.
const char* const rundoc = R"(One run of the genetic algorithm: 1000 records of 58 offsets each, the
settings they evolve with, the generation count, the history and the random
state, on a team of threads of its own.

Run(*, seed=None, randomize=False, offset=0.1, mutation=40, angle_factor=None,
    length_factor=None, cross="blend", mutate="simple", threads="auto",
    history=True)

starts as formwright-evolve starts with the same options: seed (0 to
4294967295; None takes one from the system's entropy source), the settings,
then randomize if asked. angle_factor alone sets the length factor to
1 - angle_factor and length_factor alone the reverse; None keeps 0.5.
threads is 1 to 1000, or "auto" for as many as the processors other work
leaves free; no result depends on it. history=False keeps no history (a row
of it costs about a quarter of a generation).

Several runs may live in one process and step independently, on one thread
or several: step() releases the interpreter's lock. A run steps on one
thread at a time.)";

// pybind11's own signatures are switched off in the module, so the first line here is the only one
// a user sees; keep it in step with the py::arg defaults of the binding.
const char* const stepdoc = R"(step(n=1, callback=None, every=1)

Runs n generations (0 to 2147483647), each as formwright-evolve runs it.
The interpreter's lock is released meanwhile, so other Python threads (and
other runs) go on. callback(run) is called after every generation whose
number (run.iterations) is a multiple of every; an exception it raises stops
the step and propagates, with the run as that generation left it.

Ctrl-C stops the step after the generation in progress and raises
KeyboardInterrupt; the run holds every generation completed.)";

const char* const recordsdoc = R"(The 1000 records in rank order (best first) as a read-only NumPy structured
array over the run's own storage, no copy: fields generation (int32),
anglefit, lengthfit, fitness (float64) and genes (58 x 3 float64).

Read it again after step(): a step on a team of threads breeds the records
elsewhere and a view kept across it shows what was there; reading the view
copies them back in rank order. np.copy(view) keeps the values.)";

}  // namespace

PYBIND11_MODULE(_formwright, m)
{
    // Each docstring opens with its Python signature, in place of pybind11's C++ types.
    py::options options;
    // Applies to the functions defined while options lives, that is to the end of this function,
    // and its destructor restores the previous setting.
    options.disable_function_signatures();
    m.doc() = moduledoc;
    // The reference normals are zero until this has run, so it comes before the Run class exists
    // and before any run can be evaluated.
    initnormals();
    // Cast to unsigned long, the type PyThread_get_thread_ident returns, so that onmainthread
    // compares like with like.
    mainthreadident = py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
    m.attr("__version__") = formwrightversion;
    m.attr("vertices") = basevertices();
    m.attr("faces") = basefaces();

    // The holder type matches what makerun, loadrun and copyrun return, so ownership passes to the
    // Python object without a copy of the run.
    py::class_<pyrun, std::unique_ptr<pyrun>> run(m, "Run", rundoc);
    // The class is compiled into _formwright, but users import it from formwright; this makes help
    // and the type's printed name show the public package.
    run.attr("__module__") = "formwright";
    run.def(
        py::init([](py::object seed, bool randomize, py::object offset, py::object mutation, py::object anglefactor,
                    py::object lengthfactor, py::object cross, py::object mutate, py::object threads, bool history) {
            // The braces follow the member order of pysettings::given, not the order of the Python
            // arguments: randomize is second in the signature but goes separately. Most values
            // arrive as plain Python objects, so that None, "auto" and wrong types reach the
            // checks in pysettings.
            return makerun({seed, offset, mutation, anglefactor, lengthfactor, cross, mutate, threads}, randomize,
                           history);
        }),
        py::kw_only(), py::arg("seed") = py::none(), py::arg("randomize") = false, py::arg("offset") = 0.1,
        py::arg("mutation") = 40, py::arg("angle_factor") = py::none(), py::arg("length_factor") = py::none(),
        py::arg("cross") = "blend", py::arg("mutate") = "simple", py::arg("threads") = "auto",
        py::arg("history") = true,
        "Run(*, seed=None, randomize=False, offset=0.1, mutation=40, angle_factor=None, length_factor=None, "
        "cross=\"blend\", mutate=\"simple\", threads=\"auto\", history=True)\n\nA run started as "
        "formwright-evolve starts with these options (see help(formwright.Run)).");

    run.def("step", &step, py::arg("n") = 1, py::arg("callback") = py::none(), py::arg("every") = 1, stepdoc);

    // The getters go through ready because step releases the interpreter's lock: another Python
    // thread can get here in the middle of a generation, and then receives RuntimeError.
    run.def_property_readonly(
        "seed", [](const pyrun& p) { return ready(p).run.seed; },
        "The seed the run started from, as the population file keeps it.");
    run.def_property_readonly(
        "iterations", [](const pyrun& p) { return ready(p).run.state.iterations; },
        "Generations the run has had, counted on across save and load.");

    // Binds one setting that can be read and written, with the ready check on both sides. The
    // outer lambda uses run by reference and is done when this function returns; the inner ones
    // live as long as the class, so they capture get and set by value.
    const auto setting = [&](const char* name, py::object (*get)(const pyrun&), void (*set)(pyrun&, py::handle),
                             const char* doc) {
        run.def_property(
            name, [get](const pyrun& p) { return get(ready(p)); },
            [set](pyrun& p, py::handle value) { set(ready(p), value); }, doc);
    };
    setting("offset", pysettings::offset, pysettings::setoffset,
            "The offset the faces should stand off the source: any finite number (key B and N in the window). The "
            "length fit counts displacements below 0.2 only.");
    setting("mutation", pysettings::mutation, pysettings::setmutation,
            "The chance of a mutation in percent, 0 to 100.");
    setting("angle_factor", pysettings::anglefactor, pysettings::setanglefactor,
            "The weight of the angle fit, 0 to 1; setting it sets length_factor to 1 - angle_factor.");
    setting("length_factor", pysettings::lengthfactor, pysettings::setlengthfactor,
            "The weight of the length fit, 0 to 1; setting it sets angle_factor to 1 - length_factor.");
    setting("cross", pysettings::cross, pysettings::setcross, "The crossover: \"swap\" or \"blend\".");
    setting("mutate", pysettings::mutate, pysettings::setmutate, "The mutation: \"simple\" or \"depth\".");
    setting("threads", pysettings::threads, pysettings::setthreads,
            "Threads of the run's team, 1 to 1000, or \"auto\"; no result depends on it.");

    // self is passed along with the run because the array is a view over the run's storage and
    // needs the Python object that owns it, not just the C++ reference.
    run.def_property_readonly(
        "records", [](py::object self) { return recordsview(ready(self.cast<pyrun&>()), self); }, recordsdoc);
    // The three fit properties share fitview; the pointer to member chooses which field of chrome
    // each of them shows.
    run.def_property_readonly(
        "fitness", [](py::object self) { return fitview(ready(self.cast<pyrun&>()), self, &chrome::fitness); },
        "Every record's fitness in rank order: a read-only view of 1000 float64, no copy (see records).");
    run.def_property_readonly(
        "anglefit", [](py::object self) { return fitview(ready(self.cast<pyrun&>()), self, &chrome::anglefit); },
        "Every record's angle fit in rank order: a read-only view of 1000 float64, no copy (see records).");
    run.def_property_readonly(
        "lengthfit", [](py::object self) { return fitview(ready(self.cast<pyrun&>()), self, &chrome::lengthfit); },
        "Every record's length fit in rank order: a read-only view of 1000 float64, no copy (see records).");
    run.def_property_readonly(
        "genes", [](py::object self) { return genesview(ready(self.cast<pyrun&>()), self); },
        "Every record's offsets in rank order: a read-only view of 1000 x 58 x 3 float64, no copy (see records). "
        "Record k's vertex i is formwright.vertices[i] + genes[k, i].");
    run.def_property_readonly(
        "best",
        [](py::object self) {
            const py::array records = recordsview(ready(self.cast<pyrun&>()), self);
            // A recarray view makes the fields attributes, so that best.fitness works; an element
            // of the plain structured array would allow only best["fitness"].
            const py::object ranked = records.attr("view")(py::module_::import("numpy").attr("recarray"));
            // Indexing gives a lazy accessor; the conversion to py::object does the lookup now,
            // while ranked still exists.
            return py::object(ranked[py::int_(0)]);
        },
        "The best record as a read-only numpy.record over the run's storage: best.fitness, best.anglefit, "
        "best.lengthfit, best.generation, best.genes (58 x 3).");
    run.def_property_readonly(
        "history", [](pyrun& p) { return historyarray(pyhistory(ready(p))); },
        "The run's history as a NumPy structured array, one row per generation since the run started (or since "
        "the generation it was loaded at), with the history file's columns: generation, rank251_fitness, "
        "rank251_anglefit, rank251_lengthfit, best_fitness, best_anglefit, best_lengthfit, mean_fitness, "
        "sd_fitness, worst_fitness, evaluations, diversity. Bounded as formwright-evolve's plot is: at most 2048 "
        "evenly spaced generations, halved as the run grows, and always the newest.");

    run.def(
        "save",
        [](pyrun& p, py::handle path) {
            std::string why, notice;
            // The series is closed first, since recordof takes the file's series and kept notes
            // from the same run in the call below. Unlike step, save keeps the interpreter's lock,
            // so no Python thread can start a step while the file is being written.
            closeseries(ready(p).run);
            const bool done = savepopulation(p.run.state, pathof(path), p.run.seed, why, notice, recordof(p.run));
            written(done, why, notice);
        },
        py::arg("path"),
        "save(path)\n\nWrites the population file (what formwright-evolve --save and --load and the window program's "
        "--load "
        "read): settings, generation count, random state, every record, the history ring and the seed. The file is "
        "written whole or left as it was; OSError if it cannot be.");
    run.def(
        "dump",
        [](const pyrun& p, py::handle path) {
            writetext(pathof(path), [&](std::FILE* file) { writedump(ready(p).run.state, file); });
        },
        py::arg("path"),
        "dump(path)\n\nWrites the population dump, as the window's key D and formwright-evolve --dump write it: every "
        "hundredth record with its fit values and genes.");
    run.def(
        "write_obj",
        [](const pyrun& p, py::handle path, bool all) {
            writetext(pathof(path),
                      [&](std::FILE* file) { writeobj(file, objheaderof(ready(p).run), p.run.state, all); });
        },
        py::arg("path"), py::arg("all") = false,
        "write_obj(path, all=False)\n\nWrites the best record as a Wavefront OBJ file, as formwright-evolve --obj; "
        "with all=True also the "
        "source and the target (--obj-all).");
    run.def(
        "plot",
        [](pyrun& p, py::handle path, py::handle size) {
            if (!ready(p).history)
                throw std::runtime_error("the run keeps no history to plot: Run(history=False)");
            // A copy, so that the path and size of one plot do not stay in the run's own options.
            evolveoptions page = p.options;
            page.plot = pathof(path);
            page.plotsize = picturesize(size);
            std::string why;
            // written takes why by reference and reads it only after writeplotfile, one of its
            // arguments, has returned and filled it. There is no notice to pass on, hence the
            // empty text.
            written(writeplotfile(page, p.run, why), why, "");
        },
        py::arg("path"), py::arg("size") = py::make_tuple(1200, 800),
        "plot(path, size=(1200, 800))\n\nDraws the run's history as formwright-evolve --plot draws it: SVG if path "
        "ends in .svg, else PNG; size "
        "is (width, height), each 100 to 16384 pixels.");
    run.def(
        "copy", [](const pyrun& p) { return copyrun(p); },
        "copy()\n\nA run with the same state and settings, on a team of its own: the two go on alike until their "
        "settings differ.");
    run.def(
        "__copy__", [](const pyrun& p) { return copyrun(p); }, "copy.copy(run): run.copy()");
    // The memo argument is left unused: copy.deepcopy records the result in it by itself, and
    // copyrun shares no Python object with the source that would need looking up.
    run.def(
        "__deepcopy__", [](const pyrun& p, py::handle) { return copyrun(p); }, py::arg("memo"),
        "copy.deepcopy(run): run.copy()");
    // Printing a run goes through ready too, so repr raises RuntimeError while another thread is
    // in a generation.
    run.def(
        "__repr__", [](const pyrun& p) { return describe(ready(p)); },
        "The seed, the generations and the best fitness.");

    m.def(
        "load", [](py::handle path, py::handle threads, bool history) { return loadrun(path, threads, history); },
        py::arg("path"), py::kw_only(), py::arg("threads") = "auto", py::arg("history") = true,
        "load(path, *, threads=\"auto\", history=True)\n\nOpens a population file saved by Run.save, formwright-evolve "
        "or the window program as a Run that goes "
        "on exactly as the saving run would have. OSError if it cannot be read, ValueError with the loader's "
        "reason if it is not a population file.");
}
