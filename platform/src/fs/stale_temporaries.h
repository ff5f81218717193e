#pragma once
// Temporary files a writer makes before renaming them into place, and the removal of those whose
// writer died before its rename. The saves (replace_temporaries.h) and the window registry
// (host/window_registry.cpp) name their temporaries differently and share this rule.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// True when no process `pid` exists any more. This process and pid 0 (no writer) are never gone.
bool WriterGone(pid_t pid);

// Removes the regular files (not links) in `dir` ("" for the working directory) whose name
// `writer_of` maps to the pid of a writer that is gone (WriterGone). `writer_of` answers 0 for a
// name that is not one of the caller's temporaries: such an entry is never touched. An entry that
// cannot be removed is left and the scan goes on.
void RemoveStaleTemporaries(const std::string& dir,
                            const std::function<pid_t(std::string_view name)>& writer_of);

// The pid written in decimal at the whole of `digits`; 0 when it is anything else.
pid_t ParsePid(std::string_view digits);

}  // namespace platform
