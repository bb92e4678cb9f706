// A library that loads but exports none of a device module's entries.
extern "C" int HeronTestNotAnEntry() {
    return 0;
}
