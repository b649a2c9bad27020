// The operator's folders below KVHOME.
#pragma once

// Path pieces appended to the KVHOME folder, each folder starting with its own slash.
constexpr const char* kOperatorDir = "/programs/montavo3";
// Only this folder ends in a slash, so a file name follows it directly.
constexpr const char* kPrefsDir = "/programs/montavo3/prefs/";
constexpr const char* kArchivesDir = "/programs/montavo3/archives";
constexpr const char* kCompArchivesDir = "/programs/montavo3/archives/comp";
constexpr const char* kMoveArchivesDir = "/programs/montavo3/archives/move";
constexpr const char* kSettingsExtension = ".mo3";
