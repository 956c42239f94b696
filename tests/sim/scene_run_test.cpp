// gelva2d-sim running scene files: every body in the CSV in the scene's order, the demo's scene
// file the same bytes as the demo's own world, and bad files, bad drags and bad options refused
// before anything is printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "scene/scene_file.h"
#include "tests/support/run_command.h"

namespace {

const std::string SCENES = GELVA2D_SCENES_DIR;

CommandResult RunSim(const std::string& args) {
  return RunCommand(std::string(GELVA2D_SIM_BINARY) + " " + args);
}

// What the run says on standard error alone, its standard output going to OUTPUT.
CommandResult RunSimSaying(const std::string& args, const std::string& output) {
  return RunCommand("{ " + std::string(GELVA2D_SIM_BINARY) + " " + args + " > " + output + "; }");
}

std::string WriteScene(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(SceneRun, ListsEveryBodyOfTheSceneWithItsOwnRingSize) {
  SceneDescription scene;
  SceneFileError error;
  ASSERT_TRUE(LoadSceneFile(SCENES + "/ring-sizes.toml", scene, error));
  const CommandResult run = RunSim("--frames 20 --every 10 --scene " + SCENES + "/ring-sizes.toml");
  ASSERT_EQ(run.exit_code, 0) << run.output.substr(0, 400);

  // Rows per (frame, body) in order: frames 10 and 20, bodies 0..n-1, points 1..points+1.
  std::istringstream in(run.output);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "frame,body,point,x,y,vx,vy");
  std::string expected;
  for (int frame : {10, 20})
    for (std::size_t b = 0; b < scene.bodies.size(); ++b)
      for (int p = 1; p <= scene.bodies[b].points + 1; ++p)
        expected +=
            std::to_string(frame) + "," + std::to_string(b) + "," + std::to_string(p) + "\n";
  std::string printed;
  while (std::getline(in, line)) {
    std::size_t third = line.find(',', line.find(',', line.find(',') + 1) + 1);
    printed += line.substr(0, third) + "\n";
  }
  EXPECT_EQ(printed, expected);
}

TEST(SceneRun, TheDemoSceneFilePrintsTheDemosOwnWorldByteForByte) {
  const std::string drag = " --drag '20:-4,3;150:-8,6;300:6,5'";
  const CommandResult own = RunSim("--frames 300 --every 7" + drag);
  const CommandResult file =
      RunSim("--frames 300 --every 7 --scene " + SCENES + "/demo.toml" + drag);
  ASSERT_EQ(own.exit_code, 0);
  ASSERT_EQ(file.exit_code, 0);
  EXPECT_EQ(own.output, file.output);
}

// The demo's world with a longer time step: its massless body tears apart at frame 74, and the
// collisions carry the numbers to the others.
std::string DemoSceneAt(const char* name, const char* time_step) {
  std::ifstream in(SCENES + "/demo.toml");
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  const std::string from = "time_step = 0.01111";
  scene.replace(scene.find(from), from.size(), std::string("time_step = ") + time_step);
  return WriteScene(name, scene);
}

TEST(SceneRun, AWorldThatBlowsUpIsSaidOnceOnStandardErrorAndTheRowsGoOn) {
  const std::string path = DemoSceneAt("blowing-up.toml", "0.02");
  const std::string csv = ::testing::TempDir() + "blowing-up.csv";
  const CommandResult run = RunSimSaying("--frames 200 --every 50 --scene " + path, csv);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            "gelva2d-sim: the world blew up at frame 74: the points of body 2 are no longer "
            "finite; likely cause: it has no mass, so no wall holds it, and its pressure of 85 on "
            "32 ring points is more than its springs hold at a time step of 0.02 s (steps up to "
            "0.0115 s hold every such body: time_step in [world])\n");
  // The rows are what the model computed: not finite from then on, all 4 printed frames of them.
  std::ifstream rows(csv);
  std::string line;
  int printed = 0, not_finite = 0;
  while (std::getline(rows, line)) {
    printed += line.rfind("200,", 0) == 0 ? 1 : 0;
    not_finite += line.rfind("200,", 0) == 0 && line.find("nan") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(printed, 99);
  EXPECT_GT(not_finite, 90);

  // The demo's own step, and a scene file with it, say nothing at all.
  const std::string held = DemoSceneAt("holding.toml", "0.0115");
  for (const std::string& args : {std::string(), " --scene " + held}) {
    const CommandResult quiet = RunSimSaying("--frames 3000 --every 3000" + args, "/dev/null");
    EXPECT_EQ(quiet.exit_code, 0);
    EXPECT_EQ(quiet.output, "") << args;
  }
  for (const std::string& file : {path, csv, held}) std::remove(file.c_str());
}

TEST(SceneRun, ABadSceneFileIsReportedWithItsPlaceAndNothingIsPrinted) {
  const std::string path = WriteScene("bad-scene.toml",
                                      "[world]\nmin = [0, 0]\nmax = [1, 1]\ngravity = -1\n"
                                      "[[body]]\ncentre = [0.5, 0.5]\nradius = 0.1\nmass = 1\n"
                                      "pressure = 1\npoints = 200\n");
  const CommandResult run = RunSim("--frames 10 --scene " + path);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.output,
            "gelva2d-sim: " + path + ":10:10: 'points' must be from 3 to 128 ring points\n");
  std::remove(path.c_str());

  const CommandResult missing = RunSim("--frames 10 --scene /nonexistent.toml --png /tmp/x");
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.output, "gelva2d-sim: /nonexistent.toml: No such file or directory\n");
}

TEST(SceneRun, DragNeedsADraggedBody) {
  const std::string path = WriteScene("undragged.toml",
                                      "[world]\nmin = [0, 0]\nmax = [1, 1]\ngravity = -1\n"
                                      "[[body]]\ncentre = [0.5, 0.5]\nradius = 0.1\nmass = 1\n"
                                      "pressure = 1\npoints = 8\n");
  const CommandResult run = RunSim("--frames 10 --scene " + path + " --drag '1:0,0;5:1,1'");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("gelva2d-sim: --drag: the scene has no body to drag"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("frame,body"), std::string::npos);
  // Without --drag it runs.
  EXPECT_EQ(RunSim("--frames 10 --scene " + path).exit_code, 0);
  std::remove(path.c_str());
}

TEST(SceneRun, SceneOptionMistakes) {
  for (const auto& [args, message] :
       {std::pair{"--frames 1 --scene", "--scene needs a value"},
        {"--frames 1 --scene ''", "--scene needs a file name"},
        {"--frames 1 --scene a.toml --scene b.toml", "--scene is given twice"}}) {
    const CommandResult run = RunSim(args);
    EXPECT_EQ(run.exit_code, 2) << args;
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  }
  EXPECT_NE(RunSim("--help").output.find("--scene FILE"), std::string::npos);
}

}  // namespace
