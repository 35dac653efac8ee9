// A printing module of an older make, with only some of the entries the program needs: the one
// that prints, with PURLIN_WITH_TYPESETTING the one that typesets too, and with
// PURLIN_WITH_CHARTS the one that draws charts, but none that typesets a calculation document.
// Its entries are never called.
#include <cstddef>

extern "C" __attribute__((visibility("default"))) int purlin_print_job(const char*, std::size_t, const char*,
                                                                      std::size_t, double, void*, void*, char*,
                                                                      std::size_t) {
  return 0;
}

#ifdef PURLIN_WITH_TYPESETTING
extern "C" __attribute__((visibility("default"))) int purlin_typeset_job(const char*, std::size_t, const char*,
                                                                        std::size_t, const char*, void*, void*,
                                                                        char*, std::size_t) {
  return 0;
}
#endif

#ifdef PURLIN_WITH_CHARTS
extern "C" __attribute__((visibility("default"))) int purlin_draw_chart(const void*, int, void*, void*, char*,
                                                                       std::size_t) {
  return 0;
}
#endif
