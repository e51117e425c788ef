# The find index of the embedded data sets, made by the build and installed with the program, so
# that the first start opens it instead of building it on the user's machine (8 to 9 s on two
# cores with the official data). Included from program/CMakeLists.txt once Tabulon and
# tabulon-cli are defined.
#
# tabulon-find-index writes program/share/tabulon/find/index-KEY in the build folder: the
# programs look for it relative to their own folder (program/cli/../share for tabulon-cli,
# program/share for Tabulon; PREFIX/bin/../share once installed), so both the build tree and the
# install tree open it. The step runs again whenever tabulon-cli or the tool is linked again,
# that is whenever the data sets, the synonym and word lists or the index code change, and it
# prints how long it took. The sanitizer builds turn it off: their programs build the index into
# the cache as a build without it does.
option(TABULON_PREBUILD_FIND_INDEX
  "Build the find index of the embedded data sets with the program and install it" ON)

set(TABULON_FIND_INDEX_DIR "${CMAKE_CURRENT_BINARY_DIR}/share/tabulon/find")
if(TABULON_PREBUILD_FIND_INDEX)
  # The stamp lives in the folder, so that a folder removed by hand is made again.
  set(_find_index_stamp "${TABULON_FIND_INDEX_DIR}/built.stamp")
  add_custom_command(OUTPUT "${_find_index_stamp}"
    # The folder holds what this step writes and nothing else (an index of another layout, say).
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${TABULON_FIND_INDEX_DIR}"
    COMMAND tabulon-find-index "${TABULON_FIND_INDEX_DIR}"
    COMMAND ${CMAKE_COMMAND} -E touch "${_find_index_stamp}"
    DEPENDS tabulon-find-index tabulon-cli
    COMMENT "Building the find index of the embedded data sets"
    VERBATIM)
  add_custom_target(tabulon_find_index ALL DEPENDS "${_find_index_stamp}")
  # Whatever builds the program builds its index, so that the install (and the packages, which
  # build only what they install) always has it.
  add_dependencies(Tabulon tabulon_find_index)
  # Installed beside the other data of the program; the programs only ever read it.
  install(DIRECTORY "${TABULON_FIND_INDEX_DIR}/"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/tabulon/find COMPONENT Tabulon
    PATTERN built.stamp EXCLUDE)
else()
  # An index left by an earlier configuration would be found by the programs of the build tree
  # (and its stamp would keep it from being made again when the step is turned back on).
  file(REMOVE_RECURSE "${TABULON_FIND_INDEX_DIR}")
endif()
