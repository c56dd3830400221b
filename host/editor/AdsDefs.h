#pragma once
#include <cstdint>

// The value types and result codes of the host's prompt, selection and
// system-variable calls.  A selection set or an entity travels as a name of
// two pointer-sized words; only the host reads inside it.
typedef double ads_real;
typedef ads_real ads_point[3];
typedef std::intptr_t ads_name[2];
typedef std::int32_t Adesk_Int32;

// Results of the prompt calls.
enum {
    RTNONE = 5000,   // Enter without input
    RTNORM = 5100,   // the request was answered
    RTERROR = -5001, // the call failed
    RTCAN = -5002,   // Escape, or the cancel character sent to the command line
    RTREJ = -5003,   // the request was refused (unknown variable, read-only value)
    RTFAIL = -5004,
    RTKWORD = -5005, // a keyword was typed
};

// Value types of a result buffer.
enum {
    RTREAL = 5001,
    RTPOINT = 5002,  // 2D point (z is ignored)
    RTSHORT = 5003,
    RTSTR = 5005,
    RTENAME = 5006,
    RTPICKS = 5007,
    RT3DPOINT = 5009,
    RTLONG = 5010,
};

// Coordinate systems of acedTrans, given in a result buffer as RTSHORT.
enum {
    kWorldCoordinates = 0,
    kUserCoordinates = 1,
    kDisplayCoordinates = 2,
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    union {
        ads_real rreal;
        ads_real rpoint[3];
        short rint;
        wchar_t* rstring;
        std::int32_t rlong;
        ads_name rlname;
    } resval;
};
