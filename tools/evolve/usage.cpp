// The help says what each option changes, the fixed order of work, where each kind of
// output goes and how the OBJ file is laid out.
#include "tools/evolve/usage.h"

#include "tools/evolve/options.h"

#ifndef FORMWRIGHT_VERSION
#define FORMWRIGHT_VERSION "unknown"
#endif

static const char* const usagetext =
    "Usage: formwright-evolve [OPTION]...\n"
    "Breed the surface without a window: evolve the population for a number of\n"
    "generations, then write the outputs asked for.\n"
    "\n"
    "  -g, --generations N     generations to run, 0 to 2147483647 (default 1000)\n"
    "  -s, --seed S            seed of the random generator, 0 to 4294967295\n"
    "                          (default: the clock in seconds)\n"
    "  -r, --randomize         randomize the population before the first generation\n"
    "                          (key R)\n"
    "  -l, --offset L          the offset the faces should stand off the source\n"
    "                          (default 0.1; keys B and N); the length fit still\n"
    "                          counts displacements only below 0.2\n"
    "  -m, --mutation M        chance of a mutation in percent, 0 to 100\n"
    "                          (default 40; keys Y and U)\n"
    "  -a, --angle-factor A    weight of the angle fit, 0 to 1 (default 0.5; keys H\n"
    "                          and J); the length factor becomes 1 - A\n"
    "  -c, --cross swap|blend  crossover (default blend; key G)\n"
    "  -M, --mutate simple|depth\n"
    "                          mutation (default simple; key F)\n"
    "  -t, --threads N         threads evaluating the population, 1 to %d\n"
    "                          (default 1); no result depends on it\n"
    "  -d, --dump FILE         write the population dump, as key D writes it\n"
    "  -H, --history FILE      write a CSV file with one row per generation:\n"
    "                          generation, then fitness, anglefit and lengthfit of\n"
    "                          the record at rank 251 (what the diagram plots), then\n"
    "                          the same three of the best record\n"
    "  -o, --obj FILE          write the best individual as a Wavefront OBJ file\n"
    "      --obj-all           with --obj, also write the source and the target\n"
    "      --islands           run one island per MPI rank (mpirun -n K ...): each\n"
    "                          a population of its own, seeded from the seed and\n"
    "                          its number; island 0 keeps the seed, so one island\n"
    "                          gives the results of a run without --islands\n"
    "      --migrate-every G   with --islands, send migrants after every G-th\n"
    "                          generation, 1 to 2147483647 (default 20)\n"
    "      --migrants M        with --islands, copies of the best M records go to\n"
    "                          the next island and replace its worst M, 0 to 500\n"
    "                          (default 10)\n"
    "  -h, --help              show this help and exit\n"
    "  -V, --version           show the version and exit\n"
    "\n"
    "Order of work: seed the generator, apply the settings, randomize if asked,\n"
    "run the generations (collecting the history), then write the dump, the\n"
    "history and the OBJ file. The same seed and options give byte-identical\n"
    "outputs whatever the thread count.\n"
    "\n"
    "Each output goes to FILE.tmp first and is renamed to FILE once complete, so\n"
    "FILE is either whole or left as it was. Every output file is checked for\n"
    "writing before the work starts.\n"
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
    "column after 'generation', one row per generation per island; the dump and\n"
    "the OBJ file show the island with the best record; the summary has one line\n"
    "per island, then the overall best. A rank that fails ends the run on all.\n"
    "\n"
    "Output: while running, a progress line on stderr if stderr is a terminal; at\n"
    "the end one summary line on stdout with the seed, which repeats the run when\n"
    "given to --seed. Errors: one line on stderr.\n"
    "Exit status: 0 done, 1 an output could not be written (or the islands lost\n"
    "contact), 2 bad command line or an output file that cannot be written\n"
    "(nothing was run).\n";

void printusage(std::FILE* out)
{
    std::fprintf(out, usagetext, maxthreads);
}

void printversion(std::FILE* out)
{
    std::fprintf(out, "formwright-evolve %s\n", FORMWRIGHT_VERSION);
}
