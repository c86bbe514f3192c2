// FACTPOW_API marks what the factpow library exports: the public interface
// declared in factpow/big_int.h and nothing else. The library is built with
// hidden visibility (GCC, clang) or exports only what is marked (Windows
// DLLs), so its internals in factpow::detail never clash with a user's own
// names at link time.
//
// FACTPOW_SHARED is defined for users of the shared library (the CMake
// target and the pkg-config file set it), FACTPOW_BUILDING while the library
// itself is compiled.
#ifndef FACTPOW_EXPORT_H
#define FACTPOW_EXPORT_H

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(FACTPOW_SHARED) && defined(FACTPOW_BUILDING)
#define FACTPOW_API __declspec(dllexport)
#elif defined(FACTPOW_SHARED)
#define FACTPOW_API __declspec(dllimport)
#else
#define FACTPOW_API
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define FACTPOW_API __attribute__((visibility("default")))
#else
#define FACTPOW_API
#endif

#endif  // FACTPOW_EXPORT_H
