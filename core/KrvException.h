#pragma once
// How long operations report their end, and how a cancel reaches every loop:
// status codes, the abort flag and the one exception of the engine.
#include <atomic>
#include <exception>

#include <boost/exception/exception.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

// Status codes operations return.
enum KrvStatus : int {
    kKrvDone = 100,
    kKrvFailed = 700,
    // Modal result of the progress dialog when the run was cancelled.
    kKrvCancelled = 333,
    // Carried by krv_exception; never returned as a status.
    kKrvAborted = 755,
    // A spatial index or a graph step met empty input or a missing node.
    kKrvEmptyInput = -111,
};

// Engine error values.  The entity collection throws 755 as a bare value of
// this type and catches it itself; every other level uses krv_exception.
enum KrvExceptions : int {
    KRV_EXCEPTION_ABORT = 755,
};

struct tag_krv_info {
};
using krv_info = boost::error_info<tag_krv_info, int>;

struct krv_exception : virtual std::exception, virtual boost::exception {
};

// Set by the progress dialog on cancel, cleared at the start of a run and
// before a merge, polled by every long loop.  Relaxed order is enough: a late
// read only delays the abort by one iteration.
extern std::atomic<bool> g_abortRequested;

inline bool IsAbortRequested()
{
    return g_abortRequested.load(std::memory_order_relaxed);
}

inline void RequestAbort(bool requested)
{
    g_abortRequested.store(requested, std::memory_order_relaxed);
}

[[noreturn]] void ThrowKrvException(int code);

// Throws krv_exception 755 when an abort was requested.
inline void CheckAbort()
{
    if (IsAbortRequested())
        ThrowKrvException(kKrvAborted);
}

// The code attached to the exception, or null when none is.
inline const int* GetKrvCode(const krv_exception& e)
{
    return boost::get_error_info<krv_info>(e);
}

inline bool IsAbort(const krv_exception& e)
{
    const int* code = GetKrvCode(e);
    return code != nullptr && *code == kKrvAborted;
}
