#pragma once

// The program's shared services on a fake Mac in virtual time.

#include "app/AppServices.h"
#include "app/WindowCoordinator.h"
#include "engine/SwerlController.h"
#include "menubar/MenuPanel.h"
#include "support/ServicesFixture.h"

using AppServicesFixture = ServicesFixture<AppServices>;
