/*
 * Decides whether a link may be opened and, if not, gives the reason as text for the log. The
 * characters and escapes are checked first over the whole link, so the later steps split a string
 * already known to be plain ASCII. Then the scheme, the slashes and the host are checked in turn,
 * and the first fault found is returned.
 */
#include "platform/services/link_url.h"

#include <cctype>

namespace gw {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The unreserved and reserved characters of a URL, and '%' for escapes.
bool isUrlChar(char c) {
  // isalnum depends on the locale and may accept bytes above 0x7F; the second test limits it to
  // ASCII.
  if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
    return true;
  }
  constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=%";
  return kOthers.find(c) != std::string_view::npos;
}

// The second text must already be in lower case, as only the first is converted.
bool equalsLower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string linkUrlFault(std::string_view url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > kMaxUrlLength) return "the link is longer than 2048 characters";
  for (std::size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "the link contains a space or a control character";
    if (!isUrlChar(c)) return "the link contains a character a URL may not hold";
    // Both digits must lie inside the link: "%4" at the end is broken, "%41" passes.
    if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) {
      return "the link contains a broken %-escape";
    }
  }
  // The first colon ends the scheme, so "example.com:80/x" has the scheme "example.com" and is
  // refused.
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return "the link has no scheme";
  std::string_view scheme = url.substr(0, colon);
  if (!equalsLower(scheme, "http") && !equalsLower(scheme, "https")) {
    return "only http and https links are opened";
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "the link has no host";
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host.front() == ':') return "the link has no host";
  return "";
}

}  // namespace gw
