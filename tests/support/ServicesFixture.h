#pragma once

// The shared services on a fake Mac in virtual time: two installed applications that the catalogue
// finds, a fake Dock that lists them, and the services made on first use, so that a test can prepare the
// state files first. `Services` is the shell's own or the fake the layers below the shell are tested
// with; it is made on the fake platform, with the switch controller's display.

#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlDisplay.h"
#include "platform/PropertyList.h"
#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

template <typename Services> class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() {
        mailPath = installBundle("/System/Applications/Mail.app", "com.apple.mail", "Mail");
        safariPath = installBundle("/Applications/Safari.app", "com.apple.Safari", "Safari");
        userDock = QVariantList{testing_support::fileTile(mailPath, "com.apple.mail", "Mail", true, 1),
                                testing_support::fileTile(safariPath, "com.apple.Safari", "Safari", true, 2)};
        fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", userDock);
        dock = std::make_unique<testing_support::FakeDock>(fake);
    }
    ~ServicesFixture() override {
        // Animations and the fake Dock's delayed work end first, then windows dropped on the way go.
        finishAnimations();
        services.reset();
        flushDeletes();
        dock.reset();
        AppCatalog::iconCache().clear();
    }

    Services& make(std::unique_ptr<SwerlDisplay> display = nullptr) {
        if (!services) services = std::make_unique<Services>(fake.platform(), std::move(display));
        return *services;
    }
    ModeStore& store() { return make().store(); }
    // Drops the services and the state they saved, as for a first run on this Mac.
    void forgetState() {
        services.reset();
        flushDeletes();
        QDir(fake.paths().applicationSupport() + "/Quorvane").removeRecursively();
    }
    auto& windows() { return make().windows(); }

    // An application bundle with an identifier, as the catalogue reads it; its host path.
    QString installBundle(const QString& macPath, const QString& bundleID, const QString& name) {
        const QString path = testing_support::installApplication(fake, macPath, bundleID);
        QFile info(path + "/Contents/Info.plist");
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(platform::PropertyList::encodeXml(
                       QVariantMap{{"CFBundleIdentifier", bundleID}, {"CFBundleName", name}})
                       .value());
        return path;
    }

    DockItem app(const QString& bundleID, const QString& name, const QString& path) const {
        return testing_support::appEntry(bundleID, name, path);
    }

    // The user's Dock saved as the Default, and a mode of Safari alone active with the Dock showing it.
    DockMode activateSafariMode() {
        EXPECT_TRUE(store().captureDefault());
        const DockMode mode =
            store().createMode(QStringLiteral("Web"), {app("com.apple.Safari", "Safari", safariPath)});
        store().setActiveModeID(mode.id);
        store().save();
        dock->setTiles({userDock.at(1)});
        return mode;
    }

    // Runs every wait on the virtual clock, with the events that come between.
    void finishAnimations() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            fake.clock().runAll(std::chrono::seconds(30));
        }
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    testing_support::FakePlatform fake;
    QString mailPath, safariPath;
    QVariantList userDock;
    std::unique_ptr<testing_support::FakeDock> dock;
    std::unique_ptr<Services> services;
};
