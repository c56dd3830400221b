// libFuzzer entry for the whole path a drawing takes: any bytes go through
// the DXF reader into a fresh database, and whatever it reads goes through
// the entity collection and the boundary run as the regions program runs
// them.  Besides the sanitizers' reports, a region or a warning that holds a
// value that is not finite is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/database/AcDbDatabase.h"
#include "host/database/DxfReader.h"
#include "tools/regions/DrawingRegions.h"

namespace {

bool Finite(const RegionMeasures& region)
{
    return std::isfinite(region.netArea) && std::isfinite(region.outerPerimeter) &&
           std::isfinite(region.labelPoint.x) && std::isfinite(region.labelPoint.y) &&
           std::isfinite(region.labelPoint.z);
}

bool ShowsNonFinite(const std::wstring& text)
{
    for (const wchar_t* word : {L"inf", L"nan", L"INF", L"NAN"})
        if (text.find(word) != std::wstring::npos)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    AcDbDatabase database(true);
    DxfReader reader;
    if (reader.readBytes(bytes, database) != Acad::eOk)
        return 0;
    const DrawingRegions result = FindDrawingRegions(database, true);
    acdbSetWorkingDatabase(nullptr);
    for (const RegionMeasures& region : result.regions) {
        if (!Finite(region)) {
            std::fprintf(stderr, "a region with a value that is not finite\n");
            std::abort();
        }
    }
    for (const std::wstring& warning : result.warnings) {
        if (ShowsNonFinite(warning)) {
            std::fprintf(stderr, "a warning with a value that is not finite: %ls\n", warning.c_str());
            std::abort();
        }
    }
    return 0;
}
