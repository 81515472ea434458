// Errors that read like a path to their cause: "decode assets/scooter.png: " and then the
// decoder's own reason. Operations that can fail return a Result; nothing throws.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <utility>

namespace engine {

struct Error {
  std::string message;
  std::shared_ptr<const Error> cause;  // the error this one wraps, if any
};

template <class T>
using Result = std::expected<T, Error>;
using Status = std::expected<void, Error>;

// An error with no cause behind it.
inline std::unexpected<Error> Fail(std::string message) {
  return std::unexpected(Error{std::move(message), nullptr});
}

// An error whose message is `context` followed by the cause's message, keeping the cause.
inline std::unexpected<Error> Wrap(std::string context, Error cause) {
  std::string message = std::move(context) + cause.message;
  return std::unexpected(
      Error{std::move(message), std::make_shared<const Error>(std::move(cause))});
}

}  // namespace engine
