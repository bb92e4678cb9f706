#pragma once
// Outside programs (the print spooler, the desktop's document opener), started from an argument
// vector: no shell sees the arguments, so file names with blanks or metacharacters arrive as
// they are.

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up along PATH when it holds no '/') with the arguments that follow,
// stdin on /dev/null, stdout and stderr shared with this process, and no other descriptor of
// this process. Returns false when the program could not be started (errno says why); then
// *exitCode is untouched. With `wait` it returns after the program's end, with its exit status
// in *exitCode (128 + the signal number when a signal ended it); without, the program is left
// to run and reaped in the background.
bool RunProgram(const std::vector<std::string>& argv, bool wait, int* exitCode = nullptr);

}  // namespace platform
