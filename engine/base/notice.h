// What the engine has to tell the user that is no failure: the game carries on, but not as
// the user asked, as when a way of presenting that SDL's variables chose fails and another
// shows the window. The program says it as it says its errors; the engine never writes to
// standard error itself.
#pragma once

#include <string_view>

namespace engine {

using NoticeHandler = void (*)(std::string_view message);

// Installs `handler` for every notice; only the latest is kept.
void OnNotice(NoticeHandler handler);

// Hands `message` to the installed handler; with none installed it is dropped.
void Notice(std::string_view message);

}  // namespace engine
