// libFuzzer entry: any bytes go through the DXF reader into a fresh
// database; what it reads is written and dumped again, so that the writer
// and the dump see whatever the reader lets through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/database/AcDbDatabase.h"
#include "host/database/DatabaseDump.h"
#include "host/database/DxfReader.h"
#include "host/database/DxfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    AcDbDatabase database(true);
    DxfReader reader;
    if (reader.readBytes(bytes, database) == Acad::eOk) {
        DxfWriter writer;
        const std::string written = writer.writeBytes(database);
        AcDbDatabase again(true);
        DxfReader().readBytes(written, again);
        DatabaseDump::toJson(again);
    }
    return 0;
}
