// A fatal error's message in a message box as well, on Windows: a program that the player
// starts from its icon has no console, and its standard error goes nowhere.
#include <windows.h>

#include "engine/loop/run_game.h"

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
  static wchar_t wideMessage[2048];
  widen(title, wideTitle);
  widen(message, wideMessage);
  MessageBoxW(nullptr, wideMessage, wideTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Nothing on Windows lends standard error to a library: it is written as it is.
int StopLineFd() {
  return 2;
}

}  // namespace engine
