#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant of the calendar arithmetic is a programming error: report the function and the
// expression and end the process, in release builds too (unlike assert).
#define QK_INVARIANT(expression)                                                                                       \
    do {                                                                                                               \
        if (!(expression)) {                                                                                           \
            std::fprintf(stderr, "%s: invariant \"%s\" failed (%s:%d)\n", __func__, #expression, __FILE__, __LINE__);  \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
