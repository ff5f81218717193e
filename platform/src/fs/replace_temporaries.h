#pragma once
// Names of the temporary files an atomic replace writes beside its target, and the removal of
// those left behind by a process that died before its rename.
#include <string>

namespace platform {

// "<dir>.<name>.tmp-<pid>-XXXXXX", a mkstemp template for a save of <dir><name> by this process.
// dir is empty or ends with '/'.
std::string ReplaceTemporaryTemplate(const std::string& dir, const std::string& name);

// Removes the temporaries of <dir><name> whose writing process no longer exists. Those of
// running processes (this one included) are left alone: they may still be renamed into place.
void RemoveStaleReplaceTemporaries(const std::string& dir, const std::string& name);

}  // namespace platform
