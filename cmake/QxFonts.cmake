# The program's own fonts: resources/fonts/layout.tsv fixes every glyph code; resources/fonts/build_fonts.py turns
# it into TrueType files beside the program (<build>/bin/Quintalex Fonts/PDF Fonts/) and writes the symbol table's
# code column into <build>/generated/qx_symbol_codes.h and the character of every code into
# <build>/generated/qx_font_characters.h.
#
# The fonts are built by Debian's own interpreter, which has the fontforge module: never the first python3 on PATH.
# One command per glyph group runs in parallel; a group whose table rows, script and source fonts are unchanged is
# copied from a cache shared by all build trees (QX_FONT_CACHE_DIR, default $XDG_CACHE_HOME/quintalex/fonts), and
# a rebuild with nothing changed runs nothing at all.

set(QX_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "Debian's python3, which has the fontforge module")
set(QX_FONT_DIR "${QX_BIN_DIR}/Quintalex Fonts/PDF Fonts" CACHE PATH "Where the generated fonts go")
set(QX_FONT_CACHE_DIR "" CACHE PATH "Cache of generated fonts shared by build trees (empty: the user's cache folder)")

set(QX_FONT_TABLE ${PROJECT_SOURCE_DIR}/resources/fonts/layout.tsv)
set(QX_FONT_SCRIPT ${PROJECT_SOURCE_DIR}/resources/fonts/build_fonts.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QX_FONT_TABLE} ${QX_FONT_SCRIPT})

if(NOT EXISTS ${QX_FONT_PYTHON})
  message(FATAL_ERROR "${QX_FONT_PYTHON} is missing: install the Debian packages python3 and python3-fontforge")
endif()
execute_process(COMMAND ${QX_FONT_PYTHON} -c "import fontforge" RESULT_VARIABLE _qx_ff OUTPUT_QUIET ERROR_QUIET)
if(NOT _qx_ff EQUAL 0)
  message(FATAL_ERROR "${QX_FONT_PYTHON} cannot import fontforge: install the Debian package python3-fontforge")
endif()

# The code column: a fast step without fontforge, run at configure time so that every library sees the header.
execute_process(COMMAND ${QX_FONT_PYTHON} ${QX_FONT_SCRIPT} --table ${QX_FONT_TABLE}
                        --codes-header ${PROJECT_BINARY_DIR}/generated/qx_symbol_codes.h
                RESULT_VARIABLE _qx_rc ERROR_VARIABLE _qx_err)
if(NOT _qx_rc EQUAL 0)
  message(FATAL_ERROR "The font layout table is not valid:\n${_qx_err}")
endif()

# The character behind every code of the faces, for documents whose text must read right (a PDF's ToUnicode map).
set(QX_FONT_CHARACTERS_SCRIPT ${PROJECT_SOURCE_DIR}/resources/fonts/font_characters.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QX_FONT_CHARACTERS_SCRIPT})
execute_process(COMMAND ${QX_FONT_PYTHON} ${QX_FONT_CHARACTERS_SCRIPT} --table ${QX_FONT_TABLE}
                        --out ${PROJECT_BINARY_DIR}/generated/qx_font_characters.h
                RESULT_VARIABLE _qx_rc ERROR_VARIABLE _qx_err)
if(NOT _qx_rc EQUAL 0)
  message(FATAL_ERROR "The font layout table gives no character table:\n${_qx_err}")
endif()

execute_process(COMMAND ${QX_FONT_PYTHON} ${QX_FONT_SCRIPT} --table ${QX_FONT_TABLE} --list groups
                OUTPUT_VARIABLE _qx_groups OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" ";" _qx_groups "${_qx_groups}")

set(_qx_cache_args)
if(QX_FONT_CACHE_DIR)
  set(_qx_cache_args --cache ${QX_FONT_CACHE_DIR})
endif()

set(_qx_stamp_dir ${PROJECT_BINARY_DIR}/fonts)
set(_qx_stamps)
set(QX_FONT_FILES)
foreach(group IN LISTS _qx_groups)
  execute_process(COMMAND ${QX_FONT_PYTHON} ${QX_FONT_SCRIPT} --table ${QX_FONT_TABLE} --list sources --group ${group}
                  OUTPUT_VARIABLE _qx_sources OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${QX_FONT_PYTHON} ${QX_FONT_SCRIPT} --table ${QX_FONT_TABLE} --list outputs --group ${group}
                  OUTPUT_VARIABLE _qx_outputs OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" _qx_sources "${_qx_sources}")
  string(REPLACE "\n" ";" _qx_outputs "${_qx_outputs}")
  set(_qx_files)
  foreach(f IN LISTS _qx_outputs)
    list(APPEND _qx_files "${QX_FONT_DIR}/${f}")
  endforeach()
  list(APPEND QX_FONT_FILES ${_qx_files})
  set(_qx_existing_sources)
  foreach(s IN LISTS _qx_sources)
    if(EXISTS ${s})
      list(APPEND _qx_existing_sources ${s})
    endif()
  endforeach()
  set(stamp ${_qx_stamp_dir}/${group}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${_qx_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_qx_stamp_dir}
    COMMAND ${QX_FONT_PYTHON} ${QX_FONT_SCRIPT} --table ${QX_FONT_TABLE} --group ${group} --out ${QX_FONT_DIR}
            --stamp ${stamp} ${_qx_cache_args}
    DEPENDS ${QX_FONT_TABLE} ${QX_FONT_SCRIPT} ${_qx_existing_sources}
    COMMENT "Fonts: ${group}"
    VERBATIM)
  list(APPEND _qx_stamps ${stamp})
endforeach()

set(_qx_licence_stamp ${_qx_stamp_dir}/licences.stamp)
add_custom_command(
  OUTPUT ${_qx_licence_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_qx_stamp_dir}
  COMMAND ${QX_FONT_PYTHON} ${QX_FONT_SCRIPT} --table ${QX_FONT_TABLE} --licences --out ${QX_FONT_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_qx_licence_stamp}
  DEPENDS ${QX_FONT_SCRIPT}
  COMMENT "Fonts: licence texts"
  VERBATIM)

# Prints how long the font step took (from the first group's start to the last group's end).
add_custom_command(
  OUTPUT ${_qx_stamp_dir}/all.stamp
  COMMAND ${QX_FONT_PYTHON} ${QX_FONT_SCRIPT} --table ${QX_FONT_TABLE} --since ${_qx_stamp_dir}/all.stamp
          --summary ${_qx_stamps}
  COMMAND ${CMAKE_COMMAND} -E touch ${_qx_stamp_dir}/all.stamp
  DEPENDS ${_qx_stamps} ${_qx_licence_stamp}
  COMMENT "Fonts: done"
  VERBATIM)
add_custom_target(qx_fonts ALL DEPENDS ${_qx_stamp_dir}/all.stamp)
