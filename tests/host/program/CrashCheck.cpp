// Writes through a null pointer; the test around it expects a failure.
#include <cstdio>

int main()
{
    volatile int* volatile target = nullptr;
    std::puts("writing through a null pointer");
    std::fflush(stdout);
    *target = 1;
    return 0;
}
