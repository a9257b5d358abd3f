#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// A failed bridge call: the class or the static method does not exist, or the method threw.
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stands in for an Android library class: named static methods that take string arguments and
// return an int (methods without a result return 0, which the caller ignores). Records every call.
// A substitute with state of its own derives from it.
class AndroidClassSubstitute {
public:
    virtual ~AndroidClassSubstitute() = default;

    using Method = std::function<int(const std::vector<std::string>& arguments)>;
    struct Call {
        std::string method;
        std::vector<std::string> arguments;
    };

    void Define(std::string method, Method body);
    bool Has(std::string_view method) const;
    int Invoke(std::string_view method, const std::vector<std::string>& arguments);
    const std::vector<Call>& calls() const { return calls_; }

private:
    std::map<std::string, Method, std::less<>> methods_;
    std::vector<Call> calls_;
};

// A handle of an Android class, found by its fully qualified name ("com.example.Plugin") among the
// substitutes registered with the current runtime. Construction fails for an unknown class, a call
// for an unknown method, as the real bridge's do.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);

    const std::string& className() const { return className_; }

    template <class... Args>
    void CallStatic(std::string_view method, const Args&... arguments) {
        Call(method, {std::string(arguments)...});
    }
    template <class Result, class... Args>
    Result CallStatic(std::string_view method, const Args&... arguments) {
        static_assert(std::is_same_v<Result, int>, "bridge methods return an int or nothing");
        return Call(method, {std::string(arguments)...});
    }

    // The registry of the current runtime.
    static void RegisterSubstitute(std::string className, std::shared_ptr<AndroidClassSubstitute> substitute);
    static void UnregisterSubstitute(std::string_view className);
    static std::shared_ptr<AndroidClassSubstitute> FindSubstitute(std::string_view className);

private:
    int Call(std::string_view method, const std::vector<std::string>& arguments);

    std::string className_;
    std::shared_ptr<AndroidClassSubstitute> substitute_;
};

}  // namespace Engine
