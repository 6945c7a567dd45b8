# Workbook layer: .xlsx writing (libxlsxwriter) and reading (libzip + expat); .xls is read by the
# project's own reader, with Nettle's RC4, MD5 and SHA-1 for a workbook under Excel's built-in
# password, and its AES, SHA-1 and SHA-2 for an .xlsx package under it.
pkg_check_modules(QH_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# Rich-text cells: the in-memory writer (platform/workbook/rich_string_writer.cpp) uses the
# internals of the release it was checked against; any other release, or the switch below,
# gets the library's own writer (a temporary file per rich cell). Debian's pkg-config file
# gives the soname as its version, so the release is read from the header.
set(QH_XLSXWRITER_TESTED_RELEASE "1.1.4")
option(QH_XLSX_LIBRARY_RICH_TEXT "Write rich-text cells with libxlsxwriter's own writer on every release" OFF)
find_file(QH_XLSXWRITER_HEADER xlsxwriter.h HINTS ${QH_XLSXWRITER_INCLUDEDIR} ${QH_XLSXWRITER_INCLUDE_DIRS}
          NO_CACHE REQUIRED)
file(STRINGS ${QH_XLSXWRITER_HEADER} QH_XLSXWRITER_RELEASE REGEX "^#define LXW_VERSION \"[^\"]*\"")
string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" QH_XLSXWRITER_RELEASE "${QH_XLSXWRITER_RELEASE}")
if(QH_XLSXWRITER_RELEASE STREQUAL QH_XLSXWRITER_TESTED_RELEASE AND NOT QH_XLSX_LIBRARY_RICH_TEXT)
  set(QH_XLSX_RICH_TEXT_IN_MEMORY 1)
  message(STATUS "libxlsxwriter ${QH_XLSXWRITER_RELEASE}: rich-text cells written in memory")
elseif(QH_XLSX_LIBRARY_RICH_TEXT)
  set(QH_XLSX_RICH_TEXT_IN_MEMORY 0)
  message(STATUS "libxlsxwriter ${QH_XLSXWRITER_RELEASE}: rich-text cells written by the library's own "
                 "writer (QH_XLSX_LIBRARY_RICH_TEXT)")
else()
  set(QH_XLSX_RICH_TEXT_IN_MEMORY 0)
  message(NOTICE "libxlsxwriter \"${QH_XLSXWRITER_RELEASE}\" (${QH_XLSXWRITER_HEADER}) is not the tested "
                 "${QH_XLSXWRITER_TESTED_RELEASE}: rich-text cells are written by the library's own writer, "
                 "a temporary file per cell")
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/platform/workbook/rich_string_writer.cpp PROPERTIES
                            COMPILE_DEFINITIONS QH_XLSX_RICH_TEXT_IN_MEMORY=${QH_XLSX_RICH_TEXT_IN_MEMORY})
pkg_check_modules(QH_LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(QH_EXPAT REQUIRED IMPORTED_TARGET expat)
# Whether expat has reparse deferral (upstream's 2.6 on, backported by distributions under older
# version numbers) is told where the program runs, by the library it is linked with then
# (platform/workbook/xml_parser.cpp), so that a build holds across an update of the library.
# Global: the tests encrypt their workbooks with it.
pkg_check_modules(QH_NETTLE REQUIRED IMPORTED_TARGET GLOBAL nettle)
target_link_libraries(qh_core PRIVATE PkgConfig::QH_XLSXWRITER PkgConfig::QH_LIBZIP PkgConfig::QH_EXPAT
                      PkgConfig::QH_NETTLE)
