/*
 * Turns a walkthrough's JSON document into a Walkthrough, gathering every fault on the way instead
 * of stopping at the first. The header fields are checked one by one and the steps are handed to
 * the script parser; both put their errors into the one list of the result. A field that fails its
 * check mostly keeps its default, so the walkthrough may be used only when ok() holds. Reading
 * from a file and validating a document both go through the same parser, so what passes the check
 * is also what a run accepts.
 */
#include "app/walkthrough.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/json_file.h"

namespace gw {
namespace {

using nlohmann::json;
using script::makeError;

// Compares without making a json of the text (which GCC 12 at -O3 misreads as out of bounds).
bool isText(const json& v, const char* text) {
  // The type is tested first because get_ref throws on a value that is not a string.
  return v.is_string() && v.get_ref<const std::string&>() == text;
}

// Holds the file name and the error list by reference, so it must not outlive either; its readers
// report faults and still return a value.
class HeaderReader {
 public:
  HeaderReader(const std::string& file, std::vector<LoadError>& errors)
      : file_(file), errors_(errors) {}
  void fail(const std::string& pointer, const std::string& message) {
    errors_.push_back(makeError(file_, pointer, message));
  }

  StartPoint start(const json& s) {
    StartPoint out;
    if (!s.is_object()) {
      fail("/start", "expected {\"mode\": M, \"level\": N}, {\"legacy\": true} or {\"scene\": S}");
      return out;
    }
    // {"mode": "road", "scene": "Splash"} counts 2 and {"level": 3} counts 0, and both are
    // refused. Reading goes on after that, so faults inside the parts are reported in the same
    // pass.
    int kinds = int(s.contains("mode")) + int(s.contains("legacy")) + int(s.contains("scene"));
    if (kinds != 1) fail("/start", "needs exactly one of \"mode\", \"legacy\" or \"scene\"");
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& k = it.key();
      if (k != "mode" && k != "legacy" && k != "scene" && k != "level") {
        fail("/start/" + script::escapeKey(k), "unknown start key \"" + k + "\"");
      }
    }
    if (s.contains("mode")) {
      const json& m = s.at("mode");
      if (!isText(m, "road") && !isText(m, "tunnel") && !isText(m, "snow")) {
        fail("/start/mode", "expected road, tunnel or snow");
      } else {
        out.mode = m.get<std::string>();
      }
      if (!s.contains("level")) fail("/start", "a mode start needs \"level\"");
    }
    if (s.contains("legacy")) {
      if (!s.at("legacy").is_boolean() || !s.at("legacy").get<bool>())
        fail("/start/legacy", "expected true");
      // "legacy" is reached only through its own key, as the mode check above refuses that text. A
      // missing level is no error here, unlike for a mode start: level then keeps its default.
      out.mode = "legacy";
    }
    if (s.contains("scene")) {
      const json& v = s.at("scene");
      if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
        out.scene = v.get<std::string>();
      } else if (v.is_number_unsigned()) {
        // A build index is kept as text, so 2 and "2" give the same start. A negative or
        // fractional number is not unsigned and is refused.
        out.scene = std::to_string(v.get<uint64_t>());
      } else {
        fail("/start/scene", "expected a scene name or build index");
      }
      if (s.contains("level")) fail("/start/level", "a scene start takes no level");
    }
    if (s.contains("level")) {
      const json& l = s.at("level");
      // The range is checked in 64 bits before the value is narrowed: 4294967297 cut to an int
      // first would pass as level 1.
      if (!l.is_number_unsigned() || l.get<uint64_t>() > uint64_t{kMaxLevelIndex}) {
        fail("/start/level", "expected a level index, 0 or more");
      } else {
        out.level = static_cast<int>(l.get<uint64_t>());
      }
    }
    return out;
  }

  Prefs::Map prefs(const json& p) {
    Prefs::Map out;
    if (!p.is_object()) {
      fail("/prefs", "expected {\"key\": number, ...}");
      return out;
    }
    for (auto it = p.begin(); it != p.end(); ++it) {
      const std::string pointer = "/prefs/" + script::escapeKey(it.key());
      const json& v = it.value();
      // Unsigned values are tested on their own, since 18446744073709551615 read as a signed
      // number would be -1 and pass. 2147483648 fails here and is no float either, so it is
      // refused rather than stored rounded.
      const bool int32 = v.is_number_unsigned()
                             ? v.get<uint64_t>() <= uint64_t{INT32_MAX}
                             : v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                                   v.get<int64_t>() <= INT32_MAX;
      if (it.key().empty()) {
        fail(pointer, "expected a preference key, not an empty one");
      } else if (int32) {
        // The spelling picks the stored type: 2 becomes an integer, 2.0 a float.
        out.emplace(it.key(), static_cast<int32_t>(v.get<int64_t>()));
      } else if (v.is_number_float() && std::isfinite(v.get<double>()) &&
                 std::abs(v.get<double>()) <= 3.4e38) {
        // The bound of 3.4e38 lies just under the largest float, so the narrowing cannot give
        // infinity.
        out.emplace(it.key(), v.get<float>());
      } else {
        fail(pointer, "expected a whole number (32 bits) or a finite number");
      }
    }
    return out;
  }

 private:
  const std::string& file_;
  std::vector<LoadError>& errors_;
};

}  // namespace

WalkthroughRead parseWalkthrough(const json& doc, const std::string& file) {
  WalkthroughRead out;
  Walkthrough& w = out.walkthrough;
  HeaderReader r(file, out.errors);
  // Nothing further can be looked up in a document that is no object, so this fault ends the
  // reading. The empty pointer means the document's root.
  if (!doc.is_object()) {
    r.fail("", "a walkthrough is an object with name, start, timeLimit and steps");
    return out;
  }
  // Without this a misspelt optional key, such as "pref", would be passed over in silence.
  // "comment" is allowed but not read.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k != "name" && k != "start" && k != "timeLimit" && k != "expect" && k != "prefs" &&
        k != "deviceMemoryMb" && k != "steps" && k != "comment") {
      r.fail("/" + script::escapeKey(k), "unknown walkthrough key \"" + k + "\"");
    }
  }
  if (!doc.contains("name") || !doc.at("name").is_string() ||
      doc.at("name").get_ref<const std::string&>().empty()) {
    // A missing name is reported at the root, as there is no "/name" to point to; a wrong one is
    // reported at its own place.
    r.fail(doc.contains("name") ? "/name" : "", "needs a \"name\" (text)");
  } else {
    w.name = doc.at("name").get<std::string>();
  }
  if (!doc.contains("start")) {
    r.fail("", "needs a \"start\"");
  } else {
    w.start = r.start(doc.at("start"));
  }
  if (!doc.contains("timeLimit")) {
    r.fail("", "needs a \"timeLimit\" (seconds)");
  } else {
    const json& t = doc.at("timeLimit");
    // Zero is refused, which leaves a limit of 0 free to mean that no walkthrough was read.
    if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() <= 0) {
      r.fail("/timeLimit", "expected a number of seconds, more than 0");
    } else {
      w.timeLimit = t.get<double>();
    }
  }
  if (doc.contains("expect")) {
    const json& e = doc.at("expect");
    if (!isText(e, "complete") && !isText(e, "failed")) {
      r.fail("/expect", "expected \"complete\" or \"failed\"");
    } else {
      w.expect = e.get<std::string>();
    }
  }
  if (doc.contains("prefs")) w.prefs = r.prefs(doc.at("prefs"));
  if (doc.contains("deviceMemoryMb")) {
    const json& m = doc.at("deviceMemoryMb");
    // A value too large for int64_t turns negative when read and so fails the first comparison.
    // Zero is refused because deviceMemoryMb uses it for "not given".
    if (!m.is_number_integer() || m.get<int64_t>() <= 0 || m.get<int64_t>() > INT32_MAX) {
      r.fail("/deviceMemoryMb", "expected a whole number of megabytes, more than 0");
    } else {
      w.deviceMemoryMb = static_cast<int>(m.get<int64_t>());
    }
  }
  if (!doc.contains("steps")) {
    r.fail("", "needs \"steps\"");
  } else {
    // The "/steps" prefix makes the step errors point into the whole document. They follow the
    // header's errors, and the script is taken over even when there are some.
    script::ReadResult steps = script::parseSteps(doc.at("steps"), file, "/steps");
    out.errors.insert(out.errors.end(), steps.errors.begin(), steps.errors.end());
    w.script = std::move(steps.script);
  }
  return out;
}

WalkthroughRead readWalkthroughFile(const std::filesystem::path& file) {
  WalkthroughRead out;
  // ok() looks at nothing but the error list, so an unreadable file shows only through what
  // readJsonFile adds to it.
  auto doc = readJsonFile(file, out.errors);
  if (!doc) return out;
  return parseWalkthrough(*doc, file.string());
}

std::vector<LoadError> validateWalkthrough(const std::filesystem::path& file, const json& doc) {
  return parseWalkthrough(doc, file.string()).errors;
}

}  // namespace gw
