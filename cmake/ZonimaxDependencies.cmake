# Third-party libraries as imported targets.  Windows builds use what
# tools/setup.sh cross-built into the cache; the native build uses Debian's
# packages of the same versions.
set(ZONIMAX_BOOST_LIBS thread filesystem serialization wserialization locale chrono timer system atomic
  container date_time)

if(WIN32)
  set(_deps "$ENV{ZONIMAX_DEPS}")
  if(NOT _deps)
    set(_deps "$ENV{HOME}/.cache/zonimax/deps")
  endif()
  set(ZONIMAX_DEPS_DIR "${_deps}/${CMAKE_SYSTEM_PROCESSOR}" CACHE PATH "Cross-built dependencies")
  if(NOT EXISTS "${ZONIMAX_DEPS_DIR}/boost/lib/libboost_thread.a")
    message(FATAL_ERROR "Dependencies missing in ${ZONIMAX_DEPS_DIR}: run ./zonimax setup")
  endif()

  add_library(Boost::headers INTERFACE IMPORTED)
  set_target_properties(Boost::headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZONIMAX_DEPS_DIR}/boost/include"
    INTERFACE_COMPILE_DEFINITIONS "BOOST_ALL_NO_LIB")
  foreach(lib IN LISTS ZONIMAX_BOOST_LIBS)
    add_library(Boost::${lib} STATIC IMPORTED)
    set_target_properties(Boost::${lib} PROPERTIES
      IMPORTED_LOCATION "${ZONIMAX_DEPS_DIR}/boost/lib/libboost_${lib}.a"
      INTERFACE_LINK_LIBRARIES Boost::headers)
  endforeach()
  # Static link order and the system libraries behind them.
  set_property(TARGET Boost::locale APPEND PROPERTY INTERFACE_LINK_LIBRARIES Boost::thread)
  set_property(TARGET Boost::thread APPEND PROPERTY INTERFACE_LINK_LIBRARIES Boost::chrono Boost::system)
  set_property(TARGET Boost::filesystem APPEND PROPERTY INTERFACE_LINK_LIBRARIES Boost::atomic bcrypt)
  set_property(TARGET Boost::wserialization APPEND PROPERTY INTERFACE_LINK_LIBRARIES Boost::serialization)
  set_property(TARGET Boost::timer APPEND PROPERTY INTERFACE_LINK_LIBRARIES Boost::chrono)
  set_property(TARGET Boost::atomic APPEND PROPERTY INTERFACE_LINK_LIBRARIES synchronization)

  add_library(CryptoPP::CryptoPP STATIC IMPORTED)
  set_target_properties(CryptoPP::CryptoPP PROPERTIES
    IMPORTED_LOCATION "${ZONIMAX_DEPS_DIR}/cryptopp/lib/libcrypto++.a"
    INTERFACE_INCLUDE_DIRECTORIES "${ZONIMAX_DEPS_DIR}/cryptopp/include"
    # The library was built for Windows 10, where its OS random source is CNG.
    INTERFACE_COMPILE_DEFINITIONS "_WIN32_WINNT=0x0A00"
    INTERFACE_LINK_LIBRARIES bcrypt)

  find_package(GTest 1.12 CONFIG REQUIRED PATHS "${ZONIMAX_DEPS_DIR}/gtest"
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(Boost 1.81.0 EXACT CONFIG REQUIRED COMPONENTS ${ZONIMAX_BOOST_LIBS})
  find_package(GTest REQUIRED)
  find_path(CRYPTOPP_INCLUDE_DIR crypto++/cryptlib.h REQUIRED)
  find_library(CRYPTOPP_LIBRARY NAMES libcrypto++.a crypto++ REQUIRED)
  add_library(CryptoPP::CryptoPP UNKNOWN IMPORTED)
  set_target_properties(CryptoPP::CryptoPP PROPERTIES
    IMPORTED_LOCATION "${CRYPTOPP_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CRYPTOPP_INCLUDE_DIR}")
endif()
