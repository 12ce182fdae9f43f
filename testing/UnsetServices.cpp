// Linked into every program that links the test support: a service its test does not set points
// at a closed port from the start, and again after each ServiceURLs::reset(), never at the local
// content server of a program running beside the tests (scripts/run's, on the default port).
#include "platform/net/ServiceDefaultOrigin.h"

namespace {

const bool closed = [] {
    qk::ServiceURLs::setDefaultOrigin("http://127.0.0.1:9");
    return true;
}();

} // namespace
