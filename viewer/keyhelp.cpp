// The command keys in the order of the window's own list (key 6), then those it leaves out.
#include "viewer/keyhelp.h"

#include "viewer/platform.h"

// Pairs each code that the key switch in keys.cpp handles with its printed name and its effect,
// and prints the pairs as text. The table and that switch are kept in step by hand: a new command
// needs a case there, a row here and a higher keyhelpcount. A row too many does not compile, but a
// row too few leaves null strings at the end, which printkeys would hand to fprintf.
const keyhelp keyhelps[keyhelpcount] = {
    {'Q', "Q", "turn the view about x"},
    {'W', "W", "turn the view back about x"},
    {'A', "A", "turn the view about y"},
    {'S', "S", "turn the view back about y"},
    {'Z', "Z", "turn the view about z"},
    {'X', "X", "turn the view back about z"},
    {'C', "C", "zoom in"},
    {'V', "V", "zoom out"},
    {'Y', "Y", "raise the mutation rate"},
    {'U', "U", "lower the mutation rate"},
    {'B', "B", "raise the offset"},
    {'N', "N", "lower the offset"},
    {'T', "T", "evolve one generation"},
    {'R', "R", "randomize the population"},
    {'O', "O", "start or stop continuous evolution"},
    {'P', "P", "start or stop the automatic turn"},
    {'G', "G", "switch the crossover between swap and blend"},
    {'F', "F", "switch the mutation between simple and depth"},
    {'H', "H", "shift weight from the angle fit to the length fit"},
    {'J', "J", "shift weight from the length fit to the angle fit"},
    {'K', "K", "switch blending, lighting and both lights on"},
    {'L', "L", "switch blending, lighting and both lights off"},
    {'8', "8", "switch blending on"},
    {'9', "9", "switch blending off"},
    {'I', "I", "next polygon mode: points, fill, lines"},
    {'D', "D", "write a sample of the population to ga.txt"},
    {'1', "1", "show or hide the source"},
    {'2', "2", "show or hide the offset target"},
    {'3', "3", "show or hide the best individual"},
    {'4', "4", "show or hide the offset hints"},
    {'5', "5", "show or hide the diagram"},
    {'6', "6", "show or hide the list of keys"},
    {'7', "7", "show or hide the normal lines"},
    {'0', "0", "clear each frame, or leave trails"},
    {vk_escape, "Escape", "quit"},
};

void printkeys(std::FILE* out)
{
    // The name is padded to eight characters after two spaces, so the descriptions line up: Q gets
    // seven spaces after it, Escape two.
    for (const keyhelp& key : keyhelps)
        std::fprintf(out, "  %-8s%s\n", key.key, key.does);
}
