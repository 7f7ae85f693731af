# Files the program reads beside its executable: the default settings every new equation starts from.
set(QX_DEFAULT_SETTINGS ${PROJECT_SOURCE_DIR}/resources/settings/DefaultSetting7.5.qxd)
configure_file(${QX_DEFAULT_SETTINGS} ${QX_BIN_DIR}/DefaultSetting7.5.qxd COPYONLY)

# Compiled-in resources: files built into the program and read with LoadResourceText (src/platform/resources.h).
# qx_resource(ID FILE [TARGET <target that generates FILE>]) adds one before src/ is configured;
# qx_resource_table(TARGET) then generates the table (resources/embed_resources.py) and adds it to the target's
# sources.
set(QX_RESOURCE_PYTHON ${QX_FONT_PYTHON})
set(QX_RESOURCE_DIR ${PROJECT_BINARY_DIR}/generated/resources)
set_property(GLOBAL PROPERTY QX_RESOURCES "")
set_property(GLOBAL PROPERTY QX_RESOURCE_TARGETS "")

function(qx_resource id file)
  cmake_parse_arguments(QX "" "TARGET" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QX_RESOURCES "${id}=${file}")
  if(QX_TARGET)
    set_property(GLOBAL APPEND PROPERTY QX_RESOURCE_TARGETS ${QX_TARGET})
  endif()
endfunction()

function(qx_resource_table target)
  get_property(resources GLOBAL PROPERTY QX_RESOURCES)
  set(files)
  foreach(item IN LISTS resources)
    string(REGEX REPLACE "^[0-9]+=" "" file "${item}")
    list(APPEND files ${file})
  endforeach()
  set(table ${QX_RESOURCE_DIR}/resource_table.cpp)
  set(script ${PROJECT_SOURCE_DIR}/resources/embed_resources.py)
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_RESOURCE_DIR}
    COMMAND ${QX_RESOURCE_PYTHON} ${script} --out ${table} ${resources}
    DEPENDS ${script} ${files}
    COMMENT "Resources: the compiled-in table"
    VERBATIM)
  target_sources(${target} PRIVATE ${table})
  get_property(generators GLOBAL PROPERTY QX_RESOURCE_TARGETS)
  if(generators)
    add_dependencies(${target} ${generators})
  endif()
endfunction()

# 3500: MATHML.DTD, the MathML character entities the MathML reader loads, flattened at build time from the
# public MathML 2.0 DTD of Debian's w3c-sgml-lib.
set(QX_MATHML2_DTD_DIR /usr/share/xml/w3c-sgml-lib/schema/dtd/XX-MathML2-20031104 CACHE PATH
    "The folder of the public MathML 2.0 DTD (Debian package w3c-sgml-lib)")
if(NOT EXISTS ${QX_MATHML2_DTD_DIR}/mathml2.dtd)
  message(FATAL_ERROR "${QX_MATHML2_DTD_DIR}/mathml2.dtd is missing: install the Debian package w3c-sgml-lib")
endif()
file(GLOB_RECURSE _qx_mathml_sources ${QX_MATHML2_DTD_DIR}/*.ent)
# The XHTML entity sets follow, so that XHTML documents with MathML inside (and the MathML export's names of the
# XHTML sets) read too; a MathML declaration of a name wins.
set(_qx_xhtml_ent_dir ${QX_MATHML2_DTD_DIR}/../REC-xhtml-modularization-20100729)
set(_qx_xhtml_sets ${_qx_xhtml_ent_dir}/xhtml-lat1.ent ${_qx_xhtml_ent_dir}/xhtml-symbol.ent
    ${_qx_xhtml_ent_dir}/xhtml-special.ent)
set(_qx_xhtml_arguments)
foreach(_qx_set IN LISTS _qx_xhtml_sets)
  list(APPEND _qx_xhtml_arguments --extra ${_qx_set})
endforeach()
set(QX_MATHML_DTD ${QX_RESOURCE_DIR}/MATHML.DTD)
set(_qx_dtd_script ${PROJECT_SOURCE_DIR}/resources/mathml/build_entity_dtd.py)
add_custom_command(
  OUTPUT ${QX_MATHML_DTD}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_RESOURCE_DIR}
  COMMAND ${QX_RESOURCE_PYTHON} ${_qx_dtd_script} --source ${QX_MATHML2_DTD_DIR} ${_qx_xhtml_arguments}
          --out ${QX_MATHML_DTD}
  DEPENDS ${_qx_dtd_script} ${QX_MATHML2_DTD_DIR}/mathml2.dtd ${_qx_mathml_sources} ${_qx_xhtml_sets}
  COMMENT "Resources: MATHML.DTD"
  VERBATIM)
add_custom_target(qx_mathml_dtd DEPENDS ${QX_MATHML_DTD})
qx_resource(3500 ${QX_MATHML_DTD} TARGET qx_mathml_dtd)

# The tips of the day, written into the style-sets folder when none are there.
qx_resource(3510 ${PROJECT_SOURCE_DIR}/resources/tips/tips.txt)
