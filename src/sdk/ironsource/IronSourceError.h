#pragma once
#include <string>
#include <utility>

// The error the network reports with a failed load or show: a code and a text.
class IronSourceError {
public:
    IronSourceError() = default;
    IronSourceError(int code, std::string description) : code_(code), description_(std::move(description)) {}

    int getCode() const { return code_; }
    const std::string& getDescription() const { return description_; }

private:
    int code_ = 0;
    std::string description_;
};
