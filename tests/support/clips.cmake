# The media files the tests play are generated, not checked in: once per build tree,
# again only when the generating script changes. Test targets depend on test_clips and
# find the files through the VIERRO_CLIPS_DIR compile definition.
set(VIERRO_CLIPS_DIR ${CMAKE_BINARY_DIR}/clips)
set(VIERRO_CLIPS_STAMP ${VIERRO_CLIPS_DIR}/.stamp)

add_custom_command(
  OUTPUT ${VIERRO_CLIPS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VIERRO_CLIPS_DIR}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make_clips.sh ${VIERRO_CLIPS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VIERRO_CLIPS_STAMP}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_clips.sh
  COMMENT "Generating test clips"
  VERBATIM)
add_custom_target(test_clips DEPENDS ${VIERRO_CLIPS_STAMP})
