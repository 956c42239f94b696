// Reading scene files: what a sound file gives (the demo's own world, the defaults, the grids in
// their order), and every kind of mistake refused with its place in the file and its own words.

#include "scene/scene_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/case_name.h"

namespace {

// Compares the bit patterns instead of using ==, which is stricter in one way and looser in
// another: 0.0 and -0.0 count as different, while a NaN matches a NaN of the same bits. A value
// that was rounded differently in its last bit also fails.
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Compares the float fields by their bits through SameBits and the whole-number and flag fields by
// plain equality. The failure messages carry both values, or the body's index, because a bare
// "false" from SameBits would not show which field differs.
void ExpectSameScene(const SceneDescription& a, const SceneDescription& b) {
  const SceneWorld &wa = a.world, &wb = b.world;
  // Only the first entry has to spell out std::pair. It fixes the element type of the list, and
  // the braced entries after it are converted to that type.
  for (auto [x, y] : {std::pair{wa.min_x, wb.min_x},
                      {wa.min_y, wb.min_y},
                      {wa.max_x, wb.max_x},
                      {wa.max_y, wb.max_y},
                      {wa.gravity, wb.gravity},
                      {wa.time_step, wb.time_step}})
    EXPECT_TRUE(SameBits(x, y)) << x << " " << y;
  EXPECT_EQ(wa.collision_mode, wb.collision_mode);
  // ASSERT_EQ leaves this helper when the counts differ, so the loop below cannot index past the
  // end of b.bodies. It ends only the helper: the calling test runs on after it, already marked as
  // failed.
  ASSERT_EQ(a.bodies.size(), b.bodies.size());
  for (std::size_t i = 0; i < a.bodies.size(); ++i) {
    const SceneBody &ba = a.bodies[i], &bb = b.bodies[i];
    for (auto [x, y] : {std::pair{ba.x, bb.x},
                        {ba.y, bb.y},
                        {ba.radius, bb.radius},
                        {ba.mass, bb.mass},
                        {ba.pressure, bb.pressure},
                        {ba.colour.r, bb.colour.r},
                        {ba.colour.g, bb.colour.g},
                        {ba.colour.b, bb.colour.b}})
      EXPECT_TRUE(SameBits(x, y)) << "body " << i << ": " << x << " " << y;
    EXPECT_EQ(ba.points, bb.points) << i;
    EXPECT_EQ(ba.drag, bb.drag) << i;
  }
}

// Parses a text that is expected to be sound and returns its scene. The check is EXPECT_TRUE
// because the ASSERT_ macros return without a value and so cannot stand in a function that returns
// one. After a failed parse the test therefore goes on with whatever the scene holds, which is why
// tests that index bodies do well to assert their number first.
SceneDescription Parse(const std::string& text) {
  SceneDescription scene;
  SceneFileError error;
  EXPECT_TRUE(ParseSceneText(text, "test.toml", scene, error)) << FormatSceneFileError(error);
  return scene;
}

// Four whole lines that end while the [world] table is still open. A key line appended straight
// after them, such as collision or grab, belongs to the world; a [[body]] or [[grid]] header
// closes it. The refused files count their expected line numbers from these four lines, so adding
// or removing one here shifts nearly all of them.
const char* const WORLD = "[world]\nmin = [-10.0, -12.0]\nmax = [10.0, 8.0]\ngravity = -9.81\n";

// The scene directory is a string literal from the build, joined to the file name by the compiler.
// Since the comparison is by bits, each decimal number in the file must round to the very float
// the code's description holds. The load is asserted, so a scene that was never filled is not
// compared.
TEST(SceneFile, TheShippedDemoSceneIsTheDemosWorldToTheBit) {
  SceneDescription scene;
  SceneFileError error;
  ASSERT_TRUE(LoadSceneFile(GELVA2D_SCENES_DIR "/demo.toml", scene, error))
      << FormatSceneFileError(error);
  ExpectSameScene(scene, DemoSceneDescription());
}

// Runs each listed scene through both gates: the file reader, then the check meant for
// descriptions made in code, which answers a sound scene with an empty string. The list is written
// by hand, so a new scene file is covered only once its name is added here. EXPECT lets the later
// scenes run after one has failed.
TEST(SceneFile, EveryShippedSceneLoadsAndPassesTheChecksForCode) {
  for (const char* name : {"demo", "pile", "soft-stack", "ring-sizes", "wide-world"}) {
    SceneDescription scene;
    SceneFileError error;
    EXPECT_TRUE(LoadSceneFile(std::string(GELVA2D_SCENES_DIR) + "/" + name + ".toml", scene, error))
        << FormatSceneFileError(error);
    EXPECT_EQ(CheckSceneDescription(scene), "") << name;
  }
}

// The text opens with the UTF-8 byte order mark and has letters of two and three bytes in its
// comments. Two of those comments also hold a quote that is never closed, a double one after
// collision and a single one after [[body]]. A scan that took either for the start of a string
// would misjudge which of the following characters stand in a comment.
TEST(SceneFile, AnyCharacterInCommentsAndAByteOrderMark) {
  const SceneDescription scene = Parse(
      "\xEF\xBB\xBF# Le monde \xC3\xA9tendu \xE2\x80\x94 \xD0\x9C\xD0\xB8\xD1\x80\n" +
      std::string(WORLD) + "collision = 'quad' # \xC3\xA0 \"\xE5\xA0\xB4\n" +
      "[[body]] # '\xC3\xA9\ncentre = [0, 0]\nradius = 1\nmass = 1\npressure = 10\npoints = 8\n"
      "colour = '#FF0000' # \xC3\xA9\n");
  // The mode is written as a TOML literal string in single quotes, and a comment follows on the
  // same line. Getting 0 shows that the value was read and the comment was left out of it.
  EXPECT_EQ(scene.world.collision_mode, 0);
  ASSERT_EQ(scene.bodies.size(), 1u);
  EXPECT_EQ(scene.bodies[0].colour.r, 1.0f);
}

// The two bodies leave out the same keys, drag and colour, yet must not come out the same: the
// default colour depends on the body's index, so a single body could not tell a palette lookup
// from a fixed colour.
TEST(SceneFile, LeftOutKeysTakeTheirDefaults) {
  const SceneDescription scene =
      Parse(std::string(WORLD) +
            "[[body]]\ncentre = [0, 0]\nradius = 1\nmass = 1\npressure = 10\npoints = 8\n"
            "[[body]]\ncentre = [1, 1]\nradius = 1\nmass = 1\npressure = 10\npoints = 8\n");
  EXPECT_EQ(scene.world.time_step, 0.01111f);
  // Mode 2 is "horizontal" by name, so leaving the key out means the same as writing collision =
  // "horizontal".
  EXPECT_EQ(scene.world.collision_mode, 2);
  EXPECT_EQ(scene.world.grab, SceneGrab::Dragged);
  ASSERT_EQ(scene.bodies.size(), 2u);
  // Whole numbers are numbers too.
  EXPECT_EQ(scene.bodies[0].radius, 1.0f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(scene.bodies[i].drag);
    EXPECT_TRUE(SameBits(scene.bodies[i].colour.r, DefaultBodyColour(i).r));
    EXPECT_TRUE(SameBits(scene.bodies[i].colour.g, DefaultBodyColour(i).g));
  }
}

// The two bodies also stand on the same spot, and their circles of radius 1 touch all four walls
// of a world reaching from -1 to 1. Neither overlapping nor touching a wall makes a file unsound.
TEST(SceneFile, ColoursAsHexOrChannelsAndTheCollisionModesByName) {
  const SceneDescription scene = Parse(
      "[world]\nmin = [-1, -1]\nmax = [1, 1]\ngravity = 0\ncollision = \"vertical\"\n"
      "[[body]]\ncentre = [0, 0]\nradius = 1\nmass = 1\npressure = 1\npoints = 3\n"
      "colour = \"#3080fF\"\n"
      "[[body]]\ncentre = [0, 0]\nradius = 1\nmass = 1\npressure = 1\npoints = 3\n"
      "colour = [1, 0.5, 0]\n");
  EXPECT_EQ(scene.world.collision_mode, 1);
  // The channel is divided in double and rounded to float once: 0x30 is 48, and 48 / 255.0 is
  // about 0.188. Dividing in another precision could change the last bit and fail the exact
  // comparison. The blue pair "fF" mixes the cases of its digits and must still give 255, so
  // exactly 1.
  EXPECT_EQ(scene.bodies[0].colour.r, static_cast<float>(0x30 / 255.0));
  EXPECT_EQ(scene.bodies[0].colour.g, static_cast<float>(0x80 / 255.0));
  EXPECT_EQ(scene.bodies[0].colour.b, 1.0f);
  EXPECT_EQ(scene.bodies[1].colour.g, 0.5f);
  for (const auto& [name, mode] : {std::pair{"quad", 0}, {"vertical", 1}, {"horizontal", 2}})
    EXPECT_EQ(CollisionModeFromName(name), mode);
}

// Goes from name to value and back again: the file's word gives the enum value, and GrabName must
// return the same word. No body here has drag set, because a dragged body is refused where grab is
// "any", and the check at the end has to pass for both values.
TEST(SceneFile, AnyBodyToGrabByName) {
  for (const auto& [name, grab] :
       {std::pair{"dragged", SceneGrab::Dragged}, std::pair{"any", SceneGrab::Any}}) {
    const SceneDescription scene =
        Parse(std::string(WORLD) + "grab = \"" + name + "\"\n" +
              "[[body]]\ncentre = [0, 0]\nradius = 1\nmass = 1\npressure = 10\npoints = 8\n");
    EXPECT_EQ(scene.world.grab, grab) << name;
    // EXPECT_STREQ compares the characters. EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(GrabName(grab), name);
    EXPECT_EQ(CheckSceneDescription(scene), "");
  }
}

// Bodies are numbered with the [[body]] tables first and then the grids in file order. Here the
// single body is 0, the first grid's 3 by 2 bodies are 1 to 6, and the second grid's only body is
// 7. Default colours and the body numbers in error messages follow this numbering, so a change of
// order changes both.
TEST(SceneFile, GridsFollowTheBodiesRowByRowXFastest) {
  const SceneDescription scene =
      Parse(std::string(WORLD) +
            "[[grid]]\norigin = [-9, -10]\ncount = [3, 2]\nspacing = [0.1, 2]\nradius = 0.4\n"
            "mass = 1\npressure = 60\npoints = 16\n"
            "[[body]]\ncentre = [5, 5]\nradius = 1\nmass = 0\npressure = 1\npoints = 4\n"
            "drag = true\n"
            "[[grid]]\norigin = [0, 0]\ncount = [1, 1]\nspacing = [0, 0]\nradius = 0.4\n"
            "mass = 1\npressure = 60\npoints = 5\ncolour = \"#FF0000\"\n");
  // 1 body, 3 * 2 from the first grid and 1 from the second. Asserted because the lines below
  // index up to 7.
  ASSERT_EQ(scene.bodies.size(), 8u);
  // The [[body]] first, though the file names it after the first grid.
  EXPECT_EQ(scene.bodies[0].x, 5.0f);
  EXPECT_TRUE(scene.bodies[0].drag);
  // The origin plus column and row times the spacing, in double from the floats, rounded once.
  const double spacing_x = 0.1f;
  // spacing_x is the float nearest to 0.1 widened to double, not the double 0.1, because the
  // reader computes from the stored floats. Each column is worked out from the origin, not by
  // adding to the column before it, so rounding does not pile up: column 2 is -9 + 2 * spacing_x,
  // rounded to float at the end.
  const float expected_x[] = {-9.0f, static_cast<float>(-9.0 + spacing_x),
                              static_cast<float>(-9.0 + 2 * spacing_x)};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Skips the one [[body]] and then counts along x first: row 1, column 2 is 1 + 1 * 3 + 2 =
      // 6, the last body of this grid.
      const SceneBody& body = scene.bodies[1 + row * 3 + column];
      EXPECT_TRUE(SameBits(body.x, expected_x[column])) << row << "," << column;
      // The rows lie at -10 and -8, which float holds exactly, so plain equality is enough here.
      EXPECT_EQ(body.y, -10.0f + 2.0f * row);
      EXPECT_EQ(body.points, 16);
      EXPECT_FALSE(body.drag);
      // Without a colour of its own, a grid body takes the palette colour of its number.
      EXPECT_TRUE(SameBits(body.colour.r, DefaultBodyColour(1 + row * 3 + column).r));
    }
  }
  EXPECT_EQ(scene.bodies[7].points, 5);
  // The grid's own colour wins over the palette colour that body 7 would otherwise take.
  EXPECT_EQ(scene.bodies[7].colour.r, 1.0f);
}

// ---- Refused files ----------------------------------------------------------------------------

struct BadScene {
  // Becomes part of the test's name, so it must be unique within its instantiation and made of
  // letters and digits, as GoogleTest requires.
  const char* name;
  std::string text;
  // Lines and columns count from 1. The file name is left out because the test puts "bad.toml:" in
  // front.
  const char* error;  // "LINE:COLUMN: message"
};

// GoogleTest finds this through the type's namespace and uses it when it prints a parameter.
// Without it, the struct would be shown as a dump of its raw bytes.
void PrintTo(const BadScene& c, std::ostream* os) {
  *os << c.name;
}

std::string Body(const std::string& extra = "", const std::string& centre = "[0, 0]") {
  return "[[body]]\ncentre = " + centre + "\nradius = 1\nmass = 1\npressure = 10\npoints = 8\n" +
         extra;
}

std::string Grid(const std::string& count, const std::string& origin = "[0, 0]") {
  return "[[grid]]\norigin = " + origin + "\ncount = " + count +
         "\nspacing = [0, 0]\nradius = 1\nmass = 1\npressure = 10\npoints = 8\n";
}

// The same text as a std::string, so that W + "..." joins; two C strings cannot be added.
const std::string W = WORLD;  // lines 1 to 4; a body after it starts on line 5

// Shared by both instantiations below. In the grid cases the reported body number counts through
// the whole scene, not within the grid. GridTopRow has one [[body]] before a grid 2 wide, so
// column 0, row 2 is body 1 + 2 * 2 + 0 = 5. Its centre is at 4 + 2 * 1.6 = 7.2, and a radius of 1
// reaches 8.2, past the top wall at 8. The place given is the grid's origin value.
class RefusedScene : public ::testing::TestWithParam<BadScene> {};

// The whole report is compared, so a change to the wording, to the order in which mistakes are
// looked for, or to the place they are pinned on shows up here.
TEST_P(RefusedScene, NamesThePlaceAndWhatIsWrong) {
  const BadScene& c = GetParam();
  // Starts from a filled scene, not an empty one, so that a reader which clears or partly fills
  // the caller's scene before refusing the file is caught by the comparison at the end.
  SceneDescription scene = DemoSceneDescription();
  SceneFileError error;
  // Stops here if the text is accepted, since there would be no report to compare.
  ASSERT_FALSE(ParseSceneText(c.text, "bad.toml", scene, error));
  EXPECT_EQ(FormatSceneFileError(error), std::string("bad.toml:") + c.error);
  // Nothing of the refused file reaches the caller.
  ExpectSameScene(scene, DemoSceneDescription());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedScene,
    ::testing::Values(
        BadScene{"Syntax", W + Body("", "[0, 0"),
                 "7:1: Error while parsing array: expected comma or closing ']', saw 'r'"},
        BadScene{"SyntaxAtEndOfFile", W + "[[body]]\ncentre = [0, 0\n",
                 "6:16: Error while parsing array: encountered end-of-file"},
        BadScene{"SyntaxAtTheEnd", "[world]\nmin = [1,",
                 "2:10: Error while parsing array: encountered end-of-file"},
        BadScene{"KeyTwice", W + "gravity = 1\n",
                 "5:11: Error while parsing key-value pair: cannot redefine existing "
                 "floating-point 'gravity'"},
        BadScene{"EmptyFile", "", "1:1: missing table [world]"},
        BadScene{"WorldNotATable", "world = 3\n", "1:9: 'world' must be a table: [world]"},
        BadScene{"UnknownTable", W + "[wrld]\n",
                 "5:2: unknown key 'wrld' in the scene (it may hold world, body, grid)"},
        BadScene{"UnknownKeyInWorld", "[world]\nmin = [-1, -1]\nmax = [1, 1]\ngravty = 0\n",
                 "4:1: unknown key 'gravty' in [world] (it may hold min, max, gravity, "
                 "time_step, collision, grab)"},
        BadScene{"FirstUnknownKeyInFileOrder", W + Body("zz = 1\naa = 2\n"),
                 "11:1: unknown key 'zz' in [[body]] (it may hold centre, radius, mass, "
                 "pressure, points, colour, drag)"},
        BadScene{"DragInAGrid", W + Grid("[1, 1]") + "drag = true\n",
                 "13:1: unknown key 'drag' in [[grid]] (it may hold origin, count, spacing, "
                 "radius, mass, pressure, points, colour)"},
        BadScene{"MissingKeyInWorld", "[world]\nmin = [-1, -1]\nmax = [1, 1]\n",
                 "1:1: missing key 'gravity' in [world]"},
        BadScene{"MissingKeyInBody",
                 W + "[[body]]\ncentre = [0, 0]\nradius = 1\nmass = 1\npoints = 8\n",
                 "5:1: missing key 'pressure' in [[body]]"},
        BadScene{"MissingKeyInSecondGrid",
                 W + Grid("[1, 1]") + "[[grid]]\norigin = [0, 0]\ncount = [1, 1]\n",
                 "13:1: missing key 'spacing' in [[grid]]"},
        BadScene{"BodyNotATable", "body = 3\n" + W, "1:8: 'body' must be tables: [[body]]"},
        BadScene{"BodyArrayOfNumbers", "body = [{}, 1]\n" + W,
                 "1:13: 'body' must be tables: [[body]]"},
        // After [world], body = ... is a key of the world table.
        BadScene{"BodyInsideTheWorldTable", W + "body = 3\n",
                 "5:1: unknown key 'body' in [world] (it may hold min, max, gravity, time_step, "
                 "collision, grab)"},
        BadScene{"NumberAsText", W + Body().replace(Body().find("1\nmass"), 1, "\"1\""),
                 "7:10: 'radius' must be a number"},
        BadScene{"CentreOfThree", W + Body("", "[0, 0, 0]"),
                 "6:10: 'centre' must be an array of two numbers"},
        BadScene{"CentreOfText", W + Body("", "[0, \"0\"]"), "6:14: 'centre' must be a number"},
        BadScene{"PointsNotWhole", W + Body().replace(Body().find("= 8"), 3, "= 8.0"),
                 "10:10: 'points' must be a whole number"},
        BadScene{"CountNotWhole", W + Grid("[1.5, 1]"), "7:10: 'count' must be a whole number"},
        BadScene{"DragNotABoolean", W + Body("drag = 1\n"), "11:8: 'drag' must be true or false"},
        BadScene{"CollisionUnknown", W + "collision = \"diagonal\"\n",
                 "5:13: 'collision' must be \"quad\", \"vertical\" or \"horizontal\""},
        BadScene{"CollisionAsNumber", W + "collision = 2\n",
                 "5:13: 'collision' must be \"quad\", \"vertical\" or \"horizontal\""},
        BadScene{"GrabUnknown", W + "grab = \"all\"\n",
                 "5:8: 'grab' must be \"dragged\" or \"any\""},
        BadScene{"GrabAsFlag", W + "grab = true\n", "5:8: 'grab' must be \"dragged\" or \"any\""},
        BadScene{"DragWhereAnyBodyIsGrabbed",
                 W + "grab = \"any\"\n" + Body() + Body("drag = true\n"),
                 "18:8: 'drag' no body is dragged where grab = \"any\": the left button grabs the "
                 "body under it"},
        BadScene{"NotANumber", "[world]\nmin = [-1, -1]\nmax = [1, 1]\ngravity = nan\n",
                 "4:11: 'gravity' must be a finite number"},
        BadScene{"Infinite", W + Body().replace(Body().find("= 10"), 4, "= inf"),
                 "9:12: 'pressure' must be a finite number"},
        BadScene{"TooLargeForSinglePrecision", W + Body().replace(Body().find("= 10"), 4, "= 1e39"),
                 "9:12: 'pressure' must be a number of single precision (at most 3.4e38 in size)"},
        BadScene{"TwoPoints", W + Body().replace(Body().find("= 8"), 3, "= 2"),
                 "10:10: 'points' must be from 3 to 128 ring points"},
        BadScene{"PointsAbove128",
                 W + Grid("[1, 1]").replace(Grid("[1, 1]").find("= 8"), 3, "= 129"),
                 "12:10: 'points' must be from 3 to 128 ring points"},
        BadScene{"RadiusZero", W + Body().replace(Body().find("= 1\n"), 3, "= 0"),
                 "7:10: 'radius' must be above 0"},
        BadScene{"RadiusTooSmallForAFloat", W + Body().replace(Body().find("= 1\n"), 3, "= 1e-60"),
                 "7:10: 'radius' must be above 0"},
        BadScene{"NegativeMass", W + Body().replace(Body().find("mass = 1"), 8, "mass = -1"),
                 "8:8: 'mass' must not be negative"},
        BadScene{"NegativePressure", W + Body().replace(Body().find("= 10"), 4, "= -0.5"),
                 "9:12: 'pressure' must not be negative"},
        BadScene{"MinNotBelowMax", "[world]\nmin = [-1, 2]\nmax = [1, 2]\ngravity = 0\n",
                 "2:7: 'min' must lie below and left of max: min [-1, 2], max [1, 2]"},
        BadScene{"TimeStepZero", W + "time_step = 0.0\n",
                 "5:13: 'time_step' must be above 0 and at most 1 second"},
        BadScene{"TimeStepAboveOne", W + "time_step = 1.5\n",
                 "5:13: 'time_step' must be above 0 and at most 1 second"},
        BadScene{"CentreOutside", W + Body("", "[10.5, 0]"),
                 "6:10: 'centre' [10.5, 0] is outside the world"},
        BadScene{"GridBodyOutside",
                 W + Body() +
                     "[[grid]]\norigin = [7, 0]\ncount = [3, 1]\nspacing = [2, 0]\n"
                     "radius = 1\nmass = 1\npressure = 10\npoints = 8\n",
                 "12:10: body 3 of the grid (column 2, row 0): centre [11, 0] is outside the "
                 "world"},
        BadScene{"TwoDragged", W + Body("drag = true\n") + Body("drag = true\n"),
                 "18:8: only one body may be dragged: body 0 (line 11) is dragged already"},
        BadScene{"GridCountZero", W + Grid("[4, 0]"),
                 "7:9: 'count' must be at least 1 along x and y"},
        BadScene{"TooManyBodies", W + Grid("[50000, 1]") + Grid("[1, 1]"),
                 "15:9: more than 50000 bodies in the scene"},
        BadScene{"GridCountsOverflow", W + Grid("[4294967296, 4294967296]"),
                 "7:9: more than 50000 bodies in the scene"},
        BadScene{"ColourChannelAboveOne", W + Body("colour = [1, 2, 0]\n"),
                 "11:14: 'colour' must be from 0 to 1"},
        BadScene{"ColourOfTwo", W + Body("colour = [1, 0]\n"),
                 "11:10: 'colour' must be \"#RRGGBB\" or an array of three numbers from 0 to 1"},
        BadScene{"ColourNotHex", W + Body("colour = \"#12345G\"\n"),
                 "11:10: 'colour' must be \"#RRGGBB\" in hexadecimal digits"},
        // Characters beyond ASCII stand only in comments; elsewhere they are refused before the
        // TOML parser meets them.
        BadScene{"AccentAfterANumber",
                 "# Pr\xC3\xA9sentation \"du\" monde\n" + W + "time_step = 0.01\xC3\xA9\n",
                 "6:17: the character '\xC3\xA9' may stand only in a comment"},
        BadScene{"NonBreakingSpaceAfterAKey", W + "collision\xC2\xA0= \"quad\"\n",
                 "5:10: the character '\xC2\xA0' may stand only in a comment"},
        BadScene{"AccentInAString", W + Body("colour = \"#\xC3\xA9\xC3\xA9\xC3\xA9\"\n"),
                 "11:12: the character '\xC3\xA9' may stand only in a comment"},
        BadScene{"AccentInAQuotedKey", W + "[[body]]\n\"centr\xC3\xA9\" = 1\n",
                 "6:7: the character '\xC3\xA9' may stand only in a comment"},
        // After a malformed value the parser looks ahead whatever the quotes say.
        BadScene{"AccentAfterAQuoteInAValue", W + "time_step = 40d.0'\xEF\xBB\xBEnt\n",
                 "5:19: the character '\xEF\xBB\xBE' may stand only in a comment"},
        BadScene{"AccentAfterAMultiLineString",
                 W + "collision = \"\"\"\nquad\"\"\"\"\" #\"\xC3\xA9\n\xC3\xA9\n",
                 "7:1: the character '\xC3\xA9' may stand only in a comment"}),
    CaseName());

// A body's ring is built on its circle: a circle across a wall would be torn by the wall. The
// world is [-10, -12] to [10, 8]; the bodies' radius is 1 unless the case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    BodiesStickingOut, RefusedScene,
    ::testing::Values(
        BadScene{"Left", W + Body("", "[-9.5, 0]"),
                 "7:10: 'radius' 1 around centre [-9.5, 0] sticks out beyond the world's left "
                 "side (the world is [-10, -12] to [10, 8])"},
        BadScene{"Right", W + Body("", "[9.01, 0]"),
                 "7:10: 'radius' 1 around centre [9.01, 0] sticks out beyond the world's right "
                 "side (the world is [-10, -12] to [10, 8])"},
        BadScene{"Bottom", W + Body("", "[0, -11.5]"),
                 "7:10: 'radius' 1 around centre [0, -11.5] sticks out beyond the world's bottom "
                 "side (the world is [-10, -12] to [10, 8])"},
        BadScene{"Top", W + Body("", "[0, 7.5]"),
                 "7:10: 'radius' 1 around centre [0, 7.5] sticks out beyond the world's top side "
                 "(the world is [-10, -12] to [10, 8])"},
        BadScene{"Corner", W + Body("", "[9.5, -11.5]"),
                 "7:10: 'radius' 1 around centre [9.5, -11.5] sticks out beyond the world's right "
                 "and bottom sides (the world is [-10, -12] to [10, 8])"},
        BadScene{"EverySide", W + Body().replace(Body().find("= 1\n"), 3, "= 30"),
                 "7:10: 'radius' 30 around centre [0, 0] sticks out beyond the world's left, "
                 "right, bottom and top sides (the world is [-10, -12] to [10, 8])"},
        BadScene{"AfterASoundBody", W + Body("", "[9, 7]") + Body("", "[-9, 7.25]"),
                 "13:10: 'radius' 1 around centre [-9, 7.25] sticks out beyond the world's top "
                 "side (the world is [-10, -12] to [10, 8])"},
        BadScene{"GridFirstBody", W + Grid("[2, 1]", "[-9.5, 0]"),
                 "6:10: body 0 of the grid (column 0, row 0): radius 1 around centre [-9.5, 0] "
                 "sticks out beyond the world's left side (the world is [-10, -12] to [10, 8])"},
        BadScene{"GridTopRow",
                 W + Body() +
                     "[[grid]]\norigin = [-2, 4]\ncount = [2, 3]\nspacing = [2, 1.6]\n"
                     "radius = 1\nmass = 1\npressure = 10\npoints = 8\n",
                 "12:10: body 5 of the grid (column 0, row 2): radius 1 around centre [-2, 7.2] "
                 "sticks out beyond the world's top side (the world is [-10, -12] to [10, 8])"}),
    CaseName());

// The wall itself counts as inside. The first body reaches 0 - 2 = -2 and 0 + 2 = 2, both side
// walls, and -1 + 2 = 1, the top. The grid's body reaches 1.5 + 0.5 = 2 and 0.5 + 0.5 = 1, the top
// right corner. A strict comparison, or one made on unrounded values, would refuse sound files.
TEST(SceneFile, ABodyTouchingTheWallsFromInsideIsSound) {
  // Exactly the world's width in diameter, one in a corner, and one written to touch the floor
  // with numbers that single precision cannot hold exactly (-7.4 - 0.6 is -8 once rounded).
  const SceneDescription scene = Parse(
      "[world]\nmin = [-2, -8]\nmax = [2, 1]\ngravity = 0\n"
      "[[body]]\ncentre = [0, -1]\nradius = 2\nmass = 1\npressure = 1\npoints = 8\n"
      "[[body]]\ncentre = [0, -7.4]\nradius = 0.6\nmass = 1\npressure = 1\npoints = 8\n"
      "[[grid]]\norigin = [1.5, 0.5]\ncount = [1, 1]\nspacing = [0, 0]\nradius = 0.5\n"
      "mass = 1\npressure = 1\npoints = 8\n");
  EXPECT_EQ(scene.bodies.size(), 3u);
  // The check for descriptions made in code must round as the reader does, or a scene could load
  // and then be refused.
  EXPECT_EQ(CheckSceneDescription(scene), "");
}

// Tries the limit from both sides: one body too many is refused at that body's header, and exactly
// the limit is accepted. The expected report spells out 50000 and its line number, so both need
// changing along with SCENE_MAX_BODIES.
TEST(SceneFile, TooManyBodiesGivenOneByOneAreRefusedAtTheFirstBeyondTheLimit) {
  std::string text = W;
  for (int i = 0; i < SCENE_MAX_BODIES; ++i) text += Body();
  // Bodies of 6 lines each from line 5: body 50000 (the first beyond) starts on line 300005.
  text += Body();
  SceneDescription scene;
  SceneFileError error;
  ASSERT_FALSE(ParseSceneText(text, "many.toml", scene, error));
  EXPECT_EQ(FormatSceneFileError(error), "many.toml:300005:1: more than 50000 bodies in the scene");
  // One fewer is a sound scene.
  text.resize(text.size() - Body().size());
  // Uses the same scene and error again. The error still holds the first refusal's report, so only
  // the result and the scene are looked at.
  ASSERT_TRUE(ParseSceneText(text, "many.toml", scene, error));
  EXPECT_EQ(scene.bodies.size(), static_cast<std::size_t>(SCENE_MAX_BODIES));
}

// When the file cannot be read there is no place in it to name, so the report is just the path and
// the reason, without line and column. The first two reasons are the system's own error texts.
TEST(SceneFile, FilesThatCannotBeReadNameTheReason) {
  SceneDescription scene;
  SceneFileError error;
  EXPECT_FALSE(LoadSceneFile("/nonexistent/scene.toml", scene, error));
  EXPECT_EQ(FormatSceneFileError(error), "/nonexistent/scene.toml: No such file or directory");
  // A directory is a case apart from a missing file: on Linux it can be opened for reading and
  // fails only once it is read, so checking the opening alone would not be enough.
  EXPECT_FALSE(LoadSceneFile(GELVA2D_SCENES_DIR, scene, error));
  EXPECT_EQ(FormatSceneFileError(error), std::string(GELVA2D_SCENES_DIR) + ": Is a directory");

  // A file beyond the size limit is refused before it is parsed.
  const std::string big = ::testing::TempDir() + "big-scene.toml";
  {
    // The stream lives in its own block so that it is closed, and all its bytes written out,
    // before the file is loaded. The padding alone is as long as the limit, so the file exceeds it
    // by the length of W. As the padding is one long comment, it is not the syntax that gets
    // refused.
    std::ofstream out(big);
    out << W << std::string(SCENE_FILE_MAX_BYTES, '#');
  }
  EXPECT_FALSE(LoadSceneFile(big, scene, error));
  // Only the message is compared, because the path depends on the test's temporary directory.
  EXPECT_EQ(error.message, "larger than 16 MiB; a scene file this large is refused");
  std::remove(big.c_str());
}

// ---- Descriptions made in code ----------------------------------------------------------------

TEST(SceneDescriptionCheck, RefusesWhatTheFileReaderRefuses) {
  // A change to the demo's description and the answer expected for it; an empty answer means
  // sound.
  struct Case {
    const char* expected;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(SceneDescription&);
  };
  // The first case changes nothing and shows that the demo is sound, so each later refusal comes
  // from its own change. Some lean on the demo's contents: body 0 is the dragged one, which is why
  // dragging body 2 or setting grab to Any clashes with it, and body 2 stands at x = 7, so a
  // radius of 3.5 reaches 10.5, past the wall at 10. The last case fills up with copies of body 1,
  // which is not dragged, so only the number of bodies is wrong.
  const Case cases[] = {
      {"", [](SceneDescription&) {}},
      {"min must lie below and left of max: min [10, -12], max [10, 8]",
       [](SceneDescription& s) { s.world.min_x = 10; }},
      {"time_step must be above 0 and at most 1 second",
       [](SceneDescription& s) { s.world.time_step = 0; }},
      {"gravity must be a finite number",
       [](SceneDescription& s) { s.world.gravity = std::numeric_limits<float>::infinity(); }},
      {"collision must be 0, 1 or 2", [](SceneDescription& s) { s.world.collision_mode = 3; }},
      {"body 1: radius must be above 0", [](SceneDescription& s) { s.bodies[1].radius = -1; }},
      {"body 2: points must be from 3 to 128 ring points",
       [](SceneDescription& s) { s.bodies[2].points = 129; }},
      {"body 0: centre [11, 3] is outside the world",
       [](SceneDescription& s) { s.bodies[0].x = 11; }},
      {"body 2: radius 3.5 around centre [7, -2] sticks out beyond the world's right side (the "
       "world is [-10, -12] to [10, 8])",
       [](SceneDescription& s) { s.bodies[2].radius = 3.5f; }},
      {"body 1: mass must not be negative", [](SceneDescription& s) { s.bodies[1].mass = -1; }},
      {"body 2: colour must be from 0 to 1",
       [](SceneDescription& s) { s.bodies[2].colour.b = 1.5f; }},
      {"body 2: drag: body 0 is dragged already",
       [](SceneDescription& s) { s.bodies[2].drag = true; }},
      {"body 0: drag: no body is dragged where grab = \"any\": the left button grabs the body "
       "under it",
       [](SceneDescription& s) { s.world.grab = SceneGrab::Any; }},
      {"more than 50000 bodies", [](SceneDescription& s) { s.bodies.resize(50001, s.bodies[1]); }},
  };
  for (const Case& c : cases) {
    // Made afresh for each case, so that one change does not carry over into the next.
    SceneDescription scene = DemoSceneDescription();
    c.spoil(scene);
    EXPECT_EQ(CheckSceneDescription(scene), c.expected);
  }
}

}  // namespace
