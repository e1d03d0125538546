#pragma once

// What a screen, the editor's widgets or the walkthrough work with, on a fake Mac: the services the
// shell would hand them, made without the shell.

#include "engine/SwerlController.h"
#include "support/FakeMacFixture.h"
#include "support/FakeScreenServices.h"

#include <QDir>

class ScreenServicesFixture : public FakeMacFixture {
protected:
    ~ScreenServicesFixture() override {
        // Animations end first, then windows dropped on the way go.
        finishAnimations();
        services.reset();
        flushDeletes();
    }

    testing_support::FakeScreenServices& make(std::unique_ptr<SwerlDisplay> display = nullptr) {
        if (!services)
            services =
                std::make_unique<testing_support::FakeScreenServices>(fake.platform(), std::move(display));
        return *services;
    }
    ModeStore& store() override { return make().store(); }
    // Drops the services and the state they saved, as for a first run on this Mac.
    void forgetState() {
        services.reset();
        flushDeletes();
        QDir(fake.paths().applicationSupport() + "/Quorvane").removeRecursively();
    }
    testing_support::FakeWindowOpener& windows() { return make().windows(); }

    std::unique_ptr<testing_support::FakeScreenServices> services;
};
