// The plan only steps the generator: each operator says how many draws it makes.
#include "engine/plan.h"

#include "engine/operators.h"
#include "engine/random.h"

void drawplan(childplan* plan, const settingvalues& s)
{
    for (int i = 0; i < hpopulation; ++i) {
        childplan& child = plan[i];
        child.partner = randint() % population;
        const int choice = randint() % 100;
        // Saved after the partner and choice draws, so breedchild can replay just the operator's
        // own draws, whatever order children are bred in.
        child.draws = randomstate();
        // With mutation 30, choices 0 to 29 mutate and 30 to 99 cross.
        if (choice >= s.mutation) {
            child.kind = breedkind::crossover;
        } else if (s.mutants) {
            child.kind = breedkind::simple;
            skiprandom(simpledraws);
        } else {
            child.kind = breedkind::depth;
            // Must step exactly as mutatechrome2 will, or the plans of later children shift.
            skipdepthdraws(s);
        }
    }
}

void breedchild(const childplan& p, chrome& first, chrome& second, chrome& child, const settingvalues& s)
{
    // Overwrites the thread's state, so crossgeneration reseeds with the plan's end state
    // afterwards.
    seedrandom(p.draws);
    switch (p.kind) {
        case breedkind::crossover: (s.cross ? crosschrome : blendchrome)(first, second, child); break;
        case breedkind::simple: mutatechrome(first, child, s); break;
        case breedkind::depth: mutatechrome2(first, child, s); break;
    }
}
