#pragma once

// A panel on a fake Mac: a store, a controller and a fake Dock in virtual time, with the editor and quit
// callbacks recorded.

#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "menubar/MenuPanel.h"
#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

class MenuPanelFixture : public ::testing::Test {
public:
    // A stand-in application icon: a rounded square in `colour`.
    static QImage sampleIcon(const QColor& colour) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, 64);
        fill.setColorAt(0, colour.lighter(130));
        fill.setColorAt(1, colour.darker(120));
        p.setBrush(fill);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 13, 13);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QRectF(22, 22, 20, 20));
        return image;
    }

protected:
    MenuPanelFixture() {
        using testing_support::fileTile;
        using testing_support::installApplication;
        mailPath = installApplication(fake, "/System/Applications/Mail.app", "com.apple.mail");
        safariPath = installApplication(fake, "/Applications/Safari.app", "com.apple.Safari");
        notesPath = installApplication(fake, "/System/Applications/Notes.app", "com.apple.Notes");
        fake.store(DockEngine::dockDomain())
            .values.insert("persistent-apps",
                           QVariantList{fileTile(mailPath, "com.apple.mail", "Mail", true, 1),
                                        fileTile(safariPath, "com.apple.Safari", "Safari", true, 2)});
        dock = std::make_unique<testing_support::FakeDock>(fake);
        engine = std::make_unique<DockEngine>(testing_support::dockSystem(fake));
        store = std::make_unique<ModeStore>(testing_support::storeSystem(fake, *engine));
        swerler = std::make_unique<SwerlController>(*engine, fake.clock(), store.get(), nullptr);
    }
    ~MenuPanelFixture() override {
        // Let a switch that a test started, and the fake Dock's delayed work, end before their objects go.
        QCoreApplication::processEvents();
        fake.clock().runAll(std::chrono::seconds(30));
        swerler.reset();
        store.reset();
        dock.reset();
        AppCatalog::iconCache().clear();
    }

    MenuPanelServices services() {
        return {*store,
                *swerler,
                [this](const EditorSection& section) { opened.append(section); },
                [this] { ++quits; },
                fake.workspace(),
                fake.platform().desktop.get()};
    }

    DockItem app(const QString& bundleID, const QString& name, const QString& path) const {
        return testing_support::appEntry(bundleID, name, path);
    }
    DockItem mail() const { return app("com.apple.mail", "Mail", mailPath); }
    DockItem safari() const { return app("com.apple.Safari", "Safari", safariPath); }
    DockItem notes() const { return app("com.apple.Notes", "Notes", notesPath); }

    // Gives the fake applications icons of their own, for pictures that look like a Dock.
    void paintIcons() {
        AppCatalog::iconCache().clear();
        const QList<std::pair<QString, QColor>> icons{{mailPath, QColor(64, 156, 255)},
                                                      {safariPath, QColor(48, 200, 140)},
                                                      {notesPath, QColor(255, 204, 64)}};
        for (const auto& [path, colour] : icons)
            fake.workspace().icons.insert(QFileInfo(path).canonicalFilePath(), sampleIcon(colour));
    }

    // Lets a switch that a press asked for start; it then waits on the virtual clock.
    static void startPending() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    testing_support::FakePlatform fake;
    QString mailPath, safariPath, notesPath;
    std::unique_ptr<testing_support::FakeDock> dock;
    std::unique_ptr<DockEngine> engine;
    std::unique_ptr<ModeStore> store;
    std::unique_ptr<SwerlController> swerler;
    QList<EditorSection> opened;
    int quits = 0;
};
