#pragma once
// Faults a test can ask of the platform's file writes (link the platform_testing target).

namespace platform::testing {

// Makes the n-th following write(2) of ReplaceFileAtomically fail with EIO (0: none).
void FailNthSaveWrite(int nth_write);

}  // namespace platform::testing
