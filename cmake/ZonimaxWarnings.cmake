# Compiler settings for the project's own targets; third-party code keeps its
# own.  Applied target by target so a library built from foreign sources
# never inherits them.
function(zonimax_set_warnings target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
  if(NOT WIN32 AND ZONIMAX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(ZONIMAX_FUZZ)
    # Coverage for the fuzzer in every project target; only the fuzz
    # targets link the fuzzer's own main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Windows binaries carry their C and C++ runtimes inside, so the deliverables
# need nothing beside the host's own libraries.  The price is one runtime per
# module; that is why no exception may ever leave a module.
function(zonimax_static_runtime target)
  if(WIN32)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()
