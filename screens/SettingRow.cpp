/*
 * Lays out one settings card as a symbol space, two text lines and a control, and paints the card
 * behind them. The symbol's widget only reserves room in the layout; paintEvent() reads its
 * geometry and draws the symbol there. The detail colour derives from the palette, so it is set at
 * construction and again on each palette change.
 */
#include "screens/SettingRow.h"

#include "look/Theme.h"
#include "screens/SymbolRowCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace m = Metrics::settingRow;
namespace card = Metrics::symbolRowCard;

SettingRow::SettingRow(QString symbol, const QString& title, const QString& detail, QWidget* control,
                       QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_symbolSpace(SymbolRowCard::makeSymbolSpace(this)),
      m_title(new QLabel(title, this)), m_detail(new QLabel(detail, this)), m_control(control) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(card::inset, card::inset, card::inset, card::inset);
    row->setSpacing(card::spacing);
    row->addWidget(m_symbolSpace, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(card::textSpacing);
    // Plain text keeps characters such as < in a title from being read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::systemFont(card::titleSize, QFont::DemiBold));
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    m_detail->setFont(Theme::systemFont(card::detailSize));
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    // The stretch gives the texts all spare width, which pushes the control to the trailing end.
    row->addLayout(texts, 1);
    // The least gap before the control, with the row's spacing on both sides of it.
    row->addSpacing(m::minimumGap);

    control->setParent(this);
    row->addWidget(control, 0, Qt::AlignVCenter);
    applyTextStyles();
}

QString SettingRow::title() const {
    return m_title->text();
}
QString SettingRow::detail() const {
    return m_detail->text();
}

void SettingRow::applyTextStyles() {
    Theme::setSecondaryText(*m_detail, palette());
}

void SettingRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyTextStyles();
}

void SettingRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Uses the geometry the layout last gave the space, so the symbol follows when a wrapped
    // detail makes the row taller.
    SymbolRowCard::paint(p, QRectF(rect()), QRectF(m_symbolSpace->geometry()), m_symbol, palette());
}
