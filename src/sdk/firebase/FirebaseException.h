#pragma once
#include <stdexcept>

namespace Firebase {

// What an SDK call throws when it fails at once.
class FirebaseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Firebase
