/*
 * Reads names, text, attributes and element children straight from a libxml2 node. Each handle
 * pairs the raw node with a shared pointer to its document, and children() passes that pointer on,
 * so a child stays valid without its parent handle. An empty handle answers with empty values
 * instead of failing.
 */
#include "platform/ui/XmlNode.h"

#include <libxml/tree.h>

namespace qk {

namespace {

// Takes ownership of a string libxml2 allocated: copies it, then frees it with xmlFree.
std::string take(xmlChar* text)
{
    if (!text)
        return {};
    std::string value(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return value;
}

// The pointer lasts only as long as `text`; a temporary passed in lives to the end of the full
// expression, which covers the calls below.
const xmlChar* chars(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

} // namespace

XmlNode::XmlNode(std::shared_ptr<xmlDoc> document, xmlNode* node)
    : m_document(std::move(document))
    , m_node(node)
{
}

std::string XmlNode::localName() const
{
    return m_node && m_node->name ? reinterpret_cast<const char*>(m_node->name) : "";
}

std::string XmlNode::name() const
{
    if (m_node && m_node->ns && m_node->ns->prefix)
        return reinterpret_cast<const char*>(m_node->ns->prefix) + (":" + localName());
    return localName();
}

std::string XmlNode::namespaceURI() const
{
    return m_node && m_node->ns && m_node->ns->href ? reinterpret_cast<const char*>(m_node->ns->href) : "";
}

std::string XmlNode::text() const
{
    return m_node ? take(xmlNodeGetContent(m_node)) : std::string();
}

std::optional<std::string> XmlNode::attribute(const std::string& name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    auto colon = name.find(':');
    xmlAttr* found = nullptr;
    if (colon == std::string::npos) {
        // A null namespace matches only attributes without one, so "href" does not find
        // xlink:href.
        found = xmlHasNsProp(m_node, chars(name), nullptr);
    } else {
        // The prefix is resolved from this element outwards, and the attribute is then matched by
        // URI, so it may be written with another prefix bound to the same URI.
        xmlNs* ns = xmlSearchNs(m_node->doc, m_node, chars(name.substr(0, colon)));
        if (!ns)
            return std::nullopt;
        found = xmlHasNsProp(m_node, chars(name.substr(colon + 1)), ns->href);
    }
    if (!found)
        return std::nullopt;
    // An attribute written as id="" gives an empty string, which callers can tell from nullopt.
    return take(xmlNodeGetContent(reinterpret_cast<xmlNode*>(found)));
}

std::vector<XmlNode> XmlNode::children() const
{
    std::vector<XmlNode> found;
    if (!m_node)
        return found;
    for (xmlNode* c = m_node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            found.emplace_back(m_document, c);
    return found;
}

XmlNode XmlNode::child(const std::string& name) const
{
    // Compares the name with its prefix: "creator" does not match <dc:creator>.
    for (auto& c : children())
        if (c.name() == name)
            return c;
    return {};
}

} // namespace qk
