# The papers a Debian package carries beside the programs, installed by
# `make install` too: the manual pages (tgrv's made from its own --help
# texts by help-to-man.sh, the window's written by hand, as it has no
# --help), the machine-readable copyright file and the changelog, each
# compressed as Debian compresses them (gzip -9n: no name, no time stamp).
set(ORB_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(ORB_DOC_FILES)

function(orb_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${source} ${target}
    DEPENDS ${source} VERBATIM)
  set(ORB_DOC_FILES ${ORB_DOC_FILES} ${target} PARENT_SCOPE)
endfunction()

add_custom_command(OUTPUT ${ORB_DOCS_DIR}/tgrv.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORB_DOCS_DIR}
  COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/help-to-man.sh $<TARGET_FILE:tgrv> ${PROJECT_VERSION} ${ORB_DOCS_DIR}/tgrv.1
  DEPENDS tgrv ${PROJECT_SOURCE_DIR}/cmake/help-to-man.sh VERBATIM)
orb_gzip(${ORB_DOCS_DIR}/tgrv.1 ${ORB_DOCS_DIR}/tgrv.1.gz)
install(FILES ${ORB_DOCS_DIR}/tgrv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(ORB_BUILD_UI)
  orb_gzip(${PROJECT_SOURCE_DIR}/resources/doc/orbilume.1 ${ORB_DOCS_DIR}/orbilume.1.gz)
  install(FILES ${ORB_DOCS_DIR}/orbilume.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

configure_file(${PROJECT_SOURCE_DIR}/resources/doc/changelog.in ${ORB_DOCS_DIR}/changelog @ONLY)
orb_gzip(${ORB_DOCS_DIR}/changelog ${ORB_DOCS_DIR}/changelog.gz)
install(FILES ${ORB_DOCS_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/resources/doc/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbilume)

add_custom_target(orbilume_docs ALL DEPENDS ${ORB_DOC_FILES})
