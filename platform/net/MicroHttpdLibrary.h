#pragma once

// The embedded web server's library, opened when a server first starts (the Wi-Fi page, the
// local content server) rather than at every launch (see SharedLibrary.h).
#include "platform/foundation/SharedLibrary.h"

#include <microhttpd.h>

namespace qk {

inline constinit SharedLibrary microHttpdLibrary { QK_SONAME_MHD };
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_add_response_header);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_create_response_from_buffer);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_create_response_from_fd_at_offset64);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_destroy_response);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_get_connection_info);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_get_connection_values);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_get_daemon_info);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_lookup_connection_value);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_queue_response);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_resume_connection);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_set_connection_option);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_start_daemon);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_stop_daemon);
QK_LAZY_FUNCTION(microHttpdLibrary, MHD_suspend_connection);

} // namespace qk
