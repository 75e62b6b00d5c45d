#include "toolkit/controls/CamelCaseToTitle.h"

#include <cctype>

namespace
{
// The C library's classification is only defined for unsigned char values, and outside ASCII it
// depends on the process's locale, which a host may have changed: bytes above 0x7F (parts of
// UTF-8 sequences) are never touched.
bool isAsciiUpper (char c)
{
    const auto byte = static_cast<unsigned char> (c);
    return byte < 0x80 && std::isupper (byte) != 0;
}

char toUpperAsciiChar (char c)
{
    const auto byte = static_cast<unsigned char> (c);
    return byte < 0x80 ? static_cast<char> (std::toupper (byte)) : c;
}
} // namespace

std::string toUpperAscii (std::string text)
{
    for (auto& c : text)
        c = toUpperAsciiChar (c);
    return text;
}

std::string camelCaseToTitle (const std::string& name)
{
    std::string result;
    result.reserve (name.size() * 2);

    for (size_t i = 0; i < name.size(); ++i)
    {
        if (i > 0 && isAsciiUpper (name[i]))
            result += ' ';
        result += name[i];
    }

    return toUpperAscii (std::move (result));
}
