// A shared object that loads but has none of the printing module's entries.
extern "C" __attribute__((visibility("default"))) int purlin_something_else() { return 0; }
