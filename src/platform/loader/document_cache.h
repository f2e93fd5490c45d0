// Parsed scene and prefab documents kept for the life of the process: a level restarted, a
// scene loaded again and every walkthrough of a run read the same files, and parsing them is
// most of a load. An entry is reused only for the very text it was parsed from, so an edited
// file is parsed afresh. Main thread only, as every scene load is.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/loader/json_text.h"

namespace gw::loader {

// The document of `text`, read from the file `key` names; null, with the fault, where parseJson
// refuses the text (faults are not kept: they are rare and their messages cheap to rebuild).
std::shared_ptr<const nlohmann::json> parseJsonOnce(const std::string& key, std::string_view text,
                                                    JsonFault& fault);

// How many texts were parsed rather than reused, since the process started.
std::size_t documentsParsed();

}  // namespace gw::loader
