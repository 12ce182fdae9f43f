#include "almanac/SVGloble.h"

SVGloble& SVGloble::shareInstance()
{
    // A function-local static is made once, also when two threads ask first at the same time.
    static SVGloble instance;
    return instance;
}
