// The functions of libm that the executable calls, taken from the shared libm when the
// first of them is called. Only the campaign's geodesics (GeographicLib) and the C++
// library's rarely taken paths call them: the program's own arithmetic needs none, so a
// dialogue or a table never loads libm (a shared library loaded at every start costs a
// tenth of it). Linked into the executable as an object, so that every reference in the
// archives after it, the C++ library's among them, resolves here and not to libm.so.
//
// Each forwarder calls libm's function of its name, found in libm's own scope (dlsym on
// its handle), so the results are libm's. Loaded once, by the first caller, on whichever
// thread: a function-local static, which the C++ runtime initialises once. Where libm
// cannot be loaded the run ends with a message and exit status 1: nothing can go on
// without the function asked for.
#include <dlfcn.h>
#include <fenv.h>
#include <math.h>
#include <unistd.h>

#include <cstring>

#include "Runtime/errors.h"

// The functions by the shape of their arguments: F(type, name), each name libm's.
#define LIBM_FAMILY(F, name) F(double, name) F(float, name##f) F(long double, name##l)
#define LIBM_UNARY(F)       \
  LIBM_FAMILY(F, atan)      \
  LIBM_FAMILY(F, atanh)     \
  LIBM_FAMILY(F, cbrt)      \
  LIBM_FAMILY(F, cos)       \
  LIBM_FAMILY(F, exp)       \
  LIBM_FAMILY(F, nearbyint) \
  LIBM_FAMILY(F, round)     \
  LIBM_FAMILY(F, sin)       \
  LIBM_FAMILY(F, sinh)      \
  LIBM_FAMILY(F, sqrt)
#define LIBM_BINARY(F)  \
  LIBM_FAMILY(F, atan2) \
  LIBM_FAMILY(F, fmax)  \
  LIBM_FAMILY(F, fmin)  \
  LIBM_FAMILY(F, hypot) \
  LIBM_FAMILY(F, remainder)
#define LIBM_REMQUO(F) LIBM_FAMILY(F, remquo)
#define LIBM_SINCOS(F) LIBM_FAMILY(F, sincos)
#define LIBM_LDEXP(F) LIBM_FAMILY(F, ldexp)
#define LIBM_ROUNDING(F) F(int, fegetround) F(int, fesetround)
#define LIBM_ALL(F) \
  LIBM_UNARY(F) LIBM_BINARY(F) LIBM_REMQUO(F) LIBM_SINCOS(F) LIBM_LDEXP(F) LIBM_ROUNDING(F)

namespace {

// Each function's pointer, of its shape.
struct Libm {
#define LIBM_UNARY_POINTER(type, name) type (*name)(type);
#define LIBM_BINARY_POINTER(type, name) type (*name)(type, type);
#define LIBM_REMQUO_POINTER(type, name) type (*name)(type, type, int *);
#define LIBM_SINCOS_POINTER(type, name) void (*name)(type, type *, type *);
#define LIBM_LDEXP_POINTER(type, name) type (*name)(type, int);
  LIBM_UNARY(LIBM_UNARY_POINTER)
  LIBM_BINARY(LIBM_BINARY_POINTER)
  LIBM_REMQUO(LIBM_REMQUO_POINTER)
  LIBM_SINCOS(LIBM_SINCOS_POINTER)
  LIBM_LDEXP(LIBM_LDEXP_POINTER)
  int (*fegetround)();
  int (*fesetround)(int);
};

[[noreturn]] void Unavailable(const char *what) {
  static const char kStart[] = "earthradius: libm.so.6: ";
  ErrorWrite(kStart, sizeof kStart - 1);
  ErrorWrite(what, std::strlen(what));
  ErrorWrite("\n", 1);
  _exit(1);
}

template <class Function>
void Find(void *library, const char *name, Function &function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function)
    Unavailable(name);
}

const Libm &Library() {
  static const Libm libm = [] {
    Libm m;
    void *library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library)
      Unavailable(dlerror());
#define LIBM_FIND(type, name) Find(library, #name, m.name);
    LIBM_ALL(LIBM_FIND)
#undef LIBM_FIND
    return m;
  }();
  return libm;
}

}  // namespace

extern "C" {

#define LIBM_FORWARD_UNARY(type, name) \
  type name(type x) noexcept { return Library().name(x); }
#define LIBM_FORWARD_BINARY(type, name) \
  type name(type x, type y) noexcept { return Library().name(x, y); }
#define LIBM_FORWARD_REMQUO(type, name) \
  type name(type x, type y, int *quotient) noexcept { return Library().name(x, y, quotient); }
#define LIBM_FORWARD_SINCOS(type, name) \
  void name(type x, type *sine, type *cosine) noexcept { Library().name(x, sine, cosine); }
#define LIBM_FORWARD_LDEXP(type, name) \
  type name(type x, int exponent) noexcept { return Library().name(x, exponent); }
LIBM_UNARY(LIBM_FORWARD_UNARY)
LIBM_BINARY(LIBM_FORWARD_BINARY)
LIBM_REMQUO(LIBM_FORWARD_REMQUO)
LIBM_SINCOS(LIBM_FORWARD_SINCOS)
LIBM_LDEXP(LIBM_FORWARD_LDEXP)

int fegetround() noexcept { return Library().fegetround(); }
int fesetround(int mode) noexcept { return Library().fesetround(mode); }
}
