#pragma once
// Names of the temporary files an atomic replace writes beside its target, and the removal of
// those left behind by a process that died before its rename.
#include <string>

namespace platform {

// The temporaries of one save of <dir><name>; dir is empty or ends with '/'.
class ReplaceTemporaries {
  public:
    ReplaceTemporaries(std::string dir, const std::string& name);

    // "<dir>.<name>.tmp-<pid>-XXXXXX", a mkstemp template for a save by this process. When that
    // would not fit the folder's longest file name (whatever the pid), <name> is cut to a prefix
    // followed by '~' and a hash of the whole name.
    std::string Template() const;

    // Removes those whose writing process no longer exists. Those of running processes (this
    // one included) are left alone: they may still be renamed into place.
    void RemoveStale() const;

  private:
    std::string dir_;
    std::string prefix_;  // ".<name or its shortened form>.tmp-"
};

}  // namespace platform
