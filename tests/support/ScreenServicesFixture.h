#pragma once

// What a screen, the editor's widgets or the walkthrough work with, on a fake Mac: the services the
// shell would hand them, made without the shell.

#include "engine/SwerlController.h"
#include "support/FakeScreenServices.h"
#include "support/ServicesFixture.h"

using ScreenServicesFixture = ServicesFixture<testing_support::FakeScreenServices>;
