# Turns the grid text files into a header of string constants, one per file, named after it.
# Run as: cmake -DOUT=header -DGRIDS="a.txt;b.txt" -P embed_grids.cmake
set(text "// Made from tools/artgen/grids at build time.\n#pragma once\n\n#include <string_view>\n\n")
string(APPEND text "namespace artgen::grids {\n\n")
foreach(grid IN LISTS GRIDS)
  get_filename_component(name ${grid} NAME_WE)
  file(READ ${grid} body)
  string(APPEND text "inline constexpr std::string_view ${name} = R\"grid(${body})grid\";\n\n")
endforeach()
string(APPEND text "}  // namespace artgen::grids\n")
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
