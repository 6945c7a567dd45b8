# Fails when the core cannot be configured and built against a libxlsxwriter release other
# than the tested one. Makes a copy of the installed headers that says release 9.9.9,
# configures a project that takes the core's workbook dependencies from src/core_deps.cmake
# with it, and compiles the rich-text writer. Run as a test:
#   cmake -DQH_SOURCE_DIR=<repo>/src -DQH_WORK_DIR=<scratch folder> -P CheckXlsxwriterRelease.cmake
foreach(var QH_SOURCE_DIR QH_WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

find_program(PKG_CONFIG pkg-config REQUIRED)
execute_process(COMMAND ${PKG_CONFIG} --variable=includedir xlsxwriter OUTPUT_VARIABLE includedir
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(READ ${includedir}/xlsxwriter.h header)
string(REGEX REPLACE "#define LXW_VERSION \"[^\"]*\"" "#define LXW_VERSION \"9.9.9\"" header "${header}")
string(REGEX REPLACE "#define LXW_VERSION_ID [0-9]+" "#define LXW_VERSION_ID 999" header "${header}")

set(fake ${QH_WORK_DIR}/fake)
file(REMOVE_RECURSE ${QH_WORK_DIR})
# The other headers are the installed ones, reached through the copy's own folder.
file(WRITE ${fake}/include/xlsxwriter.h "${header}")
file(CREATE_LINK ${includedir}/xlsxwriter ${fake}/include/xlsxwriter SYMBOLIC)
file(WRITE ${fake}/xlsxwriter.pc "includedir=${fake}/include\nName: xlsxwriter\nDescription: x\nVersion: 9\n"
                                 "Libs: -lxlsxwriter\nCflags: -I\${includedir}\n")
file(WRITE ${QH_WORK_DIR}/project/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(XlsxwriterRelease CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(PkgConfig REQUIRED)
add_library(qh_core STATIC ${QH_SOURCE_DIR}/platform/workbook/rich_string_writer.cpp)
target_include_directories(qh_core PRIVATE ${QH_SOURCE_DIR})
target_compile_options(qh_core PRIVATE -Wall -Wextra -Wno-unused-parameter -Werror)
include(${QH_SOURCE_DIR}/core_deps.cmake)
")

set(ENV{PKG_CONFIG_PATH} ${fake})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${QH_WORK_DIR}/project -B ${QH_WORK_DIR}/build
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring against release 9.9.9 failed:\n${out}\n${err}")
endif()
if(NOT err MATCHES "libxlsxwriter \"9.9.9\".*library's own writer")
  message(FATAL_ERROR "the configure output does not name the library's own writer:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${QH_WORK_DIR}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the rich-text writer against release 9.9.9 failed:\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${QH_WORK_DIR})
