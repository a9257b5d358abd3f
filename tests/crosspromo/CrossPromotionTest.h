/*
 * Gives the cross promotion tests a fixed device, so that the activation text built from it can be
 * compared word for word. The constructor sets platform, language, names, address and advertising
 * identifier, then writes the catalogue and installs the plug-in substitute over it. Tests call
 * MakeHelper for the coordinator with its keys filled in, and read the results from plugin and
 * opened.
 */
#pragma once
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "sdk/crosspromo_plugin/InHouseAdsPlugin.h"
#include "support/EngineTest.h"

namespace Testing {

// A phone as the cross promotion sees it, with the plug-in substitute installed over a small catalogue,
// and a recorder of the store pages opened (none is launched).
class CrossPromotionTest : public EngineTest {
protected:
    static constexpr const char* kActivation =
        "ad-id;com.quorvale.molehop;1.2.0;Molehop;android-secret;True;Pixel 7;Mole's phone;Handheld;"
        "Android OS 14;French;10.0.0.7;;;";

    std::shared_ptr<Sdk::InHouseAdsPlugin> plugin;
    std::vector<std::string> opened;

    CrossPromotionTest() {
        const char* language = std::getenv("LC_ALL");
        // Copied at once, because setting the variable may invalidate the pointer. Unset and empty
        // are both kept as an empty string, for which the destructor unsets the variable.
        savedLanguage_ = language ? language : "";
        ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        Engine::Application::SetVersion("1.2.0");
        Engine::SystemInfo::SetDeviceModel("Pixel 7");
        Engine::SystemInfo::SetDeviceName("Mole's phone");
        Engine::SystemInfo::SetOperatingSystem("Android OS 14");
        Engine::Dns::SetResolver([](std::string_view) {
            return std::vector<std::string>{"10.0.0.7", "10.0.0.8"};
        });
        Engine::AdvertisingIdentifier::Script({"ad-id", true, ""});
        Engine::Application::SetProgramLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
        std::string catalogue = data_.str() + "/catalogue.json";
        std::ofstream(catalogue) << R"({"apps": [{"name": "Tile Drift", "packageId": "com.quorvale.tiledrift",
            "tagline": "Slide the tiles", "storeUrl": "https://play.example/tiledrift"}]})";
        Sdk::InHouseAdsPlugin::Options options;
        options.cataloguePath = catalogue;
        plugin = Sdk::InHouseAdsPlugin::Install(options);
    }
    ~CrossPromotionTest() override {
        if (savedLanguage_.empty())
            ::unsetenv("LC_ALL");
        else
            ::setenv("LC_ALL", savedLanguage_.c_str(), 1);
    }

    Quorvale::CrossPromotion::InHouseCrossPromotionHelper& MakeHelper() {
        auto& helper = Quorvale::CrossPromotion::InHouseCrossPromotionHelper::Instance();
        // The two keys differ so that a test can tell which platform's key was sent.
        helper.androidSecretKey = "android-secret";
        helper.iosSecretKey = "ios-secret";
        return helper;
    }
    // The names of the plug-in's methods called so far, in order.
    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        for (const auto& call : plugin->calls()) methods.push_back(call.method);
        return methods;
    }

private:
    std::string savedLanguage_;
};

}  // namespace Testing
