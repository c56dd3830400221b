# The key of the settings cipher, as a build setting rather than constants in
# the sources.  The settings file is obfuscated, not secret: whoever has the
# plug-in has the key.  The values only have to agree between the build that
# writes a file and the build that reads it, which is why every build takes
# the same defaults.
#
# The curve is a prime-field curve y^2 = x^3 + ax + b with a base point of
# prime order; each 128-bit value is 32 hexadecimal digits.  The defaults are
# the SEC 2 curve secp128r1 with a private exponent of our own.
#
# The settings folder's name is stored enciphered with this key (text 20010).
# A new key needs a new ZONIMAX_SETTINGS_FOLDER_TEXT: the Base64 text that
# CSettingsCipher::EncryptToText makes of the name's UTF-16LE code units
# under the new key (line breaks may be left out).
set(ZONIMAX_SETTINGS_CURVE_MODULUS "FFFFFFFDFFFFFFFFFFFFFFFFFFFFFFFF" CACHE STRING
  "Settings cipher: prime modulus of the curve's field (32 hex digits)")
set(ZONIMAX_SETTINGS_CURVE_A "FFFFFFFDFFFFFFFFFFFFFFFFFFFFFFFC" CACHE STRING
  "Settings cipher: curve coefficient a (32 hex digits)")
set(ZONIMAX_SETTINGS_CURVE_B "E87579C11079F43DD824993C2CEE5ED3" CACHE STRING
  "Settings cipher: curve coefficient b (32 hex digits)")
set(ZONIMAX_SETTINGS_BASE_X "161FF7528B899B2D0C28607CA52C5B86" CACHE STRING
  "Settings cipher: x of the base point (32 hex digits)")
set(ZONIMAX_SETTINGS_BASE_Y "CF5AC8395BAFEB13C02DA292DDED7A83" CACHE STRING
  "Settings cipher: y of the base point (32 hex digits)")
set(ZONIMAX_SETTINGS_BASE_ORDER "FFFFFFFE0000000075A30D1B9038A115" CACHE STRING
  "Settings cipher: order of the base point's subgroup (32 hex digits)")
set(ZONIMAX_SETTINGS_COFACTOR "1" CACHE STRING
  "Settings cipher: cofactor of the subgroup (small decimal number)")
set(ZONIMAX_SETTINGS_PRIVATE_EXPONENT "2222D98199E45891BF8DE96DCBD97EDA" CACHE STRING
  "Settings cipher: private exponent, below the base point's order (32 hex digits)")
set(ZONIMAX_SETTINGS_FOLDER_TEXT
  "BNif3eoEw0WtSJmk11WTsrhVEqtr1aD2aDm+LdpfkLSpEr7k9B8jafPh4qOnn4Nx7r6sAjhG2iTSSmbbaVIamRkNNihM1z/IWcaG4CzL9bnpbNM="
  CACHE STRING "Settings cipher: the settings folder's name enciphered with the key above (Base64)")

# Writes core/SettingsKey.h into the build tree of the target and puts it on
# the target's include path, so the sources include it from the root as any
# other core header.  Each 128-bit value goes in as two 64-bit halves.
function(zonimax_settings_key target)
  foreach(variable ZONIMAX_SETTINGS_CURVE_MODULUS ZONIMAX_SETTINGS_CURVE_A ZONIMAX_SETTINGS_CURVE_B
      ZONIMAX_SETTINGS_BASE_X ZONIMAX_SETTINGS_BASE_Y ZONIMAX_SETTINGS_BASE_ORDER
      ZONIMAX_SETTINGS_PRIVATE_EXPONENT)
    set(value "${${variable}}")
    string(LENGTH "${value}" length)
    if(NOT length EQUAL 32 OR NOT value MATCHES "^[0-9A-Fa-f]+$")
      message(FATAL_ERROR "${variable} must be 32 hexadecimal digits, not \"${value}\"")
    endif()
    string(SUBSTRING "${value}" 0 16 high)
    string(SUBSTRING "${value}" 16 16 low)
    set(${variable}_HIGH "0x${high}")
    set(${variable}_LOW "0x${low}")
  endforeach()
  if(NOT ZONIMAX_SETTINGS_COFACTOR MATCHES "^[1-9][0-9]?[0-9]?$")
    message(FATAL_ERROR "ZONIMAX_SETTINGS_COFACTOR must be a number from 1 to 999")
  endif()
  if(NOT ZONIMAX_SETTINGS_FOLDER_TEXT MATCHES "^[A-Za-z0-9+/]+=*$")
    message(FATAL_ERROR "ZONIMAX_SETTINGS_FOLDER_TEXT must be Base64 text without line breaks")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/SettingsKey.h.in" "${dir}/core/SettingsKey.h" @ONLY)
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
