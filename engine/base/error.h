// Errors that read like a path to their cause: "decode assets/scooter.png: " and then the
// decoder's own reason. Operations that can fail return a Result; nothing throws.
//
// The rest of the program names results only through this header: the desktop build uses the
// standard library's expected, the browser build (whose library lacks it) tl::expected.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <tl/expected.hpp>
#else
#include <expected>
#endif

namespace engine {

struct Error {
  std::string message;
  std::shared_ptr<const Error> cause;  // the error this one wraps, if any
};

#ifdef __EMSCRIPTEN__
template <class T, class E = Error>
using Result = tl::expected<T, E>;
template <class E = Error>
using Failure = tl::unexpected<E>;
#else
template <class T, class E = Error>
using Result = std::expected<T, E>;
template <class E = Error>
using Failure = std::unexpected<E>;
#endif

using Status = Result<void>;

// Passes an error on as the failed outcome of a Result: `return Unexpected(r.error());`.
template <class E>
Failure<std::decay_t<E>> Unexpected(E&& error) {
  return Failure<std::decay_t<E>>(std::forward<E>(error));
}

// An error with no cause behind it.
inline Failure<> Fail(std::string message) {
  return Failure<>(Error{std::move(message), nullptr});
}

// An error whose message is `context` followed by the cause's message, keeping the cause.
inline Failure<> Wrap(std::string context, Error cause) {
  std::string message = std::move(context) + cause.message;
  return Failure<>(Error{std::move(message), std::make_shared<const Error>(std::move(cause))});
}

}  // namespace engine
