#pragma once

#include <string>

namespace qk::ServiceURLs {

// Where the services nobody set point: the local content server unless replaced. A test program
// points them at a closed port, so that a service its test does not set cannot reach a program
// running beside it. ServiceURLs::reset() keeps it, and ServiceURLs::options() hands every service
// that does not point at the local content server on to a program started meanwhile.
void setDefaultOrigin(std::string origin);

} // namespace qk::ServiceURLs
