#include "platform/foundation/SharedLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace qk {

bool SharedLibrary::load()
{
    std::call_once(m_once, [this] {
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char* why = dlerror();
            m_error = why ? why : std::string("cannot open ") + m_soname;
        }
    });
    return m_handle != nullptr;
}

void* SharedLibrary::symbol(const char* name)
{
    if (!load()) {
        std::fprintf(stderr, "%s\n", m_error.c_str());
        std::abort();
    }
    void* address = dlsym(m_handle, name);
    if (!address) {
        std::fprintf(stderr, "%s has no function %s\n", m_soname, name);
        std::abort();
    }
    return address;
}

} // namespace qk
