#pragma once

// libcurl and what it brings (TLS, HTTP/2, name lookups …), opened when the HTTP client is first
// made: for the program in a window, on the worker pool while the launch's main thread waits out
// its pause (the remote switches are asked for then), so the first frame never waits for it to
// load; headless, after the first frame (see SharedLibrary.h).
#include "platform/foundation/SharedLibrary.h"

#include <curl/curl.h>

namespace qk {

inline constinit SharedLibrary curlLibrary { QK_SONAME_CURL };
QK_LAZY_FUNCTION(curlLibrary, curl_easy_cleanup);
QK_LAZY_FUNCTION(curlLibrary, curl_easy_getinfo);
QK_LAZY_FUNCTION(curlLibrary, curl_easy_init);
QK_LAZY_FUNCTION(curlLibrary, curl_easy_perform);
QK_LAZY_FUNCTION(curlLibrary, curl_easy_setopt);
QK_LAZY_FUNCTION(curlLibrary, curl_easy_strerror);
QK_LAZY_FUNCTION(curlLibrary, curl_global_init);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_add_handle);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_cleanup);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_info_read);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_init);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_perform);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_poll);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_remove_handle);
QK_LAZY_FUNCTION(curlLibrary, curl_multi_wakeup);
QK_LAZY_FUNCTION(curlLibrary, curl_slist_append);
QK_LAZY_FUNCTION(curlLibrary, curl_slist_free_all);

} // namespace qk
