#pragma once
// Included once by each UI test program: under the leak checker, the font library's own caches,
// which it keeps until the process ends, are not the program's leaks.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
