// Starts a program with one argument, without a shell: the argument reaches the program as it
// is, whatever characters it holds.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace gw {

// The child's id, or nullopt (with an error logged) when it could not be started. The program is
// looked up in PATH; its standard input is /dev/null.
std::optional<pid_t> spawnProgram(const std::string& program, const std::string& argument);

// Collects the children of the list that have ended, without waiting; they leave the list.
void reapEndedChildren(std::vector<pid_t>& children);

}  // namespace gw
