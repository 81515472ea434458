// A fatal error's message in a message box as well, on Windows: a program that the player
// starts from its icon has no console, and its standard error goes nowhere. Windows has no
// display connection that could go away under the game.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/stop.h"
#include "engine/desktop/stop_words.h"

namespace engine {

namespace {

// Whether standard error reaches anyone: a console, or a file, pipe or device that whoever
// started the program gave it in place of one.
bool standardErrorSeen() {
  if (GetConsoleWindow() != nullptr) return true;
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return false;
  return GetFileType(err) != FILE_TYPE_UNKNOWN;
}

// `text` as UTF-16 in `out`, cut short to fit; a byte that is not UTF-8 becomes U+FFFD.
template <std::size_t N>
void widen(std::string_view text, wchar_t (&out)[N]) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out,
                                    static_cast<int>(N - 1));
  out[n > 0 ? n : 0] = L'\0';
}

}  // namespace

void ShowStop(std::string_view title, std::string_view message) {
  if (standardErrorSeen()) return;
  // In static storage, not on the heap: this may be telling that memory ran out.
  static wchar_t wideTitle[64];
  static char text[2048];
  static wchar_t wideText[2048];
  widen(title, wideTitle);
  // The player's words first; the line itself below them, for whoever helps.
  const std::string_view words = StopWords(message);
  const int n =
      std::snprintf(text, sizeof text, "%.*s\n\nWhat failed: %.*s", static_cast<int>(words.size()),
                    words.data(), static_cast<int>(message.size()), message.data());
  widen({text, n > 0 ? std::min(static_cast<std::size_t>(n), sizeof text - 1) : 0}, wideText);
  MessageBoxW(nullptr, wideText, wideTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void OnDisplayLost(DisplayLostHandler) {}

// Nothing on Windows lends standard error to a library: it is written as it is.
int StopLineFd() {
  return 2;
}

}  // namespace engine
