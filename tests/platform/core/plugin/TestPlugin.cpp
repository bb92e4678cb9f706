// Exports two C entries, as the device modules do; everything else stays hidden.

namespace {
int g_calls = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) int HeronTestAnswer() {
    return 42;
}

// Counts its calls: a second load of the library must reach the same instance.
extern "C" __attribute__((visibility("default"))) int HeronTestCount() {
    return ++g_calls;
}
