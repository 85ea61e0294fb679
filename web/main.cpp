// The page's entry: one run in the browser, driven by the page's keys (R, T, D so far),
// seeded from the address's ?seed=N or the clock.
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/dump.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "engine/run.h"
#include "web/page.h"

namespace {

EM_BOOL keydown(int, const EmscriptenKeyboardEvent* event, void* context)
{
    run& r = *static_cast<run*>(context);
    if (event->altKey || event->ctrlKey || event->metaKey || event->key[1] != '\0')
        return EM_FALSE;
    switch (event->key[0] & ~0x20) {
        case 'R': randgeneration(r); break;
        case 'T': nextgeneration(r); break;
        case 'D':
            if (dumpdatato(r, dumppath))
                page_offerdownload(dumppath);
            break;
        default: return EM_FALSE;
    }
    return EM_TRUE;
}

}  // namespace

int main()
{
    // The page holds one run for as long as it is open.
    run* state = new run;
    const double asked = page_addressseed();
    const auto seed = asked >= 0 ? static_cast<std::uint32_t>(asked) : static_cast<std::uint32_t>(std::time(nullptr));
    restart(*state, seed);
    std::printf("seed %u\n", seed);
    page_showseed(seed);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, state, EM_TRUE, keydown);
    return 0;
}
