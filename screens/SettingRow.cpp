#include "screens/SettingRow.h"

#include "look/Glass.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace m = Metrics::settingRow;

SettingRow::SettingRow(QString symbol, const QString& title, const QString& detail, QWidget* control,
                       QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_symbolSpace(new QWidget(this)),
      m_title(new QLabel(title, this)), m_detail(new QLabel(detail, this)), m_control(control) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m::inset, m::inset, m::inset, m::inset);
    row->setSpacing(m::spacing);

    // The tile and its symbol are painted by the row; this keeps their place.
    m_symbolSpace->setFixedSize(int(m::symbolTile), int(m::symbolTile));
    m_symbolSpace->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_symbolSpace, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(m::textSpacing);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::systemFont(m::titleSize, QFont::DemiBold));
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    m_detail->setFont(Theme::systemFont(m::detailSize));
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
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
    glassCard(p, QRectF(rect()), std::nullopt, false, m::cornerRadius);
    const QRectF tile(m_symbolSpace->geometry());
    p.fillPath(roundedRect(tile, m::symbolTileRadius),
               Theme::withOpacity(Theme::primary(palette()), m::symbolTileOpacity));
    Symbols::paint(p, tile.center(), m_symbol, m::symbolSize, QFont::DemiBold, Theme::accentGradient);
}
