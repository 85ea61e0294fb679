// The tool's own steps, on the run's team: startrun for the order of work, the engine's
// generation, and the plot's series, whose rows are computed only where it keeps them.
#include "python/pyrun.h"

#include <algorithm>

#include "engine/generation.h"
#include "runtime/startteam.h"
#include "formats/generationrow.h"

bool startpyteam(pyrun& p)
{
    p.run.state.crew = p.crew.get();
    return startteam(*p.crew, p.options.threads == 0 ? autoteam : p.options.threads);
}

void startpyrun(pyrun& p, const savedrun* loaded)
{
    p.run.state.crew = p.crew.get();
    if (loaded)
        p.run.loaded = *loaded;
    p.run.seed = chooseseed(p.options, p.run.loaded);
    // The series as formwright-evolve keeps it when it saves: a loaded run's whole history
    // goes on.
    p.run.tracked = p.history;
    if (p.history)
        p.run.series = p.run.loaded.hasseries ? p.run.loaded.series : makehistoryseries(seriescapacity);
    startrun(p.options, p.run, p.run.seed);
    p.run.started = p.run.state.iterations;
    closeseries(p.run);
}

bool copypyrun(const pyrun& from, pyrun& to)
{
    to.options = from.options;
    to.history = from.history;
    to.run = from.run;
    return startpyteam(to);
}

void steppyrun(pyrun& p)
{
    ::run& r = p.run.state;
    nextgeneration(r);
    keepteam(*r.crew);
    p.run.threads = std::max(p.run.threads, teamsize(*r.crew));
    p.run.done += 1;
    if (p.run.tracked)
        keepgeneration(p.run.series, r);
}

const historyseries& pyhistory(pyrun& p)
{
    closeseries(p.run);
    return p.run.series;
}
