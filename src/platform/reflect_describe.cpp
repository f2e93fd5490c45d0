/*
 * Builds the plain-text pages of the describe command from the reflected classes. The catalogue,
 * class and record pages are each gathered in one string and returned, never printed. Class and
 * record pages share describeFields, which joins the kind of a field with when it is needed and
 * lets wrapped break the result at the page width. No state is kept between calls, so the registry
 * is walked afresh for each catalogue or record page.
 */
#include "platform/reflect_describe.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace gw {
namespace {

const char* categoryName(ClassInfo::Category c) {
  switch (c) {
    case ClassInfo::Category::Component:
      return "component";
    case ClassInfo::Category::Asset:
      return "asset";
    case ClassInfo::Category::Record:
      return "record";
  }
  return "?";
}

std::string orUnwritten(const std::string& text) {
  return text.empty() ? "(not written)" : text;
}

constexpr std::size_t kPageWidth = 100;

// The text broken at spaces into lines of at most the page's width: the first after `lead`, the
// others after `indent`.
std::string wrapped(const std::string& lead, const std::string& text, const std::string& indent) {
  std::string out = lead;
  std::size_t lineStart = 0;
  bool lineEmpty = true;
  // Extraction splits at any whitespace, so line breaks and runs of spaces in the text collapse.
  // Text without words leaves just the lead and a newline.
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // The 1 is the space before the word. With 95 bytes on the line, a word of 4 makes exactly 100
    // and stays, while one of 5 moves down. A word longer than the page gets a line to itself, as
    // an empty line is never broken.
    if (!lineEmpty && out.size() - lineStart + 1 + word.size() > kPageWidth) {
      out += "\n";
      // Taken before the indent is added, so the indent counts towards the width.
      lineStart = out.size();
      out += indent;
      lineEmpty = true;
    }
    if (!lineEmpty) out += ' ';
    out += word;
    lineEmpty = false;
  }
  return out + "\n";
}

std::string fieldNeed(const FieldDesc& f) {
  if (!f.configurable()) return "set by code, not by scene data";
  std::string need = f.required() ? "required" : "optional";
  // A condition replaces "required" or "optional", while the later notes are appended. An optional
  // field with the condition "mode is on" and a minimum of 1 reads "read when mode is on, at least
  // 1".
  if (!f.readWhen.empty()) need = "read when " + f.readWhen;
  if (f.inactiveAtStart()) need += ", inactive in the scene file";
  if (f.atLeast) {
    std::ostringstream least;
    least << *f.atLeast;
    need += ", at least " + least.str();
  }
  for (std::size_t i = 0; i < f.needs.size(); ++i)
    need += (i == 0 ? "; its object needs " : ", ") + f.needs[i];
  return need;
}

// Gives each field two wrapped paragraphs, kind and need first, then its text. It does not descend
// into records: such a field shows the record's name, and the caller decides whether to print that
// record too.
void describeFields(const TypeDesc& type, const std::string& indent, std::string& out) {
  for (const FieldDesc& f : type.fields) {
    out += wrapped(indent + f.name + ": ", describeKind(*f.type) + ", " + fieldNeed(f),
                   indent + "    ");
    out += wrapped(indent + "    ", orUnwritten(f.doc), indent + "    ");
  }
}

std::string argument(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
  }
  return "?";
}

// The record type of that name a registered class's fields hold, directly or in lists, with the
// field that holds it first ("GameMaster.snowModeLevelInfo"); null when none does.
const TypeDesc* findRecord(const TypeDesc& type, const std::string& owner, std::string_view name,
                           std::string& heldBy) {
  for (const FieldDesc& f : type.fields) {
    // One level of list is looked through; a list of lists is skipped by the test below.
    const TypeDesc* t = f.type->kind == Kind::List ? f.type->element : f.type;
    if (t->kind != Kind::Record) continue;
    if (t->name == name) {
      heldBy = owner + "." + f.name;
      return t;
    }
    // Depth first, in field order. The owner changes to the inner record's name, so a match two
    // levels down is reported by its immediate holder, not by the class. heldBy is written only on
    // a match.
    if (const TypeDesc* inner = findRecord(*t, t->name, name, heldBy)) return inner;
  }
  return nullptr;
}

}  // namespace

std::string describeRecord(std::string_view name) {
  // The first match in registry order ends the search, so a record held by several classes names
  // one of them.
  for (const ClassInfo* c : ClassRegistry::all()) {
    std::string heldBy;
    if (const TypeDesc* r = findRecord(c->type, c->name, name, heldBy)) {
      std::string out = r->name + " (record, written inside " + heldBy + ")\n";
      describeFields(*r, "  ", out);
      return out;
    }
  }
  return "";
}

// Recurses through lists, so a list of an enumeration with values a and b reads "list of one of a,
// b". Kinds without a case of their own show the type's name.
std::string describeKind(const TypeDesc& type) {
  switch (type.kind) {
    case Kind::Enum: {
      std::string names;
      for (const auto& [name, value] : type.enumerators)
        names += (names.empty() ? "" : ", ") + name;
      return "one of " + names;
    }
    case Kind::List:
      return "list of " + describeKind(*type.element);
    case Kind::Record:
      return "record " + type.name;
    case Kind::Binding:
      return "binding {target, call, arg}";
    default:
      return type.name;
  }
}

std::string describeCatalogue() {
  std::vector<const ClassInfo*> classes;
  for (const ClassInfo* c : ClassRegistry::all()) {
    // A component class without a factory is left out.
    if (c->category == ClassInfo::Category::Component && c->createComponent) classes.push_back(c);
  }
  std::sort(classes.begin(), classes.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->name < b->name; });
  std::size_t width = 0;
  for (const ClassInfo* c : classes)
    width = std::max(width, c->name.size());
  std::string out;
  for (const ClassInfo* c : classes) {
    // Pads the names so that all summaries start in one column. If the longest name has 12
    // characters, one of 5 gets 9 spaces and its text starts after 14. The width is the maximum
    // over these same names, so the unsigned subtraction cannot wrap.
    out += wrapped(c->name + std::string(width + 2 - c->name.size(), ' '),
                   orUnwritten(c->doc.summary), std::string(width + 2, ' '));
  }
  out += "\ngroundworks describe COMPONENT shows one component's fields and what it does.\n";
  return out;
}

std::string describeClass(const ClassInfo& cls) {
  std::string out = cls.name + " (" + categoryName(cls.category) + ")\n";
  out += wrapped("  ", orUnwritten(cls.doc.summary), "  ");
  // The runtime's own classes act wherever they are placed and know no player.
  if (!cls.doc.modes.empty()) out += wrapped("  Acts in: ", cls.doc.modes, "    ");
  if (!cls.doc.player.empty()) out += wrapped("  The player's vehicle: ", cls.doc.player, "    ");
  if (!cls.doc.ends.empty()) out += wrapped("  Ends: ", cls.doc.ends, "    ");
  if (!cls.comparedTags.empty()) {
    std::string tags;
    for (const std::string& t : cls.comparedTags)
      tags += (tags.empty() ? "" : ", ") + t;
    out += wrapped("  Compares tags: ", tags, "    ");
  }
  if (!cls.besides.empty()) {
    std::string classes;
    for (const std::string& c : cls.besides)
      classes += (classes.empty() ? "" : ", ") + c;
    out += wrapped("  Its object needs: ", classes, "    ");
  }
  out += "\nFields (scene data: \"type\": \"" + cls.name + "\", then the fields by name";
  out += cls.category == ClassInfo::Category::Component ? ", and \"enabled\")\n" : ")\n";
  // The field section is printed even when empty; the sections further down appear only when they
  // have entries.
  if (cls.type.fields.empty()) out += "  none\n";
  describeFields(cls.type, "  ", out);
  // The records that fields hold, so the page shows everything a scene writes for the class.
  std::vector<const TypeDesc*> records;
  for (const FieldDesc& f : cls.type.fields) {
    const TypeDesc* t = f.type->kind == Kind::List ? f.type->element : f.type;
    // Compared by descriptor address, so a record used by two fields is printed once, where it
    // first occurs. Only records held directly by the class are collected; those nested deeper
    // show by name in the field lines.
    if (t->kind == Kind::Record && std::find(records.begin(), records.end(), t) == records.end())
      records.push_back(t);
  }
  for (const TypeDesc* r : records) {
    out += "\nRecord " + r->name + "\n";
    describeFields(*r, "  ", out);
  }
  if (!cls.type.properties.empty()) {
    out += "\nRead-only values (for a walkthrough's expect)\n";
    for (const PropertyDesc& p : cls.type.properties)
      out += "  " + p.name + ": " + describeKind(*p.type) + "\n";
  }
  if (!cls.operations.empty()) {
    out += "\nOperations (a control's binding \"call\": \"" + cls.name + ".NAME\")\n";
    for (const Operation& o : cls.operations)
      out += "  " + o.name + "(" + argument(o.arg) + ")\n";
  }
  if (!cls.sequences.empty()) {
    out += "\nSequences started by name\n";
    for (const SequenceDesc& s : cls.sequences)
      out += "  " + s.name + "\n";
  }
  return out;
}

}  // namespace gw
