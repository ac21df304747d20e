// Runs a test's child half (child_half.h) in a child process of its own, where the
// environment is exactly the one given and the file system may be changed for it alone
// (a mount namespace, in a user namespace so that no privilege is needed): the user's
// entry in /etc/passwd replaced, /tmp replaced, a folder made read-only. With none of
// those asked for, the child sees the file system as it is.
#pragma once

#include "child_half.h"

#include <optional>
#include <string>
#include <vector>

struct ChildSetup {
    std::vector<std::string> environment; // NAME=value, all of it
    std::string passwd;                   // a file the child sees as /etc/passwd, if any
    std::optional<std::string> tmp;       // a folder the child sees as /tmp
    std::optional<std::string> readOnly;  // a folder the child cannot write to
};

// The exit status the child gives when the system would not make it its own namespaces.
inline constexpr int kChildNotIsolated = 77;

// The child's exit status (0: the half passed); waits for it to end.
int RunInChild(const ChildHalf& half, const ChildSetup& setup);

// The current environment without the named variables.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names);
