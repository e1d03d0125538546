/*
 * Maps an editor section to its title and to a new widget that shows it. Both functions switch on
 * the section's kind, and makeSectionView takes its text from sectionTitle. The title is read
 * once, when the widget is built, so a mode renamed later does not change a placeholder that
 * already exists.
 */
#include "editor/SectionViews.h"

#include "app/AppServices.h"
#include "app/Theme.h"
#include "editor/EditorSidebar.h"
#include "engine/ModeStore.h"

#include <QPainter>

namespace {
constexpr qreal placeholderTitleSize = 26;
} // namespace

QString sectionTitle(AppServices& services, const EditorSection& section) {
    switch (section.kind()) {
    case EditorSection::Kind::home:
        return SidebarRules::homeTitle;
    case EditorSection::Kind::mode:
        if (section.modeID())
            if (const std::optional<DockMode> mode = services.store().mode(*section.modeID()))
                return mode->name;
        // Reached when the section has no mode id or the store holds no mode with it, so the title
        // falls back to the group's header.
        return SidebarRules::modesHeader;
    case EditorSection::Kind::defaultDock:
        return SidebarRules::defaultTitle;
    case EditorSection::Kind::tweaks:
        return SidebarRules::tweaksTitle;
    case EditorSection::Kind::settings:
        return SidebarRules::settingsTitle;
    }
    // Only a value outside the enum gets here, and it yields an empty title.
    return {};
}

QWidget* makeSectionView(AppServices& services, EditorNavigation& navigation, const EditorSection& section) {
    Q_UNUSED(navigation);
    // One screen per line; each stands in with its title until its real screen takes the line.
    switch (section.kind()) {
    case EditorSection::Kind::home:
        return new SectionPlaceholder(sectionTitle(services, section));
    case EditorSection::Kind::mode:
        // A precondition checked in debug builds; the id is not dereferenced here, and
        // sectionTitle copes without one.
        Q_ASSERT_X(section.modeID(), "makeSectionView", "the modes section without a mode is the root's own");
        return new SectionPlaceholder(sectionTitle(services, section));
    case EditorSection::Kind::defaultDock:
        return new SectionPlaceholder(sectionTitle(services, section));
    case EditorSection::Kind::tweaks:
        return new SectionPlaceholder(sectionTitle(services, section));
    case EditorSection::Kind::settings:
        return new SectionPlaceholder(sectionTitle(services, section));
    }
    return new SectionPlaceholder(sectionTitle(services, section));
}

SectionPlaceholder::SectionPlaceholder(QString title, QWidget* parent)
    : BrandBackdrop(parent), m_title(std::move(title)) {
    // The dark palette is set on the widget itself, so the text colour taken from palette() in
    // paintEvent does not depend on the application's palette.
    setPalette(Theme::darkPalette());
    setAccessibleName(m_title);
}

void SectionPlaceholder::paintEvent(QPaintEvent* event) {
    // The backdrop goes first, as the title is painted over it. The painter below is opened only
    // after the base call has returned, since a widget takes one active painter at a time.
    BrandBackdrop::paintEvent(event);
    QPainter p(this);
    p.setFont(Theme::systemFont(placeholderTitleSize, QFont::Bold));
    p.setPen(Theme::primary(palette()));
    p.drawText(rect(), Qt::AlignCenter, m_title);
}
