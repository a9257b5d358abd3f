/*
 * Forwards the dependency check to the current FirebaseSubstitute, which supplies the task.
 */
#include "sdk/firebase/FirebaseApp.h"

#include "sdk/firebase/FirebaseSubstitute.h"

namespace Firebase {

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    return FirebaseSubstitute::Current().StartDependencyCheck();
}

}  // namespace Firebase
