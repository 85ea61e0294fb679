// The plan only steps the generator: the simple mutation's draws are jumped over, the
// depth mutation's decisions drawn to learn how many offsets follow each.
#include "engine/plan.h"

#include "engine/random.h"
#include "geometry/settings.h"

static void skipdepthdraws()
{
    for (int k = 0; k < vertex_count; ++k)
        if (randint() % 100 < mutation)
            skiprandom(3);
}

void drawplan(childplan* plan)
{
    for (int i = 0; i < hpopulation; ++i) {
        childplan& child = plan[i];
        child.partner = randint() % population;
        const int choice = randint() % 100;
        child.draws = randomstate();
        if (choice >= mutation) {
            child.kind = breedkind::crossover;
        } else if (mutants) {
            child.kind = breedkind::simple;
            skiprandom(3 * vertex_count);
        } else {
            child.kind = breedkind::depth;
            skipdepthdraws();
        }
    }
}
