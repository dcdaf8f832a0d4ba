// Why the window could not be opened: MAINFORM::open throws it, and MAIN shows
// the box that says so.
#pragma once

#include <exception>

namespace torvelo {

class WindowNotOpened : public std::exception {
  public:
    enum class Reason { CannotOpen, NotEnoughMemory, SystemTrouble };

    explicit WindowNotOpened(Reason reason) noexcept : reason_(reason) {}
    Reason reason() const noexcept { return reason_; }
    const char* what() const noexcept override { return "the window cannot be opened"; }

  private:
    Reason reason_;
};

} // namespace torvelo
