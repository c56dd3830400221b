// Compiled once per host library, with that host version's numbers.
#include "host/app/HostVersion.h"

namespace host {

int GetHostVersion()
{
    return HOST_VERSION;
}

ApiVersion GetApiVersion()
{
    return ApiVersion{HOST_API_MAJOR, HOST_API_MINOR, HOST_API_PATCH, HOST_API_BUILD};
}

}
