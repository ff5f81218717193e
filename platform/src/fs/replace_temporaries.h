#pragma once
// Names of the temporary files an atomic replace writes beside its target, and the removal of
// those left behind by a process that died before its rename.
#include <cstddef>
#include <string>

namespace platform {

// "<dir>.<name>.tmp-<pid>-XXXXXX", a mkstemp template for a save of <dir><name> by this process.
// dir is empty or ends with '/'. When that would not fit the folder's longest file name
// (whatever the pid), <name> is cut to a prefix followed by '~' and a hash of the whole name.
std::string ReplaceTemporaryTemplate(const std::string& dir, const std::string& name);

// Removes the temporaries of <dir><name> whose writing process no longer exists. Those of
// running processes (this one included) are left alone: they may still be renamed into place.
void RemoveStaleReplaceTemporaries(const std::string& dir, const std::string& name);

// The part of a temporary's name that stands for <name> in a folder whose file names hold at
// most name_max bytes: the name itself, or its shortened form.
std::string TemporaryStem(const std::string& name, std::size_t name_max);

}  // namespace platform
