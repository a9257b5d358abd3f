#pragma once
#include <sys/types.h>
#include <string>

namespace Testing {

// A virtual X display of its own for the desktop tests: Xvfb started on a free display number and
// DISPLAY pointed at it; stopped with the object. Mesa draws into it in software.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool running() const { return pid_ > 0; }
    // Why it is not running (Xvfb missing, or it did not come up).
    const std::string& error() const { return error_; }

    // The one display of the test program, started on first use.
    static XvfbDisplay& Shared();

private:
    pid_t pid_ = -1;
    std::string error_;
};

}  // namespace Testing
