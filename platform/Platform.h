#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Haptics.h"
#include "platform/LoginItem.h"
#include "platform/MacPaths.h"
#include "platform/PreferencesDomain.h"
#include "platform/ProcessControl.h"
#include "platform/RunningApplications.h"
#include "platform/SystemLog.h"
#include "platform/UpdateFramework.h"
#include "platform/Workspace.h"

#include <QHash>
#include <functional>
#include <memory>

namespace platform {

// Everything the program takes from the operating system, handed over once at start-up.
// The program installs the real thing (makeLinux), tests install fakes.
class Platform {
public:
    using DomainFactory = std::function<std::unique_ptr<PreferencesDomain>(const QString& domain)>;

    explicit Platform(MacPaths paths);
    ~Platform();

    // The real platform on this machine, for the given Mac root.
    static std::unique_ptr<Platform> makeLinux(MacPaths paths);

    // One domain object per name for the whole run, made on first use.
    PreferencesDomain& preferences(const QString& domain);

    MacPaths paths;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<RunningApplications> running;
    std::unique_ptr<ProcessControl> processes;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<SystemLog> log;
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<UpdateFramework> updates; // null: no update framework serves
    DomainFactory makeDomain;
    // Null where the program runs on no X desktop: windows are then taken as blended, and the tray is
    // what the toolkit finds.
    std::unique_ptr<Desktop> desktop;

private:
    QHash<QString, std::shared_ptr<PreferencesDomain>> m_domains;
};

// The installed platform; installing one is the first thing the program and every test fixture do.
Platform& current();
void install(Platform* platform);
bool installed();

} // namespace platform
