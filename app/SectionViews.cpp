/*
 * Switches on the section's kind and builds a new widget for it, passing on just the services,
 * navigation or mode each screen needs.
 */
#include "app/SectionViews.h"

#include "app/AppServices.h"
#include "app/QuorvaneUpdater.h"
#include "editor/ModeEditor.h"
#include "screens/DefaultDockView.h"
#include "screens/HomeView.h"
#include "screens/SettingsView.h"
#include "screens/TweaksView.h"

QWidget* makeSectionView(AppServices& services, EditorNavigation& navigation, const EditorSection& section) {
    switch (section.kind()) {
    case EditorSection::Kind::home:
        return new HomeView(services, navigation);
    case EditorSection::Kind::mode:
        Q_ASSERT_X(section.modeID(), "makeSectionView", "the modes section without a mode is the root's own");
        // The mode's ID is optional and dereferenced here, so a mode section must hold one before
        // it gets this far.
        return new ModeEditor(services, *section.modeID());
    case EditorSection::Kind::defaultDock:
        return new DefaultDockView(services);
    case EditorSection::Kind::tweaks:
        return new TweaksView(services);
    case EditorSection::Kind::settings:
        return new SettingsView(services, QuorvaneUpdater::shared());
    }
    // Each case returns, so a newly added kind needs its own case above.
    Q_UNREACHABLE();
    return nullptr;
}
