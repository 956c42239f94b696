// State files: a scene saved and loaded steps on to exactly the bytes the saved one steps to, for
// every shipped scene, across a drag and after a blow-up; damaged and crafted files are refused
// with what is wrong, and the scene they were meant for is left as it was.

#include "scene/scene_state_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/scene/scene_values.h"
#include "tests/support/case_name.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Of the description only the number of bodies is compared. The frame counter, the held button and
// the blow-up record are compared one by one, since they lie beside the bodies and a load could
// lose them while the bodies still match.
bool SameState(const Scene& a, const Scene& b) {
  return SameBytes(a, b) && a.frame == b.frame && a.grab.button_held == b.grab.button_held &&
         a.blow_up.frame == b.blow_up.frame && a.blow_up.body == b.blow_up.body &&
         a.description.bodies.size() == b.description.bodies.size();
}

// ---- Continuing from a state -------------------------------------------------------------

struct ContinuedCase {
  // Also the scene's file name without its ".toml", so a case must be named after a shipped file.
  const char* name;
  int cut;     // the frame saved at; the drag is held from frame 40 to 120
  // An absolute frame number, not a count after the cut: with a cut at 80 and 200 frames, both
  // scenes take 120 more steps, and the release at 120 falls after the load.
  int frames;  // frames stepped in all
};

void PrintTo(const ContinuedCase& c, std::ostream* os) {
  *os << c.name;
}

class ContinuedScenes : public ::testing::TestWithParam<ContinuedCase> {
 protected:
  void SetUp() override { InstallSceneMouse(); }
};

TEST_P(ContinuedScenes, ALoadedStateStepsOnToTheSavedScenesBytes) {
  const ContinuedCase& c = GetParam();
  // The scene starts empty and is built on the next line from the run's own description.
  DraggedRun run{Shipped(std::string(c.name) + ".toml"), true, {}};
  BuildScene(run.scene, run.description);
  while (run.scene.frame < c.cut) StepWithDrag(run);

  const Bytes saved = SceneStateBytes(run.scene);
  // This scene is never built here: the load alone has to fill it. The description is the same, so
  // both runs are stepped from equal input.
  DraggedRun loaded{run.description, true, {}};
  ASSERT_EQ(SceneFromStateBytes(saved, loaded.scene), "");
  EXPECT_TRUE(SameState(loaded.scene, run.scene));
  // Saving again must give the same bytes, which catches a stored value that the load drops or
  // alters even where SameState does not look.
  EXPECT_EQ(SceneStateBytes(loaded.scene), saved);

  while (run.scene.frame < c.frames) StepWithDrag(run);
  while (loaded.scene.frame < c.frames) StepWithDrag(loaded);
  // Both loops run until the scene's own frame counter reaches the end, so a wrongly restored
  // counter would change the number of steps as well.
  EXPECT_TRUE(SameState(loaded.scene, run.scene));
}

// Every shipped scene, cut in the middle of its drag; the piles over fewer frames.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ContinuedScenes,
    ::testing::Values(ContinuedCase{"demo", 80, 200}, ContinuedCase{"pile", 80, 200},
                      ContinuedCase{"wide-world", 80, 200}, ContinuedCase{"soft-stack", 80, 200},
                      ContinuedCase{"ring-sizes", 80, 200}, ContinuedCase{"pile-1000", 41, 44},
                      ContinuedCase{"pile-10000", 41, 42}),
    CaseName());

TEST(SceneStates, AGrabOfAnyBodyContinuesAcrossTheCut) {
  InstallSceneMouse();
  SceneDescription description = Shipped("demo.toml");
  description.world.grab = SceneGrab::Any;
  // With no body marked for dragging, the dragged body has to come from the press, which is the
  // state this test carries across the cut.
  for (SceneBody& body : description.bodies) body.drag = false;
  Scene scene;
  BuildScene(scene, description);
  for (int frame = 0; frame < 60; ++frame) StepScene(scene);
  // Pressed on the second body's centre, then pulled to the right.
  const SceneBody& second = description.bodies[1];
  // The press goes to the centre the description gives, although 60 frames have run since. The
  // assertion on the dragged body makes sure it still lands on body 1.
  SetSceneMouse(scene, true, second.x, second.y);
  StepScene(scene);
  ASSERT_EQ(scene.dragged, 1);
  // The mouse is moved but no frame is stepped before saving, so the state is taken with a pull
  // still to be acted on. The loaded scene gets no mouse call of its own.
  SetSceneMouse(scene, true, second.x + 3.0f, second.y);
  Scene loaded;
  ASSERT_EQ(SceneFromStateBytes(SceneStateBytes(scene), loaded), "");
  for (Scene* s : {&scene, &loaded})
    for (int frame = 0; frame < 60; ++frame) StepScene(*s);
  EXPECT_EQ(loaded.dragged, 1);
  EXPECT_TRUE(SameState(loaded, scene));
}

TEST(SceneStates, AWorldThatBlewUpContinuesWithItsInfinitiesAndNaNs) {
  InstallSceneMouse();
  // The demo's world at a time step its green body cannot follow.
  SceneDescription description = Shipped("demo.toml");
  description.world.time_step = 0.02f;
  Scene scene;
  BuildScene(scene, description);
  // A blow-up frame of 0 means none has happened yet. The loop then goes 50 frames past it, so
  // that the damage has time to spread before the state is saved.
  while (scene.blow_up.frame == 0 || scene.frame < scene.blow_up.frame + 50) {
    // Bounds the loop: a world that stayed finite would otherwise be stepped for ever.
    ASSERT_LT(scene.frame, 5000) << "the world did not blow up";
    StepScene(scene);
  }
  // Makes sure the saved state really holds values that are not finite; otherwise the test would
  // pass without trying them.
  ASSERT_TRUE(std::isnan(scene.bodies()[1].BODY.POINTS[1].POS.X) ||
              std::isinf(scene.bodies()[1].BODY.POINTS[1].VEL.X) ||
              !BodyIsFinite(scene.bodies()[1].BODY));
  Scene loaded;
  ASSERT_EQ(SceneFromStateBytes(SceneStateBytes(scene), loaded), "");
  // A NaN is unequal even to itself, so comparing the floats with == would fail here for identical
  // scenes.
  EXPECT_TRUE(SameState(loaded, scene));
  for (Scene* s : {&scene, &loaded})
    for (int frame = 0; frame < 20; ++frame) StepScene(*s);
  EXPECT_TRUE(SameState(loaded, scene));
}

// ---- Files -------------------------------------------------------------------------------

class StateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSceneMouse();
    // The process id keeps test programs running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("gelva2d-state-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  // The tests of one process use the same path in turn, so the folder has to go after each: the
  // count of files in it relies on starting empty.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(StateFiles, SavedToAFileAndLoadedBack) {
  Scene scene;
  BuildScene(scene, Shipped("pile.toml"));
  for (int frame = 0; frame < 30; ++frame) StepScene(scene);
  const std::string path = (folder_ / "pile.state").string();
  ASSERT_EQ(SaveSceneState(scene, path), "");
  // The file is as long as the state in memory: saving adds nothing around it.
  EXPECT_EQ(std::filesystem::file_size(path), SceneStateBytes(scene).size());
  Scene loaded;
  std::string error;
  ASSERT_TRUE(LoadSceneState(path, loaded, error)) << error;
  EXPECT_TRUE(SameState(loaded, scene));
  // Only the saved file is left in the folder: no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(StateFiles, FilesThatCannotBeReadOrWrittenAreNamed) {
  Scene scene;
  BuildScene(scene, Shipped("demo.toml"));
  // The folder "none" is never created, so both saving and loading fail on this path.
  const std::string missing = (folder_ / "none" / "x.state").string();
  EXPECT_EQ(SaveSceneState(scene, missing).rfind(missing + ": ", 0), 0u);
  std::string error;
  EXPECT_FALSE(LoadSceneState(missing, scene, error));
  EXPECT_EQ(error.rfind(missing + ": cannot be opened: ", 0), 0u) << error;
  // A folder given as the file may get past opening and fail only at reading, so just the path at
  // the start of the message is checked.
  EXPECT_FALSE(LoadSceneState(folder_.string(), scene, error));
  EXPECT_EQ(error.rfind(folder_.string() + ": ", 0), 0u) << error;
  // The scene passed to both failed loads still has the demo's three bodies.
  EXPECT_EQ(scene.description.bodies.size(), 3u);
}

// ---- Damaged and crafted files -----------------------------------------------------------

// Places in the file of the demo's world (three bodies of 32 points), as docs/state-files.md
// lays the file out.
constexpr std::size_t VERSION_AT = 8, LENGTH_AT = 12;
constexpr std::size_t TIME_STEP_AT = 40, BODY_COUNT_AT = 49;
constexpr std::size_t BODY_DESCRIPTIONS_AT = 53, BODY_DESCRIPTION = 37;
// 53 + 3 * 37 = 164. The body count is part of this sum, so the offsets from here on hold only for
// a world of three bodies.
constexpr std::size_t COUNTERS_AT = BODY_DESCRIPTIONS_AT + 3 * BODY_DESCRIPTION;
constexpr std::size_t FRAME_AT = COUNTERS_AT, DRAGGED_AT = COUNTERS_AT + 8;
constexpr std::size_t BLOW_UP_FRAME_AT = COUNTERS_AT + 17, BLOW_UP_BODY_AT = COUNTERS_AT + 25;
constexpr std::size_t WORLD_STATE_AT = COUNTERS_AT + 33, MOUSE_AT = WORLD_STATE_AT + 55;
// 164 + 33 + 67 = 264. Each body then takes 2437 bytes, and with the 4 of the checksum the file
// has 264 + 3 * 2437 + 4 = 7579.
constexpr std::size_t BODIES_AT = WORLD_STATE_AT + 67;
// These and the following places are those of body 0.
constexpr std::size_t NUMPOINTS_AT = BODIES_AT, CLOSEPOINT_AT = BODIES_AT + 20;
constexpr std::size_t MOUSE_SPRING_AT = BODIES_AT + 24;
// There are 34 point records of 36 bytes, one more than the 33 points the body counts, so the
// springs begin at 289 + 1224 = 1513.
constexpr std::size_t POINTS_AT = BODIES_AT + 25, SPRINGS_AT = POINTS_AT + 34 * 36;
constexpr std::size_t SPRING = 24;

// CRC-32 as zlib computes it (reflected, polynomial 0xEDB88320), bit by bit.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // The subtraction turns the lowest bit into a mask: 1 gives all ones and applies the
    // polynomial, 0 gives zero and leaves only the shift.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  // Lowest byte first, whatever the machine's own order: 50001 is 0xC351 and is written as 51 C3
  // 00 00. The four bytes must already exist in the vector.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutFloat(Bytes& b, std::size_t at, float v) {
  std::uint32_t bits;
  // Copies the bit pattern, so NaN and infinity reach the file unchanged.
  std::memcpy(&bits, &v, sizeof bits);
  Put32(b, at, bits);
}
// The checksum made right again: the file is crafted, not damaged.
void Seal(Bytes& b) {
  // The sum covers everything but the last four bytes, so this has to come after every other
  // change, including one of the length.
  Put32(b, b.size() - 4, Crc32(b.data(), b.size() - 4));
}

struct RefusedCase {
  const char* name;
  // Gets a freshly saved state of the demo's world at frame 30, and may change its size.
  std::function<void(Bytes&)> change;
  const char* message;  // what the refusal says (its start, or the whole of it)
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The cases also fix the order of the checks: a wrong version or a cut-off end leaves the checksum
// wrong too, yet is reported as itself.
const RefusedCase REFUSED[] = {
    // Damaged.
    {"Empty", [](Bytes& b) { b.clear(); },
     "not a state file (it does not begin with a state file's signature)"},
    {"OtherSignature", [](Bytes& b) { b[3] = 'X'; }, "not a state file"},
    {"PartOfAHeader", [](Bytes& b) { b.resize(15); },
     "truncated: 15 bytes, less than a state file's header"},
    {"Truncated", [](Bytes& b) { b.resize(b.size() - 100); }, "truncated: 7479 of its 7579 bytes"},
    {"BytesAfterTheEnd", [](Bytes& b) { b.push_back(0); },
     "1 byte after the end its header gives (7579 bytes)"},
    {"AnotherVersion", [](Bytes& b) { Put32(b, VERSION_AT, 2); },
     "a state file of version 2; this program reads version 1"},
    {"AFlippedBit", [](Bytes& b) { b[POINTS_AT + 100] ^= 0x10; },
     "damaged: its checksum does not match its contents"},
    {"AFlippedChecksum", [](Bytes& b) { b.back() ^= 1; }, "damaged: its checksum"},
    // Crafted: each sealed with a right checksum.
    {"LengthTooShortForAnything",
     [](Bytes& b) {
       // 24 bytes are the 20 of the header and the 4 of the checksum, with nothing between. The
       // length field must agree, or the file would be refused for its size instead.
       b.resize(24);
       Put64(b, LENGTH_AT, 24);
       Seal(b);
     },
     "its header gives a length of 24 bytes, too short for a state file"},
    {"MoreBodiesThanTheLimit",
     [](Bytes& b) {
       // One above the limit. The file could not hold so many either, but the limit is what must
       // be reported.
       Put32(b, BODY_COUNT_AT, 50001);
       Seal(b);
     },
     "50001 bodies, more than 50000"},
    {"MoreBodiesThanTheFileHolds",
     [](Bytes& b) {
       // Within the limit, but 1000 descriptions of 37 bytes alone need 37000 bytes.
       Put32(b, BODY_COUNT_AT, 1000);
       Seal(b);
     },
     "1000 bodies, more than the file holds"},
    {"RingPointsBeyondTheLimit",
     [](Bytes& b) {
       Put32(b, BODY_DESCRIPTIONS_AT + BODY_DESCRIPTION + 20, 200);
       Seal(b);
     },
     "scene: body 1: "},
    {"NaNTimeStep",
     [](Bytes& b) {
       PutFloat(b, TIME_STEP_AT, NaN);
       Seal(b);
     },
     "scene: time_step "},
    {"ADragFlagOfTwo",
     [](Bytes& b) {
       b[BODY_DESCRIPTIONS_AT + 36] = 2;
       Seal(b);
     },
     "a body's drag is neither 0 nor 1"},
    {"ALengthThatIsNotTheBodies",
     [](Bytes& b) {
       // Takes out the 12 bytes just before the checksum, 7579 - 12 = 7567, and corrects the
       // length so that only the bodies' sizes disagree.
       b.erase(b.end() - 16, b.end() - 4);  // the last push point
       Put64(b, LENGTH_AT, b.size());
       Seal(b);
     },
     "3 bodies of these ring sizes take 7579 bytes, not the file's 7567"},
    {"ANegativeFrame",
     [](Bytes& b) {
       Put64(b, FRAME_AT, static_cast<std::uint64_t>(-1));
       Seal(b);
     },
     "frame -1 is negative"},
    {"ADraggedBodyNotTheScenes",
     [](Bytes& b) {
       Put64(b, DRAGGED_AT, 2);
       Seal(b);
     },
     "dragged body 2 is not the one the scene drags (0)"},
    {"ABlowUpAfterTheFrame",
     [](Bytes& b) {
       // The state was saved at frame 30, so 31 has not happened yet; body 0 does exist, which
       // leaves the frame as the only fault.
       Put64(b, BLOW_UP_FRAME_AT, 31);
       Put64(b, BLOW_UP_BODY_AT, 0);
       Seal(b);
     },
     "blow-up at frame 31 of body 0 is not a frame and body of this scene"},
    {"AnInfiniteMouse",
     [](Bytes& b) {
       PutFloat(b, MOUSE_AT, std::numeric_limits<float>::infinity());
       Seal(b);
     },
     "world: the mouse position must be finite"},
    {"MorePointsThanTheRingHas",
     [](Bytes& b) {
       Put32(b, NUMPOINTS_AT, 129);
       Seal(b);
     },
     "body 0: 129 points where a ring of 32 has 33"},
    {"TheMouseSpringOnNoPoint",
     [](Bytes& b) {
       Put32(b, CLOSEPOINT_AT, 0);
       Seal(b);
     },
     "body 0: the mouse spring's point 0 is not one of its ring points 1 to 32"},
    {"TheMouseSpringOnTheExtraPoint",
     [](Bytes& b) {
       Put32(b, CLOSEPOINT_AT, 33);
       Seal(b);
     },
     "body 0: the mouse spring's point 33 is not one of its ring points 1 to 32"},
    {"AMouseSpringSwitchOfTwo",
     [](Bytes& b) {
       b[MOUSE_SPRING_AT] = 2;
       Seal(b);
     },
     "body 0: a body's mouse-spring switch is neither 0 nor 1"},
    {"ASpringEndOutsideTheBody",
     [](Bytes& b) {
       // The second end of the 33rd spring: 32 springs are skipped, then the 4 bytes of its first
       // end.
       Put32(b, SPRINGS_AT + 32 * SPRING + 4, 131);
       Seal(b);
     },
     "body 0, spring 33: joins points 33 and 131, not the ring's 33 and 34"},
    {"ANegativeSpringEnd",
     [](Bytes& b) {
       Put32(b, SPRINGS_AT, static_cast<std::uint32_t>(-5));
       Seal(b);
     },
     "body 0, spring 1: joins points -5 and 2, not the ring's 1 and 2"},
    {"ANaNRestLength",
     [](Bytes& b) {
       PutFloat(b, SPRINGS_AT + SPRING + 8, NaN);
       Seal(b);
     },
     "body 0, spring 2: its rest length must be finite and not negative"},
};

class RefusedStates : public ::testing::TestWithParam<RefusedCase> {
 protected:
  void SetUp() override { InstallSceneMouse(); }
};

TEST_P(RefusedStates, AreRefusedWithWhatIsWrongAndChangeNothing) {
  Scene saved;
  BuildScene(saved, Shipped("demo.toml"));
  for (int frame = 0; frame < 30; ++frame) StepScene(saved);
  Bytes bytes = SceneStateBytes(saved);
  // Guards the offsets above: if the layout changes size, this fails before a case changes the
  // wrong bytes.
  ASSERT_EQ(bytes.size(), 7579u);
  GetParam().change(bytes);

  Scene target;
  // A scene other than the saved one, so that even a partly applied load would show as a
  // difference.
  BuildScene(target, Shipped("pile.toml"));
  const Scene before = target;
  const std::string message = SceneFromStateBytes(bytes, target);
  // Searching backwards from position 0 can match only at the start, so the expected text may be
  // just the beginning of the message.
  EXPECT_EQ(message.rfind(GetParam().message, 0), 0u) << message;
  EXPECT_TRUE(SameState(target, before));
}

INSTANTIATE_TEST_SUITE_P(DamagedAndCrafted, RefusedStates, ::testing::ValuesIn(REFUSED),
                         CaseName());

TEST(SceneStates, TheChecksumIsZlibsCrc32OfEverythingBeforeIt) {
  Scene scene;
  BuildScene(scene, Shipped("demo.toml"));
  Bytes bytes = SceneStateBytes(scene);
  const Bytes written = bytes;
  // Overwrites the checksum with the one computed here; unchanged bytes mean that the writer's
  // sum, its place and its byte order all agree.
  Seal(bytes);
  EXPECT_EQ(bytes, written);
}

}  // namespace
