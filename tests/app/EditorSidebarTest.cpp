// The sidebar in the editor's window: what it does together with the root's check of the section and
// the detail the root shows. What the sidebar does alone is tested with the editor.

#include "editor/EditorSidebar.h"
#include "app/EditorRoot.h"
#include "editor/NewModeRow.h"
#include "editor/SidebarItem.h"
#include "services/EditorNavigation.h"
#include "support/AppServicesFixture.h"
#include "support/WidgetTesting.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace widget_testing;
using platform::HapticPattern;

namespace {

class EditorSidebarTest : public AppServicesFixture {
protected:
    // The root goes first and the deletes it left queued are run here, while navigation and the
    // fixture's services still exist; members and base are destroyed only after this body.
    ~EditorSidebarTest() override {
        root.reset();
        flushDeletes();
    }

    // The sidebar inside the editor's root, as the window shows it, so that validation runs as well.
    EditorSidebar& show() {
        root = std::make_unique<EditorRoot>(make(), navigation);
        root->resize(Metrics::windows::editorSize);
        root->show();
        return *root->sidebar();
    }
    // Needs show() first: until then root is null.
    EditorSidebar& bar() { return *root->sidebar(); }
    DockMode addMode(const QString& name, QList<DockItem> items = {}) {
        return store().createMode(name, items);
    }
    QStringList names() const {
        QStringList all;
        for (const DockMode& mode : services->store().modes())
            all.append(mode.name);
        return all;
    }
    SidebarItem* modeRow(const DockMode& mode) { return bar().row(EditorSection::mode(mode.id)); }
    // Counts since the start of the test, so a test that expects 1 must cause no other alignment
    // pattern.
    int alignments() { return int(fake.haptics().patterns.count(HapticPattern::alignment)); }

    EditorNavigation navigation;
    std::unique_ptr<EditorRoot> root;
};

} // namespace

TEST_F(EditorSidebarTest, ClickingARowSelectsItAndOnePillGlidesThere) {
    const DockMode a = addMode("A");
    EditorSidebar& s = show();
    settle(*root);
    SidebarItem* home = s.row(EditorSection::home());
    EXPECT_EQ(s.pillRect(), QRectF(home->geometry()));

    s.row(EditorSection::tweaks())->click();
    EXPECT_EQ(navigation.section(), EditorSection::tweaks());
    EXPECT_TRUE(s.isPillMoving());
    const QRectF target = s.row(EditorSection::tweaks())->geometry();
    // No event has run since the click, so the pill has not moved yet although its animation is
    // already on.
    EXPECT_NE(s.pillRect(), target) << "the pill starts where it was";
    settle(*root);
    EXPECT_EQ(s.pillRect(), target);
    int selected = 0;
    for (SidebarItem* row : s.rows())
        selected += row->isSelected();
    EXPECT_EQ(selected, 1);

    // A stale mode id is moved to a stored mode as it is set, and the pill is there at once.
    navigation.setSection(EditorSection::mode(QUuid::createUuid()));
    // The random id matches no stored mode, and A is the only one, so the root's check puts A in
    // its place within the setSection() call itself.
    EXPECT_EQ(navigation.section(), EditorSection::mode(a.id));
    EXPECT_FALSE(s.isPillMoving());
    EXPECT_EQ(s.pillRect(), QRectF(modeRow(a)->geometry()));

    // A section the list has no row for draws no pill.
    store().deleteMode(a.id);
    EXPECT_EQ(navigation.section(), EditorSection::mode());
    EXPECT_TRUE(s.pillRect().isEmpty());
}

TEST_F(EditorSidebarTest, NewModeIsAddedLastSelectedAndFelt) {
    addMode("A");
    EditorSidebar& s = show();
    s.newModeRow()->click();
    ASSERT_EQ(store().modes().size(), 2);
    const DockMode made = store().modes().last();
    // The number follows the count of modes, not their names: one mode called A is stored, so the
    // new one is number 2.
    EXPECT_EQ(made.name, "Modo 2");
    EXPECT_EQ(navigation.section(), EditorSection::mode(made.id));
    // Two fixed rows come before the modes, so A is at index 2 and the new mode at 3.
    EXPECT_EQ(s.rows().at(3), modeRow(made)) << "the new row is last among the modes";
    EXPECT_EQ(alignments(), 1);
    EXPECT_EQ(root->detailKind(), EditorRootRules::Detail::modeEditor);
}

TEST_F(EditorSidebarTest, DeletingAModeShowsTheFirstModeLeftWhateverWasShowing) {
    const DockMode a = addMode("A");
    const DockMode b = addMode("B");
    EditorSidebar& s = show();
    navigation.setSection(EditorSection::settings());
    // The entry is taken by its place in the menu: index 1 deletes the mode. A change to the
    // menu's order has to be followed here.
    s.modeMenu(a.id)->actions()[1]->trigger();
    EXPECT_EQ(names(), QStringList{"B"});
    EXPECT_EQ(navigation.section(), EditorSection::mode(b.id));
    // The removed row is deleted later by the event loop, so the queue is emptied before counting:
    // four fixed rows and B make 5.
    flushDeletes();
    EXPECT_EQ(s.rows().size(), 5);

    s.deleteMode(b.id);
    EXPECT_TRUE(store().modes().isEmpty());
    EXPECT_EQ(navigation.section(), EditorSection::mode());
    EXPECT_EQ(root->detailKind(), EditorRootRules::Detail::emptyModes);
}

TEST_F(EditorSidebarTest, Shot) {
    EXPECT_TRUE(store().captureDefault());
    const DockMode work =
        addMode("Trabajo con un nombre muy largo que no cabe", {app("com.apple.mail", "Mail", mailPath)});
    const DockMode broken = addMode("Roto", {app("com.example.missing", "Perdida", "/nowhere/Perdida.app")});
    EditorSidebar& s = show();
    // This is finished before the other mode is made active in the store, so the shot is taken
    // with the long-named mode active.
    services->swerler().swerl(broken.id);
    finishAnimations();
    store().setActiveModeID(work.id);
    navigation.setSection(EditorSection::defaultDock());
    enter(*s.newModeRow());
    settle(*root);
    const QImage image = render(*root, 2);
    const QString path = shotsFolder() + "/editor-sidebar.png";
    // The image is drawn at twice the size, so the sidebar's 276 × 700 is cut out as 552 × 1400
    // pixels from the top left corner.
    ASSERT_TRUE(image.copy(0, 0, 276 * 2, 700 * 2).save(path)) << path.toStdString();
}
