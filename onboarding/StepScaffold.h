#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace Metrics::stepScaffold {
inline constexpr int topSpace = 70; // at least this far below the panel's top, clear of its header
inline constexpr int gap = 22;      // at least this around the content
inline constexpr int titleSpacing = 8;
inline constexpr int titleBlockMaxWidth = 640;
inline constexpr int sidePadding = 56;
inline constexpr int bottomPadding = 36;
inline constexpr qreal titleSize = 30;
inline constexpr qreal subtitleSize = 15;
inline constexpr qreal subtitleOpacity = 0.66;
} // namespace Metrics::stepScaffold

// The frame of the walkthrough's middle pages: a large title, an optional subtitle, the page's content
// and a row for its buttons, filling the panel below its header. The three free spaces (above the
// title, around the content) share the height left over.
class StepScaffold : public QWidget {
    Q_OBJECT
public:
    // `content` is taken over; it keeps its own height and takes the width offered.
    StepScaffold(const QString& title, const std::optional<QString>& subtitle, QWidget* content,
                 QWidget* parent = nullptr);

    // A new text for the subtitle, when the page has one.
    void setSubtitle(const QString& text);

    // The row the page puts its buttons in.
    QHBoxLayout* footer() const { return m_footer; }
    QLabel* titleLabel() const { return m_title; }
    // None when the page has no subtitle.
    QLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* titleBlock() const { return m_titleBlock; }
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The texts take the height they need at the block's width, never more, so nothing gapes between them.
    void fitTexts();

    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    QWidget* m_titleBlock;
    QWidget* m_content;
    QHBoxLayout* m_footer;
};
