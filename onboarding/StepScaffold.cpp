/*
 * Stacks a title block, the caller's content and a footer row in one column, parted by stretching
 * spaces. The labels' heights are computed here instead of being left to the layout: fitTexts()
 * runs at the end of construction, after a resize and after a new subtitle. The footer starts
 * empty, for the page to fill through footer().
 */
#include "onboarding/StepScaffold.h"

#include "look/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace m = Metrics::stepScaffold;

namespace {

QLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Grows with the free height but does not shrink below `minimum`.
QSpacerItem* flexibleSpace(int minimum) {
    return new QSpacerItem(0, minimum, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
}

} // namespace

StepScaffold::StepScaffold(const QString& title, const std::optional<QString>& subtitle, QWidget* content,
                           QWidget* parent)
    : QWidget(parent), m_content(content) {
    setPalette(Theme::darkPalette());
    setAttribute(Qt::WA_TranslucentBackground);

    m_titleBlock = new QWidget(this);
    m_titleBlock->setMaximumWidth(m::titleBlockMaxWidth);
    // The block keeps the height of its texts; the free spaces take the rest.
    m_titleBlock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* block = new QVBoxLayout(m_titleBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(m::titleSpacing);
    m_title = wrappingLabel(title, Theme::systemFont(m::titleSize, QFont::Bold), Qt::white, m_titleBlock);
    block->addWidget(m_title);
    if (subtitle) {
        m_subtitle = wrappingLabel(*subtitle, Theme::systemFont(m::subtitleSize),
                                   Theme::withOpacity(Qt::white, m::subtitleOpacity), m_titleBlock);
        block->addWidget(m_subtitle);
    }

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(m::sidePadding, 0, m::sidePadding, m::bottomPadding);
    stack->setSpacing(0);
    stack->addItem(flexibleSpace(m::topSpace));
    stack->addWidget(m_titleBlock);
    stack->addItem(flexibleSpace(m::gap));
    content->setParent(this);
    stack->addWidget(content);
    stack->addItem(flexibleSpace(m::gap));
    m_footer = new QHBoxLayout;
    stack->addLayout(m_footer);
    // Items 0, 2 and 4 are the spaces; 1, 3 and 5 are the title block, the content and the footer.
    // An item inserted above would shift these indices.
    for (int i : {0, 2, 4})
        stack->setStretch(i, 1);
    fitTexts();
}

void StepScaffold::setSubtitle(const QString& text) {
    if (!m_subtitle || m_subtitle->text() == text) return;
    m_subtitle->setText(text);
    fitTexts();
}

void StepScaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTexts();
}

void StepScaffold::fitTexts() {
    // The width the texts wrap at: a page 600 wide gives 600 - 112 = 488, one 900 wide gives 788,
    // capped to 640. The floor of 1 keeps the rectangle valid while the page is narrower than its
    // padding.
    const int w = qMax(1, qMin(m::titleBlockMaxWidth, width() - 2 * m::sidePadding));
    // The 100000 is just height to spare, so that wrapping depends on the width alone.
    for (QLabel* label : {m_title, m_subtitle})
        if (label)
            label->setFixedHeight(QFontMetrics(label->font())
                                      .boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, label->text())
                                      .height());
}
