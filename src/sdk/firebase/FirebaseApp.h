#pragma once
#include "sdk/firebase/DependencyStatus.h"
#include "sdk/firebase/Task.h"

namespace Firebase {

class FirebaseApp {
public:
    // Checks (and on a phone would fix) what the SDK needs; the answer comes on a worker thread.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
};

}  // namespace Firebase
