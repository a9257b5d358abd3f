#pragma once
#include <string_view>

namespace Engine {

// A component that answers the events of the clips its object's animator plays. Returns whether it
// knows the function `name`; the animator warns about an event no component of its object knows.
class IAnimationEventReceiver {
public:
    virtual bool OnAnimationEvent(std::string_view name) = 0;

protected:
    ~IAnimationEventReceiver() = default;
};

}  // namespace Engine
