# nh_library(NAME DIR LIBS... [PRIVATE LIBS...]): one static library from every source file of a
# folder. LIBS are our own libraries its headers use; the third-party libraries an engine service
# wraps go after PRIVATE, so their headers stay inside the service. They are kept on the target
# (NH_PRIVATE_LIBS) for the service's own white-box tests and benchmarks.
function(nh_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
  if(arg_PRIVATE)
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE})
  endif()
  set_target_properties(${name} PROPERTIES NH_PRIVATE_LIBS "${arg_PRIVATE}")
endfunction()

# nh_private_libs(OUT TARGETS...): the third-party libraries our TARGETS wrap privately, for the
# white-box tests and benchmarks that look inside a service.
function(nh_private_libs out)
  set(libs "")
  foreach(target ${ARGN})
    if(TARGET ${target})
      get_target_property(private ${target} NH_PRIVATE_LIBS)
      if(private)
        list(APPEND libs ${private})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  set(${out} "${libs}" PARENT_SCOPE)
endfunction()

# nh_sanitizer_defaults(TARGET): a sanitized executable gets the project's sanitizer options and
# leak suppressions built in, so it runs the same under ctest, from a script or by hand.
function(nh_sanitizer_defaults target)
  if(NH_SANITIZE OR NH_FUZZ)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  endif()
endfunction()

# nh_test(NAME DIR LIBS...): one test executable from every test file of a folder.
function(nh_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  nh_sanitizer_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE NH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                            NH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The test environment (offscreen video, null audio, two llvmpipe threads) comes from the
  # test presets and scripts/test.sh: gtest_discover_tests cannot carry a list of variables.
  # Games run by tests keep their navigation cache in the build folder.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "NIGHTHOUSE_CACHE=${PROJECT_BINARY_DIR}/cache")
endfunction()
