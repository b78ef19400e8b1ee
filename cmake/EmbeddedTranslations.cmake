# SPDX-License-Identifier: GPL-3.0-or-later
# embed_translations(TARGET TS_FILE PREFIX): lrelease compiles TS_FILE into a .qm that lies in
# TARGET's resources under PREFIX; the target TARGET_lupdate refreshes TS_FILE from the sources.
# The resource waits for the lrelease target, so that a parallel build never has rcc read a .qm
# that another rule is still writing.
function(embed_translations target ts_file prefix)
  qt_add_translations(${target}
    TS_FILES ${ts_file}
    QM_FILES_OUTPUT_VARIABLE qm_files
    LUPDATE_OPTIONS -no-obsolete -locations none)
  qt_add_resources(${target} ${target}_translations
    PREFIX ${prefix}
    BASE ${CMAKE_CURRENT_BINARY_DIR}
    FILES ${qm_files}
    OUTPUT_TARGETS resource_targets)
  foreach(waiting IN ITEMS ${target} ${resource_targets})
    add_dependencies(${waiting} ${target}_lrelease)
  endforeach()
endfunction()
