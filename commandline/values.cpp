// The value checks: a text that is not what the option takes is refused with what it is
// not, a number out of range with the range, so the user sees which bound was crossed.
#include "commandline/values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Shortest form of a bound for a message: 0, 100, 0.5.
std::string bound(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Quotes set off a text that could not be read as the wanted value; a number that merely falls
// outside its bounds is shown bare.
std::string inquotes(const std::string& text)
{
    return "'" + text + "'";
}

// The empty text is refused by every check: an option given as --name= has no value.
std::string checkwhole(const std::string& text, long long low, long long high)
{
    if (text.empty())
        return "needs a value";
    // A number too big for long long, such as 99999999999999999999, is still consumed to its end,
    // so it skips the not-a-number message and is reported as outside the range. "12abc" and "5.0"
    // stop early and are refused as not whole.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end || error == std::errc::invalid_argument)
        return inquotes(text) + " is not a whole number";
    if (error == std::errc::result_out_of_range || value < low || value > high)
        return text + " is outside " + std::to_string(low) + " to " + std::to_string(high);
    return {};
}

std::string checkreal(const std::string& text, double low, double high)
{
    if (text.empty())
        return "needs a value";
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end || error == std::errc::invalid_argument)
        return inquotes(text) + " is not a number";
    if (error == std::errc::result_out_of_range)
        return inquotes(text) + " is out of range";
    // from_chars accepts "inf" and "nan". NaN compares false with both bounds, so without this
    // test it would pass the range check below.
    if (!std::isfinite(value))
        return inquotes(text) + " is not a finite number";
    if (value < low || value > high)
        return text + " is outside " + bound(low) + " to " + bound(high);
    return {};
}

// "swap or blend", "a, b or c".
std::string alternatives(const std::vector<std::string>& words)
{
    std::string list;
    // The first word gets no separator, even when it is also the last, so a single word stands
    // alone. For three words the separators are none, ", " and " or ".
    for (std::size_t i = 0; i < words.size(); ++i)
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return list;
}

}  // namespace

CLI::Validator wholenumber(long long low, long long high)
{
    // An empty result tells CLI11 the text is accepted. The empty description adds nothing to the
    // option's type name, which the help and the missing-value check read.
    return CLI::Validator([low, high](std::string& text) { return checkwhole(text, low, high); }, "");
}

CLI::Validator realnumber(double low, double high)
{
    return CLI::Validator([low, high](std::string& text) { return checkreal(text, low, high); }, "");
}

CLI::Validator oneword(std::vector<std::string> words)
{
    // The list is moved into the lambda, so the validator owns its words after this call returns.
    // Matching is exact, case included.
    return CLI::Validator(
        [words = std::move(words)](std::string& text) {
            for (const std::string& word : words)
                if (text == word)
                    return std::string();
            return text.empty() ? std::string("needs a value") : inquotes(text) + " is not " + alternatives(words);
        },
        "");
}

CLI::Validator wholenumberorword(long long low, long long high, std::string word)
{
    // The word is tried first, since checkwhole would refuse it as no number.
    return CLI::Validator([low, high, word = std::move(word)](
                              std::string& text) { return text == word ? std::string() : checkwhole(text, low, high); },
                          "");
}

CLI::Validator sizevalue()
{
    return CLI::Validator(
        [](std::string& text) {
            pixelsize size;
            if (readpixelsize(text, size))
                return std::string();
            return text.empty() ? std::string("needs a value")
                                : inquotes(text) + " is not WxH with sides from " + std::to_string(minpixelside) +
                                      " to " + std::to_string(maxpixelside);
        },
        "");
}

CLI::Validator filename()
{
    return CLI::Validator([](std::string& text) { return text.empty() ? "needs a value" : std::string(); }, "");
}

// A text with no leading number gives 0, so where wholenumberorword allows a word, compare with
// that word before converting.
long long wholeof(const std::string& text)
{
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double realof(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

pixelsize pixelsizeof(const std::string& text)
{
    // Stays 0 by 0 if the text does not parse, because readpixelsize writes size only on success.
    pixelsize size;
    readpixelsize(text, size);
    return size;
}
