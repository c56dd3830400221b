// zonimax_regions DRAWING.dxf [--no-islands]
//
// Runs the boundary run on every visible model-space entity of a drawing
// and prints one line per region, in the order the run keeps them:
//   net_area,outer_perimeter,islands,label_x,label_y
// with every digit a double holds (the label point in drawing coordinates),
// then one "warning: TEXT" line per warning the run raised.  The reader's
// notices go to standard error, so standard output stays machine-readable.
//
// Exit status: 0 when the run went through (with or without regions), 1
// when the drawing cannot be read, 2 for a wrong command line, 3 when the
// run failed with an unexpected error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/database/AcDbDatabase.h"
#if !defined(_WIN32)
#include "host/database/DbText.h"
#endif
#include "tools/regions/DrawingRegions.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitUnreadable = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 3;

void PrintUsage(std::FILE* stream)
{
    std::fputs("usage: zonimax_regions DRAWING.dxf [--no-islands]\n"
               "prints net_area,outer_perimeter,islands,label_x,label_y per region,\n"
               "then the run's warnings as \"warning: TEXT\" lines\n",
               stream);
}

void PrintRegion(const RegionMeasures& region)
{
    // 17 significant digits give back the same double when read.
    std::printf("%.17g,%.17g,%u,%.17g,%.17g\n", region.netArea, region.outerPerimeter,
                static_cast<unsigned>(region.islands), region.labelPoint.x, region.labelPoint.y);
}

// Wide text is UTF-16 on Windows and UTF-32 elsewhere; both become UTF-8.
std::string ToUtf8(const std::wstring& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            const std::uint32_t low = static_cast<std::uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

void PrintLine(std::FILE* stream, const char* prefix, const std::wstring& text)
{
    std::fprintf(stream, "%s%s\n", prefix, ToUtf8(text).c_str());
}

int Run(const std::vector<std::wstring>& args)
{
    std::wstring drawing;
    bool islands = true;
    for (const std::wstring& arg : args) {
        if (arg == L"--no-islands") {
            islands = false;
        } else if (arg == L"-h" || arg == L"--help") {
            PrintUsage(stdout);
            return kExitDone;
        } else if (!arg.empty() && arg[0] == L'-') {
            PrintLine(stderr, "unknown option: ", arg);
            PrintUsage(stderr);
            return kExitUsage;
        } else if (drawing.empty()) {
            drawing = arg;
        } else {
            PrintLine(stderr, "more than one drawing: ", arg);
            return kExitUsage;
        }
    }
    if (drawing.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }

    AcDbDatabase database(true);
    const DrawingFile file = ReadDrawingFile(drawing, database);
    for (const std::wstring& notice : file.notices)
        PrintLine(stderr, "drawing: ", notice);
    if (!file.read) {
        PrintLine(stderr, "cannot read the drawing: ", file.error);
        return kExitUnreadable;
    }
    const DrawingRegions result = FindDrawingRegions(database, islands);
    // The database goes before the program ends; nothing may keep it as the
    // working database after that.
    acdbSetWorkingDatabase(nullptr);
    for (const RegionMeasures& region : result.regions)
        PrintRegion(region);
    for (const std::wstring& warning : result.warnings)
        PrintLine(stdout, "warning: ", warning);
    return kExitDone;
}

int Guarded(const std::vector<std::wstring>& args)
{
    // Written to a console or to a character device such as the null
    // device, the C runtime's standard output has no buffer and writes each
    // character by itself (under Wine, one trip to the server each: a
    // listing of 40,000 regions took longer than finding them).
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    try {
        return Run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the run failed: %s\n", e.what());
    } catch (...) {
        std::fputs("the run failed with an unknown error\n", stderr);
    }
    return kExitFailed;
}

}

#if defined(_WIN32)
// Wide arguments, so that a drawing path outside the ANSI code page opens.
int wmain(int argc, wchar_t** argv)
{
    return Guarded(std::vector<std::wstring>(argv + 1, argv + argc));
}
#else
int main(int argc, char** argv)
{
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(DbText::fromUtf8(argv[i]));
    return Guarded(args);
}
#endif
