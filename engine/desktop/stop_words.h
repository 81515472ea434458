// What a player reads about a stop where there is no terminal, above its technical line: what
// went wrong and what to try, in a player's words, chosen by what the line says failed.
#pragma once

#include <string_view>

namespace engine {

// The words for a stop whose log line is `message`: a sentence on what went wrong, a line
// break, then one on what to try. Constant text, which takes no memory, as after memory ran
// out.
std::string_view StopWords(std::string_view message);

}  // namespace engine
