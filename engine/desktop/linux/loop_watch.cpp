// The loop watched from a thread of its own while the game plays: a display that stops
// answering blocks the loop inside Xlib or SDL, in a wait with no timeout, deaf to the signals
// that close the game. The game keeps no data, so ending it there is safe.
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>

#include "engine/base/out_of_memory.h"
#include "engine/desktop/linux/x11_errors.h"
#include "engine/desktop/system.h"
#include "engine/desktop/video.h"

namespace engine {

namespace {

// Watched seconds in a row without a frame after which the display counts as gone. They are
// counted as the watch's own wake-ups, so a game stopped (SIGSTOP) and continued later does
// not end on the time that passed meanwhile.
constexpr int SilentSeconds = 10;
// How long the loop has to close the game itself after SIGINT or SIGTERM.
constexpr long CloseNanoseconds = 500'000'000;
// Ample for the watch and the display-lost line it may write, under the sanitizers too.
constexpr std::size_t WatchStackBytes = std::size_t{1} << 20;

std::atomic<unsigned> frames{0};
sem_t told;  // posted by the signal handler; never destroyed, as the watch may wait on it at exit
struct sigaction before[2];  // SIGINT's and SIGTERM's handlers before the watch, SDL's
std::string silentDisplay;   // "X display \":1\"", named while the watch starts

void closeAndTell(int sig) {
  const struct sigaction& was = before[sig == SIGINT ? 0 : 1];
  if (was.sa_handler != SIG_DFL && was.sa_handler != SIG_IGN) was.sa_handler(sig);
  sem_post(&told);
}

// One second of the watch, or less when a signal is told; true when one was.
bool signalWithinASecond() {
  std::timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  at.tv_sec += 1;
  for (;;) {
    if (sem_clockwait(&told, CLOCK_MONOTONIC, &at) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void* watch(void*) {
  unsigned seen = frames.load();
  for (int silent = 0; silent < SilentSeconds;) {
    if (signalWithinASecond()) {
      // The loop closes the game on its next frame; one blocked in the display never comes.
      const std::timespec grace{0, CloseNanoseconds};
      nanosleep(&grace, nullptr);
      _exit(0);
    }
    const unsigned now = frames.load();
    silent = now == seen ? silent + 1 : 0;
    seen = now;
  }
  EndForDisplay(Error{"display lost: " + silentDisplay + " gave no answer for " +
                          std::to_string(SilentSeconds) + " s",
                      nullptr});
}

}  // namespace

void WatchLoop() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  silentDisplay = driver == "wayland" ? "Wayland display \"" + EnvOr("WAYLAND_DISPLAY") + "\""
                  : driver == "x11"   ? "X display \"" + EnvOr("DISPLAY") + "\""
                                      : "the display";
  sem_init(&told, 0, 0);
  // The watch takes no signal itself: the handler runs on the loop's thread or another.
  sigset_t all, was;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &was);
  // A small stack of its own: the watch needs little, and the game may be short of memory.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, WatchStackBytes);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int failed = pthread_create(&thread, &attr, watch, nullptr);
  pthread_attr_destroy(&attr);
  pthread_sigmask(SIG_SETMASK, &was, nullptr);
  if (failed != 0) {
    // A thread fails to start for want of memory for its stack, or of room for one more.
    const Making making("a thread to watch the loop");
    RanOutOfMemory();
  }
  struct sigaction mine = {};
  mine.sa_handler = closeAndTell;
  sigemptyset(&mine.sa_mask);
  // A signal that the game was started ignoring (a shell's background job, nohup) stays so.
  const int signals[] = {SIGINT, SIGTERM};
  for (int i = 0; i < 2; ++i) {
    sigaction(signals[i], nullptr, &before[i]);
    if (before[i].sa_handler != SIG_IGN) sigaction(signals[i], &mine, nullptr);
  }
}

void LoopWent() {
  frames.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
