# Compiling files into the program: each file becomes a generated source, remade when the file
# changes, that defines a function giving its bytes (see embed_file.cmake).

# Sets `out_var` to the generated source for `file`, defining `namespace::name()`; `header`
# (may be empty) declares that function.
function(pomalune_embed_file out_var file namespace name header)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${file}" "-DOUTPUT=${out}" "-DNAMESPACE=${namespace}"
            "-DNAME=${name}" "-DHEADER=${header}" -P "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake"
    DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake"
    COMMENT "Embedding ${file}"
    VERBATIM)
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()
