#pragma once
// Outside programs (the print spooler, the desktop's document opener), started from an argument
// vector: no shell sees the arguments, so file names with blanks or metacharacters arrive as
// they are.

#include <cstddef>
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

// As RunProgram with `wait`, with what the program writes on stdout in `output` (at most
// kMaxOutput bytes are kept) and its stderr on /dev/null.
// The path of the program `name` as RunProgram would find it along PATH; empty when none is.
std::string FindProgram(const std::string& name);

inline constexpr std::size_t kMaxOutput = 1 << 20;
bool RunProgramForOutput(const std::vector<std::string>& argv, std::string& output, int* exitCode = nullptr);

}  // namespace platform
