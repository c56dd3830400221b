# The stand-in host: portable family libraries (one per host family, each in
# its folder under host/) and, on Windows, one host library brxNN.dll per host
# version linked from them, with the host program beside it.

# The API version each host version reports; every plug-in build must report
# the same four numbers to be loaded.
set(ZONIMAX_HOST_API_17 4 2 0 0)
set(ZONIMAX_HOST_API_18 4 3 1 0)
set(ZONIMAX_HOST_API_19 19 5 0 0)
set(ZONIMAX_HOST_API_20 20 6 0 0)
set(ZONIMAX_HOST_API_21 21 4 0 0)
set(ZONIMAX_HOST_API_22 22 4 0 0)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(ZONIMAX_HOST_VERSIONS 20 19 18 17)
  set(ZONIMAX_PROCESSOR_TAG X86)
  set(ZONIMAX_PLATFORM x86)
else()
  set(ZONIMAX_HOST_VERSIONS 22 21 20 19 18 17)
  set(ZONIMAX_PROCESSOR_TAG X64)
  set(ZONIMAX_PLATFORM x64)
endif()
if(NOT WIN32)
  set(ZONIMAX_PLATFORM native)
endif()
list(GET ZONIMAX_HOST_VERSIONS 0 ZONIMAX_DEFAULT_HOST_VERSION)

# Compile definitions that carry one host version's API numbers.
function(zonimax_api_version_definitions out version)
  set(v ${ZONIMAX_HOST_API_${version}})
  list(GET v 0 a)
  list(GET v 1 b)
  list(GET v 2 c)
  list(GET v 3 d)
  set(${out} HOST_VERSION=${version} HOST_API_MAJOR=${a} HOST_API_MINOR=${b}
    HOST_API_PATCH=${c} HOST_API_BUILD=${d} PARENT_SCOPE)
endfunction()

# A host family: portable sources compiled once per processor.  Natively it
# is an ordinary static library; on Windows it is linked whole into every
# brxNN.dll and its public names carry HOST_API (dllexport while building).
function(zonimax_add_host_family name)
  cmake_parse_arguments(ARG "" "" "SOURCES;WINDOWS_SOURCES;LIBS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(WIN32)
    list(APPEND sources ${ARG_WINDOWS_SOURCES})
  endif()
  add_library(host_${name} STATIC ${sources})
  target_include_directories(host_${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(host_${name} PRIVATE HOST_BUILDING_LIBRARY)
  set(libs ${ARG_LIBS})
  if(WIN32)
    # Families meet inside the host library, which links them all whole;
    # linking one family to another as well would name it twice there.
    list(FILTER libs EXCLUDE REGEX "^host_")
  endif()
  target_link_libraries(host_${name} PUBLIC ${libs})
  zonimax_set_warnings(host_${name})
  set_property(GLOBAL APPEND PROPERTY ZONIMAX_HOST_FAMILIES host_${name})
endfunction()

# brxNN.dll for every host version of this processor, and `host_sdk`, the
# target a consumer links to get the host: the default version's library on
# Windows, the family libraries natively.
function(zonimax_add_host_libraries)
  get_property(families GLOBAL PROPERTY ZONIMAX_HOST_FAMILIES)
  add_library(host_sdk INTERFACE)
  if(NOT WIN32)
    # The families call each other both ways (the registry builds the
    # linker and the command stack; the linker looks itself up in the
    # registry), so the archives are searched as one group.
    string(REPLACE ";" "," group "${families}")
    target_link_libraries(host_sdk INTERFACE "$<LINK_GROUP:RESCAN,${group}>")
    return()
  endif()
  foreach(version IN LISTS ZONIMAX_HOST_VERSIONS)
    add_library(brx${version} SHARED "${PROJECT_SOURCE_DIR}/host/app/HostVersion.cpp")
    zonimax_api_version_definitions(defs ${version})
    target_compile_definitions(brx${version} PRIVATE ${defs} HOST_BUILDING_LIBRARY)
    target_include_directories(brx${version} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(brx${version} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${families}>")
    set_target_properties(brx${version} PROPERTIES PREFIX "" OUTPUT_NAME brx${version}
      RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
    zonimax_set_warnings(brx${version})
    zonimax_static_runtime(brx${version})
  endforeach()
  target_link_libraries(host_sdk INTERFACE brx${ZONIMAX_DEFAULT_HOST_VERSION})
endfunction()
