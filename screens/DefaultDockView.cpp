/*
 * Builds the page once, then keeps it in step with the store and the switch controller through
 * signals. Their changes lead to updateState(), which derives the status line, the two buttons and
 * the capture button from the current state, so the order in which signals arrive does not matter.
 * The preview is refreshed apart from that: reloadPreview() copies the items when the page is
 * shown, after a capture and when the capture date changes on a visible page. Clicks only ask the
 * store or the controller to act.
 */
#include "screens/DefaultDockView.h"

#include "dockview/DragState.h"
#include "dockview/SimulatedDock.h"
#include "engine/ModeCardList.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/DefaultGlyph.h"
#include "look/OverhangItem.h"
#include "look/ProblemLine.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "platform/Haptics.h"
#include "platform/MacPaths.h"
#include "screens/ScreenScrollArea.h"
#include "services/ScreenServices.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace m = Metrics::defaultDockView;
namespace dock = Metrics::simulatedDock;

namespace {

// A symbol before a wrapping line of text, both in the secondary style.
class Explanation : public QWidget {
public:
    Explanation(QString symbol, const QString& text, QWidget* parent)
        : QWidget(parent), m_symbol(std::move(symbol)), m_text(new QLabel(text, this)) {
        auto* row = new QHBoxLayout(this);
        // The left margin leaves room for the symbol, which is painted and not laid out: 13 * 1.6
        // = 20.8, cut to 20 pixels, with the symbol centred at 6.5.
        row->setContentsMargins(int(m::explanationSize * 1.6), 0, 0, 0);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        m_text->setFont(Theme::systemFont(m::explanationSize));
        row->addWidget(m_text, 1);
    }
    QLabel* label() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half of one line's height below the label's top, so the symbol stays beside the first
        // line when the text wraps to several.
        const qreal lineCentre = m_text->geometry().top() + m_text->fontMetrics().height() / 2.0;
        Symbols::paint(p, QPointF(m::explanationSize / 2, lineCentre), m_symbol, m::explanationSize,
                       QFont::Normal, Theme::secondary(palette()));
    }

private:
    QString m_symbol;
    QLabel* m_text;
};

// The preview's region: its own width decides the Dock's icon size, as the editor's Dock does.
class PreviewRegion : public QWidget {
public:
    // Takes the pointer by reference because the region exists before its Dock: the Dock needs the
    // region as its parent. The reference sees the later assignment, so the pointer's owner must
    // outlive the region's use of it, and until then place() finds null and returns.
    PreviewRegion(SimulatedDock*& dock, QWidget* parent) : QWidget(parent), m_dock(dock) {
        // Rounded up, so a fractional frame height is not cut off at the bottom.
        setFixedHeight(int(std::ceil(dock::frameHeight)));
    }
    void place() {
        if (!m_dock) return;
        // The size follows from both the width and the number of items, so place() has to run
        // after a change of either; a resize covers only the width.
        m_dock->setIconSize(SimulatedDockLayout::iconSize(width(), int(m_dock->items().size())));
        m_dock->setGeometry(rect());
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    SimulatedDock*& m_dock;
};

// Sets the font but not the secondary colour, which depends on the page's palette and comes from
// applyTextStyles().
QLabel* secondaryLabel(const QString& text, qreal size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::systemFont(size));
    return label;
}

} // namespace

DefaultDockView::DefaultDockView(ScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_drag(new DragState(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ScreenScrollArea(this);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(m::inset, m::inset, m::inset, m::inset);
    column->setSpacing(m::spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(m::headerSpacing);
    m_glyph = new DefaultGlyph(m::glyphSize, isDefault(), content);
    // The row holds the glyph by its disc: the glow reaches into the page's inset, not into the row.
    auto* disc = new OverhangItem(m_glyph);
    disc->setAlignment(Qt::AlignVCenter);
    header->addItem(disc);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(m::headingSpacing);
    m_heading = new QLabel(title, content);
    m_heading->setFont(Theme::systemFont(m::titleSize, QFont::Bold));
    m_status = secondaryLabel(QString(), m::statusSize, content);
    // The date and the count make a long line; in a narrow window it wraps rather than widening the page.
    m_status->setWordWrap(true);
    heading->addWidget(m_heading);
    heading->addWidget(m_status);
    // The heading takes the free width itself, so the status keeps one line wherever it fits.
    header->addLayout(heading, 1);
    header->setAlignment(heading, Qt::AlignVCenter);
    const QList<QColor> tint{Theme::violet, Theme::deepViolet};
    m_active = new SwerlButton(QStringLiteral("Activo"), SwerlButtonStyle{QStringLiteral("checkmark"), tint},
                               content);
    m_return = new SwerlButton(QStringLiteral("Volver al Default"),
                               SwerlButtonStyle{QStringLiteral("arrow.uturn.backward"), tint}, content);
    addSwerlButton(*header, m_active, Qt::AlignVCenter);
    addSwerlButton(*header, m_return, Qt::AlignVCenter);
    column->addLayout(header);

    auto* region = new PreviewRegion(m_preview, content);
    m_previewRegion = region;
    // Starts with no items; the first showEvent() fills it. The drag state is a child of the page
    // and is shared with the Dock by reference.
    m_preview = new SimulatedDock(m_services.workspace(), m_services.desktop(),
                                  m_services.paths().finderBundle(), {}, *m_drag, dock::maxIconSize, false,
                                  {Theme::lilac, Theme::deepViolet}, dock::spacing, region);
    column->addWidget(region);

    auto* explanations = new QVBoxLayout;
    explanations->setSpacing(m::explanationSpacing);
    // Keeps only the label for restyling on a palette change; the symbol reads the palette at each
    // paint.
    const auto explain = [&](const char* symbol, const QString& text) {
        auto* e = new Explanation(QString::fromLatin1(symbol), text, content);
        explanations->addWidget(e);
        m_explanations << e->label();
    };
    explain("arrow.uturn.backward.circle",
            QStringLiteral("Al cerrar Quorvane, tu Dock vuelve a este Default."));
    explain("sparkles", QStringLiteral("Mientras estás en el Default, si cambias el Dock a mano, Quorvane lo "
                                       "guarda solo antes de pasar a un modo."));
    column->addLayout(explanations);

    auto* actions = new QHBoxLayout;
    m_capture = new QuietButton(captureTitle, content);
    m_capture->setLabelSymbol(QStringLiteral("camera.viewfinder"));
    actions->addWidget(m_capture);
    actions->addStretch(1);
    column->addLayout(actions);
    m_captureProblem = new ProblemLine(m::explanationSize, content);
    column->addWidget(m_captureProblem);
    // Takes the spare height, so the sections stay together at the top of a tall window.
    column->addStretch(1);
    scroll->setWidget(content);
    // Has to come after the status label and the explanations are made, since it goes through
    // both.
    applyTextStyles();

    connect(m_return, &QAbstractButton::clicked, this, &DefaultDockView::returnToDefault);
    connect(m_capture, &QAbstractButton::clicked, this, &DefaultDockView::capture);
    ModeStore& store = m_services.store();
    connect(&store, &ModeStore::activeModeIDChanged, this, &DefaultDockView::updateState);
    connect(&store, &ModeStore::defaultItemsChanged, this, &DefaultDockView::updateState);
    connect(&store, &ModeStore::defaultCapturedAtChanged, this, [this] {
        // A Default captured since (here or elsewhere) answers an earlier failure.
        m_captureProblem->setProblem(std::nullopt);
        updateState();
        // A hidden page skips the reload, as showEvent() does it before the page is seen again.
        if (isVisible()) reloadPreview();
    });
    connect(&m_services.swerler(), &SwerlController::isSwerlingChanged, this, &DefaultDockView::updateState);
    // Sets the first state, for which no signal comes.
    updateState();
}

DefaultDockView::~DefaultDockView() = default;

QString DefaultDockView::formatCaptureDate(const QDateTime& at) {
    static const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    return spanish.toString(at.toLocalTime(), QStringLiteral("d MMM yyyy, HH:mm"));
}

QString DefaultDockView::statusLine(const std::optional<QDateTime>& capturedAt,
                                    const QList<DockItem>& items) {
    // No date means never saved, which differs from a saved Default without apps: that one shows
    // its date and a count of 0.
    if (!capturedAt) return QStringLiteral("Todavía no se ha guardado.");
    // Two apps and a spacer count as 2.
    const auto apps = std::count_if(items.begin(), items.end(),
                                    [](const DockItem& item) { return item.kind == DockItem::Kind::app; });
    return QStringLiteral("Guardado el ") + formatCaptureDate(*capturedAt) + QStringLiteral(" · ") +
           ModeCardList::appCountText(int(apps));
}

// Picks by the same test as updateState(), so this is the button of the two that is meant to be
// showing.
SwerlButton* DefaultDockView::returnButton() const {
    return isDefault() ? m_active : m_return;
}

bool DefaultDockView::isDefault() const {
    // The absence of an active mode is what stands for the Default; there is no separate flag.
    return !m_services.store().activeModeID().has_value();
}

void DefaultDockView::updateState() {
    const ModeStore& store = m_services.store();
    const bool inDefault = isDefault();
    m_glyph->setActive(inDefault, true);
    m_status->setText(statusLine(store.defaultCapturedAt(), store.defaultItems()));
    m_active->setVisible(inDefault);
    // This button tells a state and has no click connected, so it stays disabled whenever it
    // shows.
    m_active->setEnabled(false);
    m_return->setVisible(!inDefault);
    m_return->setEnabled(!m_services.swerler().isSwerling());
    // During a return to the Default the store already names the Default while the Dock still shows the
    // mode: a capture then would keep the mode as the user's Default.
    const bool busy = m_services.swerler().isSwerling();
    m_capture->setEnabled(inDefault && !busy);
    // The mode comes first: during a switch with a mode active, the tip is to return to the
    // Default, because waiting alone would not enable the capture.
    m_capture->setToolTip(!inDefault ? captureHelp : busy ? captureBusyHelp : QString());
}

void DefaultDockView::reloadPreview() {
    m_previewItems = m_services.store().defaultItems();
    // Items go in before place(), which reads their count for the icon size. The explicit call is
    // needed because new items do not resize the region. The cast holds since the constructor
    // stores nothing but a PreviewRegion here.
    m_preview->setItems(m_previewItems);
    static_cast<PreviewRegion*>(m_previewRegion)->place();
}

void DefaultDockView::capture() {
    // Repeats the condition that enables the button, so a call from elsewhere or with a button not
    // yet updated does not store a mode's Dock as the Default.
    if (!isDefault() || m_services.swerler().isSwerling()) return;
    const bool captured = static_cast<bool>(m_services.store().captureDefault());
    // Success clears the message of an earlier failure, even if the capture date were to send no
    // change.
    m_captureProblem->setProblem(captured ? std::nullopt : std::optional<QString>(captureProblem));
    reloadPreview();
    // The haptic confirms a capture, so a failed one ends here with only the message.
    if (!captured) return;
    platform::performHaptic(platform::HapticPattern::alignment);
}

void DefaultDockView::returnToDefault() {
    // No mode ID asks for the Default, matching how isDefault() reads the store. Buttons are not
    // touched here; they follow when the store and the controller report changes.
    m_services.swerler().swerl(std::nullopt);
}

void DefaultDockView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Reloads at every show, which catches up with changes made while the page was hidden.
    reloadPreview();
}

void DefaultDockView::applyTextStyles() {
    Theme::setSecondaryText(*m_status, palette());
    for (QLabel* label : m_explanations)
        Theme::setSecondaryText(*label, palette());
}

void DefaultDockView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The label colours are worked out from the palette at the time of the call, so without this
    // they would keep the old theme's colours after a switch between light and dark.
    if (event->type() == QEvent::PaletteChange) applyTextStyles();
}
