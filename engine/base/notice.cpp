/*
 * One global pointer, null at start, carries notices synchronously; installing nullptr silences
 * them again.
 */
#include "engine/base/notice.h"

namespace engine {

namespace {

NoticeHandler installed = nullptr;

}  // namespace

void OnNotice(NoticeHandler handler) {
  installed = handler;
}

void Notice(std::string_view message) {
  if (installed != nullptr) installed(message);
}

}  // namespace engine
