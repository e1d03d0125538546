// Contact sheets of the shared look and the switch display, drawn to PNG files to be looked at:
//   quorvane-shots [folder]        (by default <build>/shots)
// A tool, not a test: what each picture must show is asserted by the tests of its widgets.
#include "hud/SwerlHUD.h"
#include "hud/SwerlHUDView.h"
#include "look/AppIconView.h"
#include "look/BrandBackdrop.h"
#include "look/BrandLockup.h"
#include "look/DefaultGlyph.h"
#include "look/Glass.h"
#include "look/IconButton.h"
#include "look/ModeGlyph.h"
#include "look/OlaGlyph.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

using namespace std::chrono_literals;
using namespace widget_testing;

namespace {

// Image pixels per logical pixel. Images painted directly are allocated at their logical size
// times this and given the same device pixel ratio, so drawing stays in logical units: a 150 by 56
// cell covers 300 by 112 pixels.
constexpr qreal shotScale = 2;

// A dark sheet on the brand backdrop holding rows of widgets.
class Sheet : public QWidget {
public:
    Sheet() {
        setPalette(Theme::darkPalette());
        m_backdrop = new BrandBackdrop(this);
        m_rows = new QVBoxLayout(this);
        m_rows->setContentsMargins(24, 24, 24, 24);
        m_rows->setSpacing(12);
    }
    // Adds a caption and an empty row below it, and returns the row for the caller to fill. The
    // layout belongs to m_rows, so callers must not delete it.
    QHBoxLayout* row(const QString& caption) {
        auto* label = new QLabel(caption, this);
        label->setPalette(Theme::darkPalette());
        label->setFont(Theme::systemFont(11, QFont::Medium));
        m_rows->addWidget(label);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_rows->addLayout(row);
        return row;
    }
    // Call this once the rows are filled. The layout is activated first so that the size hint
    // counts them, and the sheet is at least 400 by 100: a hint of 300 by 250 gives 400 by 250.
    QImage shoot() {
        m_rows->activate();
        resize(sizeHint().expandedTo(QSize(400, 100)));
        // The backdrop is in no layout, so it takes the sheet's size here, after the resize, and
        // goes to the bottom of the stack so that it can't cover the rows.
        m_backdrop->setGeometry(rect());
        m_backdrop->lower();
        return widget_testing::render(*this, shotScale);
    }

private:
    BrandBackdrop* m_backdrop;
    QVBoxLayout* m_rows;
};

// Set by main before the first sheet is drawn. save() appends to it and doesn't create it.
QString folder;
// Pictures that could not be written; main turns a count above zero into exit code 1.
int unsaved = 0;

// Written paths go to stdout and failures to stderr. A failure is counted rather than thrown, so
// the remaining pictures are still drawn.
void save(const QImage& image, const QString& name) {
    const QString path = folder + "/" + name + ".png";
    if (image.save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "quorvane-shots: no se pudo escribir %s\n", qPrintable(path));
        ++unsaved;
    }
}

// Draws the whole symbol table as a grid, then a second picture of weights and gradients. The
// platform parameter is unused but gives the function the signature that main's table expects.
void symbolSheets(testing_support::FakePlatform&) {
    const auto table = Symbols::table();
    const int columns = 6, cellW = 150, cellH = 56;
    // Rounds up, with one cell more than the table has for the unknown name. With 12 symbols this
    // is (12 + 1 + 5) / 6 = 3 rows, the third holding just that extra cell.
    const int rows = int(table.size() + 1 + columns - 1) / columns;
    QImage image(QSize(columns * cellW, rows * cellH) * shotScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(shotScale);
    QPainter p(&image);
    // The backdrop covers the full image, which matters because a new QImage starts with undefined
    // pixels.
    paintBrandBackdrop(p, QRectF(0, 0, columns * cellW, rows * cellH));
    p.setRenderHint(QPainter::Antialiasing);
    // Cells fill from left to right, then down: with six columns, cell 8 is in column 2 of row 1,
    // so its box starts at x 300, y 56. The symbol is centred 20 below the top and its name starts
    // at 36.
    auto cell = [&](int i, const QString& name) {
        const QRectF box((i % columns) * cellW, (i / columns) * cellH, cellW, cellH);
        Symbols::paint(p, QPointF(box.center().x(), box.top() + 20), name, 20, QFont::DemiBold, Qt::white);
        p.setPen(Theme::withOpacity(Qt::white, 0.6));
        p.setFont(Theme::systemFont(9));
        p.drawText(box.adjusted(2, 36, -2, 0), Qt::AlignHCenter | Qt::AlignTop, name);
    };
    int i = 0;
    for (const Symbols::Entry& e : table)
        cell(i++, QLatin1String(e.name));
    // After the loop i equals the table size, so this fills the extra cell and shows what
    // Symbols::paint does with a name meant to be unknown.
    cell(i, QStringLiteral("no.such.symbol"));
    p.end();
    save(image, "symbols");

    // Weights and gradient fills, as the screens draw their symbols.
    QImage sample(QSize(6 * 64, 2 * 64) * shotScale, QImage::Format_ARGB32_Premultiplied);
    sample.setDevicePixelRatio(shotScale);
    QPainter s(&sample);
    paintBrandBackdrop(s, QRectF(0, 0, 6 * 64, 2 * 64));
    const QFont::Weight weights[] = {QFont::Normal, QFont::Medium,    QFont::DemiBold,
                                     QFont::Bold,   QFont::ExtraBold, QFont::Bold};
    // The upper line varies the weight of one checkmark. The lower line keeps the weight and
    // alternates the fill: a lilac to violet gradient in even columns, the accent gradient in odd
    // ones.
    for (int k = 0; k < 6; ++k) {
        Symbols::paint(s, QPointF(32 + 64 * k, 32), u"checkmark", 28, weights[k], Qt::white);
        // Picks entries 0, 9, 18, 27, 36 and 45 to vary the shapes, so the table must hold at
        // least 46 symbols.
        Symbols::paint(s, QPointF(32 + 64 * k, 96), QString::fromLatin1(table[size_t(k * 9)].name), 28,
                       QFont::DemiBold,
                       k % 2 ? QBrush(Theme::accentGradient)
                             : QBrush(Theme::topToBottom({Theme::lilac, Theme::violet})));
    }
    s.end();
    save(sample, "symbols-weights-gradients");
}

// Shows mode and default glyphs in both states at 54, then a mix of states at the two smaller
// sizes.
void glyphSheet(testing_support::FakePlatform&) {
    Sheet sheet;
    const char* symbols[] = {"briefcase.fill",          "chevron.left.forwardslash.chevron.right",
                             "paintbrush.pointed.fill", "graduationcap.fill",
                             "gamecontroller.fill",     "music.note"};
    for (bool active : {true, false}) {
        QHBoxLayout* row =
            sheet.row(active ? "ModeGlyph 54, active; DefaultGlyph" : "ModeGlyph 54, inactive");
        // Symbol i is paired with tint i, so ModeTints::allCases needs at least six entries.
        for (int i = 0; i < 6; ++i)
            row->addWidget(
                new ModeGlyph(QLatin1String(symbols[i]), ModeTints::allCases[size_t(i)], 54, active, &sheet));
        row->addWidget(new DefaultGlyph(54, active, &sheet));
    }
    QHBoxLayout* small = sheet.row("26 and 32 (sidebar, panel), 28 ");
    for (qreal size : {26.0, 32.0}) {
        small->addWidget(new ModeGlyph("briefcase.fill", ModeTint::aurora, size, true, &sheet));
        small->addWidget(new ModeGlyph("music.note", ModeTint::graphite, size, false, &sheet));
        small->addWidget(new DefaultGlyph(size, false, &sheet));
    }
    save(sheet.shoot(), "glyphs");
}

// Lays out the three button kinds in their states. The states are produced by the same enter and
// press helpers the widget tests use, not by painting a state directly.
void buttonSheet(testing_support::FakePlatform&) {
    Sheet sheet;
    enum class State { normal, hovered, pressed, disabled, sheen };
    const std::pair<State, const char*> states[] = {{State::normal, "normal"},
                                                    {State::hovered, "hovered"},
                                                    {State::pressed, "pressed"},
                                                    {State::disabled, "disabled"},
                                                    {State::sheen, "hover, sheen halfway"}};
    // Brings a button into a state and lets its animations finish. A pressed button is entered
    // first, as a real pointer would be over it before pressing.
    auto apply = [&](AnimatedButton& b, State s) {
        if (s == State::hovered || s == State::sheen) enter(b);
        if (s == State::pressed) {
            enter(b);
            press(b);
        }
        if (s == State::disabled) b.setEnabled(false);
        settle(b);
        // The sheen is placed after settle(), so that 260 ms is the last position given to its
        // timeline. A button with no child timeline of that name just stays hovered.
        if (s == State::sheen)
            if (auto* sweep = b.findChild<platform::Timeline*>(QStringLiteral("sheen")))
                sweep->setCurrentTime(std::chrono::milliseconds(260));
    };
    QHBoxLayout* swerl =
        sheet.row("SwerlButton: normal, hovered, pressed, disabled, sheen halfway; one-colour tint");
    for (const auto& [state, name] : states) {
        auto* b = new SwerlButton("Nuevo modo", {QStringLiteral("plus"), {Theme::violet, Theme::deepViolet}},
                                  &sheet);
        apply(*b, state);
        swerl->addWidget(b);
    }
    auto* single = new SwerlButton("Empezar", {std::nullopt, {Theme::pinkViolet}}, &sheet);
    swerl->addWidget(single);
    QHBoxLayout* swerl2 = sheet.row("label with a leading symbol and no style symbol; mode tint");
    auto* first =
        new SwerlButton("Crear mi primer modo", {std::nullopt, {Theme::violet, Theme::deepViolet}}, &sheet);
    first->setLabelSymbol(QStringLiteral("plus"));
    swerl2->addWidget(first);
    swerl2->addWidget(new SwerlButton(
        "Siguiente", {QStringLiteral("arrow.right"), ModeTints::colors(ModeTint::ember)}, &sheet));

    QHBoxLayout* quiet = sheet.row("QuietButton: normal, hovered, pressed, disabled; with a symbol");
    for (const auto& [state, name] : states) {
        // The sheen picture is drawn for SwerlButton only, so this row and the icon row below
        // leave that state out.
        if (state == State::sheen) continue;
        auto* b = new QuietButton("Restaurar", &sheet);
        apply(*b, state);
        quiet->addWidget(b);
    }
    auto* trash = new QuietButton("Vaciar", &sheet);
    trash->setLabelSymbol(QStringLiteral("trash"));
    quiet->addWidget(trash);

    QHBoxLayout* icons = sheet.row("IconButton 28: normal, hovered, pressed, disabled; 40");
    for (const auto& [state, name] : states) {
        if (state == State::sheen) continue;
        auto* b = new IconButton(
            "wand.and.stars", "Trucos del Dock", 28, [] {}, &sheet);
        apply(*b, state);
        icons->addWidget(b);
    }
    icons->addWidget(new IconButton(
        "slider.horizontal.3", "Abrir Quorvane", 40, [] {}, &sheet));
    save(sheet.shoot(), "buttons");
}

// Draws the lockup still and living on one sheet, then the bare mark with different parameters on
// an image of its own.
void brandSheets(testing_support::FakePlatform& fake) {
    Sheet sheet;
    QHBoxLayout* still = sheet.row("BrandLockup 24 and 48, still, white and lilac words");
    still->addWidget(new BrandLockup(24, false, Qt::white, &sheet));
    still->addWidget(new BrandLockup(48, false, Theme::lavender, &sheet));
    // A quarter second into a wave.
    const qint64 phase = fake.clock().wallNow().toMSecsSinceEpoch() % 4500;
    // Lands on phase 400 from any start: at phase 1000 it advances 3900, and 4900 % 4500 is 400;
    // at phase 200 it advances 200. Adding 4500 first keeps the difference from going negative.
    fake.clock().advance(std::chrono::milliseconds((4500 - phase + 400) % 4500));
    QHBoxLayout* living = sheet.row("BrandLockup 48, living, 0.4 s into a wave; LivingOla 64");
    living->addWidget(new BrandLockup(48, true, Qt::white, &sheet));
    auto* ola = new LivingOla(&sheet);
    ola->setFixedSize(88, 64);
    living->addWidget(ola);
    save(sheet.shoot(), "brand");

    // The mark's own variants, large.
    QImage marks(QSize(4 * 180, 140) * shotScale, QImage::Format_ARGB32_Premultiplied);
    marks.setDevicePixelRatio(shotScale);
    QPainter p(&marks);
    paintBrandBackdrop(p, QRectF(0, 0, 4 * 180, 140));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const OlaGlyph variants[] = {
        {{}, std::nullopt}, {{0, 0, 0, 0}, 2}, {{1.1, 0.6}, std::nullopt}, {{0, 0.8, 1.1, 0.4}, 2}};
    // Each variant gets a slot 180 wide with a margin of 10, so variant 2 is drawn from x 370 to
    // 530. Odd slots use the brand gradient and even ones the accent gradient.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? Theme::brandGradient : Theme::accentGradient);
        p.drawPath(variants[i].path(QRectF(i * 180 + 10, 10, 160, 120)));
    }
    p.end();
    save(marks, "ola-variants");
}

// Calls the paint functions directly, without widgets or a Sheet. The backdrop goes first because
// the glass is painted over it, and the cards vary tint, flag and last argument to make them
// comparable side by side.
void backdropAndGlassSheet(testing_support::FakePlatform&) {
    QImage image(QSize(880, 600) * shotScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(shotScale);
    QPainter p(&image);
    paintBrandBackdrop(p, QRectF(0, 0, 880, 600));
    glassCard(p, QRectF(40, 40, 220, 120), std::nullopt, false, 18);
    glassCard(p, QRectF(300, 40, 220, 120), Theme::lilac, false, 18);
    glassCard(p, QRectF(560, 40, 220, 120), ModeTints::colors(ModeTint::ember).front(), true, 18, {1, 0});
    glassCard(p, QRectF(40, 200, 220, 120), std::nullopt, true, 18, {1, 1});
    paintGlass(p, capsule(QRectF(300, 230, 260, 44)), Theme::lilac, 0.12);
    p.end();
    save(image, "backdrop-glass");
}

// Shows one application with an icon, one the fake workspace doesn't know, and both spacer kinds.
// The icon is painted here, so the picture doesn't depend on installed programs.
void appIconSheet(testing_support::FakePlatform& fake) {
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the rounded square leaves a margin of 4 and its
    // corners unpainted.
    icon.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is copied into the workspace.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Theme::topLeadingToBottomTrailing(ModeTints::colors(ModeTint::lagoon)));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 13, 13);
    }
    // The lookup has two steps, bundle id to path and path to icon, so both entries must use the
    // same path. The id com.example.gone is in neither map.
    fake.workspace().icons.insert("/Applications/Notes.app", icon);
    fake.workspace().applications.insert("com.apple.Notes", "/Applications/Notes.app");
    // The cache belongs to AppCatalog and not to this fake platform. Clearing it before and after
    // keeps icons from passing between sheets.
    AppCatalog::iconCache().clear();
    Sheet sheet;
    QHBoxLayout* row = sheet.row("AppIconView 48: app, app without icon, spacer, small spacer");
    DockItem withIcon;
    withIcon.bundleID = "com.apple.Notes";
    DockItem without;
    without.bundleID = "com.example.gone";
    DockItem spacer;
    spacer.kind = DockItem::Kind::spacer;
    DockItem small;
    small.kind = DockItem::Kind::smallSpacer;
    for (const DockItem& item : {withIcon, without, spacer, small})
        row->addWidget(new AppIconView(fake.workspace(), item, 48, &sheet));
    save(sheet.shoot(), "app-icons");
    AppCatalog::iconCache().clear();
}

// Takes one display through show, finish and the end of its timers several times, with a picture
// at chosen moments. Virtual time makes those moments exact.
void switchDisplaySheets(testing_support::FakePlatform& fake) {
    SwerlHUD hud(fake.clock(), fake.platform().desktop.get());
    // Needs a panel to exist, so call it after hud.show(): the pointer is dereferenced unchecked.
    auto shoot = [&](const QString& name) {
        QWidget& panel = *hud.panel();
        QImage image(QSizeF(panel.size() * shotScale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(shotScale);
        QPainter p(&image);
        // A desktop and a Dock behind the band, so the glass shows what it lets through.
        QLinearGradient desktop(0, 0, panel.width(), panel.height());
        desktop.setColorAt(0, QColor(70, 96, 140));
        desktop.setColorAt(1, QColor(150, 110, 120));
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(panel.size())), desktop);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Theme::withOpacity(Qt::white, 0.25));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(panel.width() * 0.2, panel.height() - 70, panel.width() * 0.6, 64), 18, 18);
        // Draws without the DrawWindowBackground flag, so the panel's own background doesn't cover
        // the desktop painted above.
        panel.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.end();
        save(image, name);
    };
    hud.show("Trabajo", "briefcase.fill", ModeTints::colors(ModeTint::aurora));
    settle(*hud.view());
    // The first picture is taken 150 ms after show and the second at 1200 ms, since the next
    // advance adds 1050.
    fake.clock().advance(150ms);
    shoot("hud-switching-growing");
    fake.clock().advance(1050ms);
    shoot("hud-switching");
    hud.finish(true, QString());
    settle(*hud.view());
    shoot("hud-done-ok");
    // Runs out what the finished display still has scheduled, so that no leftover timer fires into
    // the next one.
    fake.clock().runAll();

    hud.show("Developer", "chevron.left.forwardslash.chevron.right", ModeTints::colors(ModeTint::lagoon));
    fake.clock().advance(2s);
    hud.finish(true, "No encontré: Xcode, Terminal.");
    settle(*hud.view());
    shoot("hud-done-note");
    fake.clock().runAll();

    hud.show("Default", "dock.rectangle", Theme::brandPair);
    fake.clock().advance(2s);
    // This message is much longer than the note before it, so the picture shows how the panel
    // copes with several sentences.
    hud.finish(false,
               "El Dock tardó en tomar el cambio. Revisa que se vea bien. Si sigue así, vuelve a intentar el "
               "cambio desde el panel de la barra de menús o restaura tu Dock desde los ajustes.");
    settle(*hud.view());
    shoot("hud-done-problem");
    fake.clock().runAll();

    // Must be set before show(). The picture follows with no settling and no clock advance, so it
    // holds whatever the display shows at once.
    fake.workspace().reduceMotionOn = true;
    hud.show("Aparecer al instante", "slider.horizontal.3", Theme::brandPair);
    shoot("hud-reduced-motion");
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. A value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : shotsFolder();
    // mkpath also succeeds when the folder already exists, so repeated runs overwrite pictures of
    // the same name.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "quorvane-shots: no se pudo crear la carpeta %s\n", qPrintable(folder));
        return 1;
    }
    const std::function<void(testing_support::FakePlatform&)> sheets[] = {
        symbolSheets,          glyphSheet,   buttonSheet,        brandSheets,
        backdropAndGlassSheet, appIconSheet, switchDisplaySheets};
    // Each sheet draws on a platform of its own, its clock run out before the next.
    for (const auto& sheet : sheets) {
        testing_support::FakePlatform fake;
        sheet(fake);
        fake.clock().runAll();
    }
    return unsaved == 0 ? 0 : 1;
}
