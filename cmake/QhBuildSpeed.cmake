# Clean-build speed: batched (unity) compilation, precompiled headers, less debug
# information, a faster linker.
#
# QH_UNITY_BUILD compiles the sources of each library and test executable in batches of
# QH_UNITY_BUILD_BATCH_SIZE files, so shared headers are parsed and shared templates are
# instantiated once a batch. Names local to a source file (anonymous namespace, static)
# then share one translation unit with the other files of its batch, and two files that
# declare the same one ("redefinition of '{anonymous}::kRowHeight'") no longer compile
# together. Mend it by giving the helper a name that says what it is for, or list the
# file in QH_UNITY_SKIP below (it is then compiled on its own). Batches follow the sorted
# file list, so a new file can move others into a new batch: the list holds every file
# that clashed when all sources of a target formed one batch (batch size 0), which no
# batching can break, and files not yet checked that way. scripts/test builds again file
# by file when the batched build fails, and says so. To build file by file by hand: cmake -DQH_UNITY_BUILD=OFF build
option(QH_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(QH_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Sources per batch when QH_UNITY_BUILD is ON")

# Sources (paths relative to the repository) compiled on their own: each declares a
# file-local name that another source of its target declares too. To check a target:
#   cmake -DQH_UNITY_BUILD_BATCH_SIZE=0 build && cmake --build build --target <target>
set(QH_UNITY_SKIP
  benchmarks/jiankao_run_bench.cpp
  src/app/ribbon_bar.cpp
  src/controls/core/restricted_cells.cpp
  src/controls/target_opener.cpp
  src/engine/paike_checks.cpp
  src/engine/paike_danshuangke.cpp
  src/engine/paike_hebanke.cpp
  src/engine/paike_zixi.cpp
  src/engine/tiaoke_place.cpp
  src/engine/tiaoke_swap.cpp
  src/exams/core/exam_pairs.cpp
  src/exams/core/jiankao_cishu_entry.cpp
  src/exams/core/kaochang_banji_entry.cpp
  src/exams/core/kaochang_entry.cpp
  src/exams/core/xiangmu_kaochang_entry.cpp
  src/exams/core/xiangmu_teacher_entry.cpp
  src/exams/exam_icon_list.cpp
  src/exams/kaochang_banji_view.cpp
  src/exams/kaochang_info_view.cpp
  src/exams/teacher_jiankao_cishu_view.cpp
  src/exams/xiangmu_info_view.cpp
  src/exams/xiangmu_kaochang_view.cpp
  src/exams/xiangmu_teacher_view.cpp
  src/model/teacher_restriction_tables.cpp
  src/model/timeslice.cpp
  src/model/zuoxi_shijian_index.cpp
  src/platform/profile.cpp
  src/platform/workbook/workbook_reader.cpp
  src/printing/core/course_fill.cpp
  src/printing/core/draw_course_biao.cpp
  src/printing/core/fit_fonts.cpp
  src/printing/core/print_course_doc.cpp
  src/printing/core/timetable_workbook.cpp
  src/printing/core/zuoxi_shijian_biao.cpp
  src/printing/core/zuoxi_shijian_edit.cpp
  src/printing/set_course_biao_daying_info.cpp
  src/printing/zuoxi_shijian_view.cpp
  src/printing/zuoxishijian_yuelan_view.cpp
  src/scheduling/display_course_dlg.cpp
  src/scheduling/paike_dlg.cpp
  src/scheduling/set_course_btn_yangshi_dlg.cpp
  src/scheduling/tiaoke_biandong_dlg.cpp
  src/scheduling/tiaoke_view.cpp
  src/substitute/check_teacher_view.cpp
  src/substitute/core/check_teacher.cpp
  src/substitute/core/daike_add.cpp
  src/substitute/core/daike_reports.cpp
  src/substitute/core/daike_tongji_canshu.cpp
  src/substitute/core/daike_tongzhi.cpp
  src/substitute/core/statistics_coefficient.cpp
  src/substitute/daike_step_tongji_dlg.cpp
  src/substitute/daike_view.cpp
  src/substitute/daike_view_reports.cpp
  src/substitute/daike_view_tongzhi.cpp
  src/substitute/keshi_tongji_view.cpp
  src/substitute/print_daike_tongzhi_ctrl.cpp
  src/substitute/subject_fenbu_view.cpp
  src/views/assignment/core/danshuangke_rules.cpp
  src/views/assignment/core/grade_xuanke_rules.cpp
  src/views/assignment/core/hebanke_rules.cpp
  src/views/assignment/hebanke_view.cpp
  src/views/assignment/teacher_xuanke_view.cpp
  src/views/entry/core/subject_entry.cpp
  src/views/entry/core/teacher_entry.cpp
  src/views/entry/school_info_view.cpp
  src/views/entry_list_view.cpp
  src/views/restrictions/banzhuren_guding_timeslice_view.cpp
  src/views/restrictions/core/zhengke_zaodu_rules.cpp
  tests/controls/core/grid_fill_test.cpp
  tests/controls/display_no_course_ctrl_test.cpp
  tests/controls/grid_controls_screenshot_test.cpp
  tests/controls/grid_screenshot_test.cpp
  tests/controls/qor_button_small_test.cpp
  tests/controls/restricted_ctrl_test.cpp
  tests/document/course_file_read_test.cpp
  tests/document/file_signature_test.cpp
  tests/engine/liantang_phase_test.cpp
  tests/engine/putongke_phase_test.cpp
  tests/engine/run_invariants_test.cpp
  tests/exams/core/exam_rooms_test.cpp
  tests/exams/core/jiankao_cishu_test.cpp
  tests/exams/core/kaochang_banji_test.cpp
  tests/exams/core/xiangmu_teacher_test.cpp
  tests/exams/exam_plan_flow_test.cpp
  tests/exams/kaochang_banji_view_test.cpp
  tests/exams/kaochang_info_view_test.cpp
  tests/exams/teacher_jiankao_cishu_view_test.cpp
  tests/exams/xiangmu_info_view_test.cpp
  tests/exams/xiangmu_kaochang_view_test.cpp
  tests/exams/xiangmu_teacher_view_test.cpp
  tests/model/exam_tables_test.cpp
  tests/model/name_tables_test.cpp
  tests/model/xuanke_tables_test.cpp
  tests/printing/core/school_workbooks_test.cpp
  tests/printing/core/timetable_workbook_test.cpp
  tests/printing/core/zuoxi_shijian_test.cpp
  tests/printing/print_exports_test.cpp
  tests/printing/zuoxi_shijian_view_test.cpp
  tests/substitute/check_teacher_view_test.cpp
  tests/substitute/core/check_teacher_test.cpp
  tests/substitute/core/daike_reports_test.cpp
  tests/substitute/core/daike_tongzhi_test.cpp
  tests/substitute/core/keshi_tongji_test.cpp
  tests/substitute/daike_reports_flow_test.cpp
  tests/substitute/daike_reports_view_test.cpp
  tests/substitute/daike_tongzhi_view_test.cpp
  tests/support/large_timetable.cpp
  tests/views/assignment/core/danshuangke_rules_test.cpp
  tests/views/assignment/core/grade_xuanke_rules_test.cpp
  tests/views/assignment/core/grade_xuanke_workbook_test.cpp
  tests/views/assignment/core/hebanke_rules_test.cpp
  tests/views/assignment/core/teacher_xuanke_rules_test.cpp
  tests/views/assignment/core/teacher_xuanke_workbook_test.cpp
  tests/views/assignment/danshuangke_view_test.cpp
  tests/views/assignment/grade_xuanke_view_test.cpp
  tests/views/assignment/hebanke_view_test.cpp
  tests/views/assignment_views_flow_test.cpp
  tests/views/banzhuren_view_test.cpp
  tests/views/entry_lists_view_test.cpp
  tests/views/entry_views_flow_test.cpp
  tests/views/restrictions/core/restriction_lists_test.cpp
  tests/views/restrictions/core/restriction_rules_test.cpp
  tests/views/restrictions/restriction_list_views_test.cpp
  tests/views/restrictions/restriction_views_flow_test.cpp
  tests/views/teacher_xuanke_view_test.cpp)

# Call in the folder that made the target.
function(qh_speed_up target)
  if(NOT QH_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${QH_UNITY_BUILD_BATCH_SIZE})
  get_target_property(sources ${target} SOURCES)
  foreach(file ${QH_UNITY_SKIP})
    if("${PROJECT_SOURCE_DIR}/${file}" IN_LIST sources)
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Debug information: full (-g) is costly to produce and to link for hundreds of objects.
# QH_DEBUG_INFO=lines keeps file and line numbers for backtraces; full gives what a
# debugger needs; none drops it. Optimisation and NDEBUG stay those of the build type.
set(QH_DEBUG_INFO "lines" CACHE STRING "Debug information: full, lines or none")
set_property(CACHE QH_DEBUG_INFO PROPERTY STRINGS full lines none)
if(QH_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-g1>)
elseif(QH_DEBUG_INFO STREQUAL "none")
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-g0>)
endif()

# lld links the large test executables several times faster than the default linker.
option(QH_USE_LLD "Link with lld when it is installed" ON)
if(QH_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" QH_HAVE_LLD)
  if(QH_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Headers precompiled for every target: only headers from outside the project, so that
# no source file sees a project name it did not include.
set(QH_CORE_PCH_HEADERS
  <algorithm> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set>
  <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
