#pragma once

// The network layer's types, for headers that only point or refer to them.
namespace qk {

struct HTTPRequest;
struct HTTPResponse;
struct HTTPResult;
class ContentServer;
class HTTPClient;
class ImageCache;
class RequestQueue;

} // namespace qk
