#pragma once
#include <string>
#include <vector>

#include "engine/platform/JsonUtility.h"

namespace Sdk {

// One of the maker's other apps, as the promotion shows it.
struct PromotedApp {
    std::string name;
    std::string packageId;
    std::string tagline;
    // Opened when the promotion is clicked; only http and https addresses are kept.
    std::string storeUrl;
};
MOLEHOP_JSON_RECORD(PromotedApp, name, packageId, tagline, storeUrl)

// The local catalogue of promoted apps: a JSON file {"apps": [{"name", "packageId", "tagline",
// "storeUrl"}, ...]}.
class PromoCatalogue {
public:
    struct File {
        std::vector<PromotedApp> apps;
    };

    // The packaged one: <packaged data folder>/crosspromo/catalogue.json.
    static std::string DefaultPath();
    // Reads the file; an entry without a name or with a store address that is not http or https is left
    // out with a warning. Throws Engine::JsonException for a file that cannot be read or is not the format.
    static PromoCatalogue Load(const std::string& path);
    static PromoCatalogue Parse(std::string_view text);

    const std::vector<PromotedApp>& apps() const { return apps_; }
    // The next app in turn that is not `runningPackageId`; null when there is none.
    const PromotedApp* Next(const std::string& runningPackageId);
    // An absolute http or https address, with no space or control character in it.
    static bool IsStoreAddress(std::string_view url);

private:
    std::vector<PromotedApp> apps_;
    std::size_t next_ = 0;
};
MOLEHOP_JSON_RECORD(PromoCatalogue::File, apps)

}  // namespace Sdk
