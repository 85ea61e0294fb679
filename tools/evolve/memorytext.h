// What a writer of files would write, as a string: the islands reuse the writers of a run
// without islands for rows, summaries and population texts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

template <typename Write>
std::string memorytext(Write write)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    if (!memory)
        throw std::bad_alloc();
    write(memory);
    std::fclose(memory);
    std::string copy(text, size);
    std::free(text);
    return copy;
}
