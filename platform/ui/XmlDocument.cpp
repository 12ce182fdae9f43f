/*
 * Wraps a libxml2 document in a shared pointer and runs XPath queries on it. parse() yields either
 * a complete tree with a root element or an error. Both nodes() and text() go through evaluate(),
 * which builds a new XPath context for each query from the tree and the prefix map, so a prefix
 * must be registered before the query that uses it. The nodes handed out share ownership of the
 * tree and may outlive the XmlDocument.
 */
#include "platform/ui/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace qk {

namespace {

void ignoreError(void*, xmlErrorPtr) { }

std::string describe(const xmlError* error)
{
    if (!error || !error->message)
        return "not well-formed XML";
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return "line " + std::to_string(error->line) + ": " + message;
}

} // namespace

// Owns what libxml2 allocates for one query. evaluate() can give up with either pointer still
// null, so each is checked before it is freed.
struct XmlDocument::Evaluation {
    xmlXPathContextPtr context = nullptr;
    xmlXPathObjectPtr result = nullptr;
    ~Evaluation()
    {
        if (result)
            xmlXPathFreeObject(result);
        if (context)
            xmlXPathFreeContext(context);
    }
};

XmlDocument::XmlDocument(std::shared_ptr<xmlDoc> document)
    : m_document(std::move(document))
{
    xmlNode* top = xmlDocGetRootElement(m_document.get());
    // Reads only the root's own declarations; a prefix declared deeper needs registerNamespace().
    // A default namespace has a null prefix and is passed over.
    for (xmlNs* ns = top ? top->nsDef : nullptr; ns; ns = ns->next)
        if (ns->prefix && ns->href)
            m_namespaces[reinterpret_cast<const char*>(ns->prefix)] = reinterpret_cast<const char*>(ns->href);
}

Result<XmlDocument> XmlDocument::parse(std::string_view xml)
{
    // The limit also keeps the int cast below in range: 16 MiB is 16,777,216 bytes.
    if (xml.size() > maximumBytes)
        return Error { "XML document too large" };
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
        return Error { "out of memory" };
    // Quiet: the error comes back as the result, not on stderr.
    parser->sax->serror = ignoreError;
    // NOCDATA turns CDATA sections into ordinary text nodes. Leaving out XML_PARSE_HUGE keeps
    // libxml2's own limits on nesting depth in force.
    xmlDoc* document = xmlCtxtReadMemory(parser, xml.data(), int(xml.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    if (!document || !parser->wellFormed || !xmlDocGetRootElement(document)) {
        // The error belongs to the parser context, so its text is copied before the context is
        // freed.
        std::string why = describe(xmlCtxtGetLastError(parser));
        if (document)
            xmlFreeDoc(document);
        xmlFreeParserCtxt(parser);
        return Error { why };
    }
    xmlFreeParserCtxt(parser);
    return XmlDocument(std::shared_ptr<xmlDoc>(document, xmlFreeDoc));
}

XmlNode XmlDocument::root() const
{
    return XmlNode(m_document, xmlDocGetRootElement(m_document.get()));
}

void XmlDocument::registerNamespace(const std::string& prefix, const std::string& uri)
{
    m_namespaces[prefix] = uri;
}

Result<std::shared_ptr<XmlDocument::Evaluation>> XmlDocument::evaluate(
    const std::string& xpath, const XmlNode& context) const
{
    auto evaluation = std::make_shared<Evaluation>();
    evaluation->context = xmlXPathNewContext(m_document.get());
    if (!evaluation->context)
        return Error { "out of memory" };
    evaluation->context->error = ignoreError;
    for (const auto& [prefix, uri] : m_namespaces)
        xmlXPathRegisterNs(evaluation->context, reinterpret_cast<const xmlChar*>(prefix.c_str()),
            reinterpret_cast<const xmlChar*>(uri.c_str()));
    // A node of another document is not taken as the context, because the XPath context is tied to
    // this tree.
    if (context && context.document() == m_document)
        evaluation->context->node = context.raw();
    evaluation->result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), evaluation->context);
    if (!evaluation->result)
        return Error { "bad XPath expression: " + xpath };
    return evaluation;
}

Result<std::vector<XmlNode>> XmlDocument::nodes(const std::string& xpath, const XmlNode& context) const
{
    auto evaluation = evaluate(xpath, context);
    if (!evaluation)
        return evaluation.error();
    std::vector<XmlNode> found;
    xmlXPathObjectPtr result = (*evaluation)->result;
    // libxml2 may give an empty selection as a null node set, so that also ends as an empty
    // vector, not an error.
    if (result->type == XPATH_NODESET && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr; ++i)
            found.emplace_back(m_document, result->nodesetval->nodeTab[i]);
    return found;
}

std::string XmlDocument::text(const std::string& xpath, const XmlNode& context) const
{
    auto evaluation = evaluate(xpath, context);
    if (!evaluation)
        return {};
    xmlXPathObjectPtr result = (*evaluation)->result;
    if (result->type == XPATH_NODESET) {
        if (!result->nodesetval || result->nodesetval->nodeNr == 0)
            return {};
        return XmlNode(m_document, result->nodesetval->nodeTab[0]).text();
    }
    // Numbers, booleans and strings are converted by XPath's rules: count(//item) over three items
    // gives "3". The converted string is ours to free, after the copy.
    xmlChar* value = xmlXPathCastToString(result);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

} // namespace qk
