#pragma once
// Faults a test can ask of the platform's file writes (link the platform_testing target).

namespace platform::testing {

// Makes the n-th following write(2) of ReplaceFileAtomically fail with EIO (0: none).
void FailNthSaveWrite(int nth_write);

// Calls `action` with the path of each temporary ReplaceFileAtomically makes, as soon as it is
// made (null: none), so that a test can change the folder under a save in progress.
void OnSaveTemporaryMade(void (*action)(const char* temporary));

}  // namespace platform::testing
