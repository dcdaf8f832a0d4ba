// A fatal error of the text and number rules: a value they cannot hold (6) or
// an argument they do not take (5). MAIN shows its box; the status is 1.
#pragma once

#include <exception>

namespace torvelo {

class FatalError : public std::exception {
  public:
    static constexpr int IllegalArgument = 5;
    static constexpr int Overflow = 6;

    explicit FatalError(int code) noexcept : code_(code) {}
    int code() const noexcept { return code_; }
    const char* what() const noexcept override {
        return code_ == Overflow          ? "overflow"
               : code_ == IllegalArgument ? "illegal argument"
                                          : "error";
    }

  private:
    int code_;
};

} // namespace torvelo
