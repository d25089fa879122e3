# Run by the package target (cmake -P): cpack on the settings CONFIG, its package copied
# into OUTPUT_FOLDER. CPack stages the files in a temporary folder of its own here: it
# finds what it packs by a pattern that holds the staging folder's path, and a "[" in a
# build folder's would have it pack nothing.
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE staging OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${staging} RESULT_VARIABLE failed)
file(GLOB packages ${staging}/*.deb)
if(NOT failed AND packages)
  file(COPY ${packages} DESTINATION ${OUTPUT_FOLDER})
  get_filename_component(name "${packages}" NAME)
  message(STATUS "The package is ${OUTPUT_FOLDER}/${name}")
endif()
file(REMOVE_RECURSE ${staging})
if(failed OR NOT packages)
  message(FATAL_ERROR "cpack made no package (${failed})")
endif()
