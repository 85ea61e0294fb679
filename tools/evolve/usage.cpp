// The help says what each option changes (from the options' declarations), the fixed
// order of work, where each kind of output goes and how the OBJ file is laid out.
#include "tools/evolve/usage.h"

#include "commandline/about.h"
#include "tools/evolve/options.h"

// Ends with an empty line, which sets the option list that follows apart from this text. Adjacent
// literals join into one string, so each line has to carry its own \n.
static const char* const usageintro =
    "Usage: formwright-evolve [OPTION]...\n"
    "Breed the surface without a window: evolve the population for a number of\n"
    "generations, then write the outputs asked for.\n"
    "\n";

// Fixed text that nothing ties to the code it describes: the 58 vertices and 84 faces, the 17
// digits, the 5 seconds, the column and key names and the exit statuses must be edited by hand
// when the behaviour changes. The same goes for option names mentioned here, as only the list
// above this text follows the declarations. The statuses are worked out as 128 plus the signal:
// SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143, and SIGHUP, which is 1, gives 129. The
// leading empty line closes the option list.
static const char* const usagedetails =
    "\n"
    "Order of work: seed the generator, apply the settings, randomize if asked,\n"
    "run the generations (collecting the history), then write the dump, the\n"
    "history, the OBJ file, the population file, the summary and the plot. The\n"
    "same seed and options give byte-identical outputs whatever the thread count,\n"
    "and a run saved and loaded goes on exactly as if it had not stopped. With\n"
    "--load the loaded run comes first, and its random state stands in for the\n"
    "seed unless --seed is given.\n"
    "\n"
    "Each output goes to a new temporary file beside FILE and is renamed to FILE\n"
    "once complete, so FILE is either whole or left as it was; a link stays a\n"
    "link and the file keeps its permissions. A file with several hard links\n"
    "becomes a file of its own (its other names keep the old content); a file in\n"
    "a folder that takes no new file is refused, never rewritten in place. A\n"
    "device, a FIFO or /dev/fd/N is written straight into; a FIFO no process\n"
    "reads is refused at once. FILE '-' is standard output (the summary then goes\n"
    "to stderr; not for --checkpoint). Every output file is checked for writing\n"
    "before the work starts.\n"
    "\n"
    "Interrupts: the first SIGINT, SIGTERM or SIGHUP ends the run after the\n"
    "generation it is in and writes every output for the generations done; a\n"
    "second one ends it at once, leaving no temporary file.\n"
    "\n"
    "The OBJ file holds the object 'best' (58 vertices, 84 faces), and with\n"
    "--obj-all also 'source', the base shape, and 'target', each source face moved\n"
    "along its own normal by the offset: 84 separate triangles, as the window\n"
    "program draws it. Coordinates are written with 17 significant digits, so they\n"
    "read back exactly. Faces keep the program's corner order; each face's 'vn' is\n"
    "the right-hand-rule normal of that order (the program's face normal reversed),\n"
    "so winding and normal agree; the offset lies on the faces' back side.\n"
    "\n"
    "With --islands, island 0 writes the outputs: the history gains an 'island'\n"
    "column after 'generation', one row per generation per island; the dump, the\n"
    "OBJ file and the plot show the island with the best record; the summary has\n"
    "one line per island, then the overall best (--summary adds 'islands', with\n"
    "each island's settings, and 'best_island'). --save and --checkpoint write one\n"
    "file holding every island, its history series included (with one island, the\n"
    "population file of a run without islands); --load resumes it on as many\n"
    "ranks, each island with its own settings, --history going on in the earlier\n"
    "file. A rank that fails ends the run on all.\n"
    "\n"
    "Output: while running, unless --quiet, progress on stderr (generation, best\n"
    "fitness, speed, elapsed time, ETA): on a terminal one line redrawn in place;\n"
    "elsewhere (a file, a pipe, mpirun, TERM=dumb) a plain line every 5 seconds,\n"
    "from island 0 for the whole archipelago with --islands. At the end one summary\n"
    "line on stdout with the seed, which repeats the run when given to --seed.\n"
    "Errors: one line on stderr.\n"
    "Exit status: 0 done, 1 an output could not be written (or the islands lost\n"
    "contact), 2 bad command line, a bad --load file or an output file that cannot\n"
    "be written (nothing was run), 128 + the signal's number after an interrupt\n"
    "(130 for SIGINT, 143 for SIGTERM).\n";

// The help goes out in three parts whose order matters, because the first and last bring the empty
// lines around the middle one. A new option needs no change here, but one that alters the order of
// work, the outputs or the exit status needs its words in usagedetails. The caller picks the
// stream, so the same text can serve as an answer or go with an error.
void printusage(std::FILE* out)
{
    // fputs and not fprintf: the text is no format string, so a percent sign added to it would
    // print as it stands.
    std::fputs(usageintro, out);
    printoptionlist(out);
    std::fputs(usagedetails, out);
}

void printversion(std::FILE* out)
{
    // The name is passed in because printabout does not fix it. writesummary spells the same name
    // out under "program", so a change of one calls for the other.
    printabout(out, "formwright-evolve");
}
