// The one reader of the files a user hands a program to load: a regular file only, never
// waited for, and never larger than the caller's bound, so no file can block, exhaust
// memory or be taken for something it is not.
#pragma once

#include <cstddef>
#include <string>

// Reads path whole into text. False with why ("cannot read 'path': reason", or what path
// is instead of a regular file, or that it is larger than bound bytes), text then empty.
// A FIFO, a device or a folder is refused at once, without waiting for a writer.
bool readbounded(const std::string& path, std::size_t bound, std::string& text, std::string& why);
