/*
 * Builds one row from a tweak's description and keeps it in step with the Dock's domain and the
 * switch controller. makeControl() picks the control by the kind held in the tweak's variant, and
 * a user's edit becomes a write function handed to `m_apply`, not run here. State comes back
 * through sync(), which rereads the domain and the busy flag, and refresh(), which moves the
 * slider first. Two springs carry the opacity of the row and of the reset button; their
 * valueChanged signals put it on screen. The card, tile and symbol are painted beneath the child
 * widgets.
 */
#include "screens/TweakRow.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/OpacityFade.h"
#include "look/QuietButtonStyle.h"
#include "look/Theme.h"
#include "screens/SegmentedPicker.h"
#include "screens/SymbolRowCard.h"
#include "screens/ToggleSwitch.h"
#include "screens/TweakRowModel.h"
#include "screens/TweakRowSlider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace m = Metrics::tweakRow;
namespace card = Metrics::symbolRowCard;

namespace {

// The texts' column asks for a modest width, not its one-line width, and keeps a floor: in a narrow window
// the controls' frames give way before the titles wrap word by word.
class TextColumn : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override {
        const QSize least = QWidget::minimumSizeHint();
        return {std::max(least.width(), m::textsLeastWidth), least.height()};
    }
    QSize sizeHint() const override {
        return {std::max(minimumSizeHint().width(), m::textsWidthAsked), QWidget::sizeHint().height()};
    }
};

// A frame of a set width that gives way, down to what it holds, when the row is short of room.
class GivingFrame : public QWidget {
public:
    // The width is both the hint and the ceiling, so spare room goes to the texts; the inner
    // layout's minimum decides how far the frame can shrink.
    GivingFrame(int width, QWidget* parent) : QWidget(parent), m_width(width) { setMaximumWidth(width); }
    QSize sizeHint() const override { return {m_width, QWidget::sizeHint().height()}; }

private:
    int m_width;
};

} // namespace

// The springs' starting values, 1 and 0, match `m_dimmed` and `m_hasOverride` being false: sync()
// animates only when those flags change. The tweak, domain and controller are kept by reference
// and must outlive the row.
TweakRow::TweakRow(const DockTweak& tweak, platform::PreferencesDomain& dock, SwerlController& swerler,
                   Apply apply, QWidget* parent)
    : QWidget(parent), m_tweak(tweak), m_dock(dock), m_swerler(swerler), m_apply(std::move(apply)),
      m_fade(Theme::smoothSpring, this, 1), m_resetFade(Theme::smoothSpring, this, 0) {
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(card::inset, card::inset, card::inset, card::inset);
    row->setSpacing(card::spacing);
    m_symbolSpace = SymbolRowCard::makeSymbolSpace(this);
    row->addWidget(m_symbolSpace, 0, Qt::AlignVCenter);

    auto* textColumn = new TextColumn(this);
    auto* texts = new QVBoxLayout(textColumn);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(card::textSpacing);
    m_title = new QLabel(tweak.title, textColumn);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(Theme::systemFont(card::titleSize, QFont::DemiBold));
    m_detail = new QLabel(textColumn);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    m_detail->setFont(Theme::systemFont(card::detailSize));
    applyTextStyles();
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    // It takes the free width as an expanding widget rather than by a stretch factor, which would also
    // make it the first to give width back.
    textColumn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(textColumn);

    row->addWidget(makeControl(), 0, Qt::AlignVCenter);

    auto* resetFrame = new GivingFrame(m::resetFrame, this);
    auto* resetLayout = new QHBoxLayout(resetFrame);
    resetLayout->setContentsMargins(0, 0, 0, 0);
    m_reset = new QuietButton(TweakRowModel::resetTitle, resetFrame);
    // Every row has one; each says which row it resets.
    m_reset->setAccessibleName(TweakRowModel::resetTitle + QLatin1Char(' ') + tweak.title);
    // An explicitly hidden child stays hidden when its parent is shown, so the button waits for
    // the show() in sync().
    m_reset->hide();
    resetLayout->addWidget(m_reset, 0, Qt::AlignRight | Qt::AlignVCenter);
    // The button's room is kept while it is away, so the row does not shift when it comes.
    resetFrame->setMinimumWidth(m_reset->sizeHint().width());
    row->addWidget(resetFrame, 0, Qt::AlignVCenter);
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        const DockTweak* tweak = &m_tweak;
        platform::PreferencesDomain* dock = &m_dock;
        // The write captures the tweak and the domain, not the row, so it does not depend on the
        // row still existing when it runs.
        m_apply([tweak, dock] { return tweak->write(*dock, std::nullopt); }, tweak->title);
    });

    connect(&m_bounce, &SymbolBounce::changed, this, qOverload<>(&QWidget::update));
    connect(&m_fade, &SpringAnimation::valueChanged, this, &TweakRow::showFade);
    connect(&m_resetFade, &SpringAnimation::valueChanged, this, &TweakRow::showResetFade);
    // This calls sync(), not refresh(), so a switch starting or ending leaves the slider where it
    // is.
    connect(&m_swerler, &SwerlController::isSwerlingChanged, this, &TweakRow::sync);
    sync();
    // A new row shows its state at once; only later changes fade.
    m_fade.finish();
    m_resetFade.finish();
}

// Returns what goes into the row's layout: the toggle itself, or a frame around the picker or
// slider. Just one of the three control pointers gets set; the others stay null, which is how the
// other methods tell the kinds apart.
QWidget* TweakRow::makeControl() {
    const DockTweak* tweak = &m_tweak;
    platform::PreferencesDomain* dock = &m_dock;
    if (std::holds_alternative<DockTweak::Toggle>(m_tweak.control)) {
        m_toggle = new ToggleSwitch(this);
        m_toggle->setAccessibleName(m_tweak.title);
        // It listens to clicked(), not toggled(): sync() calls setChecked(), and toggled() would
        // send the value just read back as a write.
        connect(m_toggle, &QAbstractButton::clicked, this, [this, tweak, dock](bool on) {
            const auto value = TweakRowModel::toggleWrite(*tweak, on);
            m_apply([tweak, dock, value] { return tweak->write(*dock, value); }, tweak->title);
        });
        return m_toggle;
    }
    if (const auto* choice = std::get_if<DockTweak::Choice>(&m_tweak.control)) {
        QStringList labels;
        for (const DockTweak::Option& option : choice->options)
            labels << option.label;
        auto* frame = new GivingFrame(m::choiceFrame, this);
        auto* layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        m_picker = new SegmentedPicker(labels, frame);
        m_picker->setAccessibleName(m_tweak.title);
        layout->addWidget(m_picker, 0, Qt::AlignRight | Qt::AlignVCenter);
        connect(m_picker, &SegmentedPicker::activated, this, [this, tweak, dock](int index) {
            const auto value = TweakRowModel::choiceWrite(*tweak, index);
            m_apply([tweak, dock, value] { return tweak->write(*dock, value); }, tweak->title);
        });
        return frame;
    }
    // The last kind has no test of its own: std::get throws on another alternative, so a new kind
    // needs its branch above.
    const auto& slider = std::get<DockTweak::Slider>(m_tweak.control);
    // 286 + 8 + 36 = 330, the same as the choice frame, so both kinds take equal room.
    auto* frame = new GivingFrame(m::sliderWidth + m::sliderSpacing + m::sliderLabelWidth, this);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m::sliderSpacing);
    m_sliderControl = new TweakRowSlider(frame);
    m_sliderControl->setAccessibleName(m_tweak.title);
    m_sliderControl->setMinimumWidth(m::sliderMinimumWidth);
    m_sliderControl->setMaximumWidth(m::sliderWidth);
    // The slider counts whole steps from 0. The range must come before setSlider(), or the
    // position would be clamped to QSlider's default range.
    m_sliderControl->setRange(0, TweakRowModel::sliderSteps(slider));
    m_sliderLabel = new QLabel(frame);
    m_sliderLabel->setFixedWidth(m::sliderLabelWidth);
    m_sliderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The desktop's sans fonts draw their digits at one width by default, so the label does not jitter.
    m_sliderLabel->setFont(Theme::systemFont(card::detailSize));
    layout->addWidget(m_sliderControl);
    layout->addWidget(m_sliderLabel);
    // Nothing is connected yet, so showing the starting value cannot count as an edit.
    setSlider(m_slider);
    connect(m_sliderControl, &QSlider::valueChanged, this, [this](int position) {
        // A position that already stands for `m_slider` leaves it alone; otherwise merely showing
        // a stored value between two steps would round it.
        const auto& s = std::get<DockTweak::Slider>(m_tweak.control);
        if (TweakRowModel::sliderPositionOf(s, m_slider) != position)
            m_slider = TweakRowModel::sliderValueAt(s, position);
        m_sliderLabel->setText(TweakRowModel::sliderLabel(m_slider));
        // A step taken without dragging (a click beside the knob) is an edit that has ended.
        if (!m_sliderControl->isSliderDown() && !m_settingSlider) sliderEdited();
    });
    // During a drag valueChanged only updates the value and label; the release makes the single
    // write.
    connect(m_sliderControl, &QSlider::sliderReleased, this, &TweakRow::sliderEdited);
    return frame;
}

void TweakRow::setSlider(double value) {
    // Set before the slider moves, because the valueChanged handler compares the new position with
    // it.
    m_slider = value;
    if (!m_sliderControl) return;
    // Tells the handler that this move comes from code, so it does not call sliderEdited().
    m_settingSlider = true;
    m_sliderControl->setValue(
        TweakRowModel::sliderPositionOf(std::get<DockTweak::Slider>(m_tweak.control), value));
    m_settingSlider = false;
    // setValue() emits nothing when the position stays the same, so the label is set here too.
    m_sliderLabel->setText(TweakRowModel::sliderLabel(m_slider));
}

void TweakRow::sliderEdited() {
    // The write reads the slider when the controller runs it; a row rebuilt meanwhile leaves the value
    // it had when the user let go.
    const QPointer<TweakRow> row(this);
    const DockTweak* tweak = &m_tweak;
    platform::PreferencesDomain* dock = &m_dock;
    const double released = m_slider;
    // Released at 48 and moved to 60 before the write runs, a living row writes 60, a destroyed
    // one 48.
    m_apply([row, tweak, dock,
             released] { return tweak->write(*dock, TweakValue::ofDouble(row ? row->m_slider : released)); },
            tweak->title);
}

void TweakRow::sync() {
    if (m_toggle) m_toggle->setChecked(m_tweak.isOn(m_dock));
    if (m_picker) m_picker->setCurrentIndex(m_tweak.selectedIndex(m_dock));
    const bool hasOverride = TweakRowModel::hasOverride(m_dock, m_tweak.key);
    if (hasOverride != m_hasOverride) {
        // Stored before the spring starts, since showResetFade() reads it to decide whether to
        // hide the button.
        m_hasOverride = hasOverride;
        // A button on its way out takes no clicks.
        m_reset->setAttribute(Qt::WA_TransparentForMouseEvents, !hasOverride);
        // Shown before fading in, but hidden only once the fade out has ended, in showResetFade().
        if (hasOverride) m_reset->show();
        m_resetFade.animateTo(hasOverride ? 1 : 0);
    }
    // Autohide is read only for a tweak that depends on it; for others this is false.
    const bool autohide = m_tweak.needsAutohide && TweakRowModel::autohideIsOn(m_dock);
    const TweakRowModel::Presentation look =
        TweakRowModel::present(m_tweak, autohide, m_swerler.isSwerling());
    m_detail->setText(look.secondLine);
    // Disabling the row disables its control and reset button with it.
    setEnabled(look.enabled);
    // Comparing first keeps repeated calls from starting the fade again.
    if (look.dimmed != m_dimmed) {
        m_dimmed = look.dimmed;
        m_fade.animateTo(look.opacity());
    }
}

void TweakRow::refresh() {
    // A slider the user holds is left alone, or the knob would jump away from the pointer.
    if (m_sliderControl && !m_sliderControl->isSliderDown()) setSlider(m_tweak.sliderValue(m_dock));
    sync();
}

void TweakRow::showFade() {
    showAtOpacity(*this, m_fade.value(), !m_fade.isRunning());
}

void TweakRow::showResetFade() {
    showAtOpacity(*m_reset, m_resetFade.value(), !m_resetFade.isRunning());
    // Both tests matter: if an override returns during the fade out, the flag is true again and
    // the button stays.
    if (!m_hasOverride && !m_resetFade.isRunning()) m_reset->hide();
}

qreal TweakRow::resetOpacity() const {
    // isHidden() is false for a button that is shown inside a row not yet on screen, where
    // isVisible() would be false as well.
    return m_reset->isHidden() ? 0 : shownOpacity(*m_reset);
}

void TweakRow::applyTextStyles() {
    Theme::setSecondaryText(*m_detail, palette());
}

void TweakRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyTextStyles();
}

qreal TweakRow::opacity() const {
    // Where the fade is heading, not where it is: just after dimming this gives the dimmed value
    // while `m_fade` still runs.
    return m_dimmed ? TweakRowModel::dimmedOpacity : 1.0;
}
QString TweakRow::secondLine() const {
    return m_detail->text();
}

void TweakRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The row does not listen to the domain, so it rereads the values whenever it is shown.
    refresh();
}

void TweakRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // A second enter without a leave between them plays no second bounce.
    if (m_hover) return;
    m_hover = true;
    m_bounce.play();
}

void TweakRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!m_hover) return;
    m_hover = false;
    m_bounce.play();
}

QRectF TweakRow::symbolTileRect() const {
    // The space is a direct child, so its geometry is already in the row's coordinates.
    return QRectF(m_symbolSpace->geometry());
}

void TweakRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Each change of the bounce calls update(), and the current scale is read here.
    SymbolRowCard::paint(p, QRectF(rect()), symbolTileRect(), m_tweak.symbol, palette(), m_bounce.scale());
}
