# Workbook layer: .xlsx writing (libxlsxwriter) and reading (libzip + expat).
pkg_check_modules(QH_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(QH_LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(QH_EXPAT REQUIRED IMPORTED_TARGET expat)
target_link_libraries(qh_core PRIVATE PkgConfig::QH_XLSXWRITER PkgConfig::QH_LIBZIP PkgConfig::QH_EXPAT)
