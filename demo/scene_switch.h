#pragma once
// Going through the scene files of a folder without restarting the demo: [ opens the previous
// file of the running scene's folder and ] the next one, in name order, going round at either
// end. Without a scene file the demo's own world stands for demo.toml in the installed scenes.
// A file that does not load is passed over, with its error on standard error.

#include <string>
#include <vector>

// The folder of the installed scenes, where [ and ] start without a scene file: set by the
// program (the demo's main finds it); empty for none.
extern std::string SCENESFOLDER;

// The scene files (*.toml) of FOLDER, their paths in name order; none when it cannot be read.
std::vector<std::string> SceneFilesIn(const std::string& folder);

// Runs the scene file STEPS places after (1) or before (-1) the running one in its folder, the
// first one from there that loads, and starts it anew (OpenSceneFile).
// False, with the running scene as it was, when no other file of the folder loads.
bool SwitchScene(int steps);

// The installed scenes for the running program: in a build tree the source tree's scenes, else
// share/gelva2d/scenes beside the program's bin/ folder, else the configured data folder; empty
// when none holds demo.toml.
std::string FindInstalledScenes();
