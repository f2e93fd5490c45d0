// The catalogue that `groundworks describe` prints: every class the game registers has its line,
// every field its line, and every reference a component reads is required or says when it is
// read, so that check-scenes can tell an author what a level forgot to set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "platform/reflect_describe.h"

namespace {

// Goes by the source path the registry keeps for the class. A class whose path has no /src/
// directory in it drops out of shippedClasses(), and so out of the checks on lines and references.
bool isShipped(const gw::ClassInfo& cls) {
  const std::string source = gw::ClassRegistry::sourceOf(cls);
  return source.find("/src/") != std::string::npos;
}

// Narrower than isShipped: a class under /src/platform/ still needs its summary and field lines,
// but not its modes, player and ends.
bool isGame(const gw::ClassInfo& cls) {
  const std::string source = gw::ClassRegistry::sourceOf(cls);
  return isShipped(cls) && source.find("/src/platform/") == std::string::npos;
}

// A list is judged by its element, so a list of lists of references counts too. A record gives
// false even when it has reference fields, because recordsOf brings those fields up to be checked
// one by one.
bool holdsReference(const gw::TypeDesc& type) {
  switch (type.kind) {
    case gw::Kind::ObjectRef:
    case gw::Kind::ComponentRef:
    case gw::Kind::AssetRef:
      return true;
    case gw::Kind::List:
      return holdsReference(*type.element);
    default:
      return false;
  }
}

// The records a type holds, directly or in lists, once each.
void recordsOf(const gw::TypeDesc& type, std::set<const gw::TypeDesc*>& out) {
  for (const gw::FieldDesc& f : type.fields) {
    const gw::TypeDesc* t = f.type->kind == gw::Kind::List ? f.type->element : f.type;
    // insert() reports false for a type already in the set, which ends the walk there. Without
    // that, a record that holds a list of itself would recurse without end.
    if (t->kind == gw::Kind::Record && out.insert(t).second) recordsOf(*t, out);
  }
}

// Each shipped class with the records it holds: "Class" and the record types to look at.
struct Described {
  const gw::ClassInfo* cls;
  std::vector<const gw::TypeDesc*> types;  // the class's own first
};

std::vector<Described> shippedClasses() {
  std::vector<Described> out;
  for (const gw::ClassInfo* c : gw::ClassRegistry::all()) {
    if (!isShipped(*c)) continue;
    // A fresh set for each class, so a record that two classes hold is looked at under both, and a
    // line it lacks is reported twice.
    std::set<const gw::TypeDesc*> records;
    recordsOf(c->type, records);
    Described d{c, {&c->type}};
    // The set is ordered by address, so the records after the first entry may come in another
    // order from run to run.
    d.types.insert(d.types.end(), records.begin(), records.end());
    out.push_back(d);
  }
  return out;
}

TEST(Describe, EveryShippedClassAndFieldHasItsLine) {
  // Gaps are gathered first and reported by one expectation at the end, so a single run shows the
  // whole list.
  std::vector<std::string> missing;
  for (const Described& d : shippedClasses()) {
    if (d.cls->doc.summary.empty()) missing.push_back(d.cls->name + ": the class's line");
    const bool component = d.cls->category == gw::ClassInfo::Category::Component;
    // A component without createComponent is asked for its summary and field lines only.
    if (component && isGame(*d.cls) && d.cls->createComponent) {
      if (d.cls->doc.modes.empty()) missing.push_back(d.cls->name + ": modes()");
      if (d.cls->doc.player.empty()) missing.push_back(d.cls->name + ": player()");
      if (d.cls->doc.ends.empty()) missing.push_back(d.cls->name + ": ends()");
    }
    for (const gw::TypeDesc* t : d.types) {
      for (const gw::FieldDesc& f : t->fields) {
        if (f.doc.empty()) missing.push_back(t->name + "." + f.name + ": the field's line");
      }
    }
  }
  std::string list;
  for (const std::string& m : missing)
    list += "  " + m + "\n";
  EXPECT_TRUE(missing.empty()) << "describe() lacks, in the class's registration:\n" << list;
}

TEST(Describe, EveryReferenceAComponentReadsIsRequiredOrSaysWhenItIsRead) {
  std::vector<std::string> unmarked;
  for (const Described& d : shippedClasses()) {
    if (d.cls->category != gw::ClassInfo::Category::Component) continue;
    for (const gw::TypeDesc* t : d.types) {
      for (const gw::FieldDesc& f : t->fields) {
        // A field is reported only when all four parts hold. A bool such as secondTrigger drops
        // out at holdsReference, and nextTrigger passes because it has a readWhen condition.
        if (f.configurable() && holdsReference(*f.type) && !f.required() && f.readWhen.empty())
          unmarked.push_back(t->name + "." + f.name);
      }
    }
  }
  std::string list;
  for (const std::string& u : unmarked)
    list += "  " + u + "\n";
  EXPECT_TRUE(unmarked.empty())
      << "mark these gw::kRequired, or give gw::when(\"...\") the condition under which they are "
         "read:\n"
      << list;
}

// A page shows each field's kind as scene data writes it, its need and its line, and the class's
// lines; the records its fields hold follow.
TEST(Describe, AClassPageShowsEachFieldsKindAndNeed) {
  struct Case {
    const char* cls;
    // Each entry is looked for as a substring of the page. One that ends in a newline also pins
    // the end of its line, while one without, such as "Acts in: road, snow", leaves open what
    // follows.
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"ChangePosition",
       {
           "ChangePosition (component)",
           "  Acts in: road, snow",
           "  excevator: reference to GameObject, required; its object needs ExcivtorControllar,",
           "  Compares tags: Player\n",
           "  nextTrigger: reference to GameObject, read when secondTrigger is false\n",
           "  vehicalPosition: reference to Transform, required\n",
           "  secondTrigger: bool, optional\n",
       }},
      {"GameMaster",
       {
           "  mode: one of tunnelConstructionMode, roadConstructionMode, snowMode, optional\n",
           "  roadconstructionModeLevelInfo: list of record LevelInfos, optional\n",
           "  player: reference to GameObject, set by code, not by scene data\n",
           "\nRecord LevelInfos\n",
           "  startAnimation: reference to GameObject, read when road level index 0",
       }},
  };
  for (const Case& c : cases) {
    const gw::ClassInfo* cls = gw::ClassRegistry::find(c.cls);
    // Stops the test before the null pointer would be dereferenced below.
    ASSERT_NE(cls, nullptr) << c.cls;
    const std::string page = gw::describeClass(*cls);
    for (const char* line : c.lines)
      EXPECT_NE(page.find(line), std::string::npos) << line << "\nin\n" << page;
  }
}

TEST(Describe, ARecordHasAPageOfItsOwnThatSaysWhereItIsWritten) {
  const std::string page = gw::describeRecord("LevelInfo");
  // rfind with position 0 can match only at the very start, so this asks that the page begin with
  // the heading.
  EXPECT_EQ(
      page.rfind("LevelInfo (record, written inside GameMaster.constructionModeLevelInfo)\n", 0),
      0u)
      << page;
  EXPECT_NE(page.find("  dummyMan: reference to GameObject, read when level index 0\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(gw::describeRecord("NoSuchRecord"), "");
}

TEST(Describe, TheCatalogueListsPlaceableComponentsOnly) {
  const std::string catalogue = gw::describeCatalogue();
  // The newline and the space around the name make it match only as the first word of a line, so a
  // mention inside another class's text does not count.
  EXPECT_NE(catalogue.find("\nParkTrigger "), std::string::npos) << catalogue;
  EXPECT_EQ(catalogue.find("\nLevelInfos "), std::string::npos) << "a record is not placed";
  EXPECT_EQ(catalogue.find("\nMaterial "), std::string::npos) << "an asset is not placed";
}

}  // namespace
