# The plug-in deliverables: Zonimax<version>B<X64|X86>.brx for every host
# version of this processor, all linked from the same objects; each differs
# only in the host library it links and the API version it reports.
function(zonimax_add_deliverables)
  foreach(version IN LISTS ZONIMAX_HOST_VERSIONS)
    set(name Zonimax${version}B${ZONIMAX_PROCESSOR_TAG})
    add_library(${name} MODULE
      "${PROJECT_SOURCE_DIR}/core/ApiVersion.cpp"
      "${PROJECT_SOURCE_DIR}/core/Zonimax.def"
      $<TARGET_OBJECTS:zonimax_resources>
      # Every object of the core, not only those something refers to: the
      # module's exports and entry points are referred to by nobody inside.
      $<TARGET_OBJECTS:zonimax_core>)
    zonimax_api_version_definitions(defs ${version})
    target_compile_definitions(${name} PRIVATE ${defs})
    # The host library last: every static library before it may call the host.
    target_link_libraries(${name} PRIVATE zonimax_dialogs zonimax_marks zonimax_picking zonimax_loops zonimax_engine zonimax_core brx${version})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".brx"
      LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin"
      RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
    zonimax_set_warnings(${name})
    zonimax_static_runtime(${name})
    list(APPEND all ${name})
  endforeach()
  add_custom_target(deliverables DEPENDS ${all})
endfunction()
