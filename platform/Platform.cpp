#include "platform/Platform.h"

#include <QtGlobal>

namespace platform {

namespace {
Platform* g_current = nullptr;
}

Platform::Platform(MacPaths paths_) : paths(std::move(paths_)) {}
Platform::~Platform() {
    if (g_current == this)
        g_current = nullptr;
}

PreferencesDomain& Platform::preferences(const QString& domain) {
    auto it = m_domains.find(domain);
    if (it == m_domains.end()) {
        Q_ASSERT_X(makeDomain, "Platform::preferences", "no preference domain factory installed");
        it = m_domains.insert(domain, std::shared_ptr<PreferencesDomain>(makeDomain(domain)));
    }
    return **it;
}

Platform& current() {
    Q_ASSERT_X(g_current, "platform::current", "no platform installed");
    return *g_current;
}

void install(Platform* platform) { g_current = platform; }
bool installed() { return g_current != nullptr; }

} // namespace platform
