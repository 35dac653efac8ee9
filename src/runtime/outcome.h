#pragma once

#include <optional>
#include <string>
#include <utility>

/// The one shape of a step that can fail for a reason the user is told: its value, or the
/// reason in words. Used wherever a failure is reported rather than ended on (printing).
namespace purlin {

/// Why a step failed, in words for the user.
struct Failure {
  std::string reason;
};

/// The value of a step that has none to give.
struct Done {};

template <typename T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}                 // NOLINT: a success converts
  Outcome(Failure failure) : reason_(std::move(failure.reason)) {}  // NOLINT: so does a failure

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  /// Why it failed; only for an outcome that did.
  const std::string& reason() const { return reason_; }

 private:
  std::optional<T> value_;
  std::string reason_;
};

}  // namespace purlin
