// The tool's own steps, on the run's team: startrun for the order of work, the engine's
// generation, and the plot's series, whose rows are computed only where it keeps them.
#include "python/pyrun.h"

#include <algorithm>

#include "engine/generation.h"
#include "runtime/startteam.h"
#include "tools/evolve/history.h"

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
    p.run.plot = makehistoryseries(plotcapacity);
    startrun(p.options, p.run, p.run.seed);
    p.run.loaded = savedrun{};
    ::run& r = p.run.state;
    p.run.started = r.iterations;
    // Before any generation the records hold no evaluated fit values: like the tool's plot,
    // the series starts with the first generation unless the run goes on from a file.
    if (p.history && r.iterations > 0)
        addtoseries(p.run.plot, currenthistoryrow(r));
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
    if (p.history && keepsrow(p.run.plot, r.iterations))
        addtoseries(p.run.plot, currenthistoryrow(r));
}

const historyseries& pyhistory(pyrun& p)
{
    if (p.run.plot.any)
        p.run.plot.last = currenthistoryrow(p.run.state);
    return p.run.plot;
}
