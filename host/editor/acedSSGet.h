#pragma once
#include "host/HostApi.h"
#include "host/editor/AdsDefs.h"

// The keyword callback of a selection prompt: called with the global
// keyword the user named.  A null answer continues the prompt; a list may
// hand back entities (RTENAME) or sets (RTPICKS) to add and texts (RTSTR)
// to print, and the host releases it, after which the prompt continues.
typedef resbuf* (*AcEdSSGetKwordCallback)(const wchar_t* keyword);

// Selection.  The mode string, with an optional leading underscore
// (language-independent mode names):
//   ""   prompt ("Select objects: "); the user picks entities, gives a
//        window or crossing by two points (left to right: window, right to
//        left: crossing), types W or C and two points, ALL, #handle, R to
//        remove and A to add again; Enter ends, Escape cancels;
//   "I"  the pick-first set (only inside a command registered with
//        ACRX_CMD::kUsePickSet; an empty set is an error);
//   "X"  every entity of the drawing;
//   "W", "C" window and crossing from the two points arg1 and arg2.
// Options after a colon: ":$" own prompts, arg1 is an array of two texts
// (selecting, removing); ":K" keywords, arg2 is the keyword list
// ("local _ global"), answered through the keyword callback; ":S" ends
// after the first selection.  Filters are not supported (RTERROR).
// RTNORM gives a set of at least one entity; RTERROR when nothing was
// selected; RTCAN on Escape.
HOST_API int acedSSGet(const wchar_t* mode, const void* arg1, const void* arg2, const resbuf* filter,
                       ads_name selectionSet);
HOST_API int acedSSFree(const ads_name selectionSet);
HOST_API int acedSSLength(const ads_name selectionSet, Adesk_Int32* length);
// The entity name of the set's index-th entity, in selection order.
HOST_API int acedSSName(const ads_name selectionSet, Adesk_Int32 index, ads_name entity);
// Makes the set the pick-first selection; a null set clears it.
HOST_API int acedSSSetFirst(const ads_name pickFirstSet, const ads_name gripSet);

HOST_API int acedSSSetKwordCallbackPtr(AcEdSSGetKwordCallback callback);
HOST_API int acedSSGetKwordCallbackPtr(AcEdSSGetKwordCallback* callback);
