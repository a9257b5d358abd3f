#pragma once
#include <string>
#include <string_view>

namespace Firebase {

class FirebaseSubstitute;

// A remote-configuration script: how Firebase answers the dependency check and the fetch of start-up,
// one line each, in the ad script's form ("#" starts a comment):
//
//   dependencies available | unavailable [disabled|invalid|missing|permission|updaterequired|updating|other]
//                | pending                     (the check never answers)
//   fetch values | cancelled | faulted | throttled [SECONDS] | failed | pending | silent
//                                             (values: read the source; silent: never answers)
//   source FILE-OR-URL                        (what the fetch reads, as $MOLEHOP_REMOTE_CONFIG)
//
// A later line of the same kind replaces an earlier one.
namespace RemoteConfigScript {

// Throws Sdk::ScriptLineError naming the line.
void Apply(std::string_view text, FirebaseSubstitute& firebase);
void Load(const std::string& path, FirebaseSubstitute& firebase);

}  // namespace RemoteConfigScript

}  // namespace Firebase
