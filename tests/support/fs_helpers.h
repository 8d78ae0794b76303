// Helpers for tests of the file layer: modification times, waiting for the file system's clock,
// and running a piece of a test as an ordinary user.
#pragma once

#include <functional>
#include <string>

namespace testing_support {

// The DOS code of the DosError an action throws; 0 when it throws none.
int DosCodeOf(const std::function<void()>& action);

// Sets a file's modification time to a local date and time.
void SetLocalMtime(const std::string& hostPath, int year, int month, int day, int hour, int minute,
                   int second);

// Returns once an entry made now in `directory` would be seen as made later than `hostPath`,
// so that entries made one after the other have distinct ages even on a coarse clock.
void WaitUntilNewerThan(const std::string& directory, const std::string& hostPath);

// Runs `body` in a child process as the unprivileged user "nobody" (uid 65534) when the test
// runs as root, else as the current user, and returns what body returned (0-125). Returns -1
// when the child could not give up root.
int RunUnprivileged(const std::function<int()>& body);

}  // namespace testing_support
