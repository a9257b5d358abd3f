/*
 * Routes calls on named Android classes to C++ objects registered under those names. A handle
 * looks its class up once, in its constructor, and shares ownership of what it finds. The
 * substitute must therefore be registered before the handle is made, and replacing or
 * unregistering it later leaves existing handles on the old one. A call checks the method name,
 * records the arguments and runs the stored function.
 */
#include "engine/platform/AndroidJavaClass.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

struct AndroidRegistry {
    // The transparent comparator lets a string_view be looked up without building a std::string
    // first.
    std::map<std::string, std::shared_ptr<AndroidClassSubstitute>, std::less<>> classes;
};

AndroidRegistry& Registry() {
    return Runtime::Current().Service<AndroidRegistry>();
}

}  // namespace

void AndroidClassSubstitute::Define(std::string method, Method body) {
    methods_[std::move(method)] = std::move(body);
}

bool AndroidClassSubstitute::Has(std::string_view method) const {
    return methods_.find(method) != methods_.end();
}

int AndroidClassSubstitute::Invoke(std::string_view method, const std::vector<std::string>& arguments) {
    auto found = methods_.find(method);
    if (found == methods_.end())
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + std::string(method));
    // Recorded before the body runs, so a call that throws still shows in calls(), while one to an
    // unknown method does not.
    calls_.push_back({std::string(method), arguments});
    // Whatever the method throws reaches the caller as the bridge's exception.
    try {
        return found->second(arguments);
    } catch (const AndroidJavaException&) {
        // Must come before the std::exception handler, which would also match and rebuild the
        // exception from its text, losing any derived type.
        throw;
    } catch (const std::exception& e) {
        throw AndroidJavaException(e.what());
    }
}

AndroidJavaClass::AndroidJavaClass(std::string className)
    : className_(std::move(className)), substitute_(FindSubstitute(className_)) {
    // A name registered with a null pointer ends here too, so every constructed handle has a
    // substitute to call.
    if (!substitute_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
}

int AndroidJavaClass::Call(std::string_view method, const std::vector<std::string>& arguments) {
    // Invoke makes the same check, but only the handle knows the class name to put in the message.
    if (!substitute_->Has(method))
        throw AndroidJavaException("java.lang.NoSuchMethodError: no static method \"" + std::string(method) +
                                   "\" in class " + className_);
    return substitute_->Invoke(method, arguments);
}

void AndroidJavaClass::RegisterSubstitute(std::string className,
                                          std::shared_ptr<AndroidClassSubstitute> substitute) {
    Registry().classes[std::move(className)] = std::move(substitute);
}

void AndroidJavaClass::UnregisterSubstitute(std::string_view className) {
    auto& classes = Registry().classes;
    if (auto found = classes.find(className); found != classes.end()) classes.erase(found);
}

std::shared_ptr<AndroidClassSubstitute> AndroidJavaClass::FindSubstitute(std::string_view className) {
    auto& classes = Registry().classes;
    auto found = classes.find(className);
    return found == classes.end() ? nullptr : found->second;
}

}  // namespace Engine
