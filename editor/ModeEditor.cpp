/*
 * Builds the editing screen of one mode and keeps the draft, the store and the child widgets in
 * step. A child reports an edit through a signal or callback; the handler copies the draft,
 * changes one field and hands the copy to setDraft, which writes it to the store and pushes the
 * values back into the views. The header buttons also depend on the store's active mode and on
 * whether the controller is busy, so refreshHeader runs on their signals too. setDraft uses the
 * child pointers without checking them, so the constructor has to create them all before an edit
 * can arrive.
 */
#include "editor/ModeEditor.h"

#include "dockview/SimulatedDock.h"
#include "editor/AppLibrary.h"
#include "editor/RollingCount.h"
#include "editor/SymbolPicker.h"
#include "editor/TintPicker.h"
#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/ModeCardList.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/ProblemLine.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Theme.h"
#include "platform/Haptics.h"
#include "platform/MacPaths.h"
#include "services/ScreenServices.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>

namespace m = Metrics::modeEditor;

namespace {

// A mode the store does not hold: its write-backs find nothing to change.
DockMode placeholderMode() {
    // Passed to value_or in the constructor, so it is built for each editor, even when the store
    // knows the mode. It gives m_draft a full set of values to build the widgets from.
    DockMode mode;
    mode.id = QUuid::createUuid();
    mode.name = QStringLiteral("Modo");
    mode.symbol = QStringLiteral("square.grid.2x2");
    mode.tint = ModeTint::aurora;
    return mode;
}

// Items without a bundle identifier are left out and repeated identifiers collapse, so the set can
// be smaller than the list: two items with one identifier and a spacer without any give one entry.
QSet<QString> bundleIDs(const QList<DockItem>& items) {
    QSet<QString> ids;
    for (const DockItem& item : items)
        if (item.bundleID) ids.insert(*item.bundleID);
    return ids;
}

// The standard divider line.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The painter's opacity multiplies the alpha the colour already has.
        p.setOpacity(m::dividerOpacity);
        p.fillRect(rect(), Theme::tertiary(palette()));
    }
};

// Called after an application is added or the Dock is copied; the early returns in those methods
// skip it.
void playAlignment() {
    platform::performHaptic(platform::HapticPattern::alignment);
}

} // namespace

ModeEditor::ModeEditor(ScreenServices& services, QUuid modeID, QWidget* parent)
    : QWidget(parent), m_services(services), m_modeID(modeID),
      m_draft(services.store().mode(modeID).value_or(placeholderMode())) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The three make functions read m_draft for their starting values, which is why it is set in
    // the initialiser list.
    column->addWidget(makeHeader());
    column->addWidget(makeDockArea());
    column->addWidget(makeCountRow());
    m_copyProblem = new ProblemLine(m::countSize, this);
    m_copyProblem->setContentsMargins(m::insetHorizontal, 0, m::insetHorizontal, m::problemBottom);
    column->addWidget(m_copyProblem);
    column->addWidget(new Divider(this));

    // The library shares m_drag with the simulated Dock made in makeDockArea; that shared object
    // is how a drag started in one is known to the other.
    m_library = new AppLibrary(
        services.catalog(), m_drag, bundleIDs(m_draft.items), ModeTints::colors(m_draft.tint),
        [this](const InstalledApp& app) { addApp(app); }, [this](const QUuid& id) { removeItem(id); },
        services.desktop(), this);
    column->addWidget(m_library, 1);

    // Needs the name field, so it comes after makeHeader.
    updatePalettes();
    // Both senders outlive the editor; having `this` as the receiver ends the connections when the
    // editor is destroyed.
    connect(&services.store(), &ModeStore::activeModeIDChanged, this, &ModeEditor::refreshHeader);
    connect(&services.swerler(), &SwerlController::isSwerlingChanged, this, &ModeEditor::refreshHeader);
    refreshHeader();
}

ModeEditor::~ModeEditor() = default;

QWidget* ModeEditor::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(m::insetHorizontal, m::headerTop, m::insetHorizontal, m::headerShadowOverhang);
    row->setSpacing(m::headerSpacing);

    m_symbolPicker = new SymbolPicker(m_draft.symbol, m_draft.tint, m_services.desktop(), header);
    connect(m_symbolPicker, &SymbolPicker::symbolPicked, this, [this](const QString& symbol) {
        // Edits go to a copy because setDraft compares it with m_draft. Changing m_draft in place
        // would make the two equal, and nothing would be written or redrawn.
        DockMode draft = m_draft;
        draft.symbol = symbol;
        setDraft(std::move(draft));
    });
    row->addWidget(m_symbolPicker, 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(m::titleSpacing);
    m_name = new QLineEdit(m_draft.name, header);
    m_name->setPlaceholderText(QStringLiteral("Nombre del modo"));
    // The placeholder goes once a name is typed; the field keeps it as its name for screen readers.
    m_name->setAccessibleName(m_name->placeholderText());
    m_name->setFrame(false);
    m_name->setFont(Theme::systemFont(m::nameSize, QFont::Bold));
    // A tile or application dragged across the header carries internal text, which is no name.
    m_name->setAcceptDrops(false);
    // textEdited comes from the user's typing and not from setText, so the setText in setDraft
    // does not come back here.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        DockMode draft = m_draft;
        draft.name = text;
        setDraft(std::move(draft));
    });
    titles->addWidget(m_name);
    m_tintPicker = new TintPicker(m_draft.tint, header);
    connect(m_tintPicker, &TintPicker::tintPicked, this, [this](ModeTint tint) {
        DockMode draft = m_draft;
        draft.tint = tint;
        setDraft(std::move(draft));
    });
    // The swatches line up with the name's text, their room for the shadow reaching outside.
    titles->addWidget(m_tintPicker, 0, Qt::AlignLeft);
    // The stretch gives the spare width to the name and swatches and keeps the buttons at the
    // right edge.
    row->addLayout(titles, 1);
    row->addSpacing(m::headerMinimumGap);

    m_reapply = new QuietButton(QStringLiteral("Volver a aplicar"), header);
    m_reapply->setToolTip(QStringLiteral("Aplica al Dock los cambios que hiciste en este modo"));
    connect(m_reapply, &QAbstractButton::clicked, this, &ModeEditor::reapply);
    row->addWidget(m_reapply, 0, Qt::AlignVCenter);

    // Two buttons rather than one relabelled: the style carries its symbol.
    m_apply = new SwerlButton(
        QStringLiteral("Aplicar al Dock"),
        SwerlButtonStyle{QStringLiteral("arrow.down.to.line"), ModeTints::colors(m_draft.tint)}, header);
    connect(m_apply, &QAbstractButton::clicked, this, &ModeEditor::apply);
    m_active = new SwerlButton(QStringLiteral("Activo"),
                               SwerlButtonStyle{QStringLiteral("checkmark"), ModeTints::colors(m_draft.tint)},
                               header);
    // Shows a state and takes no clicks; refreshHeader keeps it disabled.
    m_active->setEnabled(false);
    addSwerlButton(*row, m_apply, Qt::AlignVCenter);
    addSwerlButton(*row, m_active, Qt::AlignVCenter);
    return header;
}

QWidget* ModeEditor::makeDockArea() {
    m_dockArea = new QWidget(this);
    auto* box = new QHBoxLayout(m_dockArea);
    // The header already holds 6 of the 14 points above the Dock, so 14 - 6 = 8 are added here.
    box->setContentsMargins(m::insetHorizontal, m::dockTop - m::headerShadowOverhang, m::insetHorizontal, 0);
    m_dock =
        new SimulatedDock(m_services.workspace(), m_services.desktop(), m_services.paths().finderBundle(),
                          m_draft.items, m_drag, Metrics::simulatedDock::maxIconSize, true,
                          ModeTints::colors(m_draft.tint), Metrics::simulatedDock::spacing, m_dockArea);
    box->addWidget(m_dock);
    // The icon size depends on the Dock's width, which the layout settles later; eventFilter picks
    // it up from the resize event.
    m_dock->installEventFilter(this);
    // setDraft hands the same list back to the Dock. Were it reported again, the equality test
    // there would end the loop.
    connect(m_dock, &SimulatedDock::itemsEdited, this, [this](const QList<DockItem>& items) {
        DockMode draft = m_draft;
        draft.items = items;
        setDraft(std::move(draft));
    });
    return m_dockArea;
}

QWidget* ModeEditor::makeCountRow() {
    auto* countRow = new QWidget(this);
    auto* row = new QHBoxLayout(countRow);
    row->setContentsMargins(m::insetHorizontal, m::countTop, m::insetHorizontal, m::countBottom);
    row->setSpacing(m::countSpacing);
    m_count = new RollingCount(ModeCardList::appCountText(m_draft.appCount()), countRow);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // The local references are used only while this function runs; the connection keeps just the
    // member pointer. Buttons line up in call order, right of the stretch.
    const auto button = [&](const QString& title, const QString& symbol, void (ModeEditor::*action)()) {
        auto* b = new QuietButton(title, countRow);
        b->setLabelSymbol(symbol);
        connect(b, &QAbstractButton::clicked, this, action);
        row->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    m_spacer =
        button(QStringLiteral("Espaciador"), QStringLiteral("rectangle.split.3x1"), &ModeEditor::addSpacer);
    m_copy = button(QStringLiteral("Copiar mi Dock actual"), QStringLiteral("square.on.square"),
                    &ModeEditor::copyCurrentDock);
    m_empty = button(QStringLiteral("Vaciar"), QStringLiteral("trash"), &ModeEditor::emptyItems);
    // Looks at the items and not at the count shown, so a mode holding only spacers can still be
    // emptied.
    m_empty->setEnabled(!m_draft.items.isEmpty());
    return countRow;
}

void ModeEditor::updatePalettes() {
    // The field and the count take their styles from the editor's own text colour.
    QPalette field;
    // Lets the editor's glow show behind the name.
    field.setColor(QPalette::Base, Qt::transparent);
    field.setColor(QPalette::Text, Theme::primary(palette()));
    field.setColor(QPalette::PlaceholderText, Theme::tertiary(palette()));
    m_name->setPalette(field);
}

void ModeEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change can arrive before makeHeader has made the field. Setting the field's
    // palette sends the event to the field and not to the editor, so this does not recurse.
    if (event->type() == QEvent::PaletteChange && m_name) updatePalettes();
}

bool ModeEditor::isActive() const {
    return m_services.store().activeModeID() == m_modeID;
}

void ModeEditor::setDraft(DockMode draft) {
    // An edit that changes nothing stops here, with no store write and no redraw; a copy problem
    // on show stays too.
    if (m_draft == draft) return;
    // m_draft is replaced before the store is told, so a slot that runs during updateMode already
    // reads the new draft. The old one is kept for the comparisons below.
    const DockMode old = std::exchange(m_draft, std::move(draft));
    m_services.store().updateMode(m_draft);
    // What a failed copy left is no longer the state of the mode.
    m_copyProblem->setProblem(std::nullopt);

    // While the user types, the field already holds this text; setting it again would throw the
    // cursor to the end.
    if (m_name->text() != m_draft.name) m_name->setText(m_draft.name);
    m_symbolPicker->setSymbol(m_draft.symbol);
    m_symbolPicker->setTint(m_draft.tint);
    m_tintPicker->setTint(m_draft.tint);
    const QList<QColor> colors = ModeTints::colors(m_draft.tint);
    m_dock->setItems(m_draft.items);
    m_dock->setTint(colors);
    m_library->setInMode(bundleIDs(m_draft.items));
    m_library->setTint(colors);
    m_count->setText(ModeCardList::appCountText(m_draft.appCount()));
    m_empty->setEnabled(!m_draft.items.isEmpty());
    // Only a new tint needs new button styles and a repaint of the glow.
    if (old.tint != m_draft.tint) {
        for (SwerlButton* button : {m_apply, m_active}) {
            SwerlButtonStyle style = button->style();
            style.tint = colors;
            button->setButtonStyle(std::move(style));
        }
        update();
    }
    // The icon size follows from the width and the number of items, so reordering, or swapping
    // five items for five others, leaves it alone.
    if (old.items.size() != m_draft.items.size()) refreshDockSize();
    refreshHeader();
}

void ModeEditor::refreshHeader() {
    // An active mode shows the reapply button and the badge, any other the apply button. An
    // inactive mode with three items can be applied while the controller is idle; with no items
    // the button stays visible but disabled. Reapplying has no such condition on the items.
    const bool active = isActive();
    const bool busy = m_services.swerler().isSwerling();
    m_reapply->setVisible(active);
    m_reapply->setEnabled(!busy);
    m_active->setVisible(active);
    m_active->setEnabled(false);
    m_apply->setVisible(!active);
    m_apply->setEnabled(!active && !busy && !m_draft.items.isEmpty());
}

void ModeEditor::refreshDockSize() {
    m_dock->setIconSize(SimulatedDockLayout::iconSize(m_dock->width(), int(m_draft.items.size())));
}

bool ModeEditor::eventFilter(QObject* watched, QEvent* event) {
    // The Dock already has its new width when the resize event arrives. The event is passed on so
    // that the Dock handles it as well.
    if (watched == m_dock && event->type() == QEvent::Resize) refreshDockSize();
    return QWidget::eventFilter(watched, event);
}

void ModeEditor::addApp(const InstalledApp& app) {
    // An application already held ends the call before the store write and the haptic.
    for (const DockItem& item : m_draft.items)
        if (item.bundleID == app.id) return;
    DockMode draft = m_draft;
    draft.items.append(DockItem::fromApp(app));
    setDraft(std::move(draft));
    playAlignment();
}

void ModeEditor::removeItem(const QUuid& id) {
    DockMode draft = m_draft;
    // When no item has the id the copy equals the draft, and setDraft does nothing.
    draft.items.removeIf([&](const DockItem& item) { return item.id == id; });
    setDraft(std::move(draft));
}

void ModeEditor::addSpacer() {
    DockItem spacer;
    spacer.kind = DockItem::Kind::spacer;
    DockMode draft = m_draft;
    // Unlike addApp, there is no test for one already held: each call appends another spacer.
    draft.items.append(spacer);
    setDraft(std::move(draft));
}

void ModeEditor::copyCurrentDock() {
    // A Dock that cannot be read is not an empty one: the mode keeps its items.
    const std::optional<DockEngine::TileList> tiles = m_services.dock().readPersistentAppsIfReadable();
    // Only a missing list stops the copy. A Dock that was read and has no items goes on and
    // empties the mode.
    if (!tiles) {
        m_copyProblem->setProblem(copyProblemText);
        return;
    }
    DockMode draft = m_draft;
    draft.items = DockEngine::dockItems(*tiles);
    setDraft(std::move(draft));
    // setDraft clears the message only when the draft changes. If the Dock matches the mode
    // already, it returns early and the text of an earlier failed copy would remain without this
    // line.
    m_copyProblem->setProblem(std::nullopt);
    playAlignment();
}

void ModeEditor::emptyItems() {
    DockMode draft = m_draft;
    draft.items.clear();
    setDraft(std::move(draft));
}

void ModeEditor::apply() {
    // Not awaited: the controller reports the outcome through its switch display.
    m_services.swerler().swerl(m_modeID);
}

void ModeEditor::reapply() {
    // Takes no id: the button shows only while this mode is the active one.
    m_services.swerler().reapplyCurrentMode();
}

void ModeEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // first() needs a tint with at least one colour.
    const QColor glow = ModeTints::colors(m_draft.tint).first();
    // With a radius of 788 and the centre 268 to the left, the glow reaches 788 - 268 = 520 points
    // along the top edge and about 741 down the left one.
    const QPointF centre(-m::glowLead, 0);
    QRadialGradient gradient(centre, m::glowRadius);
    gradient.setColorAt(0, Theme::withOpacity(glow, m::glowOpacity));
    gradient.setColorAt(1, Theme::clear(glow));
    p.fillRect(rect(), gradient);
}
