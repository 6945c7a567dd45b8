# Sanitizer build: cmake -B build-asan -DQH_SANITIZE=address,undefined (any -fsanitize= list; empty: off).
set(QH_SANITIZE "" CACHE STRING "Sanitizers for every target, as a comma list for -fsanitize=")

# Seconds a test executable has to list its tests: CMake's default, longer for the slower
# start-up of a sanitized one.
set(QH_TEST_DISCOVERY_TIMEOUT 5)

# Every finding stops the program, so a test with one fails.
if(QH_SANITIZE)
  add_compile_options(-fsanitize=${QH_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QH_SANITIZE})
  set(QH_TEST_DISCOVERY_TIMEOUT 60)
endif()

# Compiles the sanitizers' run-time defaults into every executable, so that a plain ctest
# run, the test discovery, the build-time generators and the program itself all use them
# (ASAN_OPTIONS and UBSAN_OPTIONS still override). Call once every target is defined.
function(qh_sanitize_executables)
  if(NOT QH_SANITIZE)
    return()
  endif()
  set(defaults ${PROJECT_SOURCE_DIR}/cmake/sanitize/sanitizer_defaults.cpp)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE ${defaults})
        set_source_files_properties(${defaults} TARGET_DIRECTORY ${target} PROPERTIES
          SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endwhile()
endfunction()
