#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

namespace qk {

// One element (or other node) of an XmlDocument. A handle: it keeps its document alive.
class XmlNode {
public:
    XmlNode() = default;
    XmlNode(std::shared_ptr<xmlDoc> document, xmlNode* node);

    explicit operator bool() const { return m_node != nullptr; }

    // The name as written ("dc:creator"), without its prefix, and its namespace's URI.
    std::string name() const;
    std::string localName() const;
    std::string namespaceURI() const;
    // All text inside, markup left out; for an attribute, its value.
    std::string text() const;
    // None when the element has no such attribute. A prefixed name ("xml:lang") is looked up
    // by its prefix's namespace.
    std::optional<std::string> attribute(const std::string& name) const;
    // The element children, in order.
    std::vector<XmlNode> children() const;
    // The first element child with that name (as written); an empty node when there is none.
    XmlNode child(const std::string& name) const;

    xmlNode* raw() const { return m_node; }
    const std::shared_ptr<xmlDoc>& document() const { return m_document; }

private:
    std::shared_ptr<xmlDoc> m_document;
    xmlNode* m_node = nullptr;
};

} // namespace qk
