#pragma once

#include "platform/foundation/Result.h"
#include "platform/ui/XmlNode.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// A well-formed XML document (a feed, an answer from a service) with XPath queries. Parsing is
// strict: a document that is not well formed, or too large or too deep, is an error, never a
// half document. No entities are fetched or expanded beyond XML's own.
class XmlDocument {
public:
    static Result<XmlDocument> parse(std::string_view xml);
    static constexpr std::size_t maximumBytes = 16u << 20;

    XmlNode root() const;

    // Prefixes for queries. The namespaces the root element declares are known by their own
    // prefixes from the start; a default namespace has none, so name it here to query it.
    void registerNamespace(const std::string& prefix, const std::string& uri);

    // The nodes an XPath expression selects, from `context` (the document when empty). A query
    // that does not select nodes (count(…), a string) gives no nodes; a broken one an error.
    Result<std::vector<XmlNode>> nodes(const std::string& xpath, const XmlNode& context = {}) const;
    // The text of the first node selected, or the value of an expression that is not a node
    // set; empty when nothing is there or the expression is broken.
    std::string text(const std::string& xpath, const XmlNode& context = {}) const;

private:
    explicit XmlDocument(std::shared_ptr<xmlDoc> document);
    struct Evaluation;
    Result<std::shared_ptr<Evaluation>> evaluate(const std::string& xpath, const XmlNode& context) const;

    std::shared_ptr<xmlDoc> m_document;
    std::map<std::string, std::string> m_namespaces;
};

} // namespace qk
