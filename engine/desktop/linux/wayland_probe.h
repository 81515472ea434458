// Whether a Wayland compositor answers at a socket, asked before SDL is given Wayland: SDL's
// Wayland driver crashes on a socket where something else listens (an X server, say) and on a
// compositor without a seat, and waits for ever on one that never answers.
#pragma once

#include <string>

namespace engine {

// "" when a compositor at the socket `path` answers a round trip (the registry asked for, then
// a sync) within `seconds`, offering the globals SDL's driver needs (a compositor, shared
// memory, a seat and the desktop shell); else why not, naming the display `name`: it cannot be
// connected to, it closed the connection, it said something that is not Wayland, it did not
// answer, or it lacks one of those globals.
std::string WaylandUnanswered(const std::string& path, const std::string& name, int seconds);

}  // namespace engine
