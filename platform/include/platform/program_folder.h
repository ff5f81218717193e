#pragma once
// Where a program finds its files: the folder it was installed in.

namespace platform {

// Makes the folder of the running program its working directory, as a program started from a
// desktop icon or a file manager finds it, so that the files it names relative to itself are
// found wherever it was started from. Called at a program's start (RunProgram) before anything is
// read. When
// the folder cannot be found or entered, one line on stderr says so, the working directory is
// left as it was and false is returned.
bool EnterProgramFolder();

}  // namespace platform
