/*
 * Holds the abort flag and throws codes that GetKrvCode reads back.
 */
#include "core/KrvException.h"

std::atomic<bool> g_abortRequested{false};

void ThrowKrvException(int code)
{
    throw krv_exception() << krv_info(code);
}
