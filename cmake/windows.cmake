# The game as a Windows program: a GUI one, so that no console opens beside its window, with
# its icon, manifest and version information as resources; and the zip that players download,
# build/windows/pomalune-VERSION-windows-x86_64.zip, with the program, the licences and a short
# README.txt in its folder pomalune-VERSION/. The same tree gives the same bytes.
enable_language(RC)
set(windows_dir ${PROJECT_BINARY_DIR}/windows)
set(POMALUNE_ICON_FILE ${PROJECT_SOURCE_DIR}/data/icons/pomalune.ico)
set(POMALUNE_MANIFEST_FILE ${windows_dir}/pomalune.manifest)
configure_file(data/windows/pomalune.manifest.in ${POMALUNE_MANIFEST_FILE} @ONLY)
configure_file(data/windows/pomalune.rc.in ${windows_dir}/pomalune.rc @ONLY)
set_source_files_properties(${windows_dir}/pomalune.rc PROPERTIES
  OBJECT_DEPENDS "${POMALUNE_ICON_FILE};${POMALUNE_MANIFEST_FILE}")
target_sources(pomalune PRIVATE ${windows_dir}/pomalune.rc)
set_target_properties(pomalune PROPERTIES WIN32_EXECUTABLE ON)
# Stripped as it is linked, with no link time in its header: strip would stamp it again.
target_link_options(pomalune PRIVATE -s -Wl,--no-insert-timestamp)

find_program(POMALUNE_PYTHON python3 REQUIRED)
set(zip ${PROJECT_BINARY_DIR}/pomalune-${PROJECT_VERSION}-windows-x86_64.zip)
set(stage ${windows_dir}/zip)
# Everything in one folder named after the release, so that unpacking the zip where it lies
# makes that folder and scatters nothing; the texts named .txt, which Windows opens.
set(top pomalune-${PROJECT_VERSION})
configure_file(data/windows/README.txt.in ${stage}/README.txt @ONLY)
add_custom_command(OUTPUT ${zip}
  COMMAND ${POMALUNE_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/zip.py ${zip}
    ${top}/pomalune.exe=$<TARGET_FILE:pomalune>
    ${top}/README.txt=text:${stage}/README.txt
    ${top}/LICENSE.txt=text:${PROJECT_SOURCE_DIR}/LICENSE
    ${top}/FONT-LICENSE.txt=text:${PROJECT_SOURCE_DIR}/FONT-LICENSE
  DEPENDS pomalune ${stage}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/FONT-LICENSE ${PROJECT_SOURCE_DIR}/cmake/zip.py
  COMMENT "Packing ${zip}"
  VERBATIM)
add_custom_target(pomalune_zip ALL DEPENDS ${zip})
