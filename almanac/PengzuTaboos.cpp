#include "almanac/PengzuTaboos.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

PengzuTaboos::PengzuTaboos(qk::Plist list)
    : m_list(list.type() == qk::Plist::Type::Dictionary ? std::move(list) : qk::Plist())
{
}

PengzuTaboos PengzuTaboos::load(AlmanacScript script)
{
    std::string name = script == AlmanacScript::Traditional ? "pzbjFT" : "pzbj";
    std::string path = qk::Sandbox::pathForResource(name, "plist");
    if (path.empty()) {
        qk::NSLog("resource " + name + ".plist is missing");
        return {};
    }
    qk::Plist list = qk::Plist::readFile(path);
    if (list.type() != qk::Plist::Type::Dictionary) {
        qk::NSLog("resource " + name + ".plist is not a dictionary");
        return {};
    }
    return PengzuTaboos(std::move(list));
}

bool PengzuTaboos::empty() const
{
    return m_list.size() == 0;
}

std::string PengzuTaboos::taboo(std::string_view character) const
{
    return m_list.get(character).string();
}
