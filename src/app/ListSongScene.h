#pragma once
#include <string>

// Builds the song list, "ListSong" (build index 1): the list canvas with its top bar, the scrolling rows
// of the catalogue and the loading panel.
void BuildListSongScene();

// The privacy-policy page: "privacy_policy_url" of config/links.json beside the packaged data folder
// ($MOLEHOP_LINKS names another file); empty, with an error in the log, when it cannot be read.
std::string PrivacyPolicyUrl();
