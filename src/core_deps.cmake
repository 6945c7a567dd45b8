# Workbook layer: .xlsx writing (libxlsxwriter) and reading (libzip + expat).
pkg_check_modules(QH_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# The rich-text writer (platform/workbook/rich_string_writer.cpp) uses this release's
# internals. Debian's pkg-config file gives the soname as its version, so the release is
# read from the header.
set(QH_XLSXWRITER_TESTED_RELEASE "1.1.4")
find_file(QH_XLSXWRITER_HEADER xlsxwriter.h HINTS ${QH_XLSXWRITER_INCLUDEDIR} ${QH_XLSXWRITER_INCLUDE_DIRS}
          NO_CACHE REQUIRED)
file(STRINGS ${QH_XLSXWRITER_HEADER} QH_XLSXWRITER_RELEASE REGEX "^#define LXW_VERSION \"[^\"]*\"")
string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" QH_XLSXWRITER_RELEASE "${QH_XLSXWRITER_RELEASE}")
if(NOT QH_XLSXWRITER_RELEASE STREQUAL QH_XLSXWRITER_TESTED_RELEASE)
  message(FATAL_ERROR "libxlsxwriter ${QH_XLSXWRITER_TESTED_RELEASE} is required (found "
                      "\"${QH_XLSXWRITER_RELEASE}\" in ${QH_XLSXWRITER_HEADER}).")
endif()
pkg_check_modules(QH_LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(QH_EXPAT REQUIRED IMPORTED_TARGET expat)
target_link_libraries(qh_core PRIVATE PkgConfig::QH_XLSXWRITER PkgConfig::QH_LIBZIP PkgConfig::QH_EXPAT)
