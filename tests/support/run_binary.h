// Runs the built game binary as a child process with its output captured, and stops it at a deadline so a
// start that hangs fails the test instead of the whole run.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

struct BinaryRun {
  int code = -1;          // exit status; -1 when it was killed by a signal or the deadline
  bool timedOut = false;  // it was still running at the deadline and was killed
  std::string output;     // stdout and stderr together
};

// Without a --settings of their own, the runs take the build's settings with no time server off this
// machine.
BinaryRun RunLumoria(const std::vector<std::string>& args, int deadlineSeconds = 60);

}  // namespace testing_support
