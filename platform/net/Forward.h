#pragma once

namespace qk {

struct HTTPRequest;
struct HTTPResponse;
struct HTTPResult;
class HTTPClient;
class RequestQueue;
class ImageCache;
class ContentServer;

} // namespace qk
