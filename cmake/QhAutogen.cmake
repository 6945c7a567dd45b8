# With globbed sources, a new header that declares Q_OBJECT does not make moc run again
# in an existing build tree. When the target's file list changed since the last
# configure, drop the autogen stamp so the next build runs moc over every header.
function(qh_rerun_moc_on_new_files target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
    if(NOT previous STREQUAL "${sources}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
  file(WRITE ${list_file} "${sources}")
endfunction()
