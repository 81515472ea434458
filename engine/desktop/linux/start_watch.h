// Start-up watched: connecting to a display can wait for ever on a server that accepts the
// connection and never answers, deaf to the signals that end the game in play. While the
// window system is being reached, SIGINT and SIGTERM end the program at once, and a
// connection gets a deadline.
#pragma once

#include <string>

namespace engine {

// While one lives, SIGINT and SIGTERM end the process at once with status 0 and nothing said,
// as they end play; the handlers that were there before (SDL's, which turn them into a close)
// are put back after.
class SignalsEnd {
 public:
  SignalsEnd();
  ~SignalsEnd();
  SignalsEnd(const SignalsEnd&) = delete;
  SignalsEnd& operator=(const SignalsEnd&) = delete;
};

// While one lives, `seconds` passing ends the process through the handler of OnDisplayLost
// (engine/base/stop.h), with `why`: a wait for a display that does not answer.
class Deadline {
 public:
  Deadline(unsigned seconds, std::string why);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

// Seconds that a display may take to answer when it is first reached.
constexpr unsigned DisplayAnswerSeconds = 5;

}  // namespace engine
