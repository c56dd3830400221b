// Compiled once per deliverable, with the API numbers of its host version.
extern "C" int acrxGetApiVersion(int* major, int* minor, int* patch, int* build)
{
    if (major != nullptr)
        *major = HOST_API_MAJOR;
    if (minor != nullptr)
        *minor = HOST_API_MINOR;
    if (patch != nullptr)
        *patch = HOST_API_PATCH;
    if (build != nullptr)
        *build = HOST_API_BUILD;
    return 0;
}
