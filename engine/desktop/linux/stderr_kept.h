// What libraries write to standard error while the engine tries something that may fail, such
// as a display backend: kept in memory instead of printed, so that a failure is told in the
// game's one log line, with the library's words as its cause, and not in lines of their own.
#pragma once

#include <string>

namespace engine {

class StderrKept {
 public:
  // From here on, standard error goes to memory; where that cannot be set up, it stays as is.
  StderrKept();
  ~StderrKept();  // puts standard error back, dropping what was kept
  StderrKept(const StderrKept&) = delete;
  StderrKept& operator=(const StderrKept&) = delete;

  // Puts standard error back and gives what was written to it meanwhile, its lines trimmed and
  // joined by "; ".
  std::string Restore();
  // Writes what was kept to standard error after all, as it would have been.
  static void Pass(const std::string& kept);

 private:
  int saved_ = -1;  // the real standard error, while kept
  int memory_ = -1;
};

}  // namespace engine
