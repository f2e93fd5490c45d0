/*
 * Spells out a chain of steps by recursing up to the base first, so the pointer reads from the
 * root down although each step knows only its parent.
 */
#include "platform/loader/json_path.h"

namespace gw::loader {

// "a/b~c" becomes "a~1b~0c"; a single pass never escapes its own output again.
void appendEscaped(std::string& out, std::string_view key) {
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
}

void JsonPath::append(std::string& out) const {
  switch (step_) {
    case Step::Base:
      out += *base_;
      return;
    case Step::Key:
      up_->append(out);
      out += '/';
      appendEscaped(out, key_);
      return;
    case Step::Index:
      up_->append(out);
      out += '/';
      out += std::to_string(index_);
      return;
  }
}

std::string JsonPath::str() const {
  std::string s;
  append(s);
  return s;
}

}  // namespace gw::loader
