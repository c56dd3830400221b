// The host's printf (Windows only: it keeps the Microsoft meaning of %s in a
// wide format, which the C library of this toolchain gives through
// _vsnwprintf and not through vswprintf).
#include "host/editor/acutPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "host/editor/CommandLine.h"

int acutPrintf(const wchar_t* format, ...)
{
    if (format == nullptr)
        return 0;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = _vscwprintf(format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        return 0;
    }
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    _vsnwprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    host::CommandLine::instance().write(std::wstring(buffer.data(), static_cast<std::size_t>(length)));
    return length;
}
