#pragma once
#include "host/HostApi.h"

namespace host {

struct ApiVersion {
    int major;
    int minor;
    int patch;
    int build;

    bool operator==(const ApiVersion& other) const
    {
        return major == other.major && minor == other.minor && patch == other.patch && build == other.build;
    }
};

// The host version (17 .. 22) this host library was built as, and the API
// version it reports and requires of the plug-ins it loads.
HOST_API int GetHostVersion();
HOST_API ApiVersion GetApiVersion();

}
