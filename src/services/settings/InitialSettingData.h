#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/JsonUtility.h"

// The build settings (BuildGame/BuildSetting.json), read by field name. Fields the text does not hold
// keep the defaults below. The account keys (IronSource, AppsFlyer, the cross promotion's secret keys)
// are configuration: they come only from the file and are never logged.
struct InitialSettingData {
    std::string android_product_name;
    std::string android_company_name;
    std::string android_bundle_id;
    std::string android_build_version;
    std::string android_scripting_define_symbol = "QUORVALE_ADS;QUORVALE_ANALYTICS";
    std::string android_path_export_folder;
    std::string android_path_android_sdk;
    std::string android_project_android_name = "BuildGame";
    std::string android_script_pc = "build_win.bat";
    std::string android_script_mac = "build_mac.bash";
    bool is_banner_active = true;
    bool is_intertitial_reward_active = true;
    std::string android_name_apk;
    std::string ios_product_name;
    std::string ios_company_name;
    std::string ios_bundle_id;
    std::string ios_build_version = "1.0.0";
    std::string ios_scripting_define_symbol = "QUORVALE_ADS;QUORVALE_ANALYTICS";
    std::string ios_team_developer_id;
    std::string ironsrc_android_key;
    std::string ironsrc_ios_key;
    std::string appsflyer_dev_key;
    std::string appsflyer_ios_itune_app_id;
    std::string cpro_android_secret_key;  // the cross promotion's secret key on every platform but iOS
    std::string cpro_ios_secret_key;
    bool enable_appsflyer = true;
    bool enable_log_analytics = true;
    bool enable_gm_tool = false;

    // The record a settings text describes; empty for a text with no record (empty, blank or null).
    // Text that is not JSON, not an object, or has a field of the wrong type throws
    // Engine::JsonException, whose message names the field but never quotes a value.
    static std::shared_ptr<InitialSettingData> Parse(std::string_view text);
};

MOLEHOP_JSON_RECORD(InitialSettingData, android_product_name, android_company_name, android_bundle_id,
                    android_build_version, android_scripting_define_symbol, android_path_export_folder,
                    android_path_android_sdk, android_project_android_name, android_script_pc,
                    android_script_mac, is_banner_active, is_intertitial_reward_active, android_name_apk,
                    ios_product_name, ios_company_name, ios_bundle_id, ios_build_version,
                    ios_scripting_define_symbol, ios_team_developer_id, ironsrc_android_key, ironsrc_ios_key,
                    appsflyer_dev_key, appsflyer_ios_itune_app_id, cpro_android_secret_key,
                    cpro_ios_secret_key, enable_appsflyer, enable_log_analytics, enable_gm_tool)
