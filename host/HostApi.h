#pragma once
// Visibility of the stand-in host's public names.  On Windows the host
// families are linked into one library per host version (brxNN.dll), which
// exports them; everything else imports them.  Natively the families are
// plain static libraries.
#if defined(_WIN32)
#  if defined(HOST_BUILDING_LIBRARY)
#    define HOST_API __declspec(dllexport)
#  else
#    define HOST_API __declspec(dllimport)
#  endif
#else
#  define HOST_API
#endif
