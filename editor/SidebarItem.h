#pragma once

#include "editor/SidebarRowButton.h"
#include "look/ModeGlyph.h"
#include "look/SpringAnimation.h"
#include "platform/Desktop.h"
#include "services/EditorSection.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class EditorNavigation;

// One selectable row of the sidebar: a glyph, a label and an optional key, on a rounded area that lights
// up under the pointer. It is drawn selected while the navigation shows its section; the pill under the
// selected row is drawn by the list that holds the rows, so that one pill glides from row to row.
// Clicking the row writes its section through `select`.
class SidebarItem : public SidebarRowButton {
    Q_OBJECT
public:
    enum class Glyph {
        ola,    // the brand mark on a plain plate
        symbol, // a system symbol on a plain plate
        disc,   // a mode's or the Default's glyph disc
    };

    struct Content {
        EditorSection section = EditorSection::home();
        QList<QColor> tint; // two colours
        Glyph glyph = Glyph::ola;
        QString symbol; // for Glyph::symbol
        GlyphDisc disc; // for Glyph::disc
        QString title;
        // With a subtitle the label is two lines, whose second reads "Activo" while active.
        std::optional<QString> subtitle;
        bool active = false;
        QColor activeColor;
        // "1" to "9", or empty for no key.
        QString keycap;
    };

    SidebarItem(Content content, EditorNavigation& navigation, std::function<void(EditorSection)> select,
                QWidget* parent = nullptr);

    // The active mark's change animates unless `animated` is false.
    void setContent(const Content& content, bool animated = true);
    const Content& content() const { return m_content; }
    const EditorSection& section() const { return m_content.section; }
    bool isSelected() const;
    qreal activeProgress() const { return m_active.value(); }

    // A mode's row: dragging it carries `dragText`, its image shown as `desktop` (none: no X desktop) can
    // show it; a text dropped on it goes to `drop` (true: taken), and a right click asks for `menu` at the
    // global point.
    void setDragText(const QString& text, platform::Desktop* desktop);
    void setDrop(std::function<bool(const QStringList&)> drop);
    void setMenu(std::function<void(const QPoint&)> menu);
    const QString& dragText() const { return m_dragText; }

    QRectF faceRect() const;
    QRectF glyphRect() const;
    QRectF labelRect() const;
    QRectF keycapRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintBackground(QPainter& painter, const QRectF& rect) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateAccessibleName();

    Content m_content;
    EditorNavigation& m_navigation;
    std::function<void(EditorSection)> m_select;
    SpringAnimation m_active;
    QString m_dragText;
    platform::Desktop* m_desktop = nullptr;
    std::function<bool(const QStringList&)> m_drop;
    std::function<void(const QPoint&)> m_menu;
    QPoint m_pressAt;
};
