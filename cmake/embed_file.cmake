# Writes a C++ source that holds one file's bytes as a constant array, behind a function
#   std::span<const std::uint8_t> NAMESPACE::NAME()
# Run as: cmake -DINPUT=file -DOUTPUT=source.cpp -DNAMESPACE=ns -DNAME=fn [-DHEADER=h] -P embed_file.cmake
# HEADER, when given, is included first so that the definition is checked against it.
foreach(var INPUT OUTPUT NAMESPACE NAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_file.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
# 32 bytes a line, each byte a \xNN escape inside one long string literal: compilers take a
# literal of megabytes far faster than an initialiser list of as many elements.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
       "\\1\n" lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${lines}")
string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")

set(include "")
if(DEFINED HEADER AND NOT HEADER STREQUAL "")
  set(include "#include \"${HEADER}\"\n\n")
endif()

file(WRITE "${OUTPUT}.tmp" "\
// Generated from ${INPUT} by cmake/embed_file.cmake; do not edit.
${include}#include <cstdint>
#include <span>

namespace {

// The string literal's terminating zero is not part of the file.
alignas(16) constexpr unsigned char bytes[] =
    \"${escaped}\";

}  // namespace

namespace ${NAMESPACE} {

std::span<const std::uint8_t> ${NAME}() {
  return {bytes, sizeof bytes - 1};
}

}  // namespace ${NAMESPACE}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
