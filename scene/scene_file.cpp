/*
 * Turns TOML text into a SceneDescription, or into one error with a place and a message.
 * LoadSceneFile reads the bytes under a size cap and hands them to ParseSceneText, which scans for
 * characters beyond ASCII, parses with toml++ and walks the tables: the world first, since bodies
 * are checked against it, then bodies, then grids. Table values pass through TableReader, which
 * keeps its first refusal and answers empty afterwards, so a run of keys can be read and tested
 * once before anything is dereferenced. The caller's description is assigned only when the whole
 * text has passed.
 */
#include "scene/scene_file.h"

#include <toml++/toml.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A refusal on its way out of the reader: where, and what.
struct Refusal {
  // Lines and columns count from 1; ParseSceneText raises a 0 to 1 before it reports the place.
  toml::source_position at;
  std::string message;
  bool wrong_type = false;  // a value of another kind than the key takes
};

Refusal At(const toml::source_region& region, std::string message) {
  return {region.begin, std::move(message)};
}

// A value of another kind than the key takes: text for a number, a number for a table.
Refusal WrongTypeAt(const toml::source_region& region, std::string message) {
  return {region.begin, std::move(message), true};
}

std::string Quoted(std::string_view key) {
  std::string text = "'";
  text += key;
  text += "'";
  return text;
}

// The keys a table may hold; the first (in the file) that is not among them is refused.
std::optional<Refusal> CheckKeys(const toml::table& table, const char* table_name,
                                 std::initializer_list<std::string_view> allowed) {
  const toml::key* first_unknown = nullptr;
  for (auto&& [key, node] : table) {
    bool known = false;
    for (std::string_view name : allowed) known = known || key.str() == name;
    if (known) continue;
    const toml::source_position& at = key.source().begin;
    if (first_unknown == nullptr || at.line < first_unknown->source().begin.line ||
        (at.line == first_unknown->source().begin.line &&
         at.column < first_unknown->source().begin.column))
      first_unknown = &key;
  }
  if (first_unknown == nullptr) return std::nullopt;
  std::string expected;
  for (std::string_view name : allowed) {
    if (!expected.empty()) expected += ", ";
    expected += name;
  }
  return At(first_unknown->source(), "unknown key " + Quoted(first_unknown->str()) + " in " +
                                         table_name + " (it may hold " + expected + ")");
}

// Reads the keys of one table, remembering the first refusal; after one, reads nothing more.
class TableReader {
 public:
  // The table is kept by reference and the name by pointer, so both must outlive the reader.
  TableReader(const toml::table& table, const char* table_name)
      : table_(table), table_name_(table_name) {}

  const std::optional<Refusal>& refusal() const { return refusal_; }
  // Later refusals are dropped. Callers may therefore go on checking after a failure, and the
  // message still concerns the first check that failed.
  void Refuse(Refusal refusal) {
    if (!refusal_) refusal_ = std::move(refusal);
  }

  // The value of KEY, or null when it is absent (refused unless OPTIONAL).
  const toml::node* Get(std::string_view key, bool optional = false) {
    // Null means either an absent key or an earlier refusal. Code reading optional keys may take
    // both for absence, as long as it tests refusal() before using what it built.
    if (refusal_) return nullptr;
    const toml::node* node = table_.get(key);
    // An absent key has no place of its own, so the refusal points at the table.
    if (node == nullptr && !optional)
      Refuse(At(table_.source(), "missing key " + Quoted(key) + " in " + table_name_));
    return node;
  }

  std::optional<double> Number(std::string_view key) {
    const toml::node* node = Get(key);
    return node != nullptr ? NumberOf(*node, key) : std::nullopt;
  }

  // Whole numbers count as numbers, so 'mass = 2' reads like 'mass = 2.0'. KEY serves only to name
  // the value in messages; for an element of an array it is the array's key.
  std::optional<double> NumberOf(const toml::node& node, std::string_view key) {
    if (refusal_) return std::nullopt;
    std::optional<double> value;
    if (node.is_integer())
      value = static_cast<double>(node.as_integer()->get());
    else if (node.is_floating_point())
      value = node.as_floating_point()->get();
    if (!value) {
      Refuse(WrongTypeAt(node.source(), Quoted(key) + " must be a number"));
      return std::nullopt;
    }
    // TOML admits inf and nan, and a double such as 1e300 lies beyond a float. Stopping them here
    // keeps the later narrowing casts to float within range.
    if (std::string e = scene_check::Finite(*value); !e.empty()) {
      Refuse(At(node.source(), Quoted(key) + " " + e));
      return std::nullopt;
    }
    return value;
  }

  std::optional<std::int64_t> Integer(std::string_view key) {
    const toml::node* node = Get(key);
    return node != nullptr ? IntegerOf(*node, key) : std::nullopt;
  }

  std::optional<std::int64_t> IntegerOf(const toml::node& node, std::string_view key) {
    if (refusal_) return std::nullopt;
    // A float is refused even when its value is whole: 32.0 does not pass for 32.
    if (!node.is_integer()) {
      Refuse(WrongTypeAt(node.source(), Quoted(key) + " must be a whole number"));
      return std::nullopt;
    }
    return node.as_integer()->get();
  }

  // An array of exactly two numbers.
  std::optional<std::pair<double, double>> Pair(std::string_view key) {
    const toml::node* node = Get(key);
    if (node == nullptr) return std::nullopt;
    const toml::array* array = node->as_array();
    // The size is tested before the elements are dereferenced. An array of the wrong length is
    // still the right kind of value, so only a non-array is marked as a wrong type.
    if (array == nullptr || array->size() != 2) {
      const std::string message = Quoted(key) + " must be an array of two numbers";
      Refuse(array == nullptr ? WrongTypeAt(node->source(), message) : At(node->source(), message));
      return std::nullopt;
    }
    const std::optional<double> first = NumberOf(*array->get(0), key);
    // Runs even when the first element failed, but then returns empty at once and leaves that
    // refusal in place.
    const std::optional<double> second = NumberOf(*array->get(1), key);
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
  }

  // An array of exactly two whole numbers.
  std::optional<std::pair<std::int64_t, std::int64_t>> IntegerPair(std::string_view key) {
    const toml::node* node = Get(key);
    if (node == nullptr) return std::nullopt;
    const toml::array* array = node->as_array();
    if (array == nullptr || array->size() != 2) {
      const std::string message = Quoted(key) + " must be an array of two whole numbers";
      Refuse(array == nullptr ? WrongTypeAt(node->source(), message) : At(node->source(), message));
      return std::nullopt;
    }
    // Elements are refused at their own place: in [3, 2.5] the error points at 2.5, not at the
    // bracket.
    const std::optional<std::int64_t> first = IntegerOf(*array->get(0), key);
    const std::optional<std::int64_t> second = IntegerOf(*array->get(1), key);
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
  }

  // "#RRGGBB" or [red, green, blue] from 0 to 1; FALLBACK when absent.
  std::optional<SceneColour> Colour(SceneColour fallback) {
    const toml::node* node = Get("colour", true);
    // Without this test, a reader that had already refused something would hand out the fallback
    // as if it had been read.
    if (refusal_) return std::nullopt;
    if (node == nullptr) return fallback;
    if (const toml::value<std::string>* text = node->as_string()) {
      std::optional<SceneColour> colour = HexColour(text->get());
      if (!colour) Refuse(At(node->source(), "'colour' must be \"#RRGGBB\" in hexadecimal digits"));
      return colour;
    }
    const toml::array* array = node->as_array();
    if (array == nullptr || array->size() != 3) {
      const std::string message =
          "'colour' must be \"#RRGGBB\" or an array of three numbers from 0 to 1";
      Refuse(array == nullptr ? WrongTypeAt(node->source(), message) : At(node->source(), message));
      return std::nullopt;
    }
    float channels[3];
    // Channels are checked one at a time, so in [0.2, 1.5, 0] the refusal points at 1.5.
    for (std::size_t i = 0; i < 3; ++i) {
      const std::optional<double> value = NumberOf(*array->get(i), "colour");
      if (!value) return std::nullopt;
      if (std::string e = scene_check::Colour(*value); !e.empty()) {
        Refuse(At(array->get(i)->source(), "'colour' " + e));
        return std::nullopt;
      }
      channels[i] = static_cast<float>(*value);
    }
    return SceneColour{channels[0], channels[1], channels[2]};
  }

  // Checks VALUE (read from KEY) with CHECK; refuses it at its place when the check fails.
  template <typename Value>
  void Check(std::string_view key, const std::optional<Value>& value, std::string (*check)(Value)) {
    // An empty value was already refused when it was read. A value that is present was found under
    // KEY, which is why the lookup below is not tested for null; KEY must be the one VALUE came
    // from.
    if (refusal_ || !value) return;
    if (std::string e = check(*value); !e.empty())
      Refuse(At(table_.get(key)->source(), Quoted(key) + " " + e));
  }

  const toml::table& table() const { return table_; }

 private:
  static std::optional<SceneColour> HexColour(const std::string& text) {
    // The length comes first: with seven characters, the highest index used below, 1 + 2 * 2 + 1 =
    // 6, exists. The three-digit short form is not taken.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
      int value = 0;
      for (int d = 0; d < 2; ++d) {
        const char c = text[1 + 2 * i + d];
        int digit;
        if (c >= '0' && c <= '9')
          digit = c - '0';
        else if (c >= 'a' && c <= 'f')
          digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
          digit = c - 'A' + 10;
        else
          return std::nullopt;
        // The first digit is worth sixteen times the second: "80" gives 8, then 8 * 16 + 0 = 128.
        value = value * 16 + digit;
      }
      // Dividing by 255 makes FF exactly 1: "#FF8000" becomes 1, about 0.502 and 0.
      channels[i] = static_cast<float>(value / 255.0);
    }
    return SceneColour{channels[0], channels[1], channels[2]};
  }

  const toml::table& table_;
  const char* table_name_;
  std::optional<Refusal> refusal_;
};

// The values a [[body]] and a [[grid]] share.
struct BodyValues {
  std::optional<double> radius, mass, pressure;
  std::optional<std::int64_t> points;
};

// Each value is checked right after it is read, so with several bad values the one reported
// follows the order here, not the order in the file. A member left empty means the reader holds a
// refusal.
BodyValues ReadBodyValues(TableReader& reader) {
  BodyValues v;
  v.radius = reader.Number("radius");
  reader.Check("radius", v.radius, &scene_check::Radius);
  v.mass = reader.Number("mass");
  reader.Check("mass", v.mass, &scene_check::NotNegative);
  v.pressure = reader.Number("pressure");
  reader.Check("pressure", v.pressure, &scene_check::NotNegative);
  v.points = reader.Integer("points");
  reader.Check("points", v.points, &scene_check::RingPoints);
  return v;
}

// Dereferences all four values untested, so callers must have seen reader.refusal() empty first.
// The body starts undragged: ReadBody sets the flag afterwards, and a grid has no 'drag' key.
SceneBody MakeBody(double x, double y, const BodyValues& v, SceneColour colour) {
  return SceneBody{static_cast<float>(x),
                   static_cast<float>(y),
                   static_cast<float>(*v.radius),
                   static_cast<float>(*v.mass),
                   static_cast<float>(*v.pressure),
                   static_cast<std::int32_t>(*v.points),
                   colour,
                   false};
}

// A [[body]] or [[grid]] entry must be a table; an array of them is what the file gives.
std::optional<Refusal> TablesOf(const toml::node& node, std::string_view key,
                                std::vector<const toml::table*>& tables) {
  // Single brackets, [body], parse as one table rather than an array and are refused here. An
  // empty array passes and adds no bodies.
  const toml::array* array = node.as_array();
  if (array == nullptr)
    return WrongTypeAt(node.source(),
                       Quoted(key) + " must be tables: [[" + std::string(key) + "]]");
  for (const toml::node& element : *array) {
    const toml::table* table = element.as_table();
    if (table == nullptr)
      return WrongTypeAt(element.source(),
                         Quoted(key) + " must be tables: [[" + std::string(key) + "]]");
    // These point into the parsed root, so they are good only while ParseSceneText holds it.
    tables.push_back(table);
  }
  return std::nullopt;
}

std::optional<Refusal> ReadWorld(const toml::table& root, SceneWorld& world) {
  const toml::node* node = root.get("world");
  if (node == nullptr) return At(root.source(), "missing table [world]");
  const toml::table* table = node->as_table();
  if (table == nullptr) return WrongTypeAt(node->source(), "'world' must be a table: [world]");
  if (auto refusal =
          CheckKeys(*table, "[world]", {"min", "max", "gravity", "time_step", "collision", "grab"}))
    return refusal;

  TableReader reader(*table, "[world]");
  const auto min = reader.Pair("min");
  const auto max = reader.Pair("max");
  // The corners are judged against each other, so both must have been read; if one is empty its
  // refusal already stands. The error is placed at 'min' whichever corner needs changing.
  if (min && max) {
    if (std::string e = scene_check::Corners(min->first, min->second, max->first, max->second);
        !e.empty())
      reader.Refuse(At(table->get("min")->source(), "'min' " + e));
  }
  const auto gravity = reader.Number("gravity");
  // WORLD is replaced whole at the end, so the defaults written in SceneWorld do not show through.
  // They are repeated here for absent keys: 0.01111, mode 2 and Dragged, and must be changed in
  // both places.
  std::optional<double> time_step = 0.01111;
  // This lookup only asks whether the key is there; Number finds it again and reads it.
  if (reader.Get("time_step", true) != nullptr) {
    time_step = reader.Number("time_step");
    reader.Check("time_step", time_step, &scene_check::TimeStep);
  }
  std::int32_t mode = 2;
  if (const toml::node* collision = reader.Get("collision", true)) {
    const toml::value<std::string>* name = collision->as_string();
    // A mode of -1 covers both a value that is not text and a name that is unknown; the null NAME
    // tells them apart when the refusal is made.
    mode = name != nullptr ? CollisionModeFromName(name->get()) : -1;
    const std::string message = "'collision' must be \"quad\", \"vertical\" or \"horizontal\"";
    if (mode < 0)
      reader.Refuse(name == nullptr ? WrongTypeAt(collision->source(), message)
                                    : At(collision->source(), message));
  }
  SceneGrab grab = SceneGrab::Dragged;
  if (const toml::node* node = reader.Get("grab", true)) {
    const toml::value<std::string>* name = node->as_string();
    const std::string message = "'grab' must be \"dragged\" or \"any\"";
    if (name == nullptr)
      reader.Refuse(WrongTypeAt(node->source(), message));
    else if (!GrabFromName(name->get(), grab))
      reader.Refuse(At(node->source(), message));
  }
  // Past this line min, max, gravity and time_step all hold values, because each way of leaving
  // one empty also records a refusal.
  if (reader.refusal()) return reader.refusal();
  world = SceneWorld{static_cast<float>(min->first),
                     static_cast<float>(min->second),
                     static_cast<float>(max->first),
                     static_cast<float>(max->second),
                     static_cast<float>(*gravity),
                     static_cast<float>(*time_step),
                     mode,
                     grab};
  return std::nullopt;
}

// The body that already has drag set, with its line so that the message about a second one can
// point back to it. The number stays -1 until one is accepted.
struct DraggedBody {
  std::int64_t number = -1;
  std::int64_t line = 0;
};

std::optional<Refusal> ReadBody(const toml::table& table, SceneDescription& scene,
                                DraggedBody& dragged) {
  if (auto refusal = CheckKeys(
          table, "[[body]]", {"centre", "radius", "mass", "pressure", "points", "colour", "drag"}))
    return refusal;
  TableReader reader(table, "[[body]]");
  const auto centre = reader.Pair("centre");
  // The centre is judged before the circle, so a centre outside the world is reported as such and
  // not as a radius that is too large.
  if (centre) {
    if (std::string e = scene_check::CentreInside(centre->first, centre->second, scene.world);
        !e.empty())
      reader.Refuse(At(table.get("centre")->source(), "'centre' " + e));
  }
  const BodyValues values = ReadBodyValues(reader);
  // In a world from [-2, -2] to [10, 8], a body at [0, 0] with radius 3 reaches -3 on the left and
  // at the bottom and is refused; with radius 2 it touches both edges and passes.
  if (centre && values.radius && !reader.refusal()) {
    if (std::string e =
            scene_check::CircleInside(centre->first, centre->second, *values.radius, scene.world);
        !e.empty())
      reader.Refuse(At(table.get("radius")->source(), "'radius' " + e));
  }
  // The number this body will have once it is appended. Bodies with a colour of their own count
  // too, so they use up a turn of the palette.
  const std::int64_t number = static_cast<std::int64_t>(scene.bodies.size());
  const auto colour = reader.Colour(DefaultBodyColour(number));
  bool drag = false;
  if (const toml::node* node = reader.Get("drag", true)) {
    const toml::value<bool>* flag = node->as_boolean();
    if (flag == nullptr)
      reader.Refuse(WrongTypeAt(node->source(), "'drag' must be true or false"));
    else
      drag = flag->get();
    if (drag && scene.world.grab == SceneGrab::Any)
      reader.Refuse(At(node->source(), std::string("'drag' ") + scene_check::DRAG_WITH_GRAB_ANY));
    if (drag && dragged.number >= 0)
      reader.Refuse(At(node->source(), "only one body may be dragged: body " +
                                           std::to_string(dragged.number) + " (line " +
                                           std::to_string(dragged.line) + ") is dragged already"));
    // Recorded only while nothing has been refused, so DRAGGED names a body only if its drag flag
    // was accepted.
    if (drag && !reader.refusal())
      dragged = {number, static_cast<std::int64_t>(node->source().begin.line)};
  }
  if (reader.refusal()) return reader.refusal();
  // NUMBER equals the count of bodies already stored: 49999 is the last one accepted, and 50000 is
  // refused.
  if (number >= SCENE_MAX_BODIES)
    return At(table.source(),
              "more than " + std::to_string(SCENE_MAX_BODIES) + " bodies in the scene");
  SceneBody body = MakeBody(centre->first, centre->second, values, *colour);
  body.drag = drag;
  scene.bodies.push_back(body);
  return std::nullopt;
}

std::optional<Refusal> ReadGrid(const toml::table& table, SceneDescription& scene) {
  if (auto refusal = CheckKeys(
          table, "[[grid]]",
          {"origin", "count", "spacing", "radius", "mass", "pressure", "points", "colour"}))
    return refusal;
  TableReader reader(table, "[[grid]]");
  const auto origin = reader.Pair("origin");
  const auto count = reader.IntegerPair("count");
  // With both counts at least 1, the product below cannot be made small by a zero or negative
  // factor.
  if (count && (count->first < 1 || count->second < 1))
    reader.Refuse(At(table.get("count")->source(), "'count' must be at least 1 along x and y"));
  const auto spacing = reader.Pair("spacing");
  const BodyValues values = ReadBodyValues(reader);
  const std::int64_t first = static_cast<std::int64_t>(scene.bodies.size());
  // Without a colour of its own, each body takes the palette colour of its number.
  const toml::node* colour_node = reader.Get("colour", true);
  // Called to validate a colour that is given. When none is given, the loop ignores this fallback
  // and picks a palette colour for each body.
  const auto colour = reader.Colour(DefaultBodyColour(first));
  if (reader.refusal()) return reader.refusal();

  std::int64_t bodies = 0, total = 0;
  // The counts come straight from the file, so even their product may not fit: 4000000000 by
  // 4000000000 is 1.6e19, beyond the 64-bit limit of about 9.2e18. Overflow is refused like any
  // other excess, before the loop appends a body.
  if (__builtin_mul_overflow(count->first, count->second, &bodies) ||
      __builtin_add_overflow(first, bodies, &total) || total > SCENE_MAX_BODIES)
    return At(table.get("count")->source(),
              "more than " + std::to_string(SCENE_MAX_BODIES) + " bodies in the scene");

  // Rounded to float first, then widened, so that positions build on the values a float can hold;
  // the sums themselves are done in double.
  const double ox = static_cast<float>(origin->first), oy = static_cast<float>(origin->second);
  const double sx = static_cast<float>(spacing->first), sy = static_cast<float>(spacing->second);
  for (std::int64_t row = 0; row < count->second; ++row) {
    for (std::int64_t column = 0; column < count->first; ++column) {
      // Columns run fastest. With origin [1, 2], spacing [3, 4] and three columns, column 2 of row
      // 1 stands at [7, 6]; if the grid starts at body 5, its number is 5 + 3 + 2 = 10.
      const double x = ox + static_cast<double>(column) * sx;
      const double y = oy + static_cast<double>(row) * sy;
      const std::int64_t number = static_cast<std::int64_t>(scene.bodies.size());
      const std::string which = "body " + std::to_string(number) + " of the grid (column " +
                                std::to_string(column) + ", row " + std::to_string(row) + "): ";
      // Each body is checked by itself, since only some may cross a wall. The error is placed at
      // 'origin' and the message names the body, as a grid's bodies have no lines of their own.
      // Bodies appended before a refusal stay in SCENE, which ParseSceneText then discards.
      if (std::string e = scene_check::CentreInside(x, y, scene.world); !e.empty())
        return At(table.get("origin")->source(), which + "centre " + e);
      if (std::string e = scene_check::CircleInside(x, y, *values.radius, scene.world); !e.empty())
        return At(table.get("origin")->source(), which + "radius " + e);
      scene.bodies.push_back(
          MakeBody(x, y, values, colour_node != nullptr ? *colour : DefaultBodyColour(number)));
    }
  }
  return std::nullopt;
}

std::optional<Refusal> ReadScene(const toml::table& root, SceneDescription& scene) {
  if (auto refusal = CheckKeys(root, "the scene", {"world", "body", "grid"})) return refusal;
  // Must come before the bodies: their checks use the corners and the grab setting stored in
  // scene.world.
  if (auto refusal = ReadWorld(root, scene.world)) return refusal;

  std::vector<const toml::table*> bodies, grids;
  if (const toml::node* node = root.get("body")) {
    if (auto refusal = TablesOf(*node, "body", bodies)) return refusal;
  }
  if (const toml::node* node = root.get("grid")) {
    if (auto refusal = TablesOf(*node, "grid", grids)) return refusal;
  }
  DraggedBody dragged;
  // All single bodies come before all grids, wherever they stand in the file. Two [[body]] entries
  // and a grid of three give the grid numbers 2, 3 and 4 even if it is written first.
  for (const toml::table* table : bodies) {
    if (auto refusal = ReadBody(*table, scene, dragged)) return refusal;
  }
  for (const toml::table* table : grids) {
    if (auto refusal = ReadGrid(*table, scene)) return refusal;
  }
  return std::nullopt;
}

// The first character beyond ASCII outside a comment. Such text is refused here, before toml++
// sees it: its whitespace test on most such characters reaches a point its authors marked
// unreachable (undefined behaviour), and it looks ahead through the characters after the start of
// a value whether or not they end up in a string. Comments may hold any character; the strings of
// a sound scene file ("#RRGGBB", the collision names, quoted keys) are all ASCII. Strings are
// followed only so that a '#' inside one starts no comment. Columns count characters, as toml++
// counts them.
std::optional<Refusal> CharacterOutsideComments(std::string_view text) {
  // Which part of the text the scan is in. Multi-line strings need states of their own because a
  // newline does not end them.
  enum class In { Code, Comment, Basic, Literal, MultiBasic, MultiLiteral };
  In in = In::Code;
  toml::source_index line = 1, column = 1;
  auto starts = [&](std::size_t i, const char* what) { return text.substr(i, 3) == what; };
  // A byte-order mark at the start is no character of the text.
  const std::size_t first = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t i = first; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Taken before the counters advance, so it is the place of this character and not of the next.
    const toml::source_position here{line, column};
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;  // continuation bytes belong to the character before them
    }
    std::size_t skip = 0;  // bytes of a closing or opening mark after this one
    if (c >= 0x80 && in != In::Comment) {
      // Gathers up to three continuation bytes, the most a UTF-8 character has after its first, so
      // the message can quote the character whole: C3 A9 gives a length of 2.
      std::size_t length = 1;
      while (i + length < text.size() && length < 4 &&
             (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
        ++length;
      return Refusal{here, "the character '" + std::string(text.substr(i, length)) +
                               "' may stand only in a comment"};
    }
    switch (in) {
      case In::Code:
        if (c == '#') in = In::Comment;
        // Three quotes must be looked for before one is taken as an opening. An empty string, two
        // quotes followed by something else, enters Basic and is closed by its second quote.
        if (c == '"') in = starts(i, "\"\"\"") ? (skip = 2, In::MultiBasic) : In::Basic;
        if (c == '\'') in = starts(i, "'''") ? (skip = 2, In::MultiLiteral) : In::Literal;
        break;
      case In::Comment:
        if (c == '\n') in = In::Code;
        break;
      case In::Basic:
        // Steps over the escaped character, so that \" does not close the string. A newline is not
        // skipped, because the next line has to see it.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') skip = 1;
        // A single-line string cannot cross a line end, so a newline returns to Code; otherwise
        // one unclosed quote would hide the comments on later lines. Refusing the unclosed string
        // is left to toml++.
        if (c == '"' || c == '\n') in = In::Code;
        break;
      case In::Literal:
        // Literal strings have no escapes, so a backslash before the quote does not keep them
        // open.
        if (c == '\'' || c == '\n') in = In::Code;
        break;
      case In::MultiBasic:
      case In::MultiLiteral: {
        const char quote = in == In::MultiBasic ? '"' : '\'';
        // Only the basic kind has escapes. A run of five closing quotes is taken in one go:
        // counted from the first, SKIP grows from 2 to 4, so no leftover quote opens a new string.
        if (in == In::MultiBasic && c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
          skip = 1;
        else if (c == quote && text.substr(i, 3) == std::string(3, quote)) {
          // Up to two more quotes still belong to the string.
          skip = 2;
          while (skip < 4 && i + skip + 1 < text.size() && text[i + skip + 1] == quote) ++skip;
          in = In::Code;
        }
        break;
      }
    }
    // Marks are ASCII: skipping them moves the column along one a byte.
    for (std::size_t k = 0; k < skip && i + 1 < text.size(); ++k) {
      ++i;
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string FormatSceneFileError(const SceneFileError& error) {
  if (error.line <= 0) return error.file + ": " + error.message;
  return error.file + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " +
         error.message;
}

bool ParseSceneText(std::string_view text, const std::string& name, SceneDescription& description,
                    SceneFileError& error) {
  error = SceneFileError{name, 0, 0, ""};
  // Built apart from DESCRIPTION, so a refusal halfway through leaves the caller's value as it
  // was.
  SceneDescription scene;
  std::optional<Refusal> refusal;
  refusal = CharacterOutsideComments(text);
  if (!refusal) {
    try {
      // ROOT owns each node the readers point to, so all reading happens inside this block. What
      // outlives it is copied: values into SCENE, place and message into the refusal.
      const toml::table root = toml::parse(text, name);
      refusal = ReadScene(root, scene);
    } catch (const toml::parse_error& e) {
      // The description is copied into a string because the exception is gone after this handler.
      refusal = Refusal{e.source().begin, std::string(e.description())};
    }
  }
  if (refusal) {
    // A place at the very start of an empty text is still a place: line 1, column 1.
    error.line = refusal->at.line > 0 ? refusal->at.line : 1;
    error.column = refusal->at.column > 0 ? refusal->at.column : 1;
    error.message = std::move(refusal->message);
    error.wrong_type = refusal->wrong_type;
    return false;
  }
  // Reached only with no refusal, so the caller gets a scene that was read to its end.
  description = std::move(scene);
  return true;
}

bool LoadSceneFile(const std::string& path, SceneDescription& description, SceneFileError& error) {
  error = SceneFileError{path, 0, 0, ""};
  // Binary mode keeps the bytes as they are on platforms that would translate line ends.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error.message = std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // Tested before the append, so TEXT does not grow past the limit, and an oversized file is
    // given up without reading the rest. A file of exactly the limit is accepted.
    if (static_cast<std::int64_t>(text.size() + got) > SCENE_FILE_MAX_BYTES) {
      std::fclose(file);
      error.message = "larger than " + std::to_string(SCENE_FILE_MAX_BYTES / (1024 * 1024)) +
                      " MiB; a scene file this large is refused";
      return false;
    }
    text.append(buffer, got);
  }
  // A read of zero bytes ends the loop on both end of file and error; ferror tells them apart and
  // must be asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  // Saved now because fclose may overwrite errno.
  const int read_errno = errno;
  std::fclose(file);
  if (failed) {
    error.message = std::strerror(read_errno);
    return false;
  }
  return ParseSceneText(text, path, description, error);
}
