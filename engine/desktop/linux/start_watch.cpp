#include "engine/desktop/linux/start_watch.h"

#include <signal.h>
#include <unistd.h>

#include "engine/base/error.h"
#include "engine/desktop/linux/x11_errors.h"

namespace engine {

namespace {

struct sigaction before[2];    // SIGINT's and SIGTERM's, while a SignalsEnd lives
struct sigaction alarmBefore;  // SIGALRM's, while a Deadline lives
Error late;                    // what a Deadline says when it passes, made before it is armed

void endQuietly(int) {
  _exit(0);
}

void deadlinePassed(int) {
  EndForDisplay(late);
}

}  // namespace

SignalsEnd::SignalsEnd() {
  struct sigaction end = {};
  end.sa_handler = endQuietly;
  sigemptyset(&end.sa_mask);
  sigaction(SIGINT, &end, &before[0]);
  sigaction(SIGTERM, &end, &before[1]);
}

SignalsEnd::~SignalsEnd() {
  sigaction(SIGINT, &before[0], nullptr);
  sigaction(SIGTERM, &before[1], nullptr);
}

Deadline::Deadline(unsigned seconds, std::string why) {
  late = Error{std::move(why), nullptr};
  struct sigaction passed = {};
  passed.sa_handler = deadlinePassed;
  sigemptyset(&passed.sa_mask);
  sigaction(SIGALRM, &passed, &alarmBefore);
  alarm(seconds);
}

Deadline::~Deadline() {
  alarm(0);
  sigaction(SIGALRM, &alarmBefore, nullptr);
}

}  // namespace engine
