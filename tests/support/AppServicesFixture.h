#pragma once

// The program's shared services on a fake Mac in virtual time, made on first use.

#include "app/AppServices.h"
#include "app/WindowCoordinator.h"
#include "engine/SwerlController.h"
#include "menubar/MenuPanel.h"
#include "support/FakeMacFixture.h"

#include <QDir>

class AppServicesFixture : public FakeMacFixture {
protected:
    ~AppServicesFixture() override {
        // Animations and the fake Dock's delayed work end first, then windows dropped on the way go.
        finishAnimations();
        services.reset();
        flushDeletes();
    }

    AppServices& make(std::unique_ptr<SwerlDisplay> display = nullptr) {
        if (!services) services = std::make_unique<AppServices>(fake.platform(), std::move(display));
        return *services;
    }
    ModeStore& store() override { return make().store(); }
    // Drops the services and the state they saved, as for a first run on this Mac.
    void forgetState() {
        services.reset();
        flushDeletes();
        QDir(fake.paths().applicationSupport() + "/Quorvane").removeRecursively();
    }
    WindowCoordinator& windows() { return make().windows(); }

    std::unique_ptr<AppServices> services;
};
